#include "platform/stacking/WindowLayers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velmora::platform {

namespace {

struct FreeReply
{
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window the user never types in, such as a desk bar or the notices: a
// window manager keeps it above other windows when it is kept on top or
// docked, and a dialog opened from it belongs to no window, or it would be
// kept above everything with it.
bool takesNoKeys(const QWindow* window)
{
    return window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Such a window, and one kept above the others, stands in a window group of
// its own, out of the one its program's dialogs are lifted to the top of. A
// splash screen stays in it: a box of the start belongs above it.
bool standsAlone(const QWindow* window)
{
    return (window->flags().testFlag(Qt::WindowStaysOnTopHint) || takesNoKeys(window)) &&
           window->type() != Qt::SplashScreen;
}

// The window group `window` belongs to, its leader named in the ICCCM's
// WM_HINTS: nine 32-bit fields, which hints are set first, the leader last.
void setGroupLeader(xcb_connection_t* c, xcb_window_t window, xcb_window_t leader)
{
    constexpr quint32 kWindowGroupHint = 1u << 6;
    std::array<quint32, 9> hints{};
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hints.size()),
        nullptr));
    if (r && r->format == 32) {
        const auto n = std::min<std::size_t>(
            hints.size(), std::size_t(xcb_get_property_value_length(r.get())) / 4);
        std::memcpy(hints.data(), xcb_get_property_value(r.get()), n * 4);
    }
    hints[0] |= kWindowGroupHint;
    hints[8] = leader;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        hints.size(), hints.data());
}

// The program's own leader, which the toolkit names as every window's group.
xcb_window_t clientLeader(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(c, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!r || xcb_get_property_value_length(r.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
}

constexpr char kAlone[] = "_velmora_standsAlone";

// Told as a window shows, before the window manager learns of it.
class LayerKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isTopLevel())
            return false;
        if (const QWindow* over = window->transientParent(); over && takesNoKeys(over))
            window->setTransientParent(nullptr);
        xcb_connection_t* c = x11Connection();
        if (!c || !window->handle())
            return false;
        const auto id = xcb_window_t(window->winId());
        const bool alone = standsAlone(window);
        // The toolkit makes a new native window for some changes, in the
        // program's group again.
        if (alone)
            setGroupLeader(c, id, id);
        else if (window->property(kAlone).toULongLong() == id)
            setGroupLeader(c, id, clientLeader(c, id));
        window->setProperty(kAlone, alone ? QVariant(qulonglong(id)) : QVariant());
        return false;
    }
};

} // namespace

void keepDialogsAmongOtherWindows()
{
    static QPointer<LayerKeeper> keeper;
    if (keeper || !qGuiApp)
        return;
    keeper = new LayerKeeper(qGuiApp);
    qGuiApp->installEventFilter(keeper);
}

} // namespace velmora::platform
