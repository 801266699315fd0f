#include "common/web/PageLoads.h"

#include <QPointer>
#include <QWebEnginePage>

namespace velmora::web {

namespace {

// Failed with neither a page nor a reason. Under load the engine so ends a
// load begun just after one of the page's own was stopped, and the page stays
// where it was.
bool droppedWithoutReason(const QWebEngineLoadingInfo& info)
{
    return info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
           info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain && info.errorCode() == 0;
}

} // namespace

PageLoads* PageLoads::of(QWebEnginePage* page)
{
    if (auto* loads = page->findChild<PageLoads*>(QString(), Qt::FindDirectChildrenOnly))
        return loads;
    return new PageLoads(page);
}

PageLoads::PageLoads(QWebEnginePage* page) : QObject(page), m_page(page)
{
    connect(page, &QWebEnginePage::loadingChanged, this, &PageLoads::onLoadingChanged);
}

void PageLoads::load(const QUrl& url)
{
    ask({Load::Call::Load, url, {}});
}

void PageLoads::setUrl(const QUrl& url)
{
    ask({Load::Call::SetUrl, url, {}});
}

void PageLoads::setHtml(const QString& html, const QUrl& baseUrl)
{
    ask({Load::Call::SetHtml, baseUrl, html});
}

void PageLoads::stop()
{
    m_waiting.reset();
    m_page->triggerAction(QWebEnginePage::Stop);
}

void PageLoads::ask(Load load)
{
    m_waiting = std::move(load);
    beginOnceIdle();
}

void PageLoads::beginOnceIdle()
{
    // The engine knows of a load before it reports the load's start; the
    // report of the stopped one's end begins the waiting one.
    if (m_page->isLoading()) {
        m_page->triggerAction(QWebEnginePage::Stop);
        return;
    }
    m_begun = std::move(*m_waiting);
    m_waiting.reset();
    m_unstarted = true;
    switch (m_begun->call) {
    case Load::Call::Load:
        m_page->load(m_begun->url);
        break;
    case Load::Call::SetUrl:
        m_page->setUrl(m_begun->url);
        break;
    case Load::Call::SetHtml:
        m_page->setHtml(m_begun->html, m_begun->url);
        break;
    }
}

void PageLoads::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (!m_unstarted)
            m_begun.reset(); // a load of the page's own
        m_unstarted = false;
        emit loadingChanged(info);
        return;
    }
    if (m_unstarted || m_waiting) {
        // The end of a load before the one begun or waiting here.
        if (m_waiting)
            beginOnceIdle();
        return;
    }
    if (m_begun && !m_begun->again && droppedWithoutReason(info)) {
        m_waiting = m_begun;
        m_waiting->again = true;
        m_begun.reset();
        beginOnceIdle();
        return;
    }
    m_begun.reset();
    // A report may close the window, the page and this with it.
    const QPointer<PageLoads> alive(this);
    emit loadingChanged(info);
    if (alive)
        emit loadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

} // namespace velmora::web
