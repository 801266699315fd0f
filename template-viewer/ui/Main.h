#pragma once

namespace velmora::glintavo::ui {

// Shows the main window, maximized, and runs until it closes.
int Main();

} // namespace velmora::glintavo::ui
