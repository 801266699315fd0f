#pragma once

#include <Qt>

class QWindow;

namespace velmora::platform {

// Asked of a dialog of this program as it hides, before the server moves the
// keyboard elsewhere: true if it has the keyboard, or the keyboard, given
// back to it, is on its way there.
bool holdsKeyboard(const QWindow* window);

// Reads the window system's focus events in the order the user caused them,
// however late the program gets to them; call once, after the
// QGuiApplication exists.
void watchFocusEvents();

// `closed`, a dialog of this program, has hidden. If it held the keyboard as
// it went, the keyboard goes back to the window that had it before `closed`
// first took it since it showed, this program's or another's, in the order
// the X server handed it out; where that one no longer shows or takes keys,
// to the one before it. Another program's window waits for what the program
// posted meanwhile: a window it shows behind the answer takes the keyboard
// instead. Without an X server, `heldAsFarAsKnown` tells.
void returnKeyboardFrom(const QWindow* closed, bool heldAsFarAsKnown);

// A modal box of this program, about to show while other windows of it show,
// may have opened by itself: true where it is to show without activation and
// decide once the program has caught up (`activateIfTheUserIsHere`).
bool opensByItself(const QWindow* window);

// Tells the window manager that the shown `window` is modal to the windows
// it belongs to, so that turning to one of those gives it the keyboard.
void markModal(QWindow* window);

// Gives `window`, which the user's own act opened, the keyboard as the
// user's request: some window managers pass over the program's own.
void activateForTheUser(QWindow* window);

// A modal window that is to show without taking the keyboard: the toolkit's
// X11 plugin asks the window manager to activate every modal window it maps.
// Called before the window shows, it shows as an ordinary window that the
// window manager does not activate as it maps; called once it has shown,
// `holdProgramBack` makes it modal to the toolkit with `modality`, which then
// holds the program's other windows back as for any modal window. One that
// belongs to a window takes its own window type again once the user turns to
// a window it holds back, or the program finds the user here, or as it hides;
// one that belongs to none as it shows. One the user turns to directly stays
// a window of its own: a window manager would hand the keyboard to the window
// it belongs to as it closes, not back where the user came from.
void showWithoutActivation(QWindow* window);
void holdProgramBack(QWindow* window, Qt::WindowModality modality);

// For a window shown without activation: once the program has read every
// event the server sent before this call, the window takes the keyboard if it
// is the next question behind an answer given with the keyboard (it showed
// before the keyboard arrived at another program, or right behind, before the
// user pressed anything anywhere), or if the user's last act, by the server's
// timestamps, was a click in this program; else it waits for the user below
// the window the user works in, and asks for attention.
void activateIfTheUserIsHere(QWindow* window);

// The window, shown without activation, has not decided yet.
bool decidingKeyboardOf(const QWindow* window);

} // namespace velmora::platform
