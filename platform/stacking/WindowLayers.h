#pragma once

namespace velmora::platform {

// Keeps the program's dialogs and boxes among other programs' windows, so
// that a window the user turns to comes above them. Window managers lift a
// dialog to the layer of the window it belongs to, and metacity one that
// belongs to none to the highest layer in its program's window group: the
// program's desk bar, docked or kept on top, and its windows kept on top
// would take its dialogs above every other program with them. Call once,
// after the QGuiApplication exists.
void keepDialogsAmongOtherWindows();

} // namespace velmora::platform
