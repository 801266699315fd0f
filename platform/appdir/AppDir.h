#pragma once

#include "platform/PlatformExport.h"

#include <QString>

// The program folder: $VELMORA_HOME, else the folder of the running executable.
namespace velmora::appdir {

VELMORA_PLATFORM_EXPORT QString programDir();
// <program>/bin, created when missing. The programs spell it "Bin" and "bin".
VELMORA_PLATFORM_EXPORT QString binDir();
// <program>/bin/config.ini, however the file is spelled on disk.
VELMORA_PLATFORM_EXPORT QString configIni();

// The entry `name` in `dir`, matched without regard to letter case. When none
// exists, `dir/name` as given, so a later create uses that spelling.
VELMORA_PLATFORM_EXPORT QString findFile(const QString& dir, const QString& name);

} // namespace velmora::appdir
