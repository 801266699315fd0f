#pragma once

#include <QString>

// The program folder: $VELMORA_HOME, else the folder of the running executable.
namespace velmora::appdir {

QString programDir();
// <program>/bin, created when missing. The programs spell it "Bin" and "bin".
QString binDir();
// <program>/bin/config.ini, however the file is spelled on disk.
QString configIni();

// The entry `name` in `dir`, matched without regard to letter case. When none
// exists, `dir/name` as given, so a later create uses that spelling.
QString findFile(const QString& dir, const QString& name);

} // namespace velmora::appdir
