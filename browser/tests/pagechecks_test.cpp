/*
 * Feeds PageChecks with finished documents and status texts and checks how it steers the window.
 * documentComplete() gets a snapshot of address, title and body and treats it as an item page, a
 * result page or neither; the outcome shows in RecordingPage and in the getters of PageChecks.
 * PageChecks remembers things between calls, such as the item number, the divider position and
 * whether the first search has happened, so the order of calls within a test matters.
 */
#include "browser/core/BrowserData.h"
#include "browser/core/PageChecks.h"
#include "browser/tests/BrowserFixture.h"

#include <gtest/gtest.h>

using namespace velmora::browser;
using namespace velmora::browser::test;

namespace {

// Counts reloads and fills instead of keeping flags, so that a second, unwanted one is noticed.
// dividerTop starts at -1, a value the tests do not expect from a filled list.
struct RecordingPage : PageView
{
    bool mark = false;
    bool handOver = false;
    bool listButtons = false;
    int reloads = 0;
    int fills = 0;
    int dividerTop = -1;
    ResultPage last;

    void setStoredMarkVisible(bool v) override { mark = v; }
    void setHandOverEnabled(bool e) override { handOver = e; }
    void fillResultList(const ResultPage& p) override
    {
        ++fills;
        last = p;
    }
    void setListButtonsEnabled() override { listButtons = true; }
    void stopAndReload() override { ++reloads; }
    void setDividerTop(int t) override { dividerTop = t; }
    int frameHeight() const override { return 6000; }
};

QString body(const QByteArray& answer)
{
    // Drops the HTTP header and the page head, since a snapshot carries just the body. Without a
    // <body> tag indexOf gives -1 and mid returns the whole answer.
    return QString::fromLatin1(answer.mid(answer.indexOf("<body>")));
}

class PageChecksTest : public BrowserFixture
{
protected:
    RecordingPage view;
    BrowserData data;
    PageChecks checks{view, data};
};

} // namespace

TEST_F(PageChecksTest, ItemPageTakesTheNumberAndTheStoredMark)
{
    const QString address =
        QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=4711000001&rd=1");
    checks.documentComplete({address, QStringLiteral("eBay (Artikel 4711000001)"),
                             QStringLiteral("<p>Uhr</p>")});
    EXPECT_EQ(checks.sArtikelNr(), QStringLiteral("4711000001"));
    EXPECT_TRUE(view.handOver);
    EXPECT_FALSE(view.mark);

    // The row is stored under HANSI although the user is hansi. The mark must still show, so the
    // lookup may not depend on the case of the name.
    exec(QStringLiteral("insert into TabAuktionenWatcher (Artikelnummer, StandardUser) values "
                        "('4711000001', 'HANSI')"));
    checks.documentComplete({address, QString(), QString()});
    EXPECT_TRUE(view.mark);

    // The address still carries a number, but the text in the body outweighs it.
    checks.documentComplete({address, QString(), QStringLiteral("Ungültiger Artikel")});
    EXPECT_TRUE(checks.sArtikelNr().isEmpty());
    EXPECT_FALSE(view.handOver);
    EXPECT_TRUE(view.mark); // keeps its state
}

TEST_F(PageChecksTest, NoDocumentLoadedTakesNoNumber)
{
    const QString address =
        QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=4711000001&rd=1");
    checks.documentComplete({address, QString(), QStringLiteral("<p>Uhr</p>")});
    ASSERT_TRUE(view.handOver);
    PageSnapshot none{address, QString(), QString()};
    // Not the same as an empty body: the test above gets its number from this address with an
    // empty body that was loaded. Here the number and the hand-over from the previous page have to
    // go.
    none.loaded = false;
    checks.documentComplete(none);
    EXPECT_TRUE(checks.sArtikelNr().isEmpty());
    EXPECT_FALSE(view.handOver);
}

TEST_F(PageChecksTest, ResultPageFillsTheListAndRemembersThePage)
{
    const QString address = QStringLiteral("http://search.ebay.de/uhr");
    checks.documentComplete(
        {address, QStringLiteral("Uhren"), body(resultPage(numberedItems(1)))});
    EXPECT_EQ(view.fills, 1);
    EXPECT_EQ(view.last.rows.size(), 1);
    // No divider position has been set yet, so PageChecks chooses one itself: 4000 in a frame 6000
    // high. After setTeilerPos(2500) that value is used instead.
    EXPECT_EQ(view.dividerTop, 4000);
    EXPECT_TRUE(view.listButtons);
    EXPECT_EQ(checks.sSuchseite(), address);
    EXPECT_FALSE(view.handOver);

    checks.setTeilerPos(2500);
    checks.documentComplete({address, QString(), body(resultPage(numberedItems(3)))});
    EXPECT_EQ(view.dividerTop, 2500);
    EXPECT_EQ(view.last.rows.size(), 3);
}

TEST_F(PageChecksTest, FirstSearchPageWithoutMarkerIsReloadedOnce)
{
    const PageSnapshot search{QStringLiteral("http://search.ebay.de/x"),
                              QStringLiteral("Finden Sie nichts"), QStringLiteral("<p>leer</p>")};
    checks.documentComplete(search);
    EXPECT_EQ(view.reloads, 1);
    EXPECT_FALSE(checks.bErsteSuche());
    // The same page a second time. bErsteSuche() is already false, so it is not reloaded;
    // otherwise a page that lacks the marker would reload without end.
    checks.documentComplete(search);
    EXPECT_EQ(view.reloads, 1);
    EXPECT_EQ(view.fills, 0);

    // A page of neither kind changes nothing but the buttons.
    checks.documentComplete({QStringLiteral("http://www.ebay.de/"), QStringLiteral("eBay"),
                             QStringLiteral("<p>Willkommen</p>")});
    EXPECT_EQ(view.fills, 0);
    EXPECT_FALSE(view.handOver);
}

TEST_F(PageChecksTest, StatusFertigIsSkippedOnceAfterACompletedDocument)
{
    // Arms the skip for one "Fertig". The first one returns false and uses it up, and later ones
    // return true. Other texts return false in any case.
    checks.beginDocumentComplete();
    EXPECT_FALSE(checks.statusTextChanged(QStringLiteral("Fertig")));
    EXPECT_FALSE(checks.statusTextChanged(QStringLiteral("http://link")));
    EXPECT_TRUE(checks.statusTextChanged(QStringLiteral("Fertig")));
    EXPECT_TRUE(checks.statusTextChanged(QStringLiteral("Fertig")));
    // A reload must not arm the skip again, so the next "Fertig" still counts.
    checks.reloaded();
    EXPECT_TRUE(checks.statusTextChanged(QStringLiteral("Fertig")));
}
