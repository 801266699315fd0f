/*
 * Keeps the hooked window and its bar in two file-wide pointers and moves the hook when either
 * changes. LinkCallback sets the pair, while DetachCallback and both forget overloads clear it
 * together.
 */
#include "controls/deskbar/modAlign.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::appbar::modAlign {

namespace {
BarWindow* g_window = nullptr;
FormAlign* g_bar = nullptr;
} // namespace

void LinkCallback(BarWindow* window, FormAlign* bar)
{
    VELMORA_PROC("modAlign",
                 "Public Sub LinkCallback(frmInstance As Form, clsInstance As FormAlign)");
    if (g_window && g_window != window)
        g_window->unhook();
    g_window = window;
    g_bar = bar;
    if (!window)
        return;
    if (window->hookedBar() == nullptr)
        window->hook(bar);
    else if (window->hookedBar() != bar) {
        // Unhooking first gives the window a single fresh hook for the new bar.
        window->unhook();
        window->hook(bar);
    }
}

void DetachCallback()
{
    VELMORA_PROC("modAlign", "Public Sub DetachCallback()");
    if (g_window)
        g_window->unhook();
    g_window = nullptr;
    g_bar = nullptr;
}

BarWindow* hwndLinked()
{
    return g_window;
}
FormAlign* clsLinked()
{
    return g_bar;
}

void forget(const BarWindow* window)
{
    // Only the pointers are cleared, with no call into the departing window; the overload for a
    // bar does unhook, as its window lives on.
    if (g_window == window) {
        g_window = nullptr;
        g_bar = nullptr;
    }
}

void forget(const FormAlign* bar)
{
    if (g_bar == bar) {
        if (g_window)
            g_window->unhook();
        g_window = nullptr;
        g_bar = nullptr;
    }
}

} // namespace velmora::appbar::modAlign
