#include "platform/focus/KeyboardFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace velmora::platform {

namespace {

struct FreeReply
{
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* x11Connection()
{
    // Other platforms may offer an X connection of their own for drawing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The top-level window of ours that the X server gives the keyboard to, or 0
// when it is another client's. Asked of the server, as a window closing or
// another program taking the keyboard reaches this program only later.
xcb_window_t focusedTopLevel(xcb_connection_t* c)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, FreeReply> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus)
        return 0;
    xcb_window_t w = focus->focus;
    // The keyboard may sit on a window inside one of ours.
    for (int depth = 0; depth < 8 && w > XCB_INPUT_FOCUS_POINTER_ROOT; ++depth) {
        for (const QWindow* mine : QGuiApplication::topLevelWindows()) {
            if (mine->handle() && xcb_window_t(mine->winId()) == w)
                return w;
        }
        std::unique_ptr<xcb_query_tree_reply_t, FreeReply> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE)
            return 0;
        w = tree->parent;
    }
    return 0;
}

} // namespace

bool holdsKeyboard(const QWindow* window)
{
    if (!window)
        return false;
    if (xcb_connection_t* c = x11Connection())
        return window->handle() && focusedTopLevel(c) == xcb_window_t(window->winId());
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && (focus == window || window->isAncestorOf(focus));
}

bool programHoldsKeyboard()
{
    if (xcb_connection_t* c = x11Connection())
        return focusedTopLevel(c) != 0;
    return QGuiApplication::focusWindow() != nullptr;
}

} // namespace velmora::platform
