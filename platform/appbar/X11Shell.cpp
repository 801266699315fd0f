#include "platform/appbar/X11Shell.h"

#include "platform/appbar/AppBarEvent.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include <xcb/xcb.h>

#include <algorithm>

namespace velmora::appbar {

struct X11Shell::X11
{
    xcb_connection_t* conn = nullptr;
    xcb_atom_t type = 0;
    xcb_atom_t typeDock = 0;
    xcb_atom_t typeNormal = 0;
    xcb_atom_t strut = 0;
    xcb_atom_t strutPartial = 0;

    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(conn, 0, quint16(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(0);
        free(reply);
        return a;
    }
};

namespace {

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
    return window && window->handle() ? xcb_window_t(window->winId()) : xcb_window_t(0);
}

} // namespace

X11Shell::X11Shell()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        m_x = new X11;
        m_x->conn = x11->connection();
        m_x->type = m_x->atom("_NET_WM_WINDOW_TYPE");
        m_x->typeDock = m_x->atom("_NET_WM_WINDOW_TYPE_DOCK");
        m_x->typeNormal = m_x->atom("_NET_WM_WINDOW_TYPE_NORMAL");
        m_x->strut = m_x->atom("_NET_WM_STRUT");
        m_x->strutPartial = m_x->atom("_NET_WM_STRUT_PARTIAL");
    }
}

X11Shell::~X11Shell()
{
    for (const Bar& bar : std::as_const(m_bars)) {
        watch(bar.hwnd, false);
        unpublish(bar.hwnd);
    }
    delete m_x;
}

X11Shell::Bar* X11Shell::find(quintptr hwnd)
{
    for (Bar& bar : m_bars) {
        if (bar.hwnd == hwnd)
            return &bar;
    }
    return nullptr;
}

qint64 X11Shell::message(TAppBarMessage msg, AppBarData& data)
{
    switch (msg) {
    case ABM_NEW:
        if (data.hWnd == 0 || find(data.hWnd))
            return 0;
        m_bars.append(Bar{data.hWnd, EdgeNone, Rect{}, false});
        watch(data.hWnd, true);
        return 1;
    case ABM_REMOVE: {
        const Bar* bar = find(data.hWnd);
        if (!bar)
            return 0;
        const bool reserved = bar->reserves;
        for (auto it = m_autoHide.begin(); it != m_autoHide.end();) {
            if (it.value() == data.hWnd)
                it = m_autoHide.erase(it);
            else
                ++it;
        }
        watch(data.hWnd, false);
        unpublish(data.hWnd);
        m_bars.removeIf([&](const Bar& b) { return b.hwnd == data.hWnd; });
        if (reserved)
            notifyOthers(data.hWnd);
        return 1;
    }
    case ABM_QUERYPOS:
        if (!find(data.hWnd))
            return 0;
        adjust(data.hWnd, data.uEdge, data.rc);
        return 1;
    case ABM_SETPOS: {
        Bar* bar = find(data.hWnd);
        if (!bar)
            return 0;
        adjust(data.hWnd, data.uEdge, data.rc);
        const bool reserves = docked(data.uEdge) && !empty(data.rc);
        const bool changed = reserves != bar->reserves || (reserves && !(bar->rc == data.rc));
        // An auto-hide bar reserves nothing but stays a dock window at its edge.
        if (reserves)
            bar->edge = data.uEdge;
        else
            bar->edge = m_autoHide.key(data.hWnd, EdgeFloat);
        bar->rc = reserves ? data.rc : Rect{};
        bar->reserves = reserves;
        publish(*bar);
        if (changed)
            notifyOthers(data.hWnd);
        return 1;
    }
    case ABM_GETAUTOHIDEBAR:
        return qint64(m_autoHide.value(data.uEdge, 0));
    case ABM_SETAUTOHIDEBAR: {
        const quintptr holder = m_autoHide.value(data.uEdge, 0);
        if (data.lParam != 0) {
            if (!docked(data.uEdge) || (holder != 0 && holder != data.hWnd))
                return 0;
            m_autoHide[data.uEdge] = data.hWnd;
        } else if (holder == data.hWnd) {
            m_autoHide.remove(data.uEdge);
        }
        return 1;
    }
    case ABM_ACTIVATE:
    case ABM_WINDOWPOSCHANGED:
        return find(data.hWnd) ? 1 : 0;
    case ABM_GETSTATE:
    case ABM_GETTASKBARPOS:
        return 0;
    }
    return 0;
}

void X11Shell::adjust(quintptr self, qint32 edge, Rect& rc) const
{
    // Bars docked earlier keep their strips; the new one lies inside them.
    Q_UNUSED(edge);
    for (const Bar& other : m_bars) {
        if (other.hwnd == self || !other.reserves)
            continue;
        switch (other.edge) {
        case EdgeLeft:
            rc.left = std::max(rc.left, other.rc.right);
            break;
        case EdgeRight:
            rc.right = std::min(rc.right, other.rc.left);
            break;
        case EdgeTop:
            rc.top = std::max(rc.top, other.rc.bottom);
            break;
        case EdgeBottom:
            rc.bottom = std::min(rc.bottom, other.rc.top);
            break;
        default:
            break;
        }
    }
}

Rect X11Shell::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Rect{};
    Rect area = Rect::fromQRect(screen->geometry());
    adjust(0, EdgeNone, area);
    // What the window manager keeps for other panels, once it has taken note of ours.
    const QRect wm = screen->availableGeometry() & area.toQRect();
    return wm.isEmpty() ? area : Rect::fromQRect(wm);
}

void X11Shell::publish(const Bar& bar)
{
    const xcb_window_t w = m_x ? xWindowOf(bar.hwnd) : xcb_window_t(0);
    if (w == 0)
        return;
    const xcb_atom_t type = docked(bar.edge) ? m_x->typeDock : m_x->typeNormal;
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->type, XCB_ATOM_ATOM, 32, 1,
                        &type);
    if (!bar.reserves) {
        xcb_delete_property(m_x->conn, w, m_x->strutPartial);
        xcb_delete_property(m_x->conn, w, m_x->strut);
        xcb_flush(m_x->conn);
        return;
    }
    // Struts count from the edges of the whole X screen, in the device's pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect root = screen ? screen->virtualGeometry() : bar.rc.toQRect();
    const auto strut = strutFor(bar.edge, bar.rc, root, screen ? screen->devicePixelRatio() : 1.0);
    const quint32* s = strut.data();
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->strutPartial, XCB_ATOM_CARDINAL,
                        32, 12, s);
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->strut, XCB_ATOM_CARDINAL, 32, 4,
                        s);
    xcb_flush(m_x->conn);
}

std::array<quint32, 12> strutFor(int edge, const Rect& rc, const QRect& root, qreal ratio)
{
    // Qt's geometry is in device-independent pixels; the window manager's are the screen's.
    const auto dev = [ratio](int v) { return quint32(std::max(0L, std::lround(v * ratio))); };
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
    default:
        break;
    }
    return s;
}

void X11Shell::unpublish(quintptr hwnd)
{
    const xcb_window_t w = m_x ? xWindowOf(hwnd) : xcb_window_t(0);
    if (w == 0)
        return;
    xcb_change_property(m_x->conn, XCB_PROP_MODE_REPLACE, w, m_x->type, XCB_ATOM_ATOM, 32, 1,
                        &m_x->typeNormal);
    xcb_delete_property(m_x->conn, w, m_x->strutPartial);
    xcb_delete_property(m_x->conn, w, m_x->strut);
    xcb_flush(m_x->conn);
}

void X11Shell::notifyOthers(quintptr self)
{
    for (const Bar& other : std::as_const(m_bars)) {
        if (other.hwnd == self)
            continue;
        if (QWidget* w = widgetOf(other.hwnd))
            QCoreApplication::postEvent(w, new AppBarCallbackEvent(ABN_POSCHANGED, 0));
    }
}

void X11Shell::watch(quintptr hwnd, bool on)
{
    QWidget* widget = widgetOf(hwnd);
    if (!widget)
        return;
    if (on)
        widget->installEventFilter(this);
    else
        widget->removeEventFilter(this);
}

bool X11Shell::eventFilter(QObject* watched, QEvent* event)
{
    // Qt writes its own window type when the flags change, and may make the
    // native window anew as it shows it: ours goes on again before the window
    // is mapped, which is when window managers read it, and once more after.
    if (event->type() == QEvent::Show) {
        const quintptr hwnd = quintptr(watched);
        if (const Bar* bar = find(hwnd)) {
            publish(*bar);
            QMetaObject::invokeMethod(
                this,
                [this, hwnd] {
                    if (const Bar* again = find(hwnd))
                        publish(*again);
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

} // namespace velmora::appbar
