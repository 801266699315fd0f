/*
 * Runs real page loads against a local fake server and checks how loadEnd classes the reports the
 * web engine makes of them. Each case sets the server's behaviour, loads an address, collects the
 * converted reports and compares the first and the last; where the server sent a body, the page's
 * content is read back too. The whole list runs twice, with the engine's error pages on and off,
 * and must end the same way both times.
 */
#include "common/web/LoadEnd.h"

#include "testsupport/FakeMarketplace.h"
#include "testsupport/ProgramRun.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

using velmora::test::FakeMarketplace;
using velmora::test::waitFor;
using velmora::web::LoadEnd;

namespace {

// Lets a failed comparison print a word instead of a number.
const char* name(LoadEnd end)
{
    switch (end) {
    case LoadEnd::Running:
        return "Running";
    case LoadEnd::Page:
        return "Page";
    case LoadEnd::NoPage:
        return "NoPage";
    case LoadEnd::Stopped:
        return "Stopped";
    }
    return "?";
}

// One server behaviour and the ending it must lead to. The reply stays empty where the server
// gives none, and a null body skips the look at the page's content.
struct Case
{
    const char* name;
    FakeMarketplace::Mode mode;
    QByteArray reply;
    LoadEnd end;
    const char* body; // read after a page came: the server's own
};

// The byte FC is ü in windows-1252, the charset the reply names, so the page must show
// "Ungültiger".
const QByteArray kInvalid = "<html><body><h1>Ung\xFCltiger Artikel</h1></body></html>";
const QByteArray kGateway = "<html><head><title>502 Bad Gateway</title></head><body>"
                            "<h1>Bad Gateway</h1></body></html>";
const QByteArray kItem = "<html><head><title>Kanne</title></head><body><p>Kanne</p></body></html>";

// The engine's own report of each ending, with its error pages on (the browser)
// and off (the description import's hidden loader).
class LoadEndTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(LoadEndTest, AServerAnswerIsAPageWhateverItsStatus)
{
    const bool errorPages = GetParam();
    const Case cases[] = {
        {"200", FakeMarketplace::Mode::Answer, FakeMarketplace::httpOk(kItem), LoadEnd::Page,
         "<p>Kanne</p>"},
        {"404 holding the invalid-item text", FakeMarketplace::Mode::Answer,
         FakeMarketplace::httpReply("404 Not Found", kInvalid, "text/html; charset=windows-1252"),
         LoadEnd::Page, "<h1>Ungültiger Artikel</h1>"},
        {"a gateway's own 502 page", FakeMarketplace::Mode::Answer,
         FakeMarketplace::httpReply("502 Bad Gateway", kGateway), LoadEnd::Page,
         "<h1>Bad Gateway</h1>"},
        {"500 with an item page", FakeMarketplace::Mode::Answer,
         FakeMarketplace::httpReply("500 Internal Server Error", kItem), LoadEnd::Page,
         "<p>Kanne</p>"},
        // The engine shows its own page for it when error pages are on.
        {"404 without a body", FakeMarketplace::Mode::Answer,
         FakeMarketplace::httpReply("404 Not Found", {}), LoadEnd::Page, nullptr},
        {"refused", FakeMarketplace::Mode::Refuse, {}, LoadEnd::NoPage, nullptr},
        {"reset", FakeMarketplace::Mode::Reset, {}, LoadEnd::NoPage, nullptr},
        {"stopped while no answer comes",
         FakeMarketplace::Mode::NeverAnswer,
         {},
         LoadEnd::Stopped,
         nullptr},
    };
    FakeMarketplace market;
    QWebEnginePage page;
    page.settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, errorPages);
    // Holds the reports of the current case only; it is cleared before each load because all cases
    // share one page.
    QList<LoadEnd> ends;
    QObject::connect(
        &page, &QWebEnginePage::loadingChanged,
        [&](const QWebEngineLoadingInfo& info) { ends << velmora::web::loadEnd(info); });
    // Gives each case an address of its own, item=1, item=2 and so on, so no case loads the
    // address of the one before.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        market.setMode(c.mode);
        market.setDefaultReply(c.reply);
        ends.clear();
        const qsizetype asked = market.requests().size();
        page.load(QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(market.port()) +
                       QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=") +
                       QString::number(++number)));
        if (c.end == LoadEnd::Stopped) {
            // The stop must hit a load under way, so it waits until the server has received the
            // request.
            ASSERT_TRUE(waitFor([&] { return market.requests().size() > asked; }, 30000));
            page.triggerAction(QWebEnginePage::Stop);
        }
        // A full load makes at least two reports, its start and its end. Checking after the first
        // would find Running in both places.
        ASSERT_TRUE(waitFor([&] { return ends.size() >= 2; }, 30000)) << ends.size();
        EXPECT_STREQ(name(ends.first()), "Running");
        EXPECT_STREQ(name(ends.last()), name(c.end));
        if (!c.body)
            continue;
        // The script's answer arrives later through the callback, which writes to these locals, so
        // the loop may not move on before read is set.
        QVariant body;
        bool read = false;
        page.runJavaScript(QStringLiteral("document.body.innerHTML"), [&](const QVariant& v) {
            body = v;
            read = true;
        });
        ASSERT_TRUE(waitFor([&] { return read; }, 30000));
        EXPECT_EQ(body.toString(), QString::fromUtf8(c.body));
    }
}

// The suffix On or Off in the test's name tells which error page setting failed.
INSTANTIATE_TEST_SUITE_P(ErrorPages, LoadEndTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("On") : std::string("Off");
                         });

} // namespace
