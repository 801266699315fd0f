/*
 * Moves an auto-hidden bar in and out of its edge. ShowHiddenAppBar asks AdjustLocationForAutohide
 * for the target rectangle and hands it to SlideWindow, which steps through slidePosition against
 * the clock or jumps there at once. OnNcMouseMove brings the bar out, and OnAppBarTimer sends it
 * back when it is inactive and the cursor has moved away.
 */
#include "controls/deskbar/FormAlign.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::appbar {

namespace {

constexpr char Module[] = "FormAlign";

// Milliseconds on a 64-bit count, so a slide never meets a wrap of the counter.
qint64 tickCount()
{
    return Clock::instance().now().toMSecsSinceEpoch();
}

} // namespace

qint32 FormAlign::GetAutohideEdge()
{
    VELMORA_PROC(Module, "Private Function GetAutohideEdge() As TAppBarEdge");
    for (qint32 edge : {EdgeLeft, EdgeTop, EdgeRight, EdgeBottom}) {
        const qint64 holder = AppBarMessage2(ABM_GETAUTOHIDEBAR, edge);
        // A zero handle is ruled out first, or an edge with no holder would match a bar without a
        // window.
        if (m_form && m_form->handle() != 0 && quintptr(holder) == m_form->handle())
            return edge;
    }
    return EdgeNone;
}

bool FormAlign::AdjustLocationForAutohide(bool bShow, Rect& rc) const
{
    VELMORA_PROC(Module, "Private Function AdjustLocationForAutohide(ByVal bShow As Boolean, "
                         "rc As Rect) As Boolean");
    const qint32 edge = Edge();
    if (edge == EdgeNone || edge == EdgeFloat || !AutoHide())
        return false;
    const QSize screen = m_system.screenSize();
    const qint32 w = rc.width();
    const qint32 h = rc.height();
    qint32 x = 0;
    qint32 y = 0;
    if (bShow) {
        if (edge == EdgeRight)
            x = screen.width() - w;
        else if (edge == EdgeBottom)
            y = screen.height() - h;
    } else {
        // Hidden, the bar keeps its size but lies off screen save for two border widths: with a
        // border of 1, an 80 wide left bar sits at -78 to 2.
        const QSize border = m_system.borderSize();
        const qint32 cxVisible = 2 * border.width();
        const qint32 cyVisible = 2 * border.height();
        switch (edge) {
        case EdgeLeft:
            x = cxVisible - w;
            break;
        case EdgeTop:
            y = cyVisible - h;
            break;
        case EdgeRight:
            x = screen.width() - cxVisible;
            break;
        case EdgeBottom:
            y = screen.height() - cyVisible;
            break;
        default:
            break;
        }
    }
    rc = Rect{x, y, x + w, y + h};
    return true;
}

void FormAlign::ShowHiddenAppBar(bool bShow)
{
    VELMORA_PROC(Module, "Public Sub ShowHiddenAppBar(ByVal bShow As Boolean)");
    Rect rc = m_form ? m_form->windowRect() : Rect{};
    // A bar that is not auto-hidden counts as shown whichever way it was asked.
    m_hiddenBarShown = true;
    if (AdjustLocationForAutohide(bShow, rc)) {
        m_hiddenBarShown = bShow;
        SlideWindow(rc);
    }
}

Rect FormAlign::slidePosition(const Rect& start, const Rect& end, qint64 elapsed, qint32 slideTime)
{
    if (slideTime <= 0 || elapsed >= slideTime)
        return end;
    const auto step = [&](qint64 from, qint64 to) {
        // Multiplying first in 64 bits keeps precision: from -78 to 0 over 200 ms, 50 ms gives -78
        // + 19 = -59.
        return qint32(from - ((from - to) * elapsed) / slideTime);
    };
    const qint32 x = step(start.left, end.left);
    const qint32 y = step(start.top, end.top);
    const qint32 cx = step(start.width(), end.width());
    const qint32 cy = step(start.height(), end.height());
    return Rect{x, y, x + cx, y + cy};
}

void FormAlign::SlideWindow(const Rect& rcEnd)
{
    VELMORA_PROC(Module, "Private Sub SlideWindow(rcEnd As Rect)");
    if (!m_form)
        return;
    const bool fullDrag = m_system.dragFullWindows();
    const Rect rcStart = m_form->windowRect();
    if (SlideEffect() && fullDrag && rcStart != rcEnd) {
        const qint64 tStart = tickCount();
        const qint64 tEnd = tStart + m_s.SlideTime;
        qint64 t = tStart;
        // A clock set back during the slide ends it rather than stretching it.
        while (t < tEnd && t >= tStart) {
            m_form->setGeometry(slidePosition(rcStart, rcEnd, t - tStart, m_s.SlideTime));
            // The loop holds the thread until the slide ends, so each step must be painted here
            // and not left to the event queue.
            m_form->updateNow();
            t = tickCount();
        }
    }
    // Also lands the bar exactly on target after a slide, as the last step falls short of it.
    m_form->setGeometry(rcEnd);
}

void FormAlign::OnAppBarTimer()
{
    VELMORA_PROC(Module, "Public Sub OnAppBarTimer()");
    // An activated bar stays out until it loses activation.
    if (m_form && m_form->isActive())
        return;
    const Point pt = GetMessagePosition();
    Rect rc = m_form ? m_form->windowRect() : Rect{};
    const QSize near = m_system.doubleClickSize();
    // The margin keeps the bar from slipping away at its very rim: a distance of 4 widens each
    // side by 8.
    rc.left -= 2 * near.width();
    rc.right += 2 * near.width();
    rc.top -= 2 * near.height();
    rc.bottom += 2 * near.height();
    if (!PtInRect(rc, pt))
        ShowHiddenAppBar(false);
}

void FormAlign::OnNcMouseMove()
{
    VELMORA_PROC(Module, "Public Sub OnNcMouseMove()");
    ShowHiddenAppBar(true);
}

} // namespace velmora::appbar
