#pragma once

class QWindow;

namespace velmora::platform {

// True while `window` (a top-level window of this program) has the keyboard.
bool holdsKeyboard(const QWindow* window);

// True while any window of this program has the keyboard.
bool programHoldsKeyboard();

// Tells the window manager, before `window` maps, that it stands for its
// transient parent as a modal window does, so the window manager gives it the
// keyboard whenever the user turns to that parent.
void markModalBeforeMap(QWindow* window);

} // namespace velmora::platform
