#pragma once

#include "platform/appbar/AppBarTypes.h"

#include <QList>

#include <functional>

namespace velmora::appbar {

// A strip of the screen a dock keeps for itself at `edge`: from that edge of
// the desktop in to the strip's inner side, along all or part of the edge.
// `window` is where the dock itself stands, empty where that is not known.
struct Strip
{
    qint32 edge = EdgeNone;
    Rect rc;
    Rect window;
    friend bool operator==(const Strip&, const Strip&) = default;
};

// The desktop the bars dock on, as the window manager keeps it: the screen,
// the docks of other programs, and what the window manager is told of each
// bar. Bars are named by their handles. Geometry is in screen pixels.
class AppBarDesktop
{
public:
    virtual ~AppBarDesktop() = default;
    // The primary screen.
    virtual Rect screen() const = 0;
    // The strips the docks of other programs keep; the windows of `bars` are ours.
    virtual QList<Strip> otherDocks(const QList<quintptr>& bars) const = 0;
    // A bar docked at an edge is a dock that keeps `rc` (nothing when empty);
    // a floating one is a normal window.
    virtual void publish(quintptr bar, qint32 edge, const Rect& rc) = 0;
    // No longer a bar: a normal window that keeps nothing.
    virtual void unpublish(quintptr bar) = 0;
    // A shell notification for the bar's window, handled after the current event.
    virtual void notify(quintptr bar, qint32 code) = 0;
    // `changed` runs whenever the other docks or the screen may have changed.
    virtual void onChange(std::function<void()> changed) = 0;
};

} // namespace velmora::appbar
