// The information page's web view, loaded with the page's first showing so
// that the bar starts without the web engine.
#include "common/web/PageLoads.h"

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* velmoraCreateWebView(QWidget* parent)
{
    return new QWebEngineView(parent);
}

// The view's pages load one after another, as every page of the suite does.
extern "C" Q_DECL_EXPORT void velmoraLoadWebView(QWidget* view, const QUrl& url)
{
    if (auto* web = qobject_cast<QWebEngineView*>(view))
        velmora::web::PageLoads::of(web->page())->setUrl(url);
}
