#pragma once

#include <QString>

namespace velmora::presido {

// The program's own settings file: <program folder>/bin/<program file name>.ini.
QString iniFilePath();

// Start: one instance (a second start brings the first window forward and
// ends), then the main window until it is closed. Returns the exit code.
int Main();

} // namespace velmora::presido
