#pragma once

#include "platform/appbar/AppBarDesktop.h"
#include "platform/appbar/AppBarShell.h"

#include <QHash>
#include <QList>

namespace velmora::appbar {

// The part of `proposed` a bar may take: each strip in `kept` that lies
// across `proposed` pushes the side of its edge in. A strip that holds the
// bar's own place `own` whole while its dock's window stands clear of that
// place was laid out around the bar and does not count.
Rect dockArea(const Rect& proposed, const QList<Strip>& kept, const Rect& own);

// The keeper of this program's desk bars: reserves their strips (a bar docked
// after another at the same edge lies inside it) within what the docks of
// other programs leave, holds one auto-hide bar per edge, works out the work
// area, and tells the bars when a strip changes, theirs or another dock's.
// The window manager hears of each bar through the desktop.
class AppBarRegistry : public AppBarShell
{
public:
    explicit AppBarRegistry(AppBarDesktop& desktop);
    ~AppBarRegistry() override;
    AppBarRegistry(const AppBarRegistry&) = delete;
    AppBarRegistry& operator=(const AppBarRegistry&) = delete;

    qint64 message(TAppBarMessage msg, AppBarData& data) override;
    // The primary screen less the strips the bars and the other docks keep.
    Rect workArea() const;

private:
    struct Bar
    {
        quintptr hwnd = 0;
        qint32 edge = EdgeNone;
        Rect rc;
        bool reserves = false;
    };

    Bar* find(quintptr hwnd);
    // Every strip kept but the bar `self`'s own.
    QList<Strip> keptBesides(quintptr self) const;
    void adjust(quintptr self, Rect& rc) const;
    // Reads the other docks again; the bars hear of a change.
    void refresh();
    void notifyOthers(quintptr self);

    AppBarDesktop& m_desktop;
    QList<Bar> m_bars;
    QHash<qint32, quintptr> m_autoHide;
    QList<Strip> m_docks;
    Rect m_screen;
};

} // namespace velmora::appbar
