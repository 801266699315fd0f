/*
 * Follows the mouse on a bar: decides what a point on its frame or body means, then carries a drag
 * or sizing to its end. The window calls OnEnterSizeMove once, OnMoving or OnSizing for each mouse
 * move, and OnExitSizeMove at release. m_edgeDragging ties these together: it holds the edge the
 * bar would take if released now, and returns to EdgeNone at the end. Of these steps only the exit
 * writes sizes and float bounds to the settings, just before setEdge.
 */
#include "controls/deskbar/FormAlign.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::appbar {

namespace {

constexpr char Module[] = "FormAlign";

bool isSizingCode(qint32 code)
{
    return code >= HTLEFT && code <= HTBOTTOMRIGHT;
}

// A floating bar does not size along a dimension whose step is 0.
qint32 floatingCode(qint32 code, bool horzZero, bool vertZero)
{
    if (!horzZero && !vertZero)
        return code;
    if (horzZero && vertZero)
        return HTBORDER;
    // Exactly one step is 0 here, so a corner falls back to the side that can still move:
    // HTTOPLEFT becomes HTTOP when the width is fixed and HTLEFT when the height is.
    switch (code) {
    case HTLEFT:
    case HTRIGHT:
        return horzZero ? HTBORDER : code;
    case HTTOP:
    case HTBOTTOM:
        return vertZero ? HTBORDER : code;
    case HTTOPLEFT:
        return horzZero ? HTTOP : HTLEFT;
    case HTTOPRIGHT:
        return horzZero ? HTTOP : HTRIGHT;
    case HTBOTTOMLEFT:
        return horzZero ? HTBOTTOM : HTLEFT;
    case HTBOTTOMRIGHT:
        return horzZero ? HTBOTTOM : HTRIGHT;
    default:
        return code;
    }
}

qint32 stepped(qint32 size, qint32 base, qint32 step)
{
    if (step == 0)
        return size;
    // Rounds to the nearest base plus whole steps: size 107, base 50, step 10 gives (57 + 5) / 10
    // = 6, so 110.
    return ((size - base + step / 2) / step) * step + base;
}

} // namespace

bool FormAlign::ControlAtPos(Point pos, bool allowDisabled) const
{
    VELMORA_PROC(Module, "Private Function ControlAtPos(Pos As POINTAPI, "
                         "ByVal AllowDisabled As Boolean) As Boolean");
    return m_form && m_form->controlAt(pos, allowDisabled);
}

void FormAlign::OnNcHitTest(quint32 lParam, qint32& result)
{
    VELMORA_PROC(Module,
                 "Public Function OnNcHitTest(ByVal lParam As Long, Result As Long) As Long");
    const Point pt = splitPosition(lParam);
    // With the buttons swapped the right one is primary, so it is the one that drags.
    const int primary = m_system.swapButtons() ? 2 : 1;
    const bool primaryDown = m_system.buttonDown(primary);
    qint32 code = result;

    const Rect client = m_form ? m_form->clientRect() : Rect{};
    const Point inClient{pt.x - client.left, pt.y - client.top};
    // Pressing on the body, outside every enabled visible control, drags the bar.
    if (!ControlAtPos(inClient, false) && code == HTCLIENT && primaryDown)
        code = HTCAPTION;

    const qint32 edge = Edge();
    if (edge == EdgeFloat) {
        if (isSizingCode(code))
            code = floatingCode(code, m_s.HorzSizeInc == 0, m_s.VertSizeInc == 0);
    } else if (edge >= EdgeLeft && edge <= EdgeBottom && isSizingCode(code)) {
        if ((IsEdgeLeftOrRight(edge) && m_s.HorzSizeInc == 0) ||
            (IsEdgeTopOrBottom(edge) && m_s.VertSizeInc == 0)) {
            code = HTBORDER;
        } else {
            // A docked bar sizes only across the side that faces the screen's interior.
            code = HTBORDER;
            // The side is chosen by where the point lies, not by the incoming code, so a corner on
            // the inner side also sizes as a plain side.
            if (edge == EdgeLeft && pt.x > client.right)
                code = HTRIGHT;
            else if (edge == EdgeTop && pt.y > client.bottom)
                code = HTBOTTOM;
            else if (edge == EdgeRight && pt.x < client.left)
                code = HTLEFT;
            else if (edge == EdgeBottom && pt.y < client.top)
                code = HTTOP;
        }
    }
    result = code;
}

qint32 FormAlign::OnEnterSizeMove()
{
    VELMORA_PROC(Module, "Public Function OnEnterSizeMove() As Long");
    // Starting from the current edge lets the first OnMoving tell that the bar is leaving a dock.
    m_edgeDragging = Edge();
    return 0;
}

Rect FormAlign::keepOnScreen(const Rect& rc) const
{
    const Rect area = m_system.workArea();
    qint32 dx = 0;
    qint32 dy = 0;
    if (rc.right > area.right)
        dx = area.right - rc.right;
    // The left and top checks come second and so win when the rectangle is too big: in an area 0
    // to 1000, 700 to 1900 is first shifted by -900, then by -700 instead, ending at 0 to 1200.
    if (rc.left + dx < area.left)
        dx = area.left - rc.left;
    if (rc.bottom > area.bottom)
        dy = area.bottom - rc.bottom;
    if (rc.top + dy < area.top)
        dy = area.top - rc.top;
    return Rect{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
}

qint32 FormAlign::OnMoving(Rect& rc)
{
    VELMORA_PROC(Module, "Public Function OnMoving(ByVal lParam As Long) As Long");
    Rect moved = rc;
    const Point pt = GetMessagePosition();
    const qint32 proposed = CalcProposedState(pt);
    if (m_edgeDragging != EdgeFloat && proposed == EdgeFloat) {
        // Leaving an edge: the float rectangle hangs from the cursor, on the screen.
        const qint32 w = m_s.FloatRight - m_s.FloatLeft;
        const qint32 h = m_s.FloatBottom - m_s.FloatTop;
        // Centred across the cursor with its top at it: a 300 by 200 float at cursor (500, 40)
        // spans 350 to 650 and 40 to 240.
        const qint32 left = pt.x - w / 2;
        moved = keepOnScreen(Rect{left, pt.y, left + w, pt.y + h});
    }
    m_edgeDragging = proposed;
    GetRect(proposed, moved);
    OnAppBarStateChange(true, proposed);
    rc = moved;
    return 0;
}

qint32 FormAlign::OnExitSizeMove()
{
    VELMORA_PROC(Module, "Public Function OnExitSizeMove() As Long");
    const qint32 proposed = m_edgeDragging;
    m_edgeDragging = EdgeNone;
    const Rect rc = m_form ? m_form->windowRect() : Rect{};

    // Released on the edge it already had, the bar may have been sized, so its present thickness
    // is kept for that orientation.
    if (m_s.Edge == proposed) {
        if (IsEdgeLeftOrRight(m_s.Edge))
            m_s.VertDockSize = rc.width();
        else if (IsEdgeTopOrBottom(m_s.Edge))
            m_s.HorzDockSize = rc.height();
    }
    if (proposed == EdgeFloat) {
        Rect floating = rc;
        if (m_s.Edge != EdgeFloat) {
            qint32 w = rc.width();
            qint32 h = rc.height();
            const Rect area = m_system.workArea();
            // A bar coming off an edge can still have docked proportions: 80 by 1040 in a work
            // area 1040 high takes the saved float size instead.
            if (w >= area.width() || h >= area.height()) {
                w = m_s.FloatRight - m_s.FloatLeft;
                h = m_s.FloatBottom - m_s.FloatTop;
            }
            floating = keepOnScreen(Rect{rc.left, rc.top, rc.left + w, rc.top + h});
        }
        m_s.FloatLeft = floating.left;
        m_s.FloatTop = floating.top;
        m_s.FloatRight = floating.right;
        m_s.FloatBottom = floating.bottom;
    }
    setEdge(proposed);
    return 0;
}

qint32 FormAlign::OnSizing(qint32 wParam, Rect& rc)
{
    VELMORA_PROC(Module,
                 "Public Function OnSizing(ByVal wParam As Long, ByVal lParam As Long) As Long");
    Rect r = rc;
    const bool floating = m_s.Edge == EdgeFloat;
    // Steps count from the minimum size, so the sizes offered are the minimum plus whole
    // increments.
    const qint32 baseW = floating ? m_s.MinWidth : m_s.MinVertDockSize;
    const qint32 baseH = floating ? m_s.MinHeight : m_s.MinHorzDockSize;
    const qint32 w = stepped(r.width(), baseW, m_s.HorzSizeInc);
    const qint32 h = stepped(r.height(), baseH, m_s.VertSizeInc);
    // The side opposite the dragged one stays put; the rounded size moves only the dragged sides.
    switch (wParam) {
    case WMSZ_LEFT:
        r.left = r.right - w;
        break;
    case WMSZ_RIGHT:
        r.right = r.left + w;
        break;
    case WMSZ_TOP:
        r.top = r.bottom - h;
        break;
    case WMSZ_TOPLEFT:
        r.left = r.right - w;
        r.top = r.bottom - h;
        break;
    case WMSZ_TOPRIGHT:
        r.top = r.bottom - h;
        r.right = r.left + w;
        break;
    case WMSZ_BOTTOM:
        r.bottom = r.top + h;
        break;
    case WMSZ_BOTTOMLEFT:
        r.bottom = r.top + h;
        r.left = r.right - w;
        break;
    case WMSZ_BOTTOMRIGHT:
        r.bottom = r.top + h;
        r.right = r.left + w;
        break;
    default:
        break;
    }
    rc = r;
    return 0;
}

qint32 FormAlign::OnGetMinMaxInfo(MinMaxInfo& info)
{
    VELMORA_PROC(Module, "Public Function OnGetMinMaxInfo(ByVal lpMinMaxInfo As Long) As Long");
    const qint32 edge = Edge();
    if (edge == EdgeFloat) {
        info.minTrackSize = Point{m_s.MinWidth, m_s.MinHeight};
        info.maxTrackSize = Point{m_s.MaxWidth, m_s.MaxHeight};
    } else {
        info.minTrackSize = Point{m_s.MinVertDockSize, m_s.MinHorzDockSize};
        // Across the edge the dock limits hold, along it the whole screen: a left bar is capped by
        // MaxVertDockSize in width and by the screen in height.
        const QSize screen = m_system.screenSize();
        info.maxTrackSize = Point{screen.width(), screen.height()};
        if (!IsEdgeTopOrBottom(edge))
            info.maxTrackSize.x = m_s.MaxVertDockSize;
        if (!IsEdgeLeftOrRight(edge))
            info.maxTrackSize.y = m_s.MaxHorzDockSize;
    }
    return 0;
}

} // namespace velmora::appbar
