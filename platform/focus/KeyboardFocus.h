#pragma once

class QWindow;

namespace velmora::platform {

// True while `window` (a top-level window of this program) has the keyboard.
bool holdsKeyboard(const QWindow* window);

// True while any window of this program has the keyboard.
bool programHoldsKeyboard();

} // namespace velmora::platform
