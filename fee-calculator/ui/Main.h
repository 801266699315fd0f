#pragma once

#include <QString>

namespace velmora::instance {
class SingleInstance;
}

namespace velmora::presido {

// The program's own settings file: <program folder>/bin/<program file name>.ini.
QString iniFilePath();

// Shows the main window until it is closed; a later start (told through
// `running`) brings it to the front. Returns the exit code.
int Main(instance::SingleInstance& running);

} // namespace velmora::presido
