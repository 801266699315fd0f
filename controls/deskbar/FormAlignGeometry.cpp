/*
 * Talks to the shell on the bar's behalf and works out which edge a point means and what rectangle
 * the bar gets there. The numbered AppBarMessage variants fill in defaults and go through
 * AppBarMessage, which builds the message data. In a drag, CalcProposedState turns the cursor into
 * an edge through GetEdgeFromPoint, GetRect turns that edge into a rectangle, and
 * OnAppBarStateChange adds or strips the frame through ModifyStyle.
 */
#include "controls/deskbar/FormAlign.h"

#include "common/errors/ErrorReporter.h"

#include <cstdlib>

namespace velmora::appbar {

namespace {
constexpr char Module[] = "FormAlign";
}

// The rectangle goes in and the shell's answer comes back through rc only when bRect is set;
// otherwise rc is left untouched.
qint64 FormAlign::AppBarMessage(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam, bool bRect,
                                Rect& rc)
{
    VELMORA_PROC(Module, "Private Function AppBarMessage(ByVal abMessage As TAppBarMessage, "
                         "ByVal abEdge As TAppBarEdge, ByVal lParam As Long, "
                         "ByVal bRect As Boolean, rc As Rect) As Long");
    AppBarData data;
    data.hWnd = m_form ? m_form->handle() : 0;
    data.uCallbackMessage = AppBarCallbackMessage;
    data.uEdge = abEdge;
    if (bRect)
        data.rc = rc;
    data.lParam = lParam;
    const qint64 result = m_shell.message(abMessage, data);
    if (bRect)
        rc = data.rc;
    return result;
}

qint64 FormAlign::AppBarMessage1(TAppBarMessage abMessage)
{
    Rect none;
    return AppBarMessage(abMessage, EdgeFloat, 0, false, none);
}

qint64 FormAlign::AppBarMessage2(TAppBarMessage abMessage, qint32 abEdge)
{
    Rect none;
    return AppBarMessage(abMessage, abEdge, 0, false, none);
}

qint64 FormAlign::AppBarMessage3(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam)
{
    Rect none;
    return AppBarMessage(abMessage, abEdge, lParam, false, none);
}

qint64 FormAlign::AppBarMessage4(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam, Rect& rc)
{
    return AppBarMessage(abMessage, abEdge, lParam, true, rc);
}

// Returns true only when the style word really changed, so an unchanged window is neither hidden
// nor redrawn. A bit in both masks ends up set. With bRefresh the window is hidden and stays so:
// showing it again is left to the caller.
bool FormAlign::ModifyStyle(StyleWord word, quint32 dwRemove, quint32 dwAdd, quint32 nFlags,
                            bool bRefresh)
{
    VELMORA_PROC(Module, "Private Function ModifyStyle(ByVal hwnd As Long, "
                         "ByVal nStyleOffset As Long, ByVal dwRemove As Long, "
                         "ByVal dwAdd As Long, ByVal nFlags As Long, "
                         "ByVal bRefresh As Boolean) As Boolean");
    if (!m_form)
        return false;
    const quint32 old = m_form->style(word);
    const quint32 changed = (old & ~dwRemove) | dwAdd;
    if (changed == old)
        return false;
    if (bRefresh)
        m_form->hide();
    m_form->setStyle(word, changed);
    if (nFlags != 0)
        m_form->frameChanged();
    return true;
}

void FormAlign::OnAppBarStateChange(bool bProposed, qint32 abEdgeProposed)
{
    VELMORA_PROC(Module, "Public Sub OnAppBarStateChange(ByVal bProposed As Boolean, "
                         "ByVal abEdgeProposed As TAppBarEdge)");
    // An outline drag keeps the frame until the drag ends.
    if (bProposed && !m_system.dragFullWindows())
        return;
    if (abEdgeProposed == EdgeFloat)
        ModifyStyle(StyleWord::Style, 0, FrameBits, SWP_FRAMECHANGED, false);
    else
        ModifyStyle(StyleWord::Style, FrameBits, 0, SWP_FRAMECHANGED, false);
}

Point FormAlign::GetMessagePosition() const
{
    return splitPosition(m_system.messagePosition());
}

qint32 FormAlign::GetEdgeFromPoint(qint32 abFlags, Point pt) const
{
    VELMORA_PROC(Module, "Public Function GetEdgeFromPoint(ByVal abFlags As TAppBarFlags, "
                         "pt As POINTS) As TAppBarEdge");
    if (abFlags & AllowFloat) {
        Rect inner = m_system.workArea();
        const QSize bars = m_system.scrollBarSize();
        inner.left += bars.width();
        inner.right -= bars.width();
        inner.top += bars.height();
        inner.bottom -= bars.height();
        // Inside the work area less one scroll bar's width all round the bar floats; with no
        // dockable edge it floats everywhere.
        if (PtInRect(inner, pt) || !IsDockable(abFlags))
            return EdgeFloat;
    }
    const QSize screen = m_system.screenSize();
    const qint64 cx = screen.width();
    const qint64 cy = screen.height();
    const qint64 dx = pt.x - cx / 2;
    const qint64 dy = pt.y - cy / 2;
    qint32 edge;
    // Compares the offsets from the centre as shares of the screen by cross-multiplying, which
    // avoids division: on 1920 by 1080 the point (1900, 300) gives 940 * 1080 against 240 * 1920,
    // so the right edge. Ties go to a side edge.
    if (std::llabs(dx) * cy >= std::llabs(dy) * cx)
        edge = dx >= 0 ? EdgeRight : EdgeLeft;
    else
        edge = dy >= 0 ? EdgeBottom : EdgeTop;

    // Indexed by the edge value, so the order must match EdgeLeft to EdgeBottom counting from 0.
    static constexpr qint32 bitOf[] = {AllowLeft, AllowTop, AllowRight, AllowBottom};
    if (!(abFlags & bitOf[edge]))
        return (abFlags & AllowFloat) ? qint32(EdgeFloat) : m_s.Edge;
    return edge;
}

qint32 FormAlign::CalcProposedState(Point pt) const
{
    VELMORA_PROC(Module, "Private Function CalcProposedState(pt As POINTS) As TAppBarEdge");
    if (m_system.ctrlDown() && (m_s.Flags & AllowFloat))
        return EdgeFloat;
    return GetEdgeFromPoint(m_s.Flags, pt);
}

void FormAlign::GetRect(qint32 abEdgeProposed, Rect& rcProposed)
{
    VELMORA_PROC(Module,
                 "Private Sub GetRect(ByVal abEdgeProposed As TAppBarEdge, rcProposed As Rect)");
    if (abEdgeProposed == EdgeFloat)
        return;
    const QSize screen = m_system.screenSize();
    rcProposed = Rect{0, 0, screen.width(), screen.height()};
    // An auto-hidden bar reserves no strip, so it is laid against the whole screen without asking
    // the shell.
    if (!AutoHide())
        AppBarMessage4(ABM_QUERYPOS, abEdgeProposed, 0, rcProposed);
    // The thickness is applied after the shell's answer, measured from the outer side: if the
    // query leaves 0 to 1040, a 60 high bottom bar gets 980 to 1040.
    switch (abEdgeProposed) {
    case EdgeLeft:
        rcProposed.right = rcProposed.left + m_s.VertDockSize;
        break;
    case EdgeTop:
        rcProposed.bottom = rcProposed.top + m_s.HorzDockSize;
        break;
    case EdgeRight:
        rcProposed.left = rcProposed.right - m_s.VertDockSize;
        break;
    case EdgeBottom:
        rcProposed.top = rcProposed.bottom - m_s.HorzDockSize;
        break;
    default:
        break;
    }
}

} // namespace velmora::appbar
