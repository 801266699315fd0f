#include "common/widgets/BusyFocus.h"

#include <QEvent>
#include <QWidget>

namespace velmora::widgets {

BusyFocus::BusyFocus(QWidget* window) : QObject(window), m_window(window->window()) {}

void BusyFocus::begin()
{
    if (m_busy)
        return;
    m_busy = true;
    m_control = m_window->focusWidget();
    if (m_control)
        m_control->installEventFilter(this);
}

void BusyFocus::end()
{
    if (!m_busy)
        return;
    m_busy = false;
    QWidget* control = m_control;
    const bool giveBack = control && m_lost && !m_movedByUser && control->isEnabled() &&
                          control->window() == m_window && control->isVisibleTo(m_window) &&
                          m_window->focusWidget() == m_handedTo.data();
    forget();
    if (giveBack)
        control->setFocus(Qt::OtherFocusReason);
}

void BusyFocus::forget()
{
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = nullptr;
    m_handedTo = nullptr;
    m_lost = false;
    m_movedByUser = false;
}

bool BusyFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || m_lost || m_movedByUser)
        return false;
    // Disabling takes the focus away before the control hears of it.
    if (event->type() == QEvent::EnabledChange && !m_control->isEnabled() &&
        m_window->focusWidget() != m_control) {
        m_lost = true;
        m_handedTo = m_window->focusWidget();
    } else if (event->type() == QEvent::FocusOut && m_control->isEnabled() &&
               m_window->focusWidget() != m_control) {
        // Another control took it while this one could still have kept it.
        m_movedByUser = true;
    }
    return false;
}

} // namespace velmora::widgets
