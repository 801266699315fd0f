#pragma once

#include <QString>

namespace velmora::launcher {

// The updater's program file and its request for a silent update.
QString updaterProgram();
QString updaterRequest();

} // namespace velmora::launcher
