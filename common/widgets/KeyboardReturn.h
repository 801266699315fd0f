#pragma once

// The keyboard stays with the window the user works in.
//
// A dialog or box that closes while it holds the keyboard gives it back to the
// window that had it before the dialog took it, the program's own or another
// program's, where that one still shows and takes keys (else to the one before
// it): a window manager otherwise hands it to whichever window it saw appear
// last, such as a notice of another program of the suite. One that closes by
// itself while the user works elsewhere leaves it there.
//
// A modal dialog or box that opens after the program's start while it shows
// other windows (minimised ones too) and none of them holds the keyboard may
// have opened by itself (a download ended, a check failed): it shows without
// taking the keyboard, and takes it only where the user's last click, in the
// order the X server had them, was in the program (as on the desk bar, which
// never takes the keyboard), or where it is the next question right behind an
// answer. Else it waits below the window the user works in, the rest of the
// program waits for it as for any modal window, and it takes the keyboard once
// the user turns to it or to any window it holds back. A box that opens over
// an open modal dialog belongs to that dialog.
class QWidget;

namespace velmora::widgets {

// Watches every window of the program; call once, after the QApplication exists.
void keepKeyboardWithTheUser();

// Call as the program's main loop starts: a box shown before, as the user
// starts the program, is one the user asked for; a later one may open by
// itself.
void startUpIsOver();

// Whether the dialog `window` held the keyboard when it last closed, as far
// as the program knew then.
bool heldKeyboardAtClose(const QWidget* window);

// Whether the shown window `window` has decided whether it takes the
// keyboard: one that may have opened by itself decides once the program has
// caught up with what the user did meanwhile.
bool keyboardDecided(const QWidget* window);

} // namespace velmora::widgets
