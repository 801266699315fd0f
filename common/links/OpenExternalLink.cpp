#include "common/links/OpenExternalLink.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace velmora::links {

bool openExternalLink(const QString& address)
{
    // A local page (the help) is a path, not an address with a scheme.
    const QUrl url = QFileInfo(address).isAbsolute() && QFileInfo::exists(address)
                         ? QUrl::fromLocalFile(address)
                         : QUrl::fromUserInput(address);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace velmora::links
