#pragma once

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
std::optional<QVariant> read(Hive hive, const QString& keyPath, const QString& name);
bool write(Hive hive, const QString& keyPath, const QString& name, const QVariant& value);
bool deleteValue(Hive hive, const QString& keyPath, const QString& name);
bool deleteKey(Hive hive, const QString& keyPath);
bool keyExists(Hive hive, const QString& keyPath);
QStringList valueNames(Hive hive, const QString& keyPath);

QString storeDir();
QString storeFile(Hive hive);

} // namespace velmora::registry
