/*
 * Holds one menu key between click() and take(), with the running timer as the sign that the place
 * is occupied.
 */
#include "common/widgets/DeferredClick.h"

#include "common/widgets/MenuAdapter.h"

namespace velmora::widgets {

DeferredClick::DeferredClick(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    m_timer.setSingleShot(true);
}

bool DeferredClick::click(const MenuAdapter& menu, int ID)
{
    if (m_timer.isActive())
        return false;
    // Overwrites a key that was not taken after the timer fired.
    m_key = menu.keyOf(ID);
    m_timer.start();
    return true;
}

QString DeferredClick::take()
{
    m_timer.stop();
    QString key = m_key;
    m_key.clear();
    return key;
}

} // namespace velmora::widgets
