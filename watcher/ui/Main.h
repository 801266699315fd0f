#pragma once

#include <functional>

class QWidget;

namespace velmora::watcher::ui {

// The program's start once it holds its instance: reads the installed tools
// and loads the list window. Returns the exit code.
int Main();

// What loading the list window means; the list window installs itself here.
// Until then the start shows the splash with the settings read.
using ListWindowLoader = std::function<void()>;
void setListWindowLoader(ListWindowLoader loader);

} // namespace velmora::watcher::ui
