/*
 * Answers the appbar messages of the program's bars and keeps the strips of screen they reserve.
 * ABM_QUERYPOS and ABM_SETPOS both go through adjust, which gathers the other strips and lets
 * dockArea cut the wanted rectangle down; workArea does the same with the whole screen. A bar must
 * be announced with ABM_NEW before it can take a place. Handle 0 stands for no bar throughout,
 * which is why ABM_NEW refuses it.
 */
#include "controls/deskbar/AppBarRegistry.h"

#include <algorithm>

namespace velmora::appbar {

namespace {

// The range test needs the four docked edges numbered in one run, with EdgeNone and EdgeFloat
// outside it.
bool docked(qint32 edge)
{
    return edge >= EdgeLeft && edge <= EdgeBottom;
}
// Inverted sides count as empty too, since dockArea can push left past right when the strips leave
// no room.
bool empty(const Rect& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}
// The comparisons are strict: bars that only share a side, such as 0 to 80 and 80 to 160, do not
// overlap and so do not push each other.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool holds(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// A bar keeps its place and everything between it and its edge of the screen.
Rect stripFromEdge(qint32 edge, const Rect& rc, const Rect& screen)
{
    Rect strip = rc;
    switch (edge) {
    case EdgeLeft:
        strip.left = screen.left;
        break;
    case EdgeTop:
        strip.top = screen.top;
        break;
    case EdgeRight:
        strip.right = screen.right;
        break;
    case EdgeBottom:
        strip.bottom = screen.bottom;
        break;
    default:
        break;
    }
    return strip;
}

} // namespace

// Say left bar A stands at 0 to 80 and B at 80 to 160, so B's strip is 0 to 160. When A asks again
// for 0 to 80, its own place lies in that strip but clear of B's window; the strip is skipped and
// A stays. A new bar has no place of its own, so asking for 0 to 240 gives it 160 to 240.
Rect dockArea(const Rect& proposed, const QList<Strip>& kept, const Rect& own)
{
    Rect rc = proposed;
    for (const Strip& strip : kept) {
        // Tested against the proposed rectangle, not the shrinking result, so the order of the
        // strips does not matter.
        if (!overlaps(strip.rc, proposed))
            continue;
        // Struts reach from the screen's edge: a dock that stands inside the
        // bar, clear of it, keeps the bar's place too. It was laid out around
        // the bar; moving in for it, the two would push each other without end.
        if (!empty(own) && holds(strip.rc, own) && !empty(strip.window) &&
            !overlaps(strip.window, own))
            continue;
        switch (strip.edge) {
        case EdgeLeft:
            rc.left = std::max(rc.left, strip.rc.right);
            break;
        case EdgeRight:
            rc.right = std::min(rc.right, strip.rc.left);
            break;
        case EdgeTop:
            rc.top = std::max(rc.top, strip.rc.bottom);
            break;
        case EdgeBottom:
            rc.bottom = std::min(rc.bottom, strip.rc.top);
            break;
        default:
            break;
        }
    }
    return rc;
}

AppBarRegistry::AppBarRegistry(AppBarDesktop& desktop) : m_desktop(desktop)
{
    m_screen = m_desktop.screen();
    m_docks = m_desktop.otherDocks({});
    m_desktop.onChange([this] { refresh(); });
}

AppBarRegistry::~AppBarRegistry()
{
    // The handler captures this, so it goes first: a change reported while the bars are
    // unpublished must not reach a registry being destroyed.
    m_desktop.onChange(nullptr);
    for (const Bar& bar : std::as_const(m_bars))
        m_desktop.unpublish(bar.hwnd);
}

// The pointer leads into m_bars and is good only until a bar is added or removed.
AppBarRegistry::Bar* AppBarRegistry::find(quintptr hwnd)
{
    for (Bar& bar : m_bars) {
        if (bar.hwnd == hwnd)
            return &bar;
    }
    return nullptr;
}

qint64 AppBarRegistry::message(TAppBarMessage msg, AppBarData& data)
{
    switch (msg) {
    case ABM_NEW:
        if (data.hWnd == 0 || find(data.hWnd))
            return 0;
        m_bars.append(Bar{data.hWnd, EdgeNone, Rect{}, false});
        return 1;
    case ABM_REMOVE: {
        const Bar* bar = find(data.hWnd);
        if (!bar)
            return 0;
        // Copied now because removeIf below leaves the pointer dangling.
        const bool reserved = bar->reserves;
        // Slots are kept by edge, so one bar may hold several; all of them are freed.
        for (auto it = m_autoHide.begin(); it != m_autoHide.end();) {
            if (it.value() == data.hWnd)
                it = m_autoHide.erase(it);
            else
                ++it;
        }
        m_desktop.unpublish(data.hWnd);
        m_bars.removeIf([&](const Bar& b) { return b.hwnd == data.hWnd; });
        if (reserved)
            notifyOthers(data.hWnd);
        return 1;
    }
    case ABM_QUERYPOS:
        if (!find(data.hWnd))
            return 0;
        adjust(data.hWnd, data.rc);
        return 1;
    case ABM_SETPOS: {
        Bar* bar = find(data.hWnd);
        if (!bar)
            return 0;
        adjust(data.hWnd, data.rc);
        const bool reserves = docked(data.uEdge) && !empty(data.rc);
        // Worked out before the bar's fields are overwritten. Without this test, bars that answer
        // each ABN_POSCHANGED with a new ABM_SETPOS would notify one another for ever.
        const bool changed = reserves != bar->reserves || (reserves && !(bar->rc == data.rc));
        // An auto-hide bar reserves nothing but stays a dock window at its edge.
        if (reserves)
            bar->edge = data.uEdge;
        else
            bar->edge = m_autoHide.key(data.hWnd, EdgeFloat);
        bar->rc = reserves ? data.rc : Rect{};
        bar->reserves = reserves;
        m_desktop.publish(bar->hwnd, bar->edge, bar->rc);
        if (changed)
            notifyOthers(data.hWnd);
        return 1;
    }
    case ABM_GETAUTOHIDEBAR:
        return qint64(m_autoHide.value(data.uEdge, 0));
    case ABM_SETAUTOHIDEBAR: {
        // The holder may claim its edge again. A release by another window leaves the slot alone
        // and still returns 1.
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

QList<Strip> AppBarRegistry::keptBesides(quintptr self) const
{
    const Rect screen = m_desktop.screen();
    QList<Strip> kept;
    for (const Bar& other : m_bars) {
        if (other.hwnd != self && other.reserves)
            kept.append(Strip{other.edge, stripFromEdge(other.edge, other.rc, screen), other.rc});
    }
    kept.append(m_docks);
    return kept;
}

void AppBarRegistry::adjust(quintptr self, Rect& rc) const
{
    Rect own;
    for (const Bar& bar : m_bars) {
        if (bar.hwnd == self && bar.reserves)
            own = bar.rc;
    }
    rc = dockArea(rc, keptBesides(self), own);
}

Rect AppBarRegistry::workArea() const
{
    return dockArea(m_desktop.screen(), keptBesides(0), Rect{});
}

void AppBarRegistry::refresh()
{
    QList<quintptr> ours;
    for (const Bar& bar : std::as_const(m_bars))
        ours.append(bar.hwnd);
    QList<Strip> docks = m_desktop.otherDocks(ours);
    const Rect screen = m_desktop.screen();
    // Our own strip coming into force changes the window manager's work area
    // too: only a real change of the others makes the bars dock anew.
    if (docks == m_docks && screen == m_screen)
        return;
    // Stored before the notices go out, so a bar that docks anew is measured against the new
    // docks.
    m_docks = std::move(docks);
    m_screen = screen;
    notifyOthers(0);
}

void AppBarRegistry::notifyOthers(quintptr self)
{
    // The loop walks m_bars itself, so notify must not lead back to ABM_NEW or ABM_REMOVE before
    // it returns.
    for (const Bar& other : std::as_const(m_bars)) {
        if (other.hwnd != self)
            m_desktop.notify(other.hwnd, ABN_POSCHANGED);
    }
}

} // namespace velmora::appbar
