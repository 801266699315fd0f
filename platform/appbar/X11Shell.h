#pragma once

#include "platform/appbar/AppBarDesktop.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QSet>

#include <array>

namespace velmora::appbar {

// The twelve values of _NET_WM_STRUT_PARTIAL for a bar at `edge` covering
// `rc` on the screen `root` (both in Qt's pixels), in the device's pixels.
std::array<quint32, 12> strutFor(int edge, const Rect& rc, const QRect& root, qreal ratio);
// The strips a window's strut keeps, in Qt's pixels: `values` holds the
// twelve of _NET_WM_STRUT_PARTIAL, or the four of _NET_WM_STRUT, which span
// their whole edges.
QList<Strip> stripsOfStrut(const QList<quint32>& values, const QRect& root, qreal ratio);

// The desktop on X11, through EWMH: a docked bar is a dock window whose strut
// reserves its strip; a floating or removed bar is a normal window without a
// strut. The docks of other programs are the window manager's clients with a
// strut; their coming, going and changing is watched on the root window and
// on each client. Without an X11 display there is the screen and nothing else.
class X11Shell : public QObject, public AppBarDesktop, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    X11Shell();
    ~X11Shell() override;

    Rect screen() const override;
    QList<Strip> otherDocks(const QList<quintptr>& bars) const override;
    void publish(quintptr bar, qint32 edge, const Rect& rc) override;
    void unpublish(quintptr bar) override;
    void notify(quintptr bar, qint32 code) override;
    void onChange(std::function<void()> changed) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Published
    {
        qint32 edge = EdgeNone;
        Rect rc;
    };
    void write(quintptr bar, const Published& state);
    // Property changes of `window` come to this program too.
    void listenTo(quint32 window) const;
    void changeSoon();

    QHash<quintptr, Published> m_published;
    std::function<void()> m_changed;
    bool m_changePending = false;
    mutable QSet<quint32> m_listening;
    struct X11;
    X11* m_x = nullptr;
};

} // namespace velmora::appbar
