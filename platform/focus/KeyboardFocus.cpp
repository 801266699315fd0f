#include "platform/focus/KeyboardFocus.h"

#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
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

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void showWithoutActivation(QWindow* window)
{
    if (!window)
        return;
    window->setModality(Qt::NonModal);
    window->setProperty("_q_showWithoutActivating", true);
}

void holdProgramBack(QWindow* window, Qt::WindowModality modality)
{
    if (!window)
        return;
    window->setProperty("_q_showWithoutActivating", QVariant());
    if (modality == Qt::NonModal || window->modality() == modality)
        return;
    window->setModality(modality);
    // The toolkit takes a window into its modal list only as it shows; the
    // activation request belongs to showing, not to the list.
    if (window->isVisible())
        QGuiApplicationPrivate::showModalWindow(window);
}

void activateForTheUser(QWindow* window)
{
    if (!window)
        return;
    xcb_connection_t* c = x11Connection();
    if (!c || !window->handle()) {
        window->requestActivate();
        return;
    }
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(window->winId());
    e.type = atom(c, "_NET_ACTIVE_WINDOW");
    e.data.data32[0] = 2; // a direct action of the user's
    e.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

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
