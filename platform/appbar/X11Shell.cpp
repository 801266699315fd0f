/*
 * Writes the bars' window types and struts to their X windows, and reads the struts of other
 * clients back as strips. publish keeps each bar's state in m_published, from which write fills
 * whatever X window the widget has now; eventFilter repeats that on every show. The other way
 * round, otherDocks walks the client list and subscribes to each foreign client it meets, so that
 * nativeEventFilter hears later strut changes and changeSoon passes them on as one deferred
 * callback. A foreign client's own changes are therefore heard only once otherDocks has met it;
 * until then the root window reports.
 */
#include "platform/appbar/X11Shell.h"

#include "platform/appbar/AppBarEvent.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <xcb/xcb.h>

namespace velmora::appbar {

// The connection is borrowed from Qt and not closed here. Without X11 no object of this type is
// made, so a null m_x is the sign for "no display".
struct X11Shell::X11
{
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t type = 0;
    xcb_atom_t typeDock = 0;
    xcb_atom_t typeNormal = 0;
    xcb_atom_t strut = 0;
    xcb_atom_t strutPartial = 0;
    xcb_atom_t clientList = 0;
    xcb_atom_t workArea = 0;
    xcb_atom_t pid = 0;

    // Waits for the server's answer. The 0 in the request has the server create a name it does not
    // know yet, so a result of 0 means that the request failed.
    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(conn, 0, quint16(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(0);
        free(reply);
        return a;
    }

    // A property of 32-bit values, empty where the window has none or is gone.
    QList<quint32> values(xcb_window_t window, xcb_atom_t property, xcb_atom_t kind,
                          quint32 count) const
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, property, kind, 0, count), &error);
        free(error);
        QList<quint32> out;
        // A missing property answers with type 0 and one of another type does not match `kind`, so
        // both give an empty list. The reply's length is in bytes, hence the division by 4;
        // `count` is in 32-bit units.
        if (reply && reply->type == kind && reply->format == 32) {
            const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
            out = QList<quint32>(v, v + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return out;
    }

    // Where a window stands on the root window, in the device's pixels; empty where it is gone.
    QRect place(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr);
        // A window's own x and y are relative to its parent, which may be a window manager's
        // frame, so its corner is translated to the root window instead.
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            conn, xcb_translate_coordinates(conn, window, root, 0, 0), nullptr);
        QRect out;
        if (geometry && origin)
            out = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        free(geometry);
        free(origin);
        return out;
    }
};

namespace {

// Relies on the four screen edges being numbered 0 to 3 without a gap; EdgeNone and EdgeFloat lie
// above them.
bool docked(qint32 edge)
{
    return edge >= EdgeLeft && edge <= EdgeBottom;
}
bool empty(const Rect& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// A bar's handle is its top-level widget.
QWidget* widgetOf(quintptr hwnd)
{
    // The handle is compared with the living widgets and not cast back, so the handle of a
    // destroyed bar gives null and is never dereferenced.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        if (quintptr(w) == hwnd)
            return w;
    }
    return nullptr;
}

// The X window the widget has now, 0 while it has none.
xcb_window_t xWindowOf(quintptr hwnd)
{
    const QWidget* w = widgetOf(hwnd);
    const QWindow* window = w ? w->windowHandle() : nullptr;
    // handle() is asked first because winId() would create the native window where there is none.
    return window && window->handle() ? xcb_window_t(window->winId()) : xcb_window_t(0);
}

// Struts count from the edges of the whole X screen.
QRect rootGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}
qreal deviceRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// A place on the root window in the device's pixels, in Qt's, rounded outwards.
Rect placeInQt(const QRect& place, const QRect& root, qreal ratio)
{
    // QRect::right() is the last pixel inside, so 1 is added before rounding up. With ratio 1.5
    // and the root at 0, a place from 100 with width 100 becomes 66 to 134.
    if (place.isEmpty() || ratio <= 0)
        return Rect{};
    const auto down = [ratio](int v) { return qint32(std::floor(v / ratio)); };
    const auto up = [ratio](int v) { return qint32(std::ceil(v / ratio)); };
    return Rect{root.left() + down(place.left()), root.top() + down(place.top()),
                root.left() + up(place.right() + 1), root.top() + up(place.bottom() + 1)};
}

} // namespace

X11Shell::X11Shell()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On another platform m_x stays null: other docks are then an empty list and write does
    // nothing, while notify still works.
    if (!x11 || !x11->connection())
        return;
    m_x = new X11;
    m_x->conn = x11->connection();
    m_x->root = xcb_setup_roots_iterator(xcb_get_setup(m_x->conn)).data->root;
    m_x->type = m_x->atom("_NET_WM_WINDOW_TYPE");
    m_x->typeDock = m_x->atom("_NET_WM_WINDOW_TYPE_DOCK");
    m_x->typeNormal = m_x->atom("_NET_WM_WINDOW_TYPE_NORMAL");
    m_x->strut = m_x->atom("_NET_WM_STRUT");
    m_x->strutPartial = m_x->atom("_NET_WM_STRUT_PARTIAL");
    m_x->clientList = m_x->atom("_NET_CLIENT_LIST");
    m_x->workArea = m_x->atom("_NET_WORKAREA");
    m_x->pid = m_x->atom("_NET_WM_PID");
    listenTo(m_x->root);
    qGuiApp->installNativeEventFilter(this);
}

X11Shell::~X11Shell()
{
    if (m_x && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    // The handles are copied because unpublish removes entries during the loop. m_x is deleted
    // last, since unpublish still writes through it.
    const QList<quintptr> bars = m_published.keys();
    for (const quintptr bar : bars)
        unpublish(bar);
    delete m_x;
}

Rect X11Shell::screen() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Rect::fromQRect(screen->geometry()) : Rect{};
}

QList<Strip> X11Shell::otherDocks(const QList<quintptr>& bars) const
{
    if (!m_x)
        return {};
    QSet<quint32> ours;
    for (const quintptr bar : bars)
        ours.insert(xWindowOf(bar));
    // Qt makes a bar's X window anew when it shows it with other flags: the
    // old one, with our strut, may still be about.
    const quint32 pid = quint32(QCoreApplication::applicationPid());
    const QList<quint32> clients = m_x->values(m_x->root, m_x->clientList, XCB_ATOM_WINDOW, 4096);
    const QRect root = rootGeometry();
    const qreal ratio = deviceRatio();
    QList<Strip> strips;
    QSet<quint32> listening{m_x->root};
    for (const quint32 client : clients) {
        // A client without a process id gives an empty list here, which differs from ours, so it
        // counts as foreign.
        if (ours.contains(client) ||
            m_x->values(client, m_x->pid, XCB_ATOM_CARDINAL, 1) == QList<quint32>{pid})
            continue;
        // Heard before it is read: a strut set in between is not missed.
        listenTo(client);
        listening.insert(client);
        QList<quint32> strut = m_x->values(client, m_x->strutPartial, XCB_ATOM_CARDINAL, 12);
        // The short form is read only where the full twelve values are not there.
        if (strut.size() < 12)
            strut = m_x->values(client, m_x->strut, XCB_ATOM_CARDINAL, 4);
        QList<Strip> kept = stripsOfStrut(strut, root, ratio);
        if (kept.isEmpty())
            continue;
        // Asked only for clients that keep a strip, which spares two round trips for each ordinary
        // window.
        const Rect window = placeInQt(m_x->place(client), root, ratio);
        for (Strip& strip : kept)
            strip.window = window;
        strips.append(kept);
    }
    // Windows that left the client list are forgotten, so that an id that comes back is subscribed
    // anew. The root was put into the set beforehand and so stays.
    m_listening.intersect(listening);
    return strips;
}

void X11Shell::listenTo(quint32 window) const
{
    if (!m_x || m_listening.contains(window))
        return;
    // Added to what this program hears of the window already: Qt listens to
    // the root window, and to our own windows, for its own ends.
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_x->conn, xcb_get_window_attributes(m_x->conn, window), &error);
    free(error);
    if (!attributes)
        return;
    // Setting the event mask replaces all that this connection selected on the window, so the
    // present bits are kept; writing the property bit alone would cut Qt off from its own events.
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    const bool heard = mask == attributes->your_event_mask;
    free(attributes);
    if (!heard) {
        // The window may be gone already: its error is no one's business.
        free(xcb_request_check(m_x->conn, xcb_change_window_attributes_checked(
                                              m_x->conn, window, XCB_CW_EVENT_MASK, &mask)));
    }
    m_listening.insert(window);
}

bool X11Shell::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_x || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client and is masked off before the
    // comparison.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const bool clients = change->window == m_x->root &&
                         (change->atom == m_x->clientList || change->atom == m_x->workArea);
    const bool strut = change->atom == m_x->strut || change->atom == m_x->strutPartial;
    if (clients || strut)
        changeSoon();
    // Never claims the event, so Qt handles it as usual.
    return false;
}

void X11Shell::changeSoon()
{
    // One look for a burst of changes, after the window manager's own.
    if (m_changePending)
        return;
    m_changePending = true;
    // The flag is cleared before the callback runs, so a change that comes during it gets a look
    // of its own. With `this` as context, a pending look is dropped when the shell is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_changePending = false;
        if (m_changed)
            m_changed();
    });
}

// There is one listener: a later call replaces the earlier one.
void X11Shell::onChange(std::function<void()> changed)
{
    m_changed = std::move(changed);
}

void X11Shell::publish(quintptr bar, qint32 edge, const Rect& rc)
{
    // Stored before it is written: a bar without an X window gets nothing from write now, and
    // eventFilter makes up for it at the first show. Installing the same filter again does not
    // double it.
    const Published state{edge, rc};
    m_published.insert(bar, state);
    if (QWidget* widget = widgetOf(bar))
        widget->installEventFilter(this);
    write(bar, state);
}

void X11Shell::unpublish(quintptr bar)
{
    // Removed first, so that a write still queued by eventFilter finds no entry. The default state
    // has EdgeNone, which makes write set the normal type and delete both struts.
    m_published.remove(bar);
    if (QWidget* widget = widgetOf(bar))
        widget->removeEventFilter(this);
    write(bar, Published{});
}

void X11Shell::write(quintptr bar, const Published& state)
{
    const xcb_window_t w = m_x ? xWindowOf(bar) : xcb_window_t(0);
    if (w == 0)
        return;
    const xcb_atom_t type = docked(state.edge) ? m_x->typeDock : m_x->typeNormal;
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->type, XCB_ATOM_ATOM, 32, 1,
                        &type);
    // A docked bar with an empty strip stays a dock but reserves nothing; old struts must go, or
    // the window manager would keep the space free.
    if (!docked(state.edge) || empty(state.rc)) {
        xcb_delete_property(m_x->conn, w, m_x->strutPartial);
        xcb_delete_property(m_x->conn, w, m_x->strut);
        xcb_flush(m_x->conn);
        return;
    }
    const auto strut = strutFor(state.edge, state.rc, rootGeometry(), deviceRatio());
    const quint32* s = strut.data();
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->strutPartial, XCB_ATOM_CARDINAL,
                        32, 12, s);
    // The first four of the twelve values are the short strut, so the same array serves both
    // properties.
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->strut, XCB_ATOM_CARDINAL, 32, 4,
                        s);
    // No reply is awaited here, so without the flush the requests could linger in the output
    // buffer.
    xcb_flush(m_x->conn);
}

void X11Shell::notify(quintptr bar, qint32 code)
{
    // The event queue takes ownership of the event. A handle without a living widget is ignored.
    if (QWidget* w = widgetOf(bar))
        QCoreApplication::postEvent(w, new AppBarCallbackEvent(code, 0));
}

bool X11Shell::eventFilter(QObject* watched, QEvent* event)
{
    // Qt writes its own window type when the flags change, and may make the
    // native window anew as it shows it: ours goes on again before the window
    // is mapped, which is when window managers read it, and once more after.
    if (event->type() == QEvent::Show) {
        // The watched object's address equals the bar's handle because QObject is the first base
        // of QWidget.
        const quintptr bar = quintptr(watched);
        if (m_published.contains(bar)) {
            write(bar, m_published.value(bar));
            QMetaObject::invokeMethod(
                this,
                [this, bar] {
                    // Asked again, since the bar may have been unpublished or moved before the
                    // queued call runs; the state is read afresh for the same reason.
                    if (m_published.contains(bar))
                        write(bar, m_published.value(bar));
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

// Each edge fills its thickness and its start and end; the rest stays 0. A bar from x 1820 to 1920
// at the right of a 1920 x 1080 root gives s[1] = 100, s[6] = 0 and s[7] = 1079 at ratio 1, and
// 200, 0 and 2159 at ratio 2.
std::array<quint32, 12> strutFor(int edge, const Rect& rc, const QRect& root, qreal ratio)
{
    // Qt's geometry is in device-independent pixels; the window manager's are the screen's.
    const auto dev = [ratio](int v) { return quint32(std::max(0L, std::lround(v * ratio))); };
    // A strut's end is the last pixel itself, while Rect ends one past it. The minimum of 1 keeps
    // an end of 0 from wrapping round in unsigned arithmetic.
    const auto last = [&](int end) { return std::max<quint32>(dev(end), 1) - 1; };
    std::array<quint32, 12> s{};
    switch (edge) {
    case EdgeLeft:
        s[0] = dev(rc.right - root.left());
        s[4] = dev(rc.top);
        s[5] = last(rc.bottom);
        break;
    case EdgeRight:
        s[1] = dev(root.right() + 1 - rc.left);
        s[6] = dev(rc.top);
        s[7] = last(rc.bottom);
        break;
    case EdgeTop:
        s[2] = dev(rc.bottom - root.top());
        s[8] = dev(rc.left);
        s[9] = last(rc.right);
        break;
    case EdgeBottom:
        s[3] = dev(root.bottom() + 1 - rc.top);
        s[10] = dev(rc.left);
        s[11] = last(rc.right);
        break;
    // Without a screen edge all twelve values stay 0.
    default:
        break;
    }
    return s;
}

// The inverse of strutFor, except that one strut may keep several edges and so give several
// strips. On a 1920 x 1080 root at ratio 1.5 the device height is 1620; a bottom strut of 50
// starts at 1570, which is 1046 after rounding down, so the strip runs from 1046 to 1080.
QList<Strip> stripsOfStrut(const QList<quint32>& values, const QRect& root, qreal ratio)
{
    QList<Strip> strips;
    if (values.size() < 4 || ratio <= 0)
        return strips;
    // Anything from four to eleven values is read as the short form.
    const bool partial = values.size() >= 12;
    const qint64 width = std::lround(root.width() * ratio);
    const qint64 height = std::lround(root.height() * ratio);
    // Back to Qt's pixels, each strip rounded outwards.
    const auto down = [ratio](qint64 v) { return qint32(std::floor(double(v) / ratio)); };
    const auto up = [ratio](qint64 v) { return qint32(std::ceil(double(v) / ratio)); };
    const int x0 = root.left();
    const int y0 = root.top();
    for (int edge : {EdgeLeft, EdgeRight, EdgeTop, EdgeBottom}) {
        // The strut's order is left, right, top, bottom, each with its start and end.
        const int i = edge == EdgeLeft ? 0 : edge == EdgeRight ? 1 : edge == EdgeTop ? 2 : 3;
        const qint64 size = values[i];
        const bool vertical = edge == EdgeLeft || edge == EdgeRight;
        const qint64 start = partial ? values[4 + 2 * i] : 0;
        const qint64 end = partial ? values[5 + 2 * i] : (vertical ? height : width) - 1;
        // An edge with no thickness or a reversed span keeps nothing.
        if (size == 0 || end < start)
            continue;
        Rect rc;
        if (vertical) {
            rc.top = y0 + down(start);
            rc.bottom = y0 + up(end + 1);
            // The outer side is taken from the root itself and not from rounding, so the strip
            // always reaches the screen edge.
            rc.left = edge == EdgeLeft ? x0 : x0 + down(width - size);
            rc.right = edge == EdgeLeft ? x0 + up(size) : x0 + root.width();
        } else {
            rc.left = x0 + down(start);
            rc.right = x0 + up(end + 1);
            rc.top = edge == EdgeTop ? y0 : y0 + down(height - size);
            rc.bottom = edge == EdgeTop ? y0 + up(size) : y0 + root.height();
        }
        // The window's place is not known from the strut; otherDocks fills it in.
        strips.append(Strip{edge, rc, Rect{}});
    }
    return strips;
}

} // namespace velmora::appbar
