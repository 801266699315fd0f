/*
 * Diverts QDesktopServices::openUrl for the given schemes into a list until destruction.
 */
#include "testsupport/UrlCatcher.h"

#include <QDesktopServices>

namespace velmora::test {

UrlCatcher::UrlCatcher(const QStringList& schemes) : m_schemes(schemes)
{
    // Qt invokes the handler by this name, so open must stay a slot taking a QUrl.
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url)
{
    urls.append(url);
}

} // namespace velmora::test
