/*
 * Builds the server text from two settings read anew on each call.
 */
#include "common/support/UpdateServer.h"

#include "common/support/Publisher.h"
#include "common/support/modSettingManager.h"

namespace velmora::support {

QString updateServerAuthority()
{
    const QString section = QStringLiteral("Server");
    const QString host =
        GetSet(QString(), section, QStringLiteral("UpdateHost"), publisher::updateHost()).toString();
    bool ok = false;
    const uint port =
        GetSet(QString(), section, QStringLiteral("UpdatePort"), QStringLiteral("80")).toString().toUInt(&ok);
    // Text that is no number, 0 or above 65535 falls back to the bare host: "8080" gives
    // host:8080, "70000" just the host.
    if (!ok || port == 0 || port > 65535 || port == 80)
        return host;
    return host + QLatin1Char(':') + QString::number(port);
}

} // namespace velmora::support
