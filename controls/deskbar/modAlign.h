#pragma once

#include "platform/appbar/BarWindow.h"

// The window hook: one hooked bar window at a time.
namespace velmora::appbar::modAlign {

// Hooks `window` for `bar`. A window that is already hooked is not hooked a
// second time (its messages would otherwise come round to the router again);
// it only changes hands. Another window hooked before is released first.
void LinkCallback(BarWindow* window, FormAlign* bar);
// Gives the hooked window its own handling back.
void DetachCallback();
BarWindow* hwndLinked();
FormAlign* clsLinked();
// A window or bar that goes away is forgotten.
void forget(const BarWindow* window);
void forget(const FormAlign* bar);

} // namespace velmora::appbar::modAlign
