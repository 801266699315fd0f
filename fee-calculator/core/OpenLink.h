#pragma once

#include <QString>

namespace velmora::presido {

// `address` with "http://" in front unless it already names a scheme
// ("mailto:" or "<scheme>://", compared without regard to case).
QString linkAddress(const QString& address);

// Opens `address` in the desktop's browser or mail program; the caller's
// variable keeps the added "http://". The outcome is not reported.
void OpenLink(QString& address);

} // namespace velmora::presido
