#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

// Private-profile (INI) access with the semantics the programs rely on: the file
// is read anew at every call, so processes see each other's writes.
namespace velmora::profile {

// Values are read whole unless a caller asks for a buffer size.
constexpr int kDefaultBuffer = 0;

// Value of section/key, or `def` when the file, section or key is missing.
// A present but empty key gives "". A `buffer` above 0 cuts the result to
// `buffer - 1` characters.
VELMORA_PLATFORM_EXPORT QString getString(const QString& file, const QString& section,
                                          const QString& key, const QString& def = QString(),
                                          int buffer = kDefaultBuffer);

// Writes section/key; creates file, section and key as needed. False when the
// file cannot be written.
VELMORA_PLATFORM_EXPORT bool setString(const QString& file, const QString& section,
                                       const QString& key, const QString& value);

// "True"/"False", as the programs store Booleans.
VELMORA_PLATFORM_EXPORT QString boolText(bool value);
VELMORA_PLATFORM_EXPORT bool setBool(const QString& file, const QString& section,
                                     const QString& key, bool value);

VELMORA_PLATFORM_EXPORT bool deleteKey(const QString& file, const QString& section,
                                       const QString& key);
VELMORA_PLATFORM_EXPORT bool deleteSection(const QString& file, const QString& section);

VELMORA_PLATFORM_EXPORT QStringList sectionNames(const QString& file);
VELMORA_PLATFORM_EXPORT QStringList keyNames(const QString& file, const QString& section);

} // namespace velmora::profile
