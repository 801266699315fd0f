#include "common/web/LoadEnd.h"

#include <QWebEngineLoadingInfo>

namespace velmora::web {

LoadEnd loadEnd(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return LoadEnd::Running;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadEnd::Page;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // The engine reports a page served with an error status as failed; its
        // body is the server's own (the engine's page only where that is empty).
        return info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? LoadEnd::Page
                                                                                 : LoadEnd::NoPage;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
    return LoadEnd::Stopped;
}

} // namespace velmora::web
