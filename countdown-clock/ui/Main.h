#pragma once

namespace velmora::tikora::ui {

// The program's start: a second instance ends at once without a word; then
// the main window loads and runs. Returns the exit code.
int Main();

} // namespace velmora::tikora::ui
