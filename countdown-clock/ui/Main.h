#pragma once

namespace velmora::tikora::ui {

// The program's start once it is the only instance: the main window loads
// and runs. Returns the exit code.
int Main();

} // namespace velmora::tikora::ui
