/*
 * Runs the auction checks against a fake marketplace that serves prepared pages, and compares the
 * stored rows, the log, the boxes and the timer afterwards. A test adds watcher rows, sets the
 * replies, calls an entry such as CheckQL and then waits, because replies come in after the call
 * has returned. The last field of row() stays empty until a refresh is written, so a trailing "|"
 * means "not refreshed" throughout.
 */
#include "launcher/tests/ChecksFixture.h"

#include "launcher/checklog/CheckLog.h"
#include "marketplace-access/clsEbay.h"

#include "launcher/globals/LauncherGlobals.h"

#include <QFile>
#include <QTimer>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;
using velmora::test::FakeMarketplace;

namespace {

// The row's stored state: "Preis|Gebote|Höchstbieter|bBeendet|bneu|bebaycancel|Endet|letzteAktu".
class Rows : public ChecksFixture
{
public:
    // Joins eight fields, so a test can compare a whole row or cut out fields with section(),
    // counted from 0. In SQL a null operand makes the whole || result null, hence the ifnull:
    // without it a row not yet refreshed would read as an empty text, and the waits for a missing
    // trailing "|" would end at once.
    QString row(const QString& item)
    {
        return scalar(QStringLiteral("select Preis || '|' || Gebote || '|' || \"Höchstbieter\" || "
                                     "'|' || bBeendet || '|' || bneu || '|' || bebaycancel || "
                                     "'|' || Endet || '|' || ifnull(letzteAktu, '') from "
                                     "TabAuktionenWatcher where Artikelnummer = ?"),
                      {item})
            .toString();
    }
};

TEST_F(Rows, UnknownItemInTheMiddleIsStoredWithdrawnAndTheRunGoesOn)
{
    // 101 as the page shows it (unchanged), 102 unknown to the marketplace, 103 with a new price.
    addWatcherRow(QStringLiteral("101"), QStringLiteral("2005-11-20 22:00:00"),
                  QStringLiteral("12,50"), 3, QStringLiteral("hans_bieter"));
    addWatcherRow(QStringLiteral("102"), QStringLiteral("2005-11-21 10:00:00"));
    addWatcherRow(QStringLiteral("103"), QStringLiteral("2005-11-21 10:00:00"),
                  QStringLiteral("9,00"), 2, QStringLiteral("hans_bieter"));
    m_fake.setReply(itemPath(QStringLiteral("101")), page("item_bids.html"));
    m_fake.setReply(itemPath(QStringLiteral("102")), page("item_notfound.html"));
    m_fake.setReply(itemPath(QStringLiteral("103")), page("item_bids.html"));

    m_window->CheckQL();
    ASSERT_TRUE(waitUntil([&] { return runOver() && m_fake.requests().size() == 3; }));
    // The first wait covers only the run and its requests, so the stored row of the last item is
    // awaited on its own.
    ASSERT_TRUE(waitUntil([&] { return !row(QStringLiteral("103")).endsWith(QLatin1Char('|')); }));

    // Price, bids and bidder equal the page, so bneu stays 0 although the row gets its time stamp.
    EXPECT_EQ(row(QStringLiteral("101")),
              QStringLiteral("12,50|3|hans_bieter|0|0|0|2005-11-20 22:00:00|2005-11-20 19:50:10"));
    // Fields 3 to 7: ended and withdrawn are set to -1, bneu stays 0, and Endet moves from the
    // 21st to the time of the run. letzteAktu stays empty, so a wait on the trailing "|" would
    // never end for this row.
    EXPECT_EQ(row(QStringLiteral("102")).section(QLatin1Char('|'), 3, 7),
              QStringLiteral("-1|0|-1|2005-11-20 19:50:10|"));
    // The price went from 9,00 to 12,50 and the bids from 2 to 3, which sets bneu to -1.
    EXPECT_EQ(row(QStringLiteral("103")),
              QStringLiteral("12,50|3|hans_bieter|0|-1|0|2005-11-21 10:00:00|2005-11-20 19:50:10"));
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Auktionsüberprüfung gestartet")}));
    EXPECT_GE(m_timerOn, 1);
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(Rows, ARowThatCannotBeWrittenCostsNoOtherItsRefresh)
{
    for (const char* item : {"141", "142", "143"})
        addWatcherRow(QString::fromLatin1(item), QStringLiteral("2005-11-21 10:00:00"));
    // The trigger aborts updates of 142 alone, so one write in the middle of the run fails while
    // its neighbours can still be written.
    run(QStringLiteral(
        "create trigger locked before update on TabAuktionenWatcher "
        "when old.Artikelnummer = '142' begin select raise(abort, 'gesperrt'); end"));
    m_fake.setDefaultReply(page("item_bids.html"));
    m_window->CheckQL();
    ASSERT_TRUE(waitUntil([&] { return runOver() && m_fake.requests().size() == 3; }));
    ASSERT_EQ(m_reported.size(), 1);
    // The write has no handler of its own: the refresh handler reports it at its call.
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("clsQuellinBewertungen_AktuelleAuktionsdaten"));
    EXPECT_EQ(m_reported[0].line, 50300);
    EXPECT_TRUE(m_reported[0].description.contains(QStringLiteral("gesperrt")))
        << m_reported[0].description.toStdString();
    EXPECT_TRUE(row(QStringLiteral("142")).endsWith(QLatin1Char('|')));
    // Section 7 is letzteAktu alone: the rows before and after the locked one both carry the time
    // of the run.
    for (const char* item : {"141", "143"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(row(QString::fromLatin1(item)).section(QLatin1Char('|'), 7),
                  QStringLiteral("2005-11-20 19:50:10"));
    }
}

TEST_F(Rows, PassedEndIsStoredEndedAndChangedThoughThePageShowsNoChange)
{
    // The end lies one hour before 19:50:10, the time the tests above find in letzteAktu. Price,
    // bids and bidder already equal the page, so the passed end alone must set both bBeendet and
    // bneu.
    addWatcherRow(QStringLiteral("202"), QStringLiteral("2005-11-20 18:50:10"),
                  QStringLiteral("12,50"), 3, QStringLiteral("hans_bieter"));
    m_fake.setReply(itemPath(QStringLiteral("202")), page("item_bids.html"));
    m_window->CheckQL();
    ASSERT_TRUE(waitUntil([&] { return !row(QStringLiteral("202")).endsWith(QLatin1Char('|')); }));
    EXPECT_EQ(row(QStringLiteral("202")).section(QLatin1Char('|'), 3, 4), QStringLiteral("-1|-1"));
}

TEST_F(Rows, ItemNumbersTheMarketplaceCannotTakeAreSkippedWithALogLine)
{
    addWatcherRow(QString(), QStringLiteral("2005-11-21 10:00:00"));
    addWatcherRow(QStringLiteral("abc"), QStringLiteral("2005-11-21 10:00:00"));
    addWatcherRow(QStringLiteral("105"), QStringLiteral("2005-11-21 10:00:00"));
    m_fake.setDefaultReply(page("item_bids.html"));
    m_window->CheckQL();
    ASSERT_TRUE(waitUntil([&] { return runOver(); }));
    EXPECT_EQ(m_fake.requests().size(), 1);
    // The blank after 105 is the one that ends the address in an HTTP request line, so a longer
    // number such as 1050 would not match.
    EXPECT_TRUE(m_fake.requests().value(0).contains("item=105 "));
    // The skipped rows stand before the start line: the numbers are sorted out before the run is
    // announced.
    EXPECT_EQ(
        logLines(),
        QStringList({QStringLiteral("Auktion ohne gültige Artikelnummer übersprungen: \"\""),
                     QStringLiteral("Auktion ohne gültige Artikelnummer übersprungen: \"abc\""),
                     QStringLiteral("Auktionsüberprüfung gestartet")}));
}

TEST_F(Rows, NoWatchedAuctionEndsTheRunAtOnce)
{
    // There is no wait here: with an empty table the run is over before CheckQL returns. That is
    // also why the log has the end above the start.
    m_window->CheckQL();
    EXPECT_TRUE(runOver());
    EXPECT_EQ(m_timerOn, 1);
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Auktionsüberprüfung beendet subcheckql"),
                                       QStringLiteral("Auktionsüberprüfung gestartet")}));
    EXPECT_TRUE(m_fake.requests().isEmpty());
}

TEST_F(Rows, UnreadablePageStopsTheRunWithoutABox)
{
    for (const char* item : {"301", "302", "303"})
        addWatcherRow(QString::fromLatin1(item), QStringLiteral("2005-11-21 10:00:00"));
    m_fake.setReply(itemPath(QStringLiteral("301")), page("item_bids.html"));
    m_fake.setReply(itemPath(QStringLiteral("302")), page("item_nofields.html"));
    m_fake.setReply(itemPath(QStringLiteral("303")), page("item_bids.html"));
    m_window->CheckQL();
    // Waits for the fourth log line instead of runOver(), so that the comparison below sees the
    // complete log, in which the stop appears both before and after the error.
    ASSERT_TRUE(waitUntil([&] { return logLines().size() >= 4; }));
    EXPECT_TRUE(runOver());
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Auktionsüberprüfung gestartet"),
                                       QStringLiteral("Aktuelle Überprüfung wurde gestoppt"),
                                       QStringLiteral("Fehler beim lesen der Daten!"),
                                       QStringLiteral("Aktuelle Überprüfung wurde gestoppt")}));
    // Only 301 and 302 were asked for; the unreadable second page keeps 303 from being requested,
    // and its row stays without a stamp.
    EXPECT_EQ(m_fake.requests().size(), 2);
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(row(QStringLiteral("303")).endsWith(QLatin1Char('|')));
}

// Every run ends on its own when the marketplace refuses or never answers: the
// connection error or the idle time-out stops it.
TEST_F(Rows, EveryRunEndsWhenTheServerFailsOrNeverAnswers)
{
    addWatcherRow(QStringLiteral("401"), QStringLiteral("2005-11-21 10:00:00"));
    run(QStringLiteral("insert into TabSeller (Seller, StandardUser) values ('vera', 'hansi')"));
    // The silent server is left only through this time-out, so a short one keeps those passes from
    // taking long.
    quellin::clsEbay::setIdleTimeoutMs(300);
    struct Run
    {
        const char* name;
        // A pointer to member lets one loop start each of the four checks.
        void (CheckWindow::*entry)();
        // Whether a failed run shows a message box; CheckQL is the one entry here that only writes
        // to the log.
        bool box;
    };
    const Run runs[] = {{"QR", &CheckWindow::CheckQR, true},
                        {"QL", &CheckWindow::CheckQL, false},
                        {"QM", &CheckWindow::CheckQM, true},
                        {"QK", &CheckWindow::CheckQK, true}};
    // Two modes times four entries make eight runs on the same rows.
    for (const FakeMarketplace::Mode mode :
         {FakeMarketplace::Mode::Refuse, FakeMarketplace::Mode::NeverAnswer}) {
        m_fake.setMode(mode);
        for (const Run& r : runs) {
            SCOPED_TRACE(std::string(r.name) +
                         (mode == FakeMarketplace::Mode::Refuse ? " refused" : " silent"));
            // Boxes and log are emptied for each pass. Otherwise the error line of the pass before
            // would satisfy the wait at once, and the boxes would add up beyond the expected one.
            m_boxes.clear();
            QFile::remove(checkLogFile());
            (m_window.get()->*r.entry)();
            ASSERT_TRUE(waitUntil([&] {
                return logLines().contains(QStringLiteral("Fehler beim lesen der Daten!"));
            }));
            EXPECT_TRUE(runOver());
            EXPECT_TRUE(logLines().contains(QStringLiteral("Aktuelle Überprüfung wurde gestoppt")));
            EXPECT_EQ(m_boxes.size(), r.box ? 1 : 0);
            // EXPECT goes on after a failure, so the list is checked again before its first entry
            // is read.
            if (r.box && !m_boxes.isEmpty()) {
                EXPECT_TRUE(m_boxes[0].startsWith(QStringLiteral("critical:Fehler:")));
            }
        }
    }
}

TEST_F(Rows, AbortWhileARequestWaitsStopsOnceAndSwitchesTheTimerOn)
{
    for (const char* item : {"501", "502"})
        addWatcherRow(QString::fromLatin1(item), QStringLiteral("2005-11-21 10:00:00"));
    m_fake.setMode(FakeMarketplace::Mode::NeverAnswer);
    m_window->CheckQL();
    // The abort has to meet a request that is already on its way; without this wait it could come
    // before anything was sent.
    ASSERT_TRUE(m_fake.waitForRequests(1));
    // The timer may have been switched on before, so the abort is measured against this count and
    // not against zero.
    const int before = m_timerOn;
    m_window->abortAktion();
    EXPECT_TRUE(runOver());
    EXPECT_GT(m_timerOn, before);
    // A single stop line, where the unreadable page above leads to two.
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Auktionsüberprüfung gestartet"),
                                       QStringLiteral("Aktuelle Überprüfung wurde gestoppt")}));
}

} // namespace

namespace {

// The scheduler's tick starts the run; the run's end switches the scheduler's
// timer on again without any wiring beyond the two objects.
TEST_F(Rows, SchedulerTickStartsTheRunAndItsEndSwitchesTheTimerOn)
{
    addWatcherRow(QStringLiteral("601"), QStringLiteral("2005-11-21 10:00:00"));
    m_fake.setDefaultReply(page("item_bids.html"));
    CheckWindow window(m_db, *m_sellers);
    CheckScheduler scheduler(window);
    // Answers the online question with yes, so the tick does not depend on the network of the
    // machine running the test.
    scheduler.setOnlineTest([] { return true; });
    LauncherGlobals& g = launcherGlobals();
    g.bEnabledQL = true;
    // A due time equal to the present moment already counts as due; the tick below starts the run.
    g.dTimeQL = m_clock.now();
    // Started first so that the check after the tick means something: the timer is inactive
    // because the tick stopped it, not because it never ran.
    scheduler.timermain()->start();
    scheduler.timermain_Timer();
    EXPECT_TRUE(g.bAktion);
    EXPECT_FALSE(scheduler.timermain()->isActive());
    // The timer coming back is the sign that the run has ended, so the flag and the stored row are
    // checked only after it.
    ASSERT_TRUE(waitUntil([&] { return scheduler.timermain()->isActive(); }));
    EXPECT_FALSE(window.qlproof());
    EXPECT_FALSE(row(QStringLiteral("601")).endsWith(QLatin1Char('|')));
}

} // namespace

namespace {

// A close waits for the run: the next reply ends it instead of going on.
TEST_F(Rows, ReplyWhileAClosingWaitsStopsTheRun)
{
    for (const char* item : {"701", "702"})
        addWatcherRow(QString::fromLatin1(item), QStringLiteral("2005-11-21 10:00:00"));
    m_fake.setDefaultReply(page("item_bids.html"));
    // Set before the run begins: the start and the first request still go through, and only the
    // reply to 701 brings the stop, so 702 is never asked for.
    launcherGlobals().bBeenden = true;
    m_window->CheckQL();
    ASSERT_TRUE(waitUntil([&] { return runOver(); }));
    EXPECT_EQ(m_fake.requests().size(), 1);
    EXPECT_GE(m_timerOn, 1);
    // Only the first two lines are compared; what else the stop may log is left open.
    EXPECT_EQ(logLines().mid(0, 2),
              QStringList({QStringLiteral("Auktionsüberprüfung gestartet"),
                           QStringLiteral("Aktuelle Überprüfung wurde gestoppt")}));
}

} // namespace
