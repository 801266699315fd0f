/*
 * Sets up an X display with a window manager, feeds it synthetic input and reads back what the
 * server and the window manager report, so windows are judged from outside their program. Setup
 * runs server, session bus, window manager, connections, and stops at the first failure with the
 * reason in m_missing. m_conn asks, sends requests and fakes input, while m_other owns the windows
 * that play another program or a panel. Requests to the window manager take effect later, so
 * callers poll with waitFor or use settle. PeerProcess talks to a child program in single lines
 * over its standard input and output.
 */
#include "testsupport/X11Desk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMargins>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace velmora::test {

namespace {

// Owns one malloc'ed xcb reply and frees it at the end of the scope. It is null when the request
// failed, for instance because the window is gone, so it has to be tested before use. Keep one
// holder per reply, as a copy would free the same pointer again.
template <typename T> struct Reply
{
    T* p;
    explicit Reply(T* r) : p(r) {}
    ~Reply() { std::free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Returns an empty string on timeout, on the child's end and for a blank line alike; the callers
// here take empty as failure.
QString readLine(QProcess& p, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!p.canReadLine()) {
        // Data may arrive without its newline, so the wait repeats with whatever time is left.
        if (deadline.hasExpired() || !p.waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Asks politely first and kills after 30 seconds; the second wait lets QProcess take note of the
// end before it is destroyed.
void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(30000);
    }
}

} // namespace

QString X11Desk::windowManager()
{
    // Each desk test runs once per window manager, named on its command line.
    const QString flag = QStringLiteral("--desk-wm=");
    // The first match wins: "--desk-wm=metacity" yields "metacity". Without the flag the desk runs
    // openbox.
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(flag))
            return arg.mid(flag.size());
    }
    return QStringLiteral("openbox");
}

X11Desk::X11Desk(QSize screen) : m_wmName(windowManager())
{
    // xfwm4 reads its settings over a session bus, one of the desk's own.
    const bool needsBus = m_wmName == QLatin1String("xfwm4");
    // Without a bus the third entry repeats the window manager's name, which merely looks the same
    // tool up twice.
    for (const QString& tool :
         {QStringLiteral("Xvfb"), m_wmName, needsBus ? QStringLiteral("dbus-daemon") : m_wmName}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            m_missing = tool + QStringLiteral(" is not installed");
            return;
        }
    }
    // No auto-repeat ("-r"): a key the desk taps is a press and a release,
    // and a loaded server that handles the release over half a second late
    // repeats the key, which types it twice.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-r")});
    // With -displayfd the server picks a free display number itself and writes it once it can take
    // connections, so this line is both the name and the sign of readiness. A line "99" makes the
    // display ":99".
    const QString number = readLine(m_server, 30000);
    if (number.isEmpty()) {
        m_missing = QStringLiteral("Xvfb did not start");
        return;
    }
    m_display = QLatin1Char(':') + number;
    // environment() reads m_display, so it can only be taken after the number is known.
    QProcessEnvironment wmEnvironment = environment();
    if (needsBus) {
        // Standard output stays readable, because the bus address comes over it; --nofork keeps
        // the daemon as this child, so stop() can end it.
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        const QString address = readLine(m_bus, 30000);
        if (address.isEmpty()) {
            m_missing = QStringLiteral("no session bus for ") + m_wmName;
            return;
        }
        // The address goes into the window manager's copy alone; environment() does not hand it
        // on.
        wmEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    }
    m_wm.setProcessEnvironment(wmEnvironment);
    // Nothing the window manager starts may hold the test's own output open.
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.setStandardErrorFile(QProcess::nullDevice());
    // Session management and compositing are switched off where the window manager has a flag for
    // it here; one not listed starts without arguments.
    QStringList args;
    if (m_wmName == QLatin1String("openbox"))
        args = {QStringLiteral("--sm-disable")};
    else if (m_wmName == QLatin1String("metacity"))
        args = {QStringLiteral("--sm-disable"), QStringLiteral("--no-composite")};
    else if (m_wmName == QLatin1String("xfwm4"))
        args = {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")};
    m_wm.start(m_wmName, args);
    // This shows just that the process was launched. Whether it manages the display is found out
    // in connectToDisplay().
    if (!m_wm.waitForStarted(30000)) {
        m_missing = m_wmName + QStringLiteral(" did not start");
        return;
    }
    connectToDisplay();
}

// Looks at the display named by $DISPLAY and starts no process of its own, so the destructor finds
// nothing to stop. The window manager's name still comes from the command line.
X11Desk::X11Desk(Attach) : m_wmName(windowManager())
{
    m_display = qEnvironmentVariable("DISPLAY");
    if (m_display.isEmpty()) {
        m_missing = QStringLiteral("no display to look at");
        return;
    }
    connectToDisplay();
}

void X11Desk::connectToDisplay()
{
    // xcb_connect returns a connection object even when it fails, so the error is asked for
    // separately and the destructor disconnects it in either case.
    m_conn = xcb_connect(m_display.toLatin1().constData(), nullptr);
    // A second connection makes its windows belong to a different client in the eyes of the server
    // and the window manager.
    m_other = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_conn) || xcb_connection_has_error(m_other)) {
        m_missing = QStringLiteral("no connection to ") + m_display;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    // A window of our own whose frame extents the window manager writes on
    // request, which shows when it has come that far.
    m_settleWindow = xcb_generate_id(m_conn);
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Never mapped, so it does not show on the desk; frame extents may be requested for a window
    // before it is mapped.
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, m_settleWindow, m_root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    xcb_flush(m_conn);
    // The desk is ready once the window manager has announced itself on the
    // root window and answers a request.
    const bool announced = waitFor([this] {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            m_conn,
            xcb_get_property(m_conn, 0, m_root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                             0, 1),
            nullptr));
        // One window id takes 4 bytes; a property that is not there gives a valid reply of length
        // 0.
        return r && xcb_get_property_value_length(r.p) >= 4;
    });
    // A request made before the window manager has taken over the root
    // window goes unanswered: asked again until it is.
    if (!announced || !waitFor([this] { return settle(500); }))
        m_missing = m_wmName + QStringLiteral(" did not take the desk");
}

X11Desk::~X11Desk()
{
    // Teardown goes against the order of the start: the connections first, then the window manager
    // while its bus and display still exist, and the server last. Disconnecting also makes the
    // server destroy the windows made on that connection.
    if (m_other)
        xcb_disconnect(m_other);
    if (m_conn)
        xcb_disconnect(m_conn);
    stop(m_wm);
    stop(m_bus);
    stop(m_server);
}

QProcessEnvironment X11Desk::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A home of the desk's own keeps the user's settings away from the window manager and the
    // programs.
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    // A recording of the keyboard's decisions names the test it came from.
    const QString record = env.value(QStringLiteral("VELMORA_FOCUS_RECORD"));
    // With openbox and a test name "Tab", "/tmp/%t.log" becomes "/tmp/openbox.Tab.log". A value
    // without the mark passes through unchanged.
    if (record.contains(QLatin1String("%t")))
        env.insert(
            QStringLiteral("VELMORA_FOCUS_RECORD"),
            QString(record).replace(QLatin1String("%t"), m_wmName + QLatin1Char('.') + m_testName));
    return env;
}

// Creates the atom if the server does not know it yet, so XCB_ATOM_NONE means that the request
// failed. Atoms hold for the whole server, which is why one fetched on m_conn also serves requests
// on m_other. Each call costs a round trip.
quint32 X11Desk::atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : quint32(XCB_ATOM_NONE);
}

// Window(-1) says that the property is missing or unreadable, which stays distinct from 0, the
// value a window manager writes when no window is active.
X11Desk::Window X11Desk::activeWindow()
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!r || r->type == XCB_ATOM_NONE || xcb_get_property_value_length(r.p) < 4)
        return Window(-1);
    return *static_cast<const quint32*>(xcb_get_property_value(r.p));
}

// The server's own view of the keyboard, which can differ from activeWindow() while the window
// manager is still at work. The result may be a child window rather than a top-level one, and 0
// stands both for no focus and for a failed request.
X11Desk::Window X11Desk::inputFocus()
{
    Reply<xcb_get_input_focus_reply_t> r(
        xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    return r ? r->focus : 0;
}

// Viewable means that the window and all its ancestors are mapped, so a client inside an unmapped
// frame does not count. A destroyed window gives no reply and thus false, which
// closeOtherPrograms() relies on.
bool X11Desk::viewable(Window window)
{
    Reply<xcb_get_window_attributes_reply_t> r(xcb_get_window_attributes_reply(
        m_conn, xcb_get_window_attributes(m_conn, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Puts up a 300 by 200 window at 600,300 on m_other, so the window manager treats it as another
// client's. With turnTo it is also activated by request; without it, the user time of 0 asks that
// mapping leave the focus where it is. The window is returned even if it did not become viewable
// in time.
X11Desk::Window X11Desk::openOtherProgram(const QString& title, bool turnTo)
{
    const Window w = xcb_generate_id(m_other);
    // It counts the keys typed into it.
    const quint32 keysTyped = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(m_other, XCB_COPY_FROM_PARENT, w, m_root, 600, 300, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &keysTyped);
    const QByteArray name = title.toUtf8();
    // Only WM_NAME is set, so windowsTitled(), which compares _NET_WM_NAME, does not find this
    // window.
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        quint32(name.size()), name.constData());
    // At the lower right, where the user put it: beside the programs' windows,
    // which open at the upper left.
    const quint32 sizeHints[18] = {1 | 2 /* USPosition, USSize */, 600, 300, 300, 200};
    // The hints are 18 values: the flags 1 | 2 = 3, then x, y, width and height; the others stay
    // 0.
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    // Takes the keyboard when the window manager gives it.
    const quint32 hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    // The first 1 flags the input field as given, the second sets it to true.
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        9, hints);
    if (!turnTo) {
        // Not to be focused as it maps.
        const quint32 never = 0;
        xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_USER_TIME"),
                            XCB_ATOM_CARDINAL, 32, 1, &never);
    }
    // Mapped after all properties are written, because the window manager reads them when it takes
    // the window on.
    xcb_map_window(m_other, w);
    xcb_flush(m_other);
    m_others.push_back(w);
    // The window manager intercepts the map request and maps the window in its own time.
    waitFor([&] { return viewable(w); });
    if (turnTo)
        this->turnTo(w);
    return w;
}

void X11Desk::closeOtherPrograms()
{
    for (const Window w : m_others)
        xcb_destroy_window(m_other, w);
    xcb_flush(m_other);
    // Emptying m_others first makes a second call find nothing to destroy, while the copy still
    // names the windows to wait for.
    const std::vector<Window> gone = std::exchange(m_others, {});
    waitFor([&] {
        return std::none_of(gone.begin(), gone.end(), [this](Window w) { return viewable(w); });
    });
}

// Drains the events queued on m_other and counts them for whichever window they name, so asking
// about one window does not lose the keys of another. The count is a running total per window, 0
// for one that got none. It does not wait, so a key still on its way is missing from it.
int X11Desk::keysTypedInto(Window window)
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_other)) {
        // The top bit marks events sent by another client and is masked off to leave the event
        // type.
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
            ++m_keysTyped[reinterpret_cast<const xcb_key_press_event_t*>(e)->event];
        std::free(e);
    }
    return m_keysTyped[window];
}

// The 2 marks the sender as a pager acting for the user; window managers may hold back the same
// request from an ordinary application. Nothing is awaited here, so a caller has to wait for the
// change itself.
void X11Desk::turnTo(Window window)
{
    // A request from the user, through a pager or task list.
    sendToRoot(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
}

// Makes a round trip through the window manager: once it has answered this request, it has also
// read the events the server sent it earlier. Returns false if no answer comes within ms.
bool X11Desk::settle(int ms)
{
    const quint32 extents = atom("_NET_FRAME_EXTENTS");
    // An answer left from an earlier call must go first, or the wait below would end at once.
    xcb_delete_property(m_conn, m_settleWindow, extents);
    sendToRoot(m_settleWindow, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    return waitFor(
        [&] {
            Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
                m_conn,
                xcb_get_property(m_conn, 0, m_settleWindow, extents, XCB_ATOM_CARDINAL, 0, 4),
                nullptr));
            return r && xcb_get_property_value_length(r.p) > 0;
        },
        ms);
}

// Sends a client message about `window` to the root window, the route by which window managers
// take requests. The two substructure masks matter: the window manager listens for these on the
// root, and with other masks the message would not reach it.
void X11Desk::sendToRoot(Window window, const char* type, const quint32 (&data)[5])
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom(type);
    std::copy(std::begin(data), std::end(data), e.data.data32);
    xcb_send_event(m_conn, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(m_conn);
}

// Gives the client area in root coordinates. On failure it returns false and leaves the four
// outputs untouched.
bool X11Desk::placeOf(Window window, int& x, int& y, int& width, int& height)
{
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr));
    // Geometry positions are relative to the parent, usually the window manager's frame, so the
    // origin is translated to the root: a client at 5,24 inside a frame at 100,100 is at 105,124.
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        m_conn, xcb_translate_coordinates(m_conn, window, m_root, 0, 0), nullptr));
    if (!g || !t)
        return false;
    x = t->dst_x;
    y = t->dst_y;
    width = g->width;
    height = g->height;
    return true;
}

// Moves to an absolute root position. The request is only queued here; click() and clickTitle()
// flush it together with the button events, which keeps motion, press and release in order.
void X11Desk::pointerAt(int x, int y)
{
    xcb_test_fake_input(m_conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(x),
                        int16_t(y), 0);
}

// Presses and releases button 1 at a point relative to the client area: 10,10 in a window at
// 105,124 lands on 115,134. The server gives the click to whatever lies on top there, so use
// shownPoint() when the window may be covered. If the window is gone, nothing is sent.
void X11Desk::click(Window window, int x, int y)
{
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!placeOf(window, wx, wy, w, h))
        return;
    pointerAt(wx + x, wy + y);
    xcb_test_fake_input(m_conn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_conn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_conn);
    // The window manager may move the keyboard for the click after the
    // program has read it: the click is done once the window manager has
    // read it too.
    static_cast<void>(settle());
}

// Climbs the tree until the parent is the root. A window without a frame is its own result; 0
// comes back for the root itself, for a window that is gone and for a nesting deeper than 16.
X11Desk::Window X11Desk::frameOf(Window window)
{
    Window w = window;
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, w), nullptr));
        if (!tree || tree->parent == XCB_NONE)
            return 0;
        if (tree->parent == m_root)
            return w;
        w = tree->parent;
    }
    return 0;
}

X11Desk::Window X11Desk::frameAt(Window window, int x, int y)
{
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!placeOf(window, wx, wy, w, h))
        return 0;
    // Translating from the root to the root leaves the point as it is; what matters is the reply's
    // child, the topmost mapped child of the root at that point. It is 0 over the bare root.
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        m_conn, xcb_translate_coordinates(m_conn, m_root, m_root, int16_t(wx + x), int16_t(wy + y)),
        nullptr));
    return t ? t->child : 0;
}

void X11Desk::clickTitle(Window window)
{
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!placeOf(window, wx, wy, w, h))
        return;
    int top = 0;
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // The extents are left, right, top and bottom, 4 bytes each, so index 2 is the height of the
    // title bar.
    if (r && xcb_get_property_value_length(r.p) >= 16)
        top = int(static_cast<const quint32*>(xcb_get_property_value(r.p))[2]);
    // Where the title shows, from its middle out: another window may cover
    // part of it.
    const int y = wy - std::max(top, 2) / 2;
    // With a top extent of 24 and the client's top edge at 124, y is 112, the middle of the title
    // bar. Without extents y lies one pixel above the client.
    const Window frame = frameOf(window);
    int x = wx + w / 2;
    // For a width of 300 this tries offsets 150, then 155 and 145, then 160 and 140, and takes the
    // first where the window's own frame is on top. If none is, x stays at the middle.
    for (int d = 0; d < w / 2; d += 5) {
        bool found = false;
        for (const int px : {wx + w / 2 + d, wx + w / 2 - d}) {
            Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
                m_conn, xcb_translate_coordinates(m_conn, m_root, m_root, int16_t(px), int16_t(y)),
                nullptr));
            if (t && t->child == frame) {
                x = px;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    pointerAt(x, y);
    xcb_test_fake_input(m_conn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_conn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_conn);
    // A window manager holds the keyboard from a press on a title until it
    // has read the release (metacity begins a move there): the click is done
    // once it has.
    static_cast<void>(settle());
}

// Taps the key whose unmodified symbol is `keysym`; the press goes to whichever window has the
// keyboard. No modifier is held, so a symbol that needs Shift is not found and nothing is sent.
void X11Desk::pressKey(quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    // Keycodes 8 to 255 make 248, which fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        m_conn, xcb_get_keyboard_mapping(m_conn, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.p);
    const int per = map->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        // The table holds `per` symbols for each keycode, and the first of them is the one without
        // modifiers.
        if (syms[i * per] != keysym)
            continue;
        const auto code = uint8_t(setup->min_keycode + i);
        xcb_test_fake_input(m_conn, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_conn, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_conn);
        return;
    }
}

// Asks the window manager to close the window, as a task list would; the 2 again marks a request
// on the user's behalf. How the window is then told is up to the window manager.
void X11Desk::closeByWindowManager(Window window)
{
    sendToRoot(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
}

// Sends the program the same message a window manager sends for its close button, bypassing the
// window manager. It goes to the window itself rather than to the root, and the program may
// decline.
void X11Desk::askToClose(Window window)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(m_conn, false, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(m_conn);
}

// Goes through the window manager, so minimised() turns true only after it has acted.
void X11Desk::minimise(Window window)
{
    sendToRoot(window, "WM_CHANGE_STATE", {3 /* IconicState */, 0, 0, 0, 0});
}

// The window manager keeps WM_STATE, whose first value is the state, 3 for iconic. A window that
// does not carry the property counts as not minimised.
bool X11Desk::minimised(Window window)
{
    const quint32 wmState = atom("WM_STATE");
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, wmState, wmState, 0, 2), nullptr));
    return r && xcb_get_property_value_length(r.p) >= 4 &&
           static_cast<const quint32*>(xcb_get_property_value(r.p))[0] == 3;
}

// A window without the state property gives a reply of length 0, so the search runs over nothing
// and the result is false.
bool X11Desk::demandsAttention(Window window)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
        nullptr));
    if (!r)
        return false;
    const auto* states = static_cast<const quint32*>(xcb_get_property_value(r.p));
    const int n = xcb_get_property_value_length(r.p) / 4;
    return std::find(states, states + n, atom("_NET_WM_STATE_DEMANDS_ATTENTION")) != states + n;
}

// Searches the windows the window manager lists as its clients, so a window it does not manage is
// not found. The whole title must match byte for byte in UTF-8. At most 256 units of 4 bytes are
// read, so a title over 1024 bytes does not match.
std::vector<X11Desk::Window> X11Desk::windowsTitled(const QString& title)
{
    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024),
        nullptr));
    std::vector<Window> found;
    if (!list)
        return found;
    const QByteArray name = title.toUtf8();
    const auto* windows = static_cast<const quint32*>(xcb_get_property_value(list.p));
    const int n = xcb_get_property_value_length(list.p) / 4;
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_conn,
                                   xcb_get_property(m_conn, 0, windows[i], atom("_NET_WM_NAME"),
                                                    atom("UTF8_STRING"), 0, 256),
                                   nullptr));
        if (r && QByteArray(static_cast<const char*>(xcb_get_property_value(r.p)),
                            xcb_get_property_value_length(r.p)) == name)
            found.push_back(windows[i]);
    }
    return found;
}

// The process id is what the program wrote on its window itself; 0 means there is none.
qint64 X11Desk::processOf(Window window)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!r || xcb_get_property_value_length(r.p) < 4)
        return 0;
    return *static_cast<const quint32*>(xcb_get_property_value(r.p));
}

// Gives the window that this one names as its owner, as a dialog does, or 0 if it names none or is
// gone.
X11Desk::Window X11Desk::transientFor(Window window)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!r || xcb_get_property_value_length(r.p) < 4)
        return 0;
    return *static_cast<const quint32*>(xcb_get_property_value(r.p));
}

// Lists the managed windows from the bottom to the top, the order stackedAbove() depends on.
std::vector<X11Desk::Window> X11Desk::stacking()
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0,
                         1024),
        nullptr));
    if (!r)
        return {};
    const auto* list = static_cast<const quint32*>(xcb_get_property_value(r.p));
    return std::vector<Window>(list, list + xcb_get_property_value_length(r.p) / 4);
}

bool X11Desk::stackedAbove(Window upper, Window lower)
{
    const std::vector<Window> list = stacking();
    const auto up = std::find(list.begin(), list.end(), upper);
    const auto low = std::find(list.begin(), list.end(), lower);
    // Both positions come from one reading of the list, and the later one is higher. A window
    // missing from the list gives false, so false alone does not show that the order is reversed.
    return up != list.end() && low != list.end() && up > low;
}

bool X11Desk::maximised(Window window)
{
    const quint32 horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    const quint32 vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!r)
        return false;
    const auto* states = static_cast<const quint32*>(xcb_get_property_value(r.p));
    const int n = xcb_get_property_value_length(r.p) / 4;
    // The two directions are separate states; a window stretched in one of them alone is not
    // maximised.
    return std::find(states, states + n, horizontal) != states + n &&
           std::find(states, states + n, vertical) != states + n;
}

bool X11Desk::isDock(Window window)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 16),
        nullptr));
    if (!r)
        return false;
    const auto* types = static_cast<const quint32*>(xcb_get_property_value(r.p));
    const int n = xcb_get_property_value_length(r.p) / 4;
    // A window may name several types in order of preference; the dock type counts at whatever
    // place it stands.
    return std::find(types, types + n, atom("_NET_WM_WINDOW_TYPE_DOCK")) != types + n;
}

// Tells whether a point of the client area, relative to its corner, is where a click would land in
// this window. A point outside the area is false from the start.
bool X11Desk::uncovered(Window window, int x, int y)
{
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!placeOf(window, wx, wy, w, h) || x < 0 || y < 0 || x >= w || y >= h)
        return false;
    // Down from the root, the topmost mapped child that holds the point.
    Window at = m_root;
    int px = wx + x, py = wy + y;
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
            m_conn, xcb_translate_coordinates(m_conn, at, at, int16_t(px), int16_t(py)), nullptr));
        // No child holds the point, so the descent ended inside some other window that covers it.
        if (!t || t->child == XCB_NONE)
            return false;
        // The search ends at the window itself, so its own child windows do not count as covering
        // it.
        if (t->child == window)
            return true;
        // The next step needs the point relative to the child: root 115,134 becomes 15,34 inside a
        // frame at 100,100.
        Reply<xcb_translate_coordinates_reply_t> in(xcb_translate_coordinates_reply(
            m_conn, xcb_translate_coordinates(m_conn, at, t->child, int16_t(px), int16_t(py)),
            nullptr));
        if (!in)
            return false;
        at = t->child;
        px = in->dst_x;
        py = in->dst_y;
    }
    return false;
}

// Finds a point that click() can use, in coordinates relative to the window, as close to the upper
// left as the 10-pixel grid allows. Without one it returns false and leaves x and y alone.
bool X11Desk::shownPoint(Window window, int& x, int& y)
{
    int wx = 0, wy = 0, w = 0, h = 0;
    if (!placeOf(window, wx, wy, w, h))
        return false;
    constexpr int kStep = 10;
    for (int ring = kStep; ring < std::max(w, h); ring += kStep) {
        // Each ring is the outer edge of a growing square: ring 10 tries 10,10, ring 20 tries
        // 10,20, then 20,10, then 20,20. A window no larger than 10 either way has no ring at all.
        for (int i = kStep; i <= ring; i += kStep) {
            for (const auto& [px, py] : {std::pair{i, ring}, std::pair{ring, i}}) {
                if (px < w && py < h && uncovered(window, px, py)) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
    }
    return false;
}

// Puts a dock of `size` pixels along the right or bottom edge and waits until the window manager
// has taken its strip out of the work area. The result is false if that does not happen in time.
bool X11Desk::addPanel(int size, PanelEdge edge)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_other)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const bool right = edge == PanelEdge::Right;
    // On a 1280 by 800 screen a right panel of 40 is at 1240,0 and measures 40 by 800.
    const QRect place =
        right ? QRect(width - size, 0, size, height) : QRect(0, height - size, width, size);
    const Window w = xcb_generate_id(m_other);
    xcb_create_window(m_other, XCB_COPY_FROM_PARENT, w, m_root, int16_t(place.x()),
                      int16_t(place.y()), uint16_t(place.width()), uint16_t(place.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const quint32 dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each strip.
    quint32 strut[12] = {};
    // In the same example index 1 reserves 40 pixels at the right, and indexes 6 and 7 say that
    // the strip runs from row 0 to row 799.
    if (right) {
        strut[1] = quint32(size);
        strut[7] = quint32(height - 1);
    } else {
        strut[3] = quint32(size);
        strut[11] = quint32(width - 1);
    }
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // The older property has the same first four values, for window managers that do not read the
    // partial one.
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                        32, 4, strut);
    const quint32 sizeHints[18] = {1 | 2 /* USPosition, USSize */, quint32(place.x()),
                                   quint32(place.y()), quint32(place.width()),
                                   quint32(place.height())};
    xcb_change_property(m_other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    xcb_map_window(m_other, w);
    xcb_flush(m_other);
    // Noted before the wait, so removePanels() takes it away even when the wait fails.
    m_panels.push_back(w);
    return waitFor([&] {
        const QRect area = workArea();
        // QRect's right() and bottom() are the last pixel inside: a work area 1240 wide ends at
        // 1239, which is less than the panel's 1240.
        return area.isValid() && (right ? area.right() < place.x() : area.bottom() < place.y());
    });
}

bool X11Desk::removePanels()
{
    // The destroy requests go out on m_other while settle() asks on m_conn, and the server keeps
    // no order between two connections. The round trip below sends them and proves them done.
    for (const Window w : std::exchange(m_panels, {}))
        xcb_destroy_window(m_other, w);
    // Gone on the server before the window manager is asked to settle.
    std::free(xcb_get_input_focus_reply(m_other, xcb_get_input_focus(m_other), nullptr));
    return settle();
}

// Reads up to 64 values. A missing property has format 0 and one of another type comes without
// data, so both give an empty list.
std::vector<quint32> X11Desk::cardinals(Window window, const char* property)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom(property), XCB_ATOM_CARDINAL, 0, 64),
        nullptr));
    if (!r || r->format != 32)
        return {};
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.p));
    return std::vector<quint32>(v, v + xcb_get_property_value_length(r.p) / 4);
}

QRect X11Desk::workArea()
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!r || xcb_get_property_value_length(r.p) < 16)
        return QRect();
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.p));
    // The property has four values per virtual desktop, x, y, width and height; those of the first
    // desktop are read.
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

// Taken from the data received on connecting, without a round trip, so it is the size the screen
// had then.
QRect X11Desk::screen()
{
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
    return QRect(0, 0, s->width_in_pixels, s->height_in_pixels);
}

// The same place as a rectangle, which is null when the window cannot be read.
QRect X11Desk::placeOf(Window window)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (!placeOf(window, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

// The client area grown by the window manager's frame, or a null rectangle if either is unknown.
QRect X11Desk::outerPlaceOf(Window window)
{
    const QRect inner = placeOf(window);
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        m_conn,
        xcb_get_property(m_conn, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (inner.isNull() || !r || xcb_get_property_value_length(r.p) < 16)
        return QRect();
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.p));
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, hence the swapped indexes. Extents 5, 5, 24, 5 around a 300 by 200 client at 105,124
    // give 310 by 229 at 100,100.
    return inner.marginsAdded(QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])));
}

// Checks the condition before the deadline, so it is asked at least once even with ms at 0.
bool X11Desk::waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
    return true;
}

// The first line has to be "ready", which runPeer() prints before it enters its loop. A program
// that does not start gives an empty line, so m_ready is false.
PeerProcess::PeerProcess(const QString& program, const QProcessEnvironment& env)
{
    m_process.setProcessEnvironment(env);
    m_process.start(program, {});
    m_ready = readLine(m_process, 30000) == QLatin1String("ready");
}

PeerProcess::~PeerProcess()
{
    // The end of its standard input is what makes runPeer() leave its loop; the process is stopped
    // by force only if that does not work.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000))
        stop(m_process);
}

// Sends one line and takes the next line that arrives as its answer. An answer still due from
// tell() has to be fetched with answer() first, or it would be taken for this one.
QString PeerProcess::ask(const QString& request)
{
    m_process.write((request + QLatin1Char('\n')).toUtf8());
    return readLine(m_process, 30000);
}

void PeerProcess::tell(const QString& request)
{
    m_process.write((request + QLatin1Char('\n')).toUtf8());
    // No read follows that would push the buffered request out, so it is written here.
    m_process.waitForBytesWritten(30000);
}

// Fetches the reply to an earlier tell(), or an empty string after 30 seconds.
QString PeerProcess::answer()
{
    return readLine(m_process, 30000);
}

// Waits for the peer to leave by itself; a crash gives false, while the exit code is not looked
// at.
bool PeerProcess::ends()
{
    return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit;
}

// Reading takes the text out of the buffer, so a later call gives only what has come since.
QString PeerProcess::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

} // namespace velmora::test
