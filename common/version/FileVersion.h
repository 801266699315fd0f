#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The four-part version a program file carries (major, minor, build, revision),
// stamped into every program of the suite at build time. What the updater
// compares with the versions on the update server.
namespace velmora::version {

// The marker that opens the stamp inside a program file; the version's four
// numbers follow it, joined by ".", and a zero byte ends it.
QByteArray stampMarker();

// The four numbers of the file's stamp as text ("2.5.0.1"); an empty text when
// the file holds no stamp; nullopt when the file cannot be read.
std::optional<QString> fileVersion(const QString& path);

} // namespace velmora::version
