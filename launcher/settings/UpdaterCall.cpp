/*
 * Builds the path of the updater in the program folder and the one text that asks it for a silent
 * update.
 */
#include "launcher/settings/UpdaterCall.h"

#include "common/support/UpdateServer.h"
#include "platform/appdir/AppDir.h"

namespace velmora::launcher {

QString updaterProgram()
{
    return appdir::programDir() + QStringLiteral("/Renuvik");
}

QString updaterRequest()
{
    const QString host = support::updateServerAuthority();
    const QString sep = QStringLiteral("-!-");
    // The first field follows -silent without a separator, so the text begins
    // "-silent0.0.0-!-velmora".
    return QStringLiteral("-silent") + QStringLiteral("0.0.0") + sep + QStringLiteral("velmora") +
           sep + QStringLiteral("http://") + host + QStringLiteral("/quorupdate/") + sep + host +
           sep + QStringLiteral("Velmora");
}

} // namespace velmora::launcher
