#include "common/widgets/BusyFocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velmora::widgets {

BusyFocus::BusyFocus(QWidget* window) : QObject(window), m_window(window->window()) {}

void BusyFocus::begin()
{
    if (m_busy)
        return;
    m_busy = true;
    m_owner = m_window->focusWidget();
    m_leftToUser = false;
    m_tabbing = false;
    if (m_owner)
        QCoreApplication::instance()->installEventFilter(this);
}

void BusyFocus::end()
{
    if (!m_busy)
        return;
    m_busy = false;
    QCoreApplication::instance()->removeEventFilter(this);
    QWidget* owner = m_owner;
    m_owner = nullptr;
    if (owner && !m_leftToUser && m_window->focusWidget() != owner && owner->isEnabled() &&
        owner->window() == m_window && owner->isVisibleTo(m_window))
        owner->setFocus(Qt::OtherFocusReason);
}

bool BusyFocus::inWindow(QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == m_window;
}

bool BusyFocus::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click into the window leaves the focus to the user, also where it
        // does not move it or where the code it runs moves it on. A click on
        // a disabled control does nothing, though it goes on to its parent.
        if (event->spontaneous() && inWindow(watched) &&
            static_cast<QWidget*>(watched)->isEnabled())
            m_leftToUser = true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Disabling moves the focus for Tab as well: only the user's own
        // Tab, while it is down, moves it for them.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && event->spontaneous() &&
            inWindow(watched))
            m_tabbing = event->type() == QEvent::KeyPress;
        break;
    }
    case QEvent::FocusIn:
        if (inWindow(watched)) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::ShortcutFocusReason:
                m_owner = static_cast<QWidget*>(watched);
                break;
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
                if (m_tabbing)
                    m_owner = static_cast<QWidget*>(watched);
                m_tabbing = false;
                break;
            case Qt::MenuBarFocusReason:
                m_leftToUser = true;
                break;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace velmora::widgets
