#include "common/web/PageLoads.h"

#include "testsupport/FakeMarketplace.h"
#include "testsupport/ProgramRun.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <functional>

using velmora::test::FakeMarketplace;
using velmora::test::waitFor;
using velmora::web::PageLoads;

namespace {

// A titled page with no icon to fetch, long enough that the first of its three
// pieces holds the headers and only a part of the body.
QByteArray titledPage(const char* title)
{
    return FakeMarketplace::httpOk(QByteArray("<html><head><title>") + title +
                                   "</title><link rel=\"icon\" href=\"data:,\"></head><body><p>" +
                                   title + "</p><p>" + QByteArray(400, '.') + "</p></body></html>");
}

QString requestPath(const QByteArray& raw)
{
    return QString::fromLatin1(raw.left(raw.indexOf("\r\n")).split(' ').value(1));
}

// When the second load is asked for, as the first one goes.
enum class Moment {
    Begun,     // the page reported the first load's start (and then some milliseconds)
    Asked,     // its server has the request and has not answered
    Committed, // its headers came and the page shows its address; the rest is held
    Titled,    // the page shows its title; the rest is held
};

// One page, its loads, and what happens in the order it happens: the page's
// own report of each load's end ("end /path") and each request the quick
// server gets ("asked /path").
class WatchedPage
{
public:
    WatchedPage()
    {
        m_held.setPiecesOnDemand(3);
        m_held.setDefaultReply(titledPage("Erste"));
        m_quick.setDefaultReply(titledPage("Zweite"));
        m_quick.setReply("/third", titledPage("Dritte"));
        QObject::connect(&m_quick, &FakeMarketplace::requestReceived,
                         [this](const QByteArray& raw) {
                             events << QStringLiteral("asked ") + requestPath(raw);
                         });
        QObject::connect(&page, &QWebEnginePage::loadingChanged,
                         [this](const QWebEngineLoadingInfo& info) {
                             if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                                 events << QStringLiteral("end ") + info.url().path();
                         });
        QObject::connect(loads, &PageLoads::loadingChanged,
                         [this](const QWebEngineLoadingInfo& info) {
                             if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                                 reported << info.url().path();
                         });
        QObject::connect(loads, &PageLoads::loadFinished, [this](bool ok) { finished << ok; });
    }

    QUrl held(const char* path) const { return address(m_held, path); }
    QUrl quick(const char* path) const { return address(m_quick, path); }
    const FakeMarketplace& quickServer() const { return m_quick; }

    // Begins the held first load, by the page itself (from a page shown first)
    // or through its loads, and calls `second` at the moment; the rest of the
    // first page then comes. False when the page to start from did not come.
    bool beginFirst(bool byPage, Moment moment, int afterMs, std::function<void()> second)
    {
        if (byPage) {
            loads->load(quick("/start"));
            if (!reportedEnd(QStringLiteral("/start")))
                return false;
            events.clear();
            reported.clear();
            finished.clear();
        }
        const auto ask = [this, second] {
            if (m_asked)
                return;
            m_asked = true;
            second();
            while (m_held.sendNextPiece()) {
            }
        };
        const QUrl first = held("/first");
        switch (moment) {
        case Moment::Begun:
            // The first start only; the timer goes with the page.
            QObject::connect(
                &page, &QWebEnginePage::loadStarted, &page,
                [this, ask, afterMs] {
                    if (afterMs == 0)
                        ask();
                    else
                        QTimer::singleShot(afterMs, &page, ask);
                },
                Qt::SingleShotConnection);
            break;
        case Moment::Asked:
            QObject::connect(&m_held, &FakeMarketplace::requestReceived, &page, ask);
            break;
        case Moment::Titled:
            QObject::connect(&page, &QWebEnginePage::titleChanged, &page,
                             [ask](const QString& title) {
                                 if (title == QLatin1String("Erste"))
                                     ask();
                             });
            break;
        case Moment::Committed:
            QObject::connect(&page, &QWebEnginePage::urlChanged, &page,
                             [ask, first](const QUrl& url) {
                                 if (url == first)
                                     ask();
                             });
            break;
        }
        if (byPage)
            page.runJavaScript(QStringLiteral("location.href = '") + first.toString() +
                               QStringLiteral("'"));
        else
            loads->load(first);
        return true;
    }

    // Waits until the loads have reported the end of a load of `path`.
    bool reportedEnd(const QString& path) const
    {
        return waitFor([&] { return reported.contains(path); }, 60000);
    }

    std::string order() const { return events.join(QStringLiteral(", ")).toStdString(); }
    // What happened before `event` first did, all of it when it never did.
    std::string before(const QString& event) const
    {
        return events.mid(0, events.indexOf(event)).join(QStringLiteral(", ")).toStdString();
    }
    std::string ends() const { return reported.join(QStringLiteral(", ")).toStdString(); }
    std::string trace() const
    {
        return "page: " + order() + "; loads: " + ends() +
               "; shown: " + page.url().toString().toStdString() + " " + page.title().toStdString();
    }

    QWebEnginePage page;
    PageLoads* loads = PageLoads::of(&page);
    QStringList events;
    QStringList reported;
    QList<bool> finished;

private:
    static QUrl address(const FakeMarketplace& server, const char* path)
    {
        return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(server.port()) +
                    QLatin1String(path));
    }

    FakeMarketplace m_held;
    FakeMarketplace m_quick;
    bool m_asked = false;
};

} // namespace

TEST(PageLoads, OnePagesLoadsShareOneQueue)
{
    QWebEnginePage page;
    PageLoads* loads = PageLoads::of(&page);
    EXPECT_EQ(PageLoads::of(&page), loads);
    QWebEnginePage other;
    EXPECT_NE(PageLoads::of(&other), loads);
}

// A load asked for while the page's load runs, whenever in that load, begins
// once the page has reported that load's end, and the page shows its page.
// The loads report only its end, as the engine reports a replaced load.
TEST(PageLoads, ALoadAskedForDuringAnotherBeginsAtItsEndAndIsShown)
{
    struct Case
    {
        const char* name;
        bool byPage; // the first load is the page's own, as a clicked link
        Moment moment;
        int afterMs;
    };
    const Case cases[] = {
        {"as the first begins", false, Moment::Begun, 0},
        {"100 ms after the first began", false, Moment::Begun, 100},
        {"200 ms after the first began", false, Moment::Begun, 200},
        {"300 ms after the first began", false, Moment::Begun, 300},
        {"while the first's server holds its answer", false, Moment::Asked, 0},
        {"as the first commits", false, Moment::Committed, 0},
        {"once the first shows its title", false, Moment::Titled, 0},
        {"while the page's own load's server holds its answer", true, Moment::Asked, 0},
        {"as the page's own load commits", true, Moment::Committed, 0},
        {"once the page's own load shows its title", true, Moment::Titled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPage run;
        const QUrl second = run.quick("/second");
        ASSERT_TRUE(run.beginFirst(c.byPage, c.moment, c.afterMs, [&] { run.loads->load(second); }))
            << run.trace();
        const bool ended = run.reportedEnd(QStringLiteral("/second"));
        EXPECT_TRUE(ended) << run.trace();
        if (!ended)
            continue;
        // The engine may end the second without a reason once; it is then asked for again.
        EXPECT_EQ(run.before(QStringLiteral("asked /second")), "end /first") << run.trace();
        EXPECT_EQ(run.events.constLast(), QStringLiteral("end /second")) << run.trace();
        EXPECT_EQ(run.ends(), "/second");
        EXPECT_EQ(run.finished, QList<bool>{true}) << run.trace();
        EXPECT_EQ(run.page.url(), second) << run.trace();
        EXPECT_EQ(run.page.title(), QStringLiteral("Zweite"));
    }
}

// Asked for twice during a load, the page goes to the second address only.
TEST(PageLoads, OfLoadsWaitingTheNewestCounts)
{
    WatchedPage run;
    ASSERT_TRUE(run.beginFirst(false, Moment::Titled, 0, [&] {
        run.loads->load(run.quick("/second"));
        run.loads->load(run.quick("/third"));
    }));
    ASSERT_TRUE(run.reportedEnd(QStringLiteral("/third"))) << run.trace();
    EXPECT_EQ(run.before(QStringLiteral("asked /third")), "end /first") << run.trace();
    EXPECT_EQ(run.events.constLast(), QStringLiteral("end /third")) << run.trace();
    EXPECT_FALSE(run.events.contains(QStringLiteral("asked /second"))) << run.trace();
    EXPECT_EQ(run.ends(), "/third");
    EXPECT_EQ(run.page.title(), QStringLiteral("Dritte"));
}

// Markup to show waits like an address.
TEST(PageLoads, MarkupAskedForDuringALoadIsShownAfterIt)
{
    WatchedPage run;
    const QUrl base(QStringLiteral("http://127.0.0.1/markup"));
    ASSERT_TRUE(run.beginFirst(false, Moment::Titled, 0, [&] {
        run.loads->setHtml(
            QStringLiteral("<html><head><title>Dritte</title></head><body>Dritte</body></html>"),
            base);
    }));
    ASSERT_TRUE(run.reportedEnd(QStringLiteral("/markup"))) << run.trace();
    EXPECT_EQ(run.before(QStringLiteral("end /markup")), "end /first") << run.trace();
    EXPECT_EQ(run.events.constLast(), QStringLiteral("end /markup")) << run.trace();
    EXPECT_EQ(run.ends(), "/markup");
    EXPECT_EQ(run.finished, QList<bool>{true});
    EXPECT_EQ(run.page.title(), QStringLiteral("Dritte"));
}

// Stopping drops what waits: the stopped load's end is reported and the page
// stays where it was.
TEST(PageLoads, StopDropsTheWaitingLoad)
{
    WatchedPage run;
    const QUrl second = run.quick("/second");
    ASSERT_TRUE(run.beginFirst(false, Moment::Titled, 0, [&] {
        run.loads->load(second);
        run.loads->stop();
    }));
    ASSERT_TRUE(run.reportedEnd(QStringLiteral("/first"))) << run.trace();
    EXPECT_EQ(run.ends(), "/first");
    EXPECT_EQ(run.page.url(), run.held("/first"));
    EXPECT_TRUE(run.quickServer().requests().isEmpty()) << run.trace();
}

// Through setUrl the page names the address as the load begins; a load asked
// for right then replaces it.
TEST(PageLoads, ALoadAskedForAsTheOneBeforeBeginsReplacesIt)
{
    WatchedPage run;
    const QUrl first = run.held("/first");
    const QUrl second = run.quick("/second");
    QObject::connect(
        &run.page, &QWebEnginePage::urlChanged, &run.page,
        [&](const QUrl& url) {
            if (url == first)
                run.loads->load(second);
        },
        Qt::SingleShotConnection);
    run.loads->setUrl(first);
    ASSERT_TRUE(run.reportedEnd(QStringLiteral("/second"))) << run.trace();
    EXPECT_EQ(run.ends(), "/second");
    EXPECT_EQ(run.page.url(), second);
    EXPECT_EQ(run.page.title(), QStringLiteral("Zweite"));
}
