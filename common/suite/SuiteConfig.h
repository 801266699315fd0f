#pragma once

#include <QDateTime>
#include <QString>

// The suite's shared settings file and the typed reads and the write every
// program makes on it.
namespace velmora::suite {

// <program folder>/bin/config.ini, however the file is spelled on disk.
QString configFile();

// Writes Key=Value into section Sect of the INI file `path`, creating file and
// section as needed. False when the file cannot be written (its folder
// missing, no right to write).
bool INISetValue(const QString& path, const QString& Sect, const QString& Key,
                 const QString& Value);

// Typed reads of one key (values are read whole). A missing key
// gives the default; a present value that does not convert throws errors::Error
// as the conversions of IniValues.h do.
QString readText(const QString& path, const QString& section, const QString& key,
                 const QString& def);
qint32 readLong(const QString& path, const QString& section, const QString& key,
                const QString& def);
bool readBool(const QString& path, const QString& section, const QString& key, const QString& def);
// A missing key gives `def` itself.
QDateTime readDate(const QString& path, const QString& section, const QString& key,
                   const QDateTime& def);

} // namespace velmora::suite
