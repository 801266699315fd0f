#include "platform/focus/KeyboardFocus.h"

#include "platform/focus/FocusModel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::platform {

namespace {

struct FreeReply
{
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* x11Connection()
{
    // Other platforms may offer an X connection of their own for drawing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The top-level window of ours that the X server gives the keyboard to, or 0
// when it is another client's. Asked of the server, as a window closing or
// another program taking the keyboard reaches this program only later.
xcb_window_t focusedTopLevel(xcb_connection_t* c)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, FreeReply> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus)
        return 0;
    xcb_window_t w = focus->focus;
    // The keyboard may sit on a window inside one of ours.
    for (int depth = 0; depth < 8 && w > XCB_INPUT_FOCUS_POINTER_ROOT; ++depth) {
        for (const QWindow* mine : QGuiApplication::topLevelWindows()) {
            if (mine->handle() && xcb_window_t(mine->winId()) == w)
                return w;
        }
        std::unique_ptr<xcb_query_tree_reply_t, FreeReply> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE)
            return 0;
        w = tree->parent;
    }
    return 0;
}

// The server gives the keyboard to no window: a window manager that asks a
// window to take it may leave setting it to that window.
bool keyboardWithNobody(xcb_connection_t* c)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, FreeReply> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus && (focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == rootOf(c));
}

// Atoms stay what they are for the program's one connection: asked of the
// server once each, as focus events come often.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    static std::map<std::string, xcb_atom_t> known;
    if (const auto it = known.find(name); it != known.end())
        return it->second;
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!r)
        return XCB_ATOM_NONE;
    known.emplace(name, r->atom);
    return r->atom;
}

// A request about `window` to the window manager, as the EWMH has them.
void sendToRoot(xcb_connection_t* c, xcb_window_t window, const char* type,
                const std::array<quint32, 5>& data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom(c, type);
    std::copy(data.begin(), data.end(), e.data.data32);
    xcb_send_event(c, false, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

void requestActivation(xcb_connection_t* c, xcb_window_t window)
{
    // As a direct action of the user's.
    sendToRoot(c, window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
}

// Asks the window manager to keep `window` modal to the windows it belongs
// to: a click into one of those gives it the keyboard directly.
void requestModalState(xcb_connection_t* c, xcb_window_t window)
{
    // Added, as the program's own request.
    sendToRoot(c, window, "_NET_WM_STATE", {1, atom(c, "_NET_WM_STATE_MODAL"), 0, 1, 0});
}

// The program's window, top-level or inside one, that the server knows as `id`.
QWindow* windowOf(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (w->handle() && xcb_window_t(w->winId()) == id)
            return w;
    }
    return nullptr;
}

xcb_window_t activeWindowProperty(xcb_connection_t* c)
{
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!r || xcb_get_property_value_length(r.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
}

bool viewable(xcb_connection_t* c, xcb_window_t w)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeReply> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

constexpr char kShownAs[] = "_velmora_shownAs";
constexpr char kTypeWatched[] = "_velmora_typeWatched";

// A window shown as one of its own takes its own type again.
void restoreType(QWindow* window)
{
    const QVariant shownAs = window->property(kShownAs);
    if (!shownAs.isValid())
        return;
    window->setProperty(kShownAs, QVariant());
    window->setFlags(Qt::WindowFlags(shownAs.toInt()));
}

// Whether a window manager gives the window `w` the keyboard at all: docks
// and desktops never get it.
bool takesKeys(xcb_connection_t* c, xcb_window_t w)
{
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 16),
        nullptr));
    if (!r)
        return true;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    return std::none_of(types, types + n, [&](xcb_atom_t t) { return t == dock || t == desktop; });
}

// Whether the window `w` is minimised now, as the X server has it: the
// window manager may have restored it a moment ago, and the program learns of
// it only later.
bool minimised(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> state(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr));
    constexpr quint32 kIconic = 3;
    return state && xcb_get_property_value_length(state.get()) >= 4 &&
           *static_cast<const quint32*>(xcb_get_property_value(state.get())) == kIconic;
}

QWindow* topLevelOf(QWindow* window)
{
    while (window && window->parent())
        window = window->parent();
    return window;
}

// The modal window that holds the program's top-level `window` back, if any.
QWindow* heldBackBy(QWindow* window)
{
    QWindow* modal = nullptr;
    if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &modal) || !modal ||
        modal == window || !modal->handle())
        return nullptr;
    return modal;
}

// Writes what the keyboard's decisions were made from, and what they asked
// for, to the file named by VELMORA_FOCUS_RECORD ("%p" takes the process id),
// so that an order of events seen on a desk can be played to the model again.
class Recording
{
public:
    Recording()
    {
        QString path = qEnvironmentVariable("VELMORA_FOCUS_RECORD");
        if (path.isEmpty())
            return;
        path.replace(QLatin1String("%p"), QString::number(QCoreApplication::applicationPid()));
        m_file = std::fopen(QFile::encodeName(path).constData(), "a");
    }
    ~Recording()
    {
        if (m_file)
            std::fclose(m_file);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void line(const std::string& text)
    {
        if (!m_file)
            return;
        std::fputs((text + '\n').c_str(), m_file);
        std::fflush(m_file);
    }
    template <typename T> T answer(const char* query, focus::Win w, T value)
    {
        if (m_file)
            line(std::string("? ") + query + ' ' + std::to_string(w) + " = " +
                 std::to_string(quint64(value)));
        return value;
    }

private:
    std::FILE* m_file = nullptr;
};

// The model's questions, answered from the program's windows and the X server.
class XWorld : public focus::World
{
public:
    XWorld(xcb_connection_t* c, Recording& r) : m_c(c), m_rec(r) {}

    bool mine(focus::Win w) override { return m_rec.answer("mine", w, windowOf(w) != nullptr); }
    focus::Win heldBackBy(focus::Win w) override
    {
        const QWindow* modal = platform::heldBackBy(topLevelOf(windowOf(w)));
        return m_rec.answer("held-back", w, modal ? focus::Win(modal->winId()) : focus::Win(0));
    }
    focus::Win opener(focus::Win w) override
    {
        const QWindow* window = windowOf(w);
        const QWindow* opener = window ? window->transientParent() : nullptr;
        return m_rec.answer("opener", w,
                            opener && opener->handle() ? focus::Win(opener->winId()) : 0);
    }
    bool shows(focus::Win w, bool isOpener) override
    {
        const QWindow* window = windowOf(w);
        const bool shows =
            window ? window->isVisible() && (isOpener || !minimised(m_c, w)) : viewable(m_c, w);
        return m_rec.answer(isOpener ? "shows-opener" : "shows", w, shows);
    }
    bool takesKeys(focus::Win w) override
    {
        const QWindow* window = windowOf(w);
        const bool refuses = window && (window->flags() & Qt::WindowDoesNotAcceptFocus);
        return m_rec.answer("takes-keys", w, !refuses && platform::takesKeys(m_c, w));
    }
    focus::Win activeWindow() override
    {
        const xcb_window_t active = activeWindowProperty(m_c);
        return m_rec.answer("active", 0, active == rootOf(m_c) ? xcb_window_t(0) : active);
    }
    focus::Win serverFocus() override
    {
        return m_rec.answer("server-focus", 0, focusedTopLevel(m_c));
    }
    bool keyboardWithNobody() override
    {
        return m_rec.answer("nobody", 0, platform::keyboardWithNobody(m_c));
    }

private:
    xcb_connection_t* m_c;
    Recording& m_rec;
};

// Focus events reach the program only when it reads them, which may be long
// after the user caused them: a busy main thread reads a whole second of them
// at once. They, the program's own markers among them, go to the model in the
// order the server sent them; here they are only read, translated and the
// model's requests sent.
class FocusEvents : public QAbstractNativeEventFilter
{
public:
    explicit FocusEvents(xcb_connection_t* c) : m_c(c), m_world(c, m_recording), m_model(m_world)
    {
        m_clock.start();
        selectPresses();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        switch (kind) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // A window destroyed deletes its properties, which tells too.
            if (e->atom == atom(m_c, "_VELMORA_CAUGHT_UP")) {
                if (e->state == XCB_PROPERTY_NEW_VALUE)
                    feed(focus::Input::Kind::Marker, e->window, e->time);
            } else if (e->window == rootOf(m_c) && e->atom == atom(m_c, "_NET_ACTIVE_WINDOW"))
                feed(focus::Input::Kind::Active, 0, e->time);
            return false;
        }
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            return feed(focus::Input::Kind::ButtonPress, topLevelId(press->event), press->time)
                .swallow;
        }
        case XCB_GE_GENERIC:
            return inputExtensionEvent(event);
        case XCB_CLIENT_MESSAGE:
            return takeFocus(reinterpret_cast<const xcb_client_message_event_t*>(event));
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            break;
        default:
            return false;
        }
        // Focus-in and focus-out events share one layout.
        auto* f = reinterpret_cast<xcb_focus_in_event_t*>(event);
        if (f->detail == XCB_NOTIFY_DETAIL_POINTER || f->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
            f->detail == XCB_NOTIFY_DETAIL_NONE)
            return false;
        QWindow* top = topLevelOf(windowOf(f->event));
        if (!top)
            return false;
        focus::Input in;
        in.kind = kind == XCB_FOCUS_IN ? focus::Input::Kind::FocusIn : focus::Input::Kind::FocusOut;
        in.window = xcb_window_t(top->winId());
        in.mode = f->mode;
        in.detail = f->detail;
        const Result r = feed(in);
        if (r.retarget != 0)
            f->event = r.retarget;
        return r.swallow;
    }

    // The program's own acts, in their place among the server's events.
    void programDid(focus::Input::Kind kind, const QWindow* window)
    {
        if (kind == focus::Input::Kind::Start)
            feed(kind, 0);
        else if (window && window->handle())
            feed(kind, xcb_window_t(window->winId()));
    }

    // A window shown without belonging to the window it was opened over.
    void detach(QWindow* window) { m_detached.emplace_back(window); }

    bool hiding(const QWindow* window)
    {
        if (!window->handle())
            return false;
        feed(focus::Input::Kind::Hiding, xcb_window_t(window->winId()));
        return m_model.holds(xcb_window_t(window->winId()));
    }
    bool opening(const QWindow* window)
    {
        if (!window->handle())
            return false;
        return feed(focus::Input::Kind::Opening, xcb_window_t(window->winId())).alone;
    }
    bool deciding(const QWindow* window) const
    {
        return window->handle() && m_model.deciding(xcb_window_t(window->winId()));
    }

private:
    struct Result
    {
        bool swallow = false;
        bool alone = false;
        xcb_window_t retarget = 0;
    };

    Result feed(focus::Input::Kind kind, xcb_window_t window, xcb_timestamp_t time = 0)
    {
        focus::Input in;
        in.kind = kind;
        in.window = window;
        in.time = time;
        return feed(in);
    }

    Result feed(focus::Input in)
    {
        in.readAt = m_clock.elapsed();
        m_recording.line(focus::toText(in));
        Result result;
        for (const focus::Output& out : m_model.feed(in)) {
            m_recording.line(focus::toText(out));
            switch (out.kind) {
            case focus::Output::Kind::Swallow:
                result.swallow = true;
                break;
            case focus::Output::Kind::Retarget:
                result.retarget = out.window;
                break;
            case focus::Output::Kind::Activate:
                requestActivation(m_c, out.window);
                break;
            case focus::Output::Kind::Attach:
                attach();
                break;
            case focus::Output::Kind::Marker:
                // An event that reaches the program behind every one the
                // server sent before it.
                xcb_change_property(m_c, XCB_PROP_MODE_APPEND, out.window,
                                    atom(m_c, "_VELMORA_CAUGHT_UP"), XCB_ATOM_CARDINAL, 32, 0,
                                    nullptr);
                xcb_flush(m_c);
                break;
            case focus::Output::Kind::Attention:
                standBelow(out.window);
                sendToRoot(m_c, out.window, "_NET_WM_STATE",
                           {1, atom(m_c, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0, 2, 0});
                break;
            case focus::Output::Kind::Alone:
                result.alone = true;
                break;
            }
        }
        return result;
    }

    xcb_window_t topLevelId(xcb_window_t id) const
    {
        const QWindow* top = topLevelOf(windowOf(id));
        return top ? xcb_window_t(top->winId()) : xcb_window_t(0);
    }

    // A window manager asks a window to take the keyboard (WM_TAKE_FOCUS).
    bool takeFocus(const xcb_client_message_event_t* e)
    {
        if (e->format != 32 || e->type != atom(m_c, "WM_PROTOCOLS") ||
            e->data.data32[0] != atom(m_c, "WM_TAKE_FOCUS") || !windowOf(e->window))
            return false;
        return feed(focus::Input::Kind::TakeFocus, e->window).swallow;
    }

    // Every key and button the user presses, wherever it goes, in the
    // server's order among the rest: whether the user has done anything in
    // another program since the keyboard arrived there. The toolkit selects
    // for all devices on the root window; this mask is the master devices'.
    void selectPresses()
    {
        struct
        {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } presses{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                  XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        xcb_input_xi_select_events(m_c, rootOf(m_c), 1, &presses.head);
        xcb_flush(m_c);
    }

    // The input extension's key and button presses, which the toolkit
    // selects in place of the core ones, and the raw ones anywhere.
    bool inputExtensionEvent(const xcb_generic_event_t* event)
    {
        if (!m_inputExtensionAsked) {
            m_inputExtensionAsked = true;
            const char name[] = "XInputExtension";
            std::unique_ptr<xcb_query_extension_reply_t, FreeReply> r(xcb_query_extension_reply(
                m_c, xcb_query_extension(m_c, uint16_t(std::strlen(name)), name), nullptr));
            if (r && r->present)
                m_inputExtension = r->major_opcode;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        if (m_inputExtension == 0 || bytes[1] != m_inputExtension)
            return false;
        // A device event: its type at byte 8, the server's time at byte 12,
        // the window at byte 24.
        quint16 type = 0;
        std::memcpy(&type, bytes + 8, sizeof type);
        constexpr quint16 kButtonPress = 4;
        xcb_timestamp_t time = 0;
        std::memcpy(&time, bytes + 12, sizeof time);
        if (type == XCB_INPUT_RAW_KEY_PRESS || type == XCB_INPUT_RAW_BUTTON_PRESS) {
            feed(focus::Input::Kind::Pressed, 0, time);
            // Selected here alone; the toolkit has no use for them.
            return true;
        }
        if (type != kButtonPress)
            return false;
        xcb_window_t window = 0;
        std::memcpy(&window, bytes + 24, sizeof window);
        return feed(focus::Input::Kind::ButtonPress, topLevelId(window), time).swallow;
    }

    // The user has turned to a window that a window which opened by itself
    // holds back, or the program found the user here: such windows belong to
    // the windows they were opened over again, which the window manager keeps
    // them above. Told only now, as a window manager may raise the windows a
    // new one belongs to along with it; one the user turns to directly stands
    // on top anyway.
    void attach()
    {
        for (const QPointer<QWindow>& w : std::exchange(m_detached, {})) {
            if (!belong(w))
                m_detached.push_back(w);
        }
        xcb_flush(m_c);
    }

    // The detached window `w` belongs to the window it was opened over
    // again; false where that has to wait.
    bool belong(QWindow* w)
    {
        if (!w || !w->handle() || !w->isVisible() || !w->transientParent() ||
            !w->transientParent()->handle())
            return true;
        // A window manager hides what belongs to a minimised window.
        if (w->transientParent()->windowStates() & Qt::WindowMinimized)
            return false;
        const xcb_window_t over = xcb_window_t(w->transientParent()->winId());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(w->winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &over);
        restoreType(w);
        requestModalState(m_c, xcb_window_t(w->winId()));
        return true;
    }

    // A box that waits stands below the window the user works in, above the
    // program's other windows: each goes to the foot of the stacking in turn,
    // the box first. Restacked with a sibling or made to belong to its
    // window, a window manager may put it below its own window, or raise
    // that window with it.
    void standBelow(xcb_window_t id)
    {
        QWindow* w = windowOf(id);
        if (!w)
            return;
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(m_c, id, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        // Then the program's other windows, those that belong to another
        // first: a window manager keeps them above the window they belong
        // to, and may leave them where they were as that one goes down.
        std::vector<std::pair<int, QWindow*>> others;
        for (QWindow* t : QGuiApplication::topLevelWindows()) {
            if (t == w || !t->handle() || !t->isVisible())
                continue;
            int depth = 0;
            for (const QWindow* up = t->transientParent(); up; up = up->transientParent())
                ++depth;
            others.emplace_back(depth, t);
        }
        std::stable_sort(others.begin(), others.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, t] : others)
            xcb_configure_window(m_c, xcb_window_t(t->winId()), XCB_CONFIG_WINDOW_STACK_MODE,
                                 &below);
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    Recording m_recording;
    XWorld m_world;
    focus::FocusModel m_model;
    QElapsedTimer m_clock;
    std::vector<QPointer<QWindow>> m_detached;
    uint8_t m_inputExtension = 0;
    bool m_inputExtensionAsked = false;
};

FocusEvents*& focusEvents()
{
    static FocusEvents* instance = nullptr;
    return instance;
}

} // namespace

void watchFocusEvents()
{
    if (focusEvents() || !x11Connection())
        return;
    focusEvents() = new FocusEvents(x11Connection());
    focusEvents()->programDid(focus::Input::Kind::Start, nullptr);
    qGuiApp->installNativeEventFilter(focusEvents());
}

void returnKeyboardFrom(const QWindow* closed, bool heldAsFarAsKnown)
{
    if (!closed)
        return;
    if (x11Connection() && focusEvents()) {
        focusEvents()->programDid(focus::Input::Kind::Closing, closed);
        return;
    }
    // Without an X server the window it was opened over is the one known.
    QWindow* opener = closed->transientParent();
    if (!heldAsFarAsKnown || !opener || !opener->isVisible() ||
        (opener->windowStates() & Qt::WindowMinimized))
        return;
    opener->requestActivate();
}

bool opensByItself(const QWindow* window)
{
    if (x11Connection() && focusEvents())
        return focusEvents()->opening(window);
    return QGuiApplication::focusWindow() == nullptr;
}

void activateIfTheUserIsHere(QWindow* window)
{
    if (x11Connection() && focusEvents())
        focusEvents()->programDid(focus::Input::Kind::ShownAlone, window);
}

bool decidingKeyboardOf(const QWindow* window)
{
    return window && x11Connection() && focusEvents() && focusEvents()->deciding(window);
}

void showWithoutActivation(QWindow* window)
{
    if (!window)
        return;
    window->setModality(Qt::NonModal);
    window->setProperty("_q_showWithoutActivating", true);
    // Shown as a window of its own, not one that belongs to another: a
    // window manager may raise the windows a new one belongs to with it,
    // over the window the user works in. One that belongs to a window stays
    // so until the user turns to a window it holds back: xfwm4 raised those windows
    // with it now and then, and let the first click on its buttons through
    // unpressed, where it took its own type again as it showed.
    if (!window->property(kShownAs).isValid())
        window->setProperty(kShownAs, int(window->flags()));
    if (!window->property(kTypeWatched).toBool()) {
        window->setProperty(kTypeWatched, true);
        QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
            if (!visible)
                restoreType(window);
        });
    }
    window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Window);
    if (focusEvents())
        focusEvents()->detach(window);
}

void holdProgramBack(QWindow* window, Qt::WindowModality modality)
{
    if (!window)
        return;
    window->setProperty("_q_showWithoutActivating", QVariant());
    // A box that belongs to none of the program's windows is the program's
    // dialog at once: so it stays above the program's other windows, such as
    // a splash screen, which metacity keeps above ordinary windows.
    if (!window->transientParent())
        restoreType(window);
    if (modality == Qt::NonModal || window->modality() == modality)
        return;
    window->setModality(modality);
    // The toolkit takes a window into its modal list only as it shows; the
    // activation request belongs to showing, not to the list.
    if (window->isVisible())
        QGuiApplicationPrivate::showModalWindow(window);
}

void markModal(QWindow* window)
{
    xcb_connection_t* c = x11Connection();
    if (c && window && window->handle())
        requestModalState(c, xcb_window_t(window->winId()));
}

void activateForTheUser(QWindow* window)
{
    if (!window)
        return;
    xcb_connection_t* c = x11Connection();
    if (!c || !window->handle()) {
        window->requestActivate();
        return;
    }
    requestActivation(c, xcb_window_t(window->winId()));
}

bool holdsKeyboard(const QWindow* window)
{
    if (!window)
        return false;
    if (x11Connection() && focusEvents())
        return focusEvents()->hiding(window);
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && (focus == window || window->isAncestorOf(focus));
}

} // namespace velmora::platform
