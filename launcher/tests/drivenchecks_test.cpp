/*
 * Runs the launcher's check window against a marketplace that the test itself plays. A check
 * started on m_window makes a marketplace object, which m_made records, and the test emits that
 * object's signals through current(). The window's handlers react, and the outcome is read back
 * from the database, the check log, the posted notices, the message boxes and the recorded clock
 * settings. The size of m_made tells whether a run went on to its next object or stopped. The last
 * test uses the plain fixture and a prepared page instead.
 */
#include "launcher/tests/ChecksFixture.h"

#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/CallStackRows.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;
using velmora::quellin::clsEbay;
using velmora::test::FakeMarketplace;

namespace {

// The check window with a marketplace factory whose objects the test drives.
class DrivenChecks : public ChecksFixture
{
protected:
    // Once overridden, the base SetUp no longer runs by itself, so it is called here, and before
    // the fixture is switched over to driven objects.
    void SetUp() override
    {
        ChecksFixture::SetUp();
        driveMarketplace();
    }

    QString row(const QString& item)
    {
        // One string holds the price and both flags, so a single comparison covers them:
        // "1,00|-1|-1" has both flags set, "1,00|0|0" neither. In SQL a null column would make the
        // whole concatenation null and hide the other two values.
        return scalar(QStringLiteral("select Preis || '|' || bBeendet || '|' || bebaycancel from "
                                     "TabAuktionenWatcher where Artikelnummer = ?"),
                      {item})
            .toString();
    }
};

// The day is fixed and the zone is named, so the expected times do not depend on the zone of the
// machine that runs the test.
QDateTime berlin(int h, int mi, int s)
{
    return QDateTime(QDate(2005, 8, 20), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
}

} // namespace

// Four items meet four fates in one run: 301 gets its data, 302 error 199, 303 error 200, and 304
// is not reached. One object is made per item, so m_made grows from 1 to 3 and then stays there.
TEST_F(DrivenChecks, WatchedAuctionRunThroughErrorsOneNineNineAndTwoHundred)
{
    for (const char* item : {"301", "302", "303", "304"})
        addWatcherRow(QLatin1String(item), QStringLiteral("2005-11-21 10:00:00"),
                      QStringLiteral("1,00"), 1, QStringLiteral("bieter"));
    m_window->CheckQL();
    ASSERT_EQ(m_made.size(), 1);

    emit current().AktuelleAuktionsdaten(QStringLiteral("2,00"), 2, QStringLiteral("bieter"), 5,
                                         QString(), QString(), false);
    emit current().Finished(false);
    ASSERT_EQ(m_made.size(), 2);
    EXPECT_EQ(row(QStringLiteral("301")), QStringLiteral("2,00|0|0"));

    // The marketplace no longer knows 302: stored withdrawn, and the run goes on at once.
    emit current().Fehler(199, QStringLiteral("Ungültiger Artikel"));
    ASSERT_EQ(m_made.size(), 3);
    EXPECT_EQ(row(QStringLiteral("302")), QStringLiteral("1,00|-1|-1"));
    EXPECT_TRUE(m_window->qlproof());

    // A page the library cannot read stops the run; no box during the auction run.
    const int timerBefore = m_timerOn;
    emit current().Fehler(200, QStringLiteral("Fehler bei der Überprüfung"));
    EXPECT_FALSE(m_window->qlproof());
    EXPECT_EQ(m_made.size(), 3);
    // Unlike 199, error 200 says nothing about the auction itself, so 303 keeps its price and
    // stays open. 304 is untouched because its turn never came.
    EXPECT_EQ(row(QStringLiteral("303")), QStringLiteral("1,00|0|0"));
    EXPECT_EQ(row(QStringLiteral("304")), QStringLiteral("1,00|0|0"));
    EXPECT_GT(m_timerOn, timerBefore);
    EXPECT_TRUE(m_boxes.isEmpty());
    // The whole log is compared, which also shows that the 199 error left no line of its own.
    EXPECT_EQ(logLines(), QStringList({QStringLiteral("Auktionsüberprüfung gestartet"),
                                       QStringLiteral("Aktuelle Überprüfung wurde gestoppt"),
                                       QStringLiteral("Fehler beim lesen der Daten!")}));

    // The next run starts from the list again.
    m_window->CheckQL();
    // A fourth object shows that the stop left nothing behind that would block a new start.
    ASSERT_EQ(m_made.size(), 4);
    EXPECT_TRUE(m_window->qlproof());
    EXPECT_TRUE(m_reported.isEmpty());
}

// A run stopped by hand must not hinder a later run of another kind. With three sellers, one is
// finished, one is on its way and one is still waiting when the stop comes.
TEST_F(DrivenChecks, SellerAndBidderRunsWithPausesAndAStopBetween)
{
    for (const char* seller : {"vera", "olga", "anna"})
        run(QStringLiteral("insert into TabSeller (Seller, StandardUser) values (?, 'hansi')"),
            {QString::fromLatin1(seller)});
    run(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) values ('boese', 'hansi')"));

    m_window->CheckQK();
    ASSERT_EQ(m_made.size(), 1);
    // The first seller's page names one item; the event loop runs between the events.
    emit current().SellerWant(QStringLiteral("7001"));
    // Gives queued work a chance to run while the seller's page is only half reported; the run
    // must survive that and still move on at Finished.
    QCoreApplication::processEvents();
    emit current().Finished(false);
    ASSERT_EQ(m_made.size(), 2);
    EXPECT_TRUE(m_window->qkproof());

    // The user stops the check while the second seller's page is on its way.
    m_window->abortAktion();
    EXPECT_FALSE(m_window->qkproof());
    // Still two objects: the third seller is not asked for after the stop.
    EXPECT_EQ(m_made.size(), 2);

    // A bidder run after the stop: an own item listed twice, bid up by an unwanted bidder.
    m_poster.notices.clear();
    m_window->CheckQM();
    ASSERT_EQ(m_made.size(), 3);
    emit current().MorbekuWant(QStringLiteral("boese"), QStringLiteral("8001"));
    emit current().MorbekuWant(QStringLiteral("boese"), QStringLiteral("8001"));
    // "nix" is not in TabMorbeku, so 8002 brings no notice, yet it is stored as an own item.
    emit current().MorbekuWant(QStringLiteral("nix"), QStringLiteral("8002"));
    QCoreApplication::processEvents();
    emit current().Finished(false);
    EXPECT_FALSE(m_window->morbekuproof());
    // Notices follow the events, stored items do not: 8001 was reported twice and gives two
    // notices, but one entry in TabMorbekuEigene.
    EXPECT_EQ(m_poster.lines(),
              QStringList({QStringLiteral("1|8001|boese|"), QStringLiteral("1|8001|boese|")}));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Artikelnummer, ',') from "
                                    "TabMorbekuEigene where StandardUser = 'hansi'"))
                  .toString(),
              QStringLiteral("8001,8002"));

    const QStringList log = logLines();
    EXPECT_EQ(log.first(), QStringLiteral("Verkäuferüberprüfung gestartet"));
    EXPECT_TRUE(log.contains(QStringLiteral("Aktuelle Überprüfung wurde gestoppt")));
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({QStringLiteral("Morbekuüberprüfung gestartet"),
                                                    QStringLiteral("Morbekuüberprüfung beendet")}));
    EXPECT_TRUE(runOver());
    EXPECT_TRUE(m_reported.isEmpty());
}

// The time event's one entry in the call-stack rows names the time it got.
TEST_F(DrivenChecks, TheTimeEventStandsOnceInTheCallStackWithTheTimeItGot)
{
    const char* const declared = "[frmquellin] Private Sub clsQuellinEbayTime_EbayTime(sEbayTime "
                                 "As String, Differenz As Long)";
    const QString withTime =
        QLatin1String(declared) + QStringLiteral("Time: Samstag, 20.08.2005 12:15:07  // Diff: 3");
    m_clock.set(berlin(12, 14, 10));
    m_window->CheckebayTime();
    ASSERT_EQ(m_made.size(), 1);
    // Cleared after the request has started, and read again before Finished, so that the rows are
    // those of the EbayTime event alone.
    errors::clearCallStack();
    emit current().EbayTime(QStringLiteral("Samstag, 20.08.2005 12:15:07 "), 3);
    const QStringList rows = errors::callStackEntries();
    emit current().Finished(false);
    const std::string shown = rows.join(QLatin1Char('\n')).toStdString();
    // The expected row begins with the bare declaration. Counting 1 for the full text and 0 for
    // the declaration shows that the time was added to the one row, not written as a second one.
    EXPECT_EQ(::velmora::test::timesListed(rows, withTime.toUtf8().constData()), 1) << shown;
    EXPECT_EQ(::velmora::test::timesListed(rows, declared), 0) << shown;
    EXPECT_EQ(m_setter.calls, QList<QDateTime>{berlin(12, 15, 10)});
}

// Three requests on the same window: a good answer, a page without a time and a refused setting.
// The recorders keep their contents from one part to the next, hence the clearing in between.
TEST_F(DrivenChecks, ClockSynchronisationEventByEvent)
{
    // Time, then the end of the request: set, posted and confirmed once when asked for.
    m_clock.set(berlin(12, 14, 10));
    m_window->CheckebayTime();
    ASSERT_EQ(m_made.size(), 1);
    // Switched on only after the request went out, and the box still comes: the flag counts when
    // the answer is handled, not when the check starts.
    launcherGlobals().bZeitMeldung = true;
    emit current().EbayTime(QStringLiteral("Samstag, 20.08.2005 12:15:07 "), 3);
    // The page's 12:15:07 plus the difference of 3 seconds gives 12:15:10.
    EXPECT_EQ(m_setter.calls, QList<QDateTime>{berlin(12, 15, 10)});
    EXPECT_TRUE(m_boxes.isEmpty());
    emit current().Finished(false);
    EXPECT_EQ(m_boxes, QStringList{QStringLiteral(
                           "info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen")});
    EXPECT_FALSE(launcherGlobals().bZeitMeldung);
    EXPECT_EQ(m_window->clsQuellinEbayTime(), nullptr);

    // A time page without a time: the read message, no setting, no box.
    m_boxes.clear();
    m_poster.notices.clear();
    m_window->CheckebayTime();
    ASSERT_EQ(m_made.size(), 2);
    emit current().Fehler(5, QString());
    // Still the one call from the first part.
    EXPECT_EQ(m_setter.calls.size(), 1);
    EXPECT_EQ(m_poster.lines(),
              QStringList{QStringLiteral("99|Fehler beim lesen der aktuellen EbayZeit Die Zeit "
                                         "konnte nicht eingestellt werden!||")});
    EXPECT_EQ(m_window->clsQuellinEbayTime(), nullptr);

    // A refused setting is reported once and confirms nothing.
    m_poster.notices.clear();
    m_setter.refuse = true;
    launcherGlobals().bZeitMeldung = true;
    m_clock.set(QDateTime(QDate(2005, 8, 20), QTime(23, 59, 40), QTimeZone("Europe/Berlin")));
    m_window->CheckebayTime();
    ASSERT_EQ(m_made.size(), 3);
    emit current().EbayTime(QStringLiteral("Samstag, 20.08.2005 23:59:58 "), 4);
    emit current().Finished(false);
    // A refused call is recorded as well. 23:59:58 plus 4 seconds is 00:00:02, so the date has to
    // move on to the 21st.
    EXPECT_EQ(m_setter.calls.last(),
              QDateTime(QDate(2005, 8, 21), QTime(0, 0, 2), QTimeZone("Europe/Berlin")));
    // m_boxes was last emptied before the page without a time, so this single entry also shows
    // that the failed page opened no box.
    EXPECT_EQ(m_boxes, QStringList{QStringLiteral(
                           "refused:Die Uhrzeit des Computers konnte nicht mit der Ebay-Zeit "
                           "abgeglichen werden.\r\nverweigert")});
    EXPECT_TRUE(m_poster.notices.isEmpty());
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(DrivenChecks, StartSynchronisesTheClockOnlyWhenSwitchedOn)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        launcherGlobals().bTime = on;
        // m_made keeps growing over both passes, so each pass counts only what it added itself.
        const int before = int(m_made.size());
        EXPECT_EQ(clockSyncAtStart([this] { m_window->CheckebayTime(); }), on);
        EXPECT_EQ(int(m_made.size()) - before, on ? 1 : 0);
    }
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Uhrzeit wird abgeglichen")});
    // A driven object still sends its request to the fake marketplace, where it arrives some time
    // later, hence the wait.
    ASSERT_TRUE(m_fake.waitForRequests(1));
    EXPECT_TRUE(m_fake.requests().first().contains("TimeShow"));
}

using RatingCheck = ChecksFixture;

TEST_F(RatingCheck, OneDigitRatingCountAfterShortMarkupIsNewRatings)
{
    // Here the window reads a real reply instead of emitted events. The byte fc is the "ü" of
    // "für" in Latin-1.
    m_fake.setDefaultReply(FakeMarketplace::httpOk("<tr><td>1 Bewertungen f\xfc"
                                                   "r hansi</td>"));
    m_window->CheckQR();
    // The reply comes through the event loop, so the notice is compared only once the log shows
    // the end of the check.
    ASSERT_TRUE(waitUntil(
        [&] { return logLines().contains(QStringLiteral("Bewertungsüberprüfung beendet")); }));
    EXPECT_EQ(m_poster.lines(), QStringList{QStringLiteral("2|1||")});
}
