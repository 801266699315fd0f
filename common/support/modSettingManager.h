#pragma once

#include "platform/registry/Registry.h"

#include <QString>
#include <QVariant>

#include <optional>

// Installation-wide settings (installed tools, update switch, proxy) as text
// values under the suite's key in the local-machine hive. Nothing is cached:
// every call goes to the store, so other programs' writes are seen at once.
namespace velmora::support {

// Reads the text value `Key` of "SOFTWARE\QUOR GMBH\[AppName\]Section". A
// missing key or value, a value that is not text and an empty text all give
// `Default` exactly as passed (an invalid QVariant when none is given).
QVariant GetSet(const QString& AppName, const QString& Section, const QVariant& Key,
                const QVariant& Default = QVariant());

// Writes the text form of `Value` as the text value `Key`, creating the key path.
// False when the store could not be written. A `Key` or `Value` without a text
// form is a run-time error (errors::Error 13), in GetSet as well.
bool SaveSet(const QString& AppName, const QString& Section, const QVariant& Key,
             const QVariant& Value);

// The lower layer the two operations above are built on.
QString StripTerminator(const QString& strString);
std::optional<QString> GetString(registry::Hive hKey, const QString& strpath,
                                 const QString& strValue);
bool savestring(registry::Hive hKey, const QString& strpath, const QString& strValue,
                const QString& strdata);

} // namespace velmora::support
