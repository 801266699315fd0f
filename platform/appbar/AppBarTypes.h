#pragma once

#include <QRect>
#include <QtGlobal>

// Names and numbers of the desk bar as the shell and the bar window speak them.
namespace velmora::appbar {

enum TAppBarEdge : qint32 {
    EdgeLeft = 0,
    EdgeTop = 1,
    EdgeRight = 2,
    EdgeBottom = 3,
    EdgeNone = 4,
    EdgeFloat = 5,
};

// Bit order is left, right, top, bottom: not the order of the edge values.
enum TAppBarFlags : qint32 {
    AllowLeft = 1,
    AllowRight = 2,
    AllowTop = 4,
    AllowBottom = 8,
    AllowFloat = 16,
};

enum TAppBarTaskEntry : qint32 {
    TaskEntryShow = 0,
    TaskEntryHide = 1,
    TaskEntryWhenFloating = 2,
};

enum TAppBarMessage : qint32 {
    ABM_NEW = 0,
    ABM_REMOVE = 1,
    ABM_QUERYPOS = 2,
    ABM_SETPOS = 3,
    ABM_GETSTATE = 4,
    ABM_GETTASKBARPOS = 5,
    ABM_ACTIVATE = 6,
    ABM_GETAUTOHIDEBAR = 7,
    ABM_SETAUTOHIDEBAR = 8,
    ABM_WINDOWPOSCHANGED = 9,
};

// Notification codes the shell sends with AppBarCallbackMessage.
enum TAppBarNotification : qint32 {
    ABN_STATECHANGE = 0,
    ABN_POSCHANGED = 1,
    ABN_FULLSCREENAPP = 2,
    ABN_WINDOWARRANGE = 3,
};

constexpr int AppBarTimerId = 100;
constexpr int AppBarCallbackMessage = 1124;

// Hit-test codes of the bar's frame.
enum HitTest : qint32 {
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
};

// The side or corner being dragged while sizing.
enum SizingEdge : qint32 {
    WMSZ_LEFT = 1,
    WMSZ_RIGHT = 2,
    WMSZ_TOP = 3,
    WMSZ_TOPLEFT = 4,
    WMSZ_TOPRIGHT = 5,
    WMSZ_BOTTOM = 6,
    WMSZ_BOTTOMLEFT = 7,
    WMSZ_BOTTOMRIGHT = 8,
};

// Style words and the bits the bar changes in them.
enum class StyleWord { Style, ExStyle };
constexpr quint32 FrameBits = 0xC80000;      // title bar and system menu
constexpr quint32 AppWindowBit = 0x40000;    // taskbar button
constexpr quint32 SWP_FRAMECHANGED = 0x0020; // extra flag of a style change

enum class ZOrder { NoTopmost, Topmost, Bottom };

// left, top, right, bottom: right and bottom are one past the last pixel.
struct Rect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    qint32 width() const { return right - left; }
    qint32 height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }
    static Rect fromQRect(const QRect& r)
    {
        return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point
{
    qint32 x = 0;
    qint32 y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The right and the bottom edge count as inside.
inline bool PtInRect(const Rect& rc, Point pt)
{
    return rc.left <= pt.x && pt.x <= rc.right && rc.top <= pt.y && pt.y <= rc.bottom;
}

// A packed message position: low half x, high half y, each without its sign bit.
inline Point splitPosition(quint32 packed)
{
    return Point{qint32(packed & 0x7FFF), qint32((packed >> 16) & 0x7FFF)};
}

inline bool IsEdgeLeftOrRight(qint32 e)
{
    return e == EdgeLeft || e == EdgeRight;
}
inline bool IsEdgeTopOrBottom(qint32 e)
{
    return e == EdgeTop || e == EdgeBottom;
}
inline bool IsFloating(qint32 e)
{
    return e == EdgeFloat;
}
inline bool IsDockable(qint32 flags)
{
    return (flags & 15) != 0;
}
inline bool IsDockableVertically(qint32 flags)
{
    return (flags & 3) != 0;
}
inline bool IsDockableHorizontally(qint32 flags)
{
    return (flags & 12) != 0;
}

// Window sizes of the programs are designed in twips.
constexpr int TwipsPerPixel = 15;

} // namespace velmora::appbar
