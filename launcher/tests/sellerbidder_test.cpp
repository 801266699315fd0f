/*
 * Runs the launcher's seller, rating, bidder and auction checks against a fake marketplace and
 * compares the notices posted and the log lines written. A test seeds the tables through run(),
 * gives the fake its replies, starts a check on m_window and then compares m_poster and
 * logLines(). The replies have to be in place before the start, and a check that sends requests is
 * waited for through a log line before anything is compared. Checks with nothing to ask for end
 * inside the start call, so those tests do not wait. The last test turns the log path into a
 * directory to see how a failed write is reported.
 */
#include "launcher/tests/ChecksFixture.h"

#include "common/data/Globals.h"
#include "launcher/checklog/CheckLog.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;
using namespace velmora::launcher::test;

namespace {

using SellerAndBidderChecks = ChecksFixture;

// Four rows but three different items. With 7001 already stored for vera, only 7002 and 7003 are
// new, which gives the 2 in the expected notice.
const QByteArray kListing =
    "<table>"
    "<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;item=7001\">a</a></td></tr>"
    "<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;item=7002\">b</a></td></tr>"
    "<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;item=7001\">a</a></td></tr>"
    "<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;item=7003\">c</a></td></tr>"
    "</table>";

TEST_F(SellerAndBidderChecks, SellersWithDuplicatesUnknownAndUnreadableListings)
{
    // One seller for each outcome: vera gets a readable listing, niemand the page for an invalid
    // name, kaputt a page that cannot be read.
    for (const char* seller : {"vera", "niemand", "kaputt"})
        run(QStringLiteral("insert into TabSeller (Seller, StandardUser) values (?, 'hansi')"),
            {QString::fromLatin1(seller)});
    // 7001 is known already; 7002 and 7003 are new, 7001 is listed twice.
    run(QStringLiteral("insert into TabSellerArtikel (Artikelnummer, Seller, StandardUser) values "
                       "('7001', 'vera', 'hansi')"));
    m_fake.setReply(listingPath(QStringLiteral("vera")),
                    velmora::test::FakeMarketplace::httpOk(kListing));
    m_fake.setReply(listingPath(QStringLiteral("niemand")), page("listing_invalid.html"));
    m_fake.setReply(listingPath(QStringLiteral("kaputt")), page("listing_broken.html"));

    m_window->CheckQK();
    // Waits for the unreadable listing's line and not for the end line, because the end line is
    // expected before it; stopping there could compare the log one line too early.
    ASSERT_TRUE(waitUntil([&] {
        return logLines().contains(
            QStringLiteral("Die Angebote von kaputt konnten nicht gelesen werden."));
    }));
    // The unreadable listing leaves no notice, only its log line. The seller's name fills the
    // third field for new auctions and stays empty for the unknown member.
    EXPECT_EQ(
        m_poster.lines(),
        QStringList({QStringLiteral("6| vera hat 2 neue Auktion(en)|vera|"),
                     QStringLiteral("99| niemand ist kein registriertes Mitglied bei Ebay||")}));
    EXPECT_EQ(
        logLines(),
        QStringList({QStringLiteral("Verkäuferüberprüfung gestartet"),
                     QStringLiteral("Verkäuferüberprüfung beendet subcheckqk"),
                     QStringLiteral("Die Angebote von kaputt konnten nicht gelesen werden.")}));
    // Must stop the test when no list was kept, as the next check dereferences the result. The
    // kept list holds the known item as well as the new ones, and the repeated 7001 once.
    ASSERT_TRUE(m_sellers->keptList(QStringLiteral("vera")).has_value());
    EXPECT_EQ(
        m_sellers->keptList(QStringLiteral("vera"))->items(),
        QStringList({QStringLiteral("7001"), QStringLiteral("7002"), QStringLiteral("7003")}));
    EXPECT_TRUE(m_boxes.isEmpty());

    // A later run's end posts no seller notice again.
    m_poster.notices.clear();
    run(QStringLiteral("insert into Bewertungeneigen (Usereigen) values ('hansi')"));
    m_fake.setDefaultReply(page("ratings_member.html"));
    m_window->CheckQR();
    ASSERT_TRUE(waitUntil(
        [&] { return logLines().contains(QStringLiteral("Bewertungsüberprüfung beendet")); }));
    // Three seller listings from the first run and one ratings page from this one make 4, so the
    // notices are not looked at before the ratings request has gone out.
    ASSERT_TRUE(waitUntil([&] { return m_fake.requests().size() == 4; }));
    for (const Notice& n : m_poster.notices)
        EXPECT_NE(n.kind, 6) << n.text.toStdString();
}

TEST_F(SellerAndBidderChecks, NoWatchedSellerEndsTheRunAtOnce)
{
    // There is no wait here: with no seller stored the run has to be over when the call returns.
    m_window->CheckQK();
    EXPECT_TRUE(runOver());
    EXPECT_EQ(m_timerOn, 1);
    // The end line comes first because the run finishes inside the start, before the start's own
    // line is written.
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Verkäuferüberprüfung beendet subcheckqk"),
                                       QStringLiteral("Verkäuferüberprüfung gestartet")}));
}

TEST_F(SellerAndBidderChecks, UnwantedBiddersMatchInTheirOwnLetterCaseOnly)
{
    // The listing: 4711000011 bert_bieter, 4711000012 without bids, 4711000013 carla_c.
    run(QStringLiteral(
        "insert into TabMorbeku (Morbeku, StandardUser) values ('Bert_Bieter', 'otto')"));
    // Of the two stored names only this one is spelled as in the listing. Bert_Bieter differs from
    // bert_bieter in its capitals and must give no notice for 4711000011.
    run(QStringLiteral(
        "insert into TabMorbeku (Morbeku, StandardUser) values ('carla_c', 'hansi')"));
    m_fake.setReply(listingPath(QStringLiteral("hansi")), page("listing_items.html"));
    m_window->CheckQM();
    ASSERT_TRUE(waitUntil(
        [&] { return logLines().contains(QStringLiteral("Morbekuüberprüfung beendet")); }));
    EXPECT_TRUE(runOver());
    EXPECT_EQ(m_poster.lines(), QStringList({QStringLiteral("1|4711000013|carla_c|")}));
    // All three items are queued, whether they have no bids, a bidder without a match or an
    // unwanted one.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Artikelnummer) from TabMorbekuEigene "
                                    "where StandardUser = 'hansi'"))
                  .toString()
                  .toStdString(),
              "4711000011,4711000012,4711000013"); // listed twice, queued once
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Morbekuüberprüfung gestartet"),
                                       QStringLiteral("Morbekuüberprüfung beendet")}));
}

TEST_F(SellerAndBidderChecks, RatingCountsAgainstTheStoredOnes)
{
    struct Case
    {
        const char* name;
        int stored;
        QByteArray page;
        QStringList notices;
    };
    // The page is handled as bytes, and \xfc is the Latin-1 ü; a UTF-8 literal would not match it.
    // The replacement makes the page speak of hansi instead of anna_a.
    const QByteArray count = page("ratings_member.html", {{"f\xfcr anna_a", "f\xfcr hansi"}});
    // The page counts 1234 ratings. With 1234 stored nothing is posted; with 1232 stored the
    // difference, 1234 - 1232 = 2, is the text of a notice of kind 2.
    const Case cases[] = {
        {"equal", 1234, count, {}},
        {"larger", 1232, count, {QStringLiteral("2|2||")}},
        {"unknown member",
         1,
         page("ratings_notfound.html"),
         {QStringLiteral("99|Der eingegebene StandardUser wurde nicht bei Ebay gefunden. Bitte "
                         "überprüfen Sie den StandardUser!||")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from Bewertungeneigen"));
        // The stored count is the number of rows, so the recursive query writes c.stored of them.
        // It starts at 1 and goes on while i is below the count; for 1 it stops after the first
        // row.
        run(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i "
                           "< ?) insert into Bewertungeneigen (Usereigen) select 'hansi' from n"),
            {c.stored});
        m_poster.notices.clear();
        // Without this the end line of the case before would satisfy the wait below at once, and
        // the log would hold the lines of several cases.
        QFile::remove(checkLogFile());
        m_fake.setDefaultReply(c.page);
        m_window->CheckQR();
        ASSERT_TRUE(waitUntil(
            [&] { return logLines().contains(QStringLiteral("Bewertungsüberprüfung beendet")); }));
        EXPECT_EQ(m_poster.lines(), c.notices);
        EXPECT_EQ(logLines(), QStringList({QStringLiteral("Bewertungsüberprüfung gestartet"),
                                           QStringLiteral("Bewertungsüberprüfung beendet")}));
    }
}

TEST_F(SellerAndBidderChecks, EmptyMemberNameSendsNothingAndEndsTheRun)
{
    // Both checks can be started back to back because each one ends inside its own call. That is
    // also why the line about the missing name stands before the start line of its run.
    globals().sStandardUser.clear();
    m_window->CheckQR();
    m_window->CheckQM();
    EXPECT_TRUE(runOver());
    EXPECT_TRUE(m_fake.requests().isEmpty());
    EXPECT_EQ(logLines(),
              QStringList({QStringLiteral("Kein StandardUser eingetragen: keine Anfrage gesendet"),
                           QStringLiteral("Bewertungsüberprüfung gestartet"),
                           QStringLiteral("Bewertungsüberprüfung beendet"),
                           QStringLiteral("Kein StandardUser eingetragen: keine Anfrage gesendet"),
                           QStringLiteral("Morbekuüberprüfung gestartet"),
                           QStringLiteral("Morbekuüberprüfung beendet")}));
}

} // namespace

namespace {

// The log cannot be written: each start of a run reports it under the procedure
// that wrote the line, at the writing line.
TEST_F(SellerAndBidderChecks, AnUnwritableLogIsReportedAtTheWritingLine)
{
    struct Case
    {
        const char* name;
        void (CheckWindow::*start)();
        const char* procedure;
        int line;
    };
    // With nothing watched, the end line is the first one written, so the failure is reported
    // under subcheckqk or subcheckql and not under the method that was called. The other two fail
    // at their start line.
    const Case cases[] = {
        {"ratings", &CheckWindow::CheckQR, "CheckQR", 50180},
        {"bidders", &CheckWindow::CheckQM, "CheckQM", 50180},
        {"sellers, none watched", &CheckWindow::CheckQK, "subcheckqk", 50130},
        {"auctions, none watched", &CheckWindow::CheckQL, "subcheckql", 50150},
    };
    // A directory in the log file's place makes every attempt to open it for writing fail, without
    // depending on the permissions of the user running the test.
    QFile::remove(checkLogFile());
    ASSERT_TRUE(QDir().mkpath(checkLogFile()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_reported.clear();
        // The guard turns the thrown error into an entry of m_reported. The plain pointer is
        // needed because ->* does not work on the smart pointer itself.
        errors::guard([&] { (m_window.get()->*c.start)(); });
        // Exactly one report means the failed write ended the start; the entry is read by index
        // below, so a wrong count has to stop here.
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].number, 75);
        EXPECT_EQ(m_reported[0].module, QStringLiteral("frmquellin"));
        EXPECT_EQ(m_reported[0].procedure, QString::fromLatin1(c.procedure));
        EXPECT_EQ(m_reported[0].line, c.line);
    }
    QDir(checkLogFile()).removeRecursively();
}

} // namespace
