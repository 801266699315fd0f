// The information page's web view, loaded with the page's first showing so
// that the bar starts without the web engine.
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* velmoraCreateWebView(QWidget* parent)
{
    return new QWebEngineView(parent);
}
