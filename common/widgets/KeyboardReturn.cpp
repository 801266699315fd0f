#include "common/widgets/KeyboardReturn.h"

#include "platform/focus/KeyboardFocus.h"

#include <QApplication>
#include <QDialog>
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

    void endStartUp() { m_started = true; }

    bool showing(const QWidget* w) const
    {
        return std::any_of(m_showing.begin(), m_showing.end(),
                           [w](const Showing& s) { return s.window == w; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A window minimised and restored is hidden and shown by the window
        // system, not by the program: it opens and closes nothing.
        if ((type != QEvent::Show && type != QEvent::ShowToParent && type != QEvent::Hide) ||
            event->spontaneous() || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow())
            return QObject::eventFilter(watched, event);
        if (type == QEvent::Show)
            shown(w);
        else if (type == QEvent::ShowToParent)
            mapped(w);
        else
            hidden(w);
        return QObject::eventFilter(watched, event);
    }

private:
    // Before the window shows.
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
                    w->setProperty(kHeld, platform::holdsKeyboard(handle));
            });
        }
        if (!w->isModal())
            return;
        belongToOpenModal(handle);
        // The toolkit asks the window manager to activate a modal window once
        // it learns that the window has mapped, which a busy program learns
        // late, after the user may have turned elsewhere. Shown as an
        // ordinary window, it is activated right behind the request that maps
        // it, or, where it opened by itself, once the program has caught up
        // with what the user did meanwhile and found the user here.
        const bool byItself = m_started && othersShow(w) && platform::opensByItself(handle);
        m_showing.push_back({w, handle->modality(), byItself});
        if (byItself)
            platform::showWithoutActivation(handle);
        else
            handle->setModality(Qt::NonModal);
    }

    // Once the window has shown: the program waits for it as for any modal
    // window.
    void mapped(QWidget* w)
    {
        const auto it = std::find_if(m_showing.begin(), m_showing.end(),
                                     [w](const Showing& s) { return s.window == w; });
        if (it == m_showing.end())
            return;
        const Showing showing = *it;
        m_showing.erase(it);
        platform::holdProgramBack(w->windowHandle(), showing.modality);
        if (showing.byItself) {
            platform::activateIfTheUserIsHere(w->windowHandle());
        } else {
            platform::markModal(w->windowHandle());
            platform::activateForTheUser(w->windowHandle());
        }
    }

    void hidden(QWidget* w)
    {
        m_showing.erase(
            std::remove_if(m_showing.begin(), m_showing.end(),
                           [w](const Showing& s) { return !s.window || s.window == w; }),
            m_showing.end());
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog)
            return;
        // An X server was asked as the window went; without one, the
        // toolkit's own record still names the window now.
        if (QGuiApplication::platformName() != QLatin1String("xcb") &&
            QApplication::activeWindow() == w)
            w->setProperty(kHeld, true);
        // Decided at the close's place in the X server's order, however
        // busy the program is meanwhile.
        if (!QApplication::closingDown())
            platform::returnKeyboardFrom(dialog->windowHandle(), heldKeyboardAtClose(dialog));
    }

    // A box that opens over an open modal dialog belongs to that dialog: the
    // window manager keeps it above the dialog and gives it the keyboard
    // when the user turns to the dialog.
    static void belongToOpenModal(QWindow* handle)
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || modal == handle || !modal->isVisible())
            return;
        for (QWindow* up = handle->transientParent(); up; up = up->transientParent()) {
            if (up == modal)
                return;
        }
        // Never a loop: the modal window may itself belong to this one.
        for (QWindow* up = modal->transientParent(); up; up = up->transientParent()) {
            if (up == handle)
                return;
        }
        handle->setTransientParent(modal);
    }

    // Minimised windows count: the user has left them there.
    static bool othersShow(const QWidget* box)
    {
        const auto widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(),
                           [box](const QWidget* t) { return t != box && isOrdinaryWindow(t); });
    }

    // Until the program's main loop runs, a box is one the user started it
    // for and waits to see.
    bool m_started = false;
    // Modal windows being shown, not yet modal to the toolkit.
    struct Showing
    {
        QPointer<QWidget> window;
        Qt::WindowModality modality;
        bool byItself;
    };
    std::vector<Showing> m_showing;
};

QPointer<KeyboardKeeper>& keeper()
{
    static QPointer<KeyboardKeeper> instance;
    return instance;
}

} // namespace

bool heldKeyboardAtClose(const QWidget* window)
{
    if (!window)
        return false;
    const QVariant held = window->property(kHeld);
    if (held.isValid())
        return held.toBool();
    return QApplication::activeWindow() == window;
}

bool keyboardDecided(const QWidget* window)
{
    if (!window || !window->isVisible() || (keeper() && keeper()->showing(window)))
        return false;
    return !platform::decidingKeyboardOf(window->windowHandle());
}

void startUpIsOver()
{
    // After whatever the start posted before it.
    QTimer::singleShot(0, qApp, [] {
        if (keeper())
            keeper()->endStartUp();
    });
}

void keepKeyboardWithTheUser()
{
    if (keeper())
        return;
    keeper() = new KeyboardKeeper(qApp);
    qApp->installEventFilter(keeper());
    platform::watchFocusEvents();
}

} // namespace velmora::widgets
