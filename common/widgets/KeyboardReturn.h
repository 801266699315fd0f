#pragma once

// When a dialog or message box closes, the keyboard goes back to the window
// that opened it. A window manager otherwise hands it to whichever window it
// saw appear last, such as a notice of another program of the suite.
class QWidget;

namespace velmora::widgets {

// Watches every dialog of the program; call once, after the QApplication exists.
void returnKeyboardToOpeners();

// Activates `opener` once the window that held the keyboard is gone: asked
// while that window still holds it, a window manager may take the request
// for the closing window's and pass it over.
void giveKeyboardBack(QWidget* opener);

} // namespace velmora::widgets
