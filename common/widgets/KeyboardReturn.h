#pragma once

// When a dialog or message box closes, the keyboard goes back to the window
// that opened it. A window manager otherwise hands it to whichever window it
// saw appear last, such as a notice of another program of the suite.
namespace velmora::widgets {

// Watches every dialog of the program; call once, after the QApplication exists.
void returnKeyboardToOpeners();

} // namespace velmora::widgets
