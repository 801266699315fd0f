#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEngineLoadingInfo>

#include <optional>

class QWebEnginePage;

namespace velmora::web {

// The one way the programs load a page. The web engine (Qt 6.4) loses a load
// that begins while the page still loads the one before: begun as that one
// commits, it is dropped (no start, no end, the page stays where it was);
// begun later, its page shows, but the end reported is the other's and its own
// never comes. So a load begins only while the page loads nothing, its own
// loads (a clicked link) included: asked for during a load, it stops that load
// and begins once the engine has reported its end. Of the loads asked for
// meanwhile the newest counts. One that the engine ends as failed without any
// reason is begun once more.
class PageLoads : public QObject
{
    Q_OBJECT
public:
    // The page's own, made on first use: every load of a page has to wait in
    // the same place.
    static PageLoads* of(QWebEnginePage* page);

    // As the page's own calls of these names: setUrl has the page name the
    // address at once, load only once the address commits.
    void load(const QUrl& url);
    void setUrl(const QUrl& url);
    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    // Stops the page's load; a load still waiting for it is dropped.
    void stop();

signals:
    // The page's reports, less the end of a load that a newer one replaced
    // (as the engine reports a load replaced while it runs) and of one begun
    // once more.
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void loadFinished(bool ok);

private:
    explicit PageLoads(QWebEnginePage* page);

    struct Load
    {
        enum class Call { Load, SetUrl, SetHtml } call;
        QUrl url; // the base address of html
        QString html;
        bool again = false; // begun once more after the engine dropped it
    };

    void ask(Load load);
    void beginOnceIdle();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);

    QWebEnginePage* m_page;
    std::optional<Load> m_waiting;
    // Begun here, its end not reported yet.
    std::optional<Load> m_begun;
    // Begun here, its start not reported yet: an end reported meanwhile is
    // one of a load before it.
    bool m_unstarted = false;
};

} // namespace velmora::web
