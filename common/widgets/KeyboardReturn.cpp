#include "common/widgets/KeyboardReturn.h"

#include "platform/focus/KeyboardFocus.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace velmora::widgets {

namespace {

constexpr char kHeld[] = "_velmora_heldKeyboard";
constexpr char kWatched[] = "_velmora_keyboardWatched";

bool isOrdinaryWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip;
}

class KeyboardKeeper : public QObject
{
public:
    using QObject::QObject;

    void giveBack(QWidget* opener)
    {
        m_returning = opener;
        QTimer::singleShot(0, opener, [this, opener = QPointer<QWidget>(opener)] {
            if (m_returning == opener)
                m_returning = nullptr;
            if (opener && opener->isVisible() && !opener->isMinimized())
                opener->activateWindow();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
            m_lastInput.start();
        if ((type != QEvent::Show && type != QEvent::Hide &&
             (m_waiting.empty() || !isInput(type))) ||
            !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::Show && w->isWindow())
            shown(w);
        else if (type == QEvent::Hide && w->isWindow())
            hidden(w);
        else if (type != QEvent::Show && type != QEvent::Hide && waitsForBox(w)) {
            // As under a modal window: the rest of the program takes no input.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void shown(QWidget* w)
    {
        auto* dialog = qobject_cast<QDialog*>(w);
        QWindow* handle = w->windowHandle();
        if (!dialog || !handle)
            return;
        w->setProperty(kHeld, QVariant());
        if (!w->property(kWatched).toBool()) {
            w->setProperty(kWatched, true);
            // Asked as the window goes, before the server has moved the
            // keyboard elsewhere.
            connect(handle, &QWindow::visibleChanged, w, [this, w, handle](bool visible) {
                if (!visible)
                    w->setProperty(kHeld, platform::holdsKeyboard(handle) || m_returning == w);
            });
        }
        if (w->isModal() && !userIsHere() && othersShow(w))
            leaveKeyboard(w, handle);
    }

    void hidden(QWidget* w)
    {
        const auto waiting = std::find(m_waiting.begin(), m_waiting.end(), w);
        if (waiting != m_waiting.end()) {
            m_waiting.erase(waiting);
            if (QWindow* handle = w->windowHandle()) {
                handle->setProperty("_q_showWithoutActivating", QVariant());
                handle->setModality(w->windowModality());
            }
        }
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog)
            return;
        // An X server was asked as the window went; without one, the
        // toolkit's own record still names the window now.
        if (QGuiApplication::platformName() != QLatin1String("xcb") &&
            QApplication::activeWindow() == w)
            w->setProperty(kHeld, true);
        if (dialog->parentWidget() && !QApplication::closingDown() && heldKeyboardAtClose(dialog))
            giveBack(dialog->parentWidget()->window());
    }

    // The user works in this program: one of its windows has the keyboard or
    // is getting it back, or the user has just clicked or typed into one (the
    // desk bar and notices never take the keyboard).
    bool userIsHere() const
    {
        return m_returning || (m_lastInput.isValid() && m_lastInput.elapsed() < kInputMs) ||
               platform::programHoldsKeyboard();
    }

    static bool othersShow(const QWidget* box)
    {
        const auto widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [box](const QWidget* t) {
            return t != box && isOrdinaryWindow(t) && !t->isMinimized();
        });
    }

    // Shown as a window of its own that the window manager does not activate,
    // while the program's other windows wait for it; marked modal, it gets the
    // keyboard from the window manager once the user turns to its parent.
    void leaveKeyboard(QWidget* box, QWindow* handle)
    {
        handle->setModality(Qt::NonModal);
        handle->setProperty("_q_showWithoutActivating", true);
        platform::markModalBeforeMap(handle);
        m_waiting.emplace_back(box);
    }

    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    // The box the program waits for, if any.
    QWidget* waitingBox()
    {
        while (!m_waiting.empty() && !m_waiting.back())
            m_waiting.pop_back();
        return m_waiting.empty() ? nullptr : m_waiting.back().data();
    }

    // Whether `w` lies outside the box the program waits for.
    bool waitsForBox(const QWidget* w)
    {
        const QWidget* box = waitingBox();
        const QWidget* window = w->window();
        return box && window != box && !box->isAncestorOf(window);
    }

    static constexpr qint64 kInputMs = 1000;
    QElapsedTimer m_lastInput;
    QPointer<QWidget> m_returning;
    // Boxes shown without the keyboard, the latest last.
    std::vector<QPointer<QWidget>> m_waiting;
};

QPointer<KeyboardKeeper>& keeper()
{
    static QPointer<KeyboardKeeper> instance;
    return instance;
}

} // namespace

void giveKeyboardBack(QWidget* opener)
{
    if (!opener)
        return;
    if (keeper()) {
        keeper()->giveBack(opener);
        return;
    }
    QTimer::singleShot(0, opener, [opener = QPointer<QWidget>(opener)] {
        if (opener && opener->isVisible() && !opener->isMinimized())
            opener->activateWindow();
    });
}

bool heldKeyboardAtClose(const QWidget* window)
{
    if (!window)
        return false;
    const QVariant held = window->property(kHeld);
    if (held.isValid())
        return held.toBool();
    return QApplication::activeWindow() == window;
}

void keepKeyboardWithTheUser()
{
    if (keeper())
        return;
    keeper() = new KeyboardKeeper(qApp);
    qApp->installEventFilter(keeper());
}

} // namespace velmora::widgets
