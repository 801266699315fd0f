#pragma once

#include "platform/appbar/AppBarShell.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <array>

namespace velmora::appbar {

// The keeper of this program's desk bars on X11: reserves their strips (a bar
// docked after another at the same edge lies inside it), holds one auto-hide
// bar per edge, works out the work area, notifies the other bars when a strip
// changes, and tells the window manager through EWMH: a docked bar is a dock
// window whose strut reserves its strip; a floating or removed bar is a
// normal window without a strut. Without an X11 display only the bookkeeping runs.
// The twelve values of _NET_WM_STRUT_PARTIAL for a bar at `edge` covering
// `rc` on the screen `root` (both in Qt's pixels), in the device's pixels.
std::array<quint32, 12> strutFor(int edge, const Rect& rc, const QRect& root, qreal ratio);

class X11Shell : public QObject, public AppBarShell
{
    Q_OBJECT
public:
    X11Shell();
    ~X11Shell() override;

    qint64 message(TAppBarMessage msg, AppBarData& data) override;
    // The primary screen less the strips the bars reserve (and what the
    // window manager keeps for other panels).
    Rect workArea() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar
    {
        quintptr hwnd = 0;
        qint32 edge = EdgeNone;
        Rect rc;
        bool reserves = false;
    };

    Bar* find(quintptr hwnd);
    void adjust(quintptr self, qint32 edge, Rect& rc) const;
    void publish(const Bar& bar);
    void unpublish(quintptr hwnd);
    void notifyOthers(quintptr self);
    void watch(quintptr hwnd, bool on);

    QList<Bar> m_bars;
    QHash<qint32, quintptr> m_autoHide;
    struct X11;
    X11* m_x = nullptr;
};

} // namespace velmora::appbar
