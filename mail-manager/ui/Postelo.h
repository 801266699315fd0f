#pragma once

#include <QIcon>

namespace velmora::postelo::ui {

QIcon programIcon();
// Shows the splash, reads the settings and opens the main window.
void Main();

} // namespace velmora::postelo::ui
