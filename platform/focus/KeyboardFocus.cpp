#include "platform/focus/KeyboardFocus.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/private/qguiapplication_p.h>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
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
    return focus && (focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT ||
                     focus->focus == rootOf(c));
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
        c,
        xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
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

// Whether the X server's time `a` comes after `b`; it wraps after 49 days.
bool later(xcb_timestamp_t a, xcb_timestamp_t b)
{
    return qint32(a - b) > 0;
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
    if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &modal) ||
        !modal || modal == window || !modal->handle())
        return nullptr;
    return modal;
}

// Focus events reach the program only when it reads them, which may be long
// after the user caused them: a busy main thread reads a whole second of them
// at once. The toolkit answers a focus change on a window that a modal window
// holds back by asking the window manager to activate the modal window, the
// keyboard leaving that window too. Read late, that takes the keyboard from
// the program the user has turned to since. Here a window held back passes
// the keyboard on only while the server still gives it the keyboard, and as
// the user's request (some window managers pass over the program's own);
// the keyboard leaving it asks for nothing.
//
// The same events, read in the server's order however late, tell in which
// order the keyboard went to which window, this program's or another's, and
// when the user last clicked or typed into this program.
class FocusEvents : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        switch (kind) {
        case XCB_PROPERTY_NOTIFY:
            propertyChanged(reinterpret_cast<const xcb_property_notify_event_t*>(event));
            return false;
        case XCB_KEY_PRESS:
            actedHere(reinterpret_cast<const xcb_key_press_event_t*>(event)->time);
            return false;
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            actedHere(press->time);
            return pressedHeldBack(press->event);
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
        auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
            focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
            focus->detail == XCB_NOTIFY_DETAIL_NONE)
            return false;
        QWindow* window = windowOf(focus->event);
        if (!window)
            return false;
        QWindow* top = topLevelOf(window);
        QWindow* modal = heldBackBy(top);
        const bool blocked = modal != nullptr;
        // A grab (a popup's, the window manager's) lends the keyboard only. A
        // window manager may hand the keyboard to the window under one that
        // closed, while the program gives it back to a modal window that
        // holds that one back: no turn of the user's.
        if (kind == XCB_FOCUS_IN && focus->mode != XCB_NOTIFY_MODE_GRAB &&
            !(blocked && xcb_window_t(modal->winId()) == m_returningTo))
            tookKeyboard(xcb_window_t(top->winId()));
        // Left for another top-level window; where to, a change of the active
        // window tells, if it comes before the program's next window takes it.
        // A window the program hid gives the keyboard up by itself.
        if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_NORMAL &&
            (focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR ||
             focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL) &&
            top->isVisible())
            m_left = true;
        if (!blocked)
            return false;
        if (kind == XCB_FOCUS_OUT) {
            // The toolkit still learns that the program lost the keyboard,
            // as from the modal window, which asks for nothing.
            focus->event = xcb_window_t(modal->winId());
            return false;
        }
        passOn(top, modal);
        return true;
    }

    // A window manager asks a window to take the keyboard (WM_TAKE_FOCUS);
    // the toolkit sets the keyboard on it, or for one held back passes the
    // request on to the modal window, however late it reads it. Read after
    // the keyboard went elsewhere (a window manager that hands it to the
    // window under one that closed may do so after the program gave it to
    // another program's window), it is no longer meant.
    bool takeFocus(const xcb_client_message_event_t* e)
    {
        xcb_connection_t* c = x11Connection();
        if (!c || e->format != 32)
            return false;
        if (e->type != atom(c, "WM_PROTOCOLS") || e->data.data32[0] != atom(c, "WM_TAKE_FOCUS"))
            return false;
        QWindow* window = windowOf(e->window);
        if (!window)
            return false;
        QWindow* modal = heldBackBy(window);
        if (!modal)
            return focusedTopLevel(c) != e->window && !keyboardWithNobody(c);
        passOn(window, modal);
        return true;
    }

    // The keyboard goes on from `top`, held back, to `modal`, but only while
    // the server still gives `top` the keyboard: the user has not gone
    // elsewhere since.
    void passOn(QWindow* top, QWindow* modal)
    {
        xcb_connection_t* c = x11Connection();
        if (c && focusedTopLevel(c) == xcb_window_t(top->winId()))
            activateAndAttach(c, modal);
    }

    // A window shown without belonging to the window it was opened over.
    void detach(QWindow* window) { m_detached.emplace_back(window); }

    // The window active as the program starts had the keyboard before any
    // of the program's.
    void noteActiveWindow()
    {
        xcb_connection_t* c = x11Connection();
        if (!c)
            return;
        const xcb_window_t active = activeWindowProperty(c);
        if (active != XCB_WINDOW_NONE && active != rootOf(c) && !windowOf(active))
            tookKeyboard(active);
    }

    QWindow* returnFrom(xcb_connection_t* c, xcb_window_t closed)
    {
        // Where the window first took the keyboard from since it showed,
        // else whatever had it before in the order.
        std::vector<xcb_window_t> candidates;
        if (const auto from = m_cameFrom.find(closed); from != m_cameFrom.end())
            candidates.push_back(from->second);
        const auto last = std::find(m_order.rbegin(), m_order.rend(), closed);
        // One that never was seen to get the keyboard got it after all the others.
        for (auto it = last == m_order.rend() ? m_order.rbegin() : std::next(last);
             it != m_order.rend(); ++it)
            candidates.push_back(*it);
        const QWindow* closing = windowOf(closed);
        const QWindow* opener = closing ? closing->transientParent() : nullptr;
        windowHidden(closed);
        for (const xcb_window_t w : candidates) {
            if (w == closed || w == XCB_WINDOW_NONE)
                continue;
            QWindow* mine = windowOf(w);
            // The window it was opened over may still be minimised with it
            // by the window manager, which shows it again a moment later;
            // activated, it comes back at once.
            const bool shows =
                mine ? mine->isVisible() && (mine == opener || !minimised(c, w)) : viewable(c, w);
            const bool refuses = mine && (mine->flags() & Qt::WindowDoesNotAcceptFocus);
            if (!shows || refuses || !takesKeys(c, w))
                continue;
            requestActivation(c, w);
            m_returningTo = w;
            m_returned = false;
            return mine;
        }
        return nullptr;
    }

    // The program gave the keyboard back to `w`, and it has not arrived
    // there, nor gone to another window of the program's, since.
    bool givingBackTo(xcb_window_t w) const
    {
        return w != XCB_WINDOW_NONE && m_returningTo == w && !m_returned;
    }

    // A window of the program's that hid: shown again, it takes the keyboard
    // anew.
    void windowHidden(xcb_window_t w)
    {
        forget(w);
        m_cameFrom.erase(w);
    }

    // Asks the server for an event that reaches the program behind every one
    // the server sent before it; the window decides then.
    void decideOnceCaughtUp(xcb_connection_t* c, QWindow* window)
    {
        m_undecided.emplace_back(window);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()),
                            atom(c, "_VELMORA_CAUGHT_UP"), XCB_ATOM_CARDINAL, 32, 0, nullptr);
        xcb_flush(c);
    }

private:
    void propertyChanged(const xcb_property_notify_event_t* e)
    {
        xcb_connection_t* c = x11Connection();
        if (!c)
            return;
        if (e->atom == atom(c, "_VELMORA_CAUGHT_UP")) {
            caughtUp(c, e->window);
            return;
        }
        if (e->window != rootOf(c) || e->atom != atom(c, "_NET_ACTIVE_WINDOW"))
            return;
        // Read now, maybe later than the change; a later change sends an
        // event of its own, which sets the order right again.
        const xcb_window_t active = activeWindowProperty(c);
        if (active == XCB_WINDOW_NONE || active == rootOf(c))
            return;
        if (windowOf(active)) {
            // Read after one of the program's windows took the keyboard
            // again: the other program's window it had meanwhile is the one
            // the window manager stacks highest.
            // Known only in part, it counts as no act of the user's.
            const xcb_window_t other = m_left ? topOtherWindow(c) : xcb_window_t(XCB_WINDOW_NONE);
            if (other != XCB_WINDOW_NONE)
                tookKeyboard(other);
            return;
        }
        tookKeyboard(active);
        // The program's own give-back is no act of the user's, nor is a
        // window manager's own change to that window meanwhile.
        if (active == m_askedForOther)
            return;
        m_otherAct = e->time;
        m_otherActSeen = true;
    }

    void actedHere(xcb_timestamp_t time)
    {
        m_askedForOther = XCB_WINDOW_NONE;
        m_ownAct = time;
        m_ownActSeen = true;
    }

    // A press on a window that a modal window holds back reaches no control:
    // the toolkit only asks the window manager to activate that window,
    // which read late takes the keyboard from where the user went since. A
    // window manager that gives windows the keyboard on a click has done so
    // as the user clicked.
    static bool pressedHeldBack(xcb_window_t id)
    {
        return heldBackBy(topLevelOf(windowOf(id))) != nullptr;
    }

    // The input extension's key and button presses, which the toolkit
    // selects in place of the core ones.
    bool inputExtensionEvent(const xcb_generic_event_t* event)
    {
        xcb_connection_t* c = x11Connection();
        if (!c)
            return false;
        if (!m_inputExtensionAsked) {
            m_inputExtensionAsked = true;
            const char name[] = "XInputExtension";
            std::unique_ptr<xcb_query_extension_reply_t, FreeReply> r(xcb_query_extension_reply(
                c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr));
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
        constexpr quint16 kKeyPress = 2, kButtonPress = 4, kTouchBegin = 18;
        if (type != kKeyPress && type != kButtonPress && type != kTouchBegin)
            return false;
        xcb_timestamp_t time = 0;
        std::memcpy(&time, bytes + 12, sizeof time);
        actedHere(time);
        xcb_window_t window = 0;
        std::memcpy(&window, bytes + 24, sizeof window);
        return type == kButtonPress && pressedHeldBack(window);
    }

    // The highest shown window of another program that takes keys, in the
    // window manager's stacking.
    xcb_window_t topOtherWindow(xcb_connection_t* c)
    {
        std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                             0, 1024),
            nullptr));
        if (!r)
            return XCB_WINDOW_NONE;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
        for (int i = xcb_get_property_value_length(r.get()) / 4 - 1; i >= 0; --i) {
            const xcb_window_t w = windows[i];
            if (!windowOf(w) && viewable(c, w) && takesKeys(c, w))
                return w;
        }
        return XCB_WINDOW_NONE;
    }

    // Whether the modal window `modal` holds back the program's window `w`.
    static bool holdsBack(QWindow* modal, xcb_window_t w)
    {
        return modal && heldBackBy(windowOf(w)) == modal;
    }

    // The window `window` takes the keyboard from as it first gets it: the
    // one it had last, or the window the keyboard was given back to that
    // `window` holds back, which passes the keyboard on to it.
    xcb_window_t cameFrom(QWindow* window) const
    {
        if (holdsBack(window, m_returningTo))
            return m_returningTo;
        return m_order.empty() ? xcb_window_t(XCB_WINDOW_NONE) : m_order.back();
    }

    void tookKeyboard(xcb_window_t w)
    {
        m_left = false;
        forget(w);
        QWindow* mine = windowOf(w);
        if (mine && !m_cameFrom.count(w))
            m_cameFrom.emplace(w, cameFrom(mine));
        m_order.push_back(w);
        // Windows come and go; the recent ones are the ones asked about.
        constexpr std::size_t kKept = 64;
        if (m_order.size() > kKept)
            m_order.erase(m_order.begin());
        // A window manager may hand the keyboard to another window before
        // it gets to the program's request. Once the keyboard has arrived,
        // another program's window that takes it ends the give-back: what the
        // program's windows take afterwards, they take from there.
        if (!mine) {
            if (m_returned)
                m_returningTo = XCB_WINDOW_NONE;
        } else if (m_returningTo != w && !holdsBack(mine, m_returningTo)) {
            m_returningTo = XCB_WINDOW_NONE;
        } else if (m_returningTo != XCB_WINDOW_NONE) {
            m_returned = true;
        }
        if (mine)
            m_askedForOther = XCB_WINDOW_NONE;
    }

    void forget(xcb_window_t w)
    {
        m_order.erase(std::remove(m_order.begin(), m_order.end(), w), m_order.end());
    }

    void requestActivation(xcb_connection_t* c, xcb_window_t w)
    {
        if (!windowOf(w))
            m_askedForOther = w;
        platform::requestActivation(c, w);
    }

    // Everything the server sent before the window asked has been read: the
    // user's acts up to then are known in the server's order.
    void caughtUp(xcb_connection_t* c, xcb_window_t id)
    {
        const auto it =
            std::find_if(m_undecided.begin(), m_undecided.end(), [id](const QPointer<QWindow>& w) {
                return w && w->handle() && xcb_window_t(w->winId()) == id;
            });
        if (it == m_undecided.end())
            return;
        QWindow* window = *it;
        m_undecided.erase(it);
        m_undecided.erase(std::remove_if(m_undecided.begin(), m_undecided.end(),
                                         [](const QPointer<QWindow>& w) { return !w; }),
                          m_undecided.end());
        if (!window->isVisible())
            return;
        const bool actedHereLast = m_ownActSeen && (!m_otherActSeen || later(m_ownAct, m_otherAct));
        if (focusedTopLevel(c) != 0 || actedHereLast)
            activateAndAttach(c, window);
    }

    // Raised first, then told where it belongs, which keeps it above.
    void activateAndAttach(xcb_connection_t* c, QWindow* window)
    {
        platform::requestActivation(c, xcb_window_t(window->winId()));
        attach(c);
    }

    // The user has turned to a window that a window which opened by itself
    // holds back: such windows belong to the windows they were opened over
    // again, which the window manager keeps them above. Told only now, as a
    // window manager may raise the windows a new one belongs to along with
    // it; one the user turns to directly stands on top anyway.
    void attach(xcb_connection_t* c)
    {
        for (const QPointer<QWindow>& w : std::exchange(m_detached, {})) {
            if (!w || !w->handle() || !w->isVisible() || !w->transientParent() ||
                !w->transientParent()->handle())
                continue;
            // A window manager hides what belongs to a minimised window.
            if (w->transientParent()->windowStates() & Qt::WindowMinimized) {
                m_detached.push_back(w);
                continue;
            }
            const xcb_window_t over = xcb_window_t(w->transientParent()->winId());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(w->winId()),
                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &over);
            restoreType(w);
            requestModalState(c, xcb_window_t(w->winId()));
        }
        xcb_flush(c);
    }

    std::vector<QPointer<QWindow>> m_detached;
    std::vector<QPointer<QWindow>> m_undecided;

    // Top-level windows, the program's and others', in the order they got
    // the keyboard, the latest last; each once.
    std::vector<xcb_window_t> m_order;
    // For each of the program's shown windows, the window that had the
    // keyboard before it first took it.
    std::map<xcb_window_t, xcb_window_t> m_cameFrom;
    xcb_window_t m_returningTo = XCB_WINDOW_NONE;
    // The window given back to, or a modal window holding it back, has
    // taken the keyboard since.
    bool m_returned = false;
    // The keyboard left the program's windows, and no window is known to
    // have taken it since.
    bool m_left = false;
    // Another program's window the program itself asked to activate, until
    // the user acts in the program or the program has the keyboard again.
    xcb_window_t m_askedForOther = XCB_WINDOW_NONE;
    // The user's last click or key in the program, and the last time the
    // keyboard went to another program's window, in the server's time.
    xcb_timestamp_t m_ownAct = 0;
    bool m_ownActSeen = false;
    xcb_timestamp_t m_otherAct = 0;
    bool m_otherActSeen = false;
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
    focusEvents() = new FocusEvents;
    focusEvents()->noteActiveWindow();
    qGuiApp->installNativeEventFilter(focusEvents());
}

QWindow* returnKeyboardFrom(const QWindow* closed)
{
    if (!closed)
        return nullptr;
    xcb_connection_t* c = x11Connection();
    if (c && focusEvents() && closed->handle())
        return focusEvents()->returnFrom(c, xcb_window_t(closed->winId()));
    // Without an X server the window it was opened over is the one known.
    QWindow* opener = closed->transientParent();
    if (!opener || !opener->isVisible() || (opener->windowStates() & Qt::WindowMinimized))
        return nullptr;
    opener->requestActivate();
    return opener;
}

void forgetKeyboardOf(const QWindow* window)
{
    if (x11Connection() && focusEvents() && window && window->handle())
        focusEvents()->windowHidden(xcb_window_t(window->winId()));
}

void activateIfTheUserIsHere(QWindow* window)
{
    xcb_connection_t* c = x11Connection();
    if (c && focusEvents() && window && window->handle())
        focusEvents()->decideOnceCaughtUp(c, window);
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
    if (xcb_connection_t* c = x11Connection()) {
        if (!window->handle())
            return false;
        const xcb_window_t id = xcb_window_t(window->winId());
        // Given back to the window a moment ago, the keyboard is on its way
        // there while the server gives it to no window: the window that had
        // it last has gone.
        return focusedTopLevel(c) == id ||
               (focusEvents() && focusEvents()->givingBackTo(id) && keyboardWithNobody(c));
    }
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && (focus == window || window->isAncestorOf(focus));
}

bool programHoldsKeyboard()
{
    if (xcb_connection_t* c = x11Connection())
        return focusedTopLevel(c) != 0;
    return QGuiApplication::focusWindow() != nullptr;
}

} // namespace velmora::platform
