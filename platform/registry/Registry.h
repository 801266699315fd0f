#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The registry stand-in: one INI-format store per hive in $VELMORA_REGISTRY_DIR
// (default $XDG_CONFIG_HOME/velmora/). Key paths as the programs write them
// ("SOFTWARE\QUOR GMBH\Tools"); keys and value names match without regard to case.
namespace velmora::registry {

enum class Hive { LocalMachine, CurrentUser };

// Values are QString (text), qint64 (number) or QByteArray (binary).
VELMORA_PLATFORM_EXPORT std::optional<QVariant> read(Hive hive, const QString& keyPath,
                                                     const QString& name);
VELMORA_PLATFORM_EXPORT bool write(Hive hive, const QString& keyPath, const QString& name,
                                   const QVariant& value);
VELMORA_PLATFORM_EXPORT bool deleteValue(Hive hive, const QString& keyPath, const QString& name);
VELMORA_PLATFORM_EXPORT bool deleteKey(Hive hive, const QString& keyPath);
VELMORA_PLATFORM_EXPORT bool keyExists(Hive hive, const QString& keyPath);
VELMORA_PLATFORM_EXPORT QStringList valueNames(Hive hive, const QString& keyPath);

VELMORA_PLATFORM_EXPORT QString storeDir();
VELMORA_PLATFORM_EXPORT QString storeFile(Hive hive);

} // namespace velmora::registry
