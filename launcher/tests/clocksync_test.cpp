/*
 * Checks how the check window brings the computer's clock into line with the time shown on an eBay
 * page. A typical run puts the fake clock at a chosen instant, lets the fake marketplace serve a
 * page, calls CheckebayTime and runs the event loop until clsQuellinEbayTime is null again. The
 * outcome is then read from what the fixture recorded: attempts to set the clock, posted notices,
 * message boxes and log lines. These records outlive a single run, so the tests that loop over
 * cases clear what they compare before the next one. The global flag bZeitMeldung decides whether
 * a successful run is also confirmed in a box.
 */
#include "launcher/tests/ChecksFixture.h"

#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"

#include <QFile>
#include <QTimeZone>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;
using velmora::test::FakeMarketplace;

namespace {

class ClockSync : public ChecksFixture
{
protected:
    void synchronise(const QByteArray& timePage, bool fromOptions);
    QList<QDateTime> setInBerlin() const;
};

// The expected notices start with their number: 5 when the clock was set or already agreed, 99
// when it could not be set.
const QString kSet =
    QStringLiteral("5| - Datum und Uhrzeit wurde auf die aktuelle EbayZeit geändert!||");
const QString kNotSet = QStringLiteral(
    "99|Fehler beim lesen der aktuellen EbayZeit Die Zeit konnte nicht eingestellt werden!||");

QDateTime berlin(int d, int mo, int y, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
}

TEST_F(ClockSync, OfflineLeavesTheClock)
{
    m_online = false;
    m_window->CheckebayTime();
    EXPECT_EQ(logLines(),
              QStringList({QStringLiteral(
                  "Uhrzeit konnte nicht abgeglichen werden (keine Internetverbindung)")}));
    EXPECT_EQ(m_poster.lines(), QStringList({QStringLiteral("99|Keine Internetverbindung!||")}));
    EXPECT_TRUE(m_setter.calls.isEmpty());
    // Without a connection the run ends before a request goes out, so the notice comes from the
    // online check and not from a failed download.
    EXPECT_TRUE(m_fake.requests().isEmpty());
}

// Reads the time page from the fake marketplace: the reply comes in two pieces
// and the computer's clock moves 3 s on with the first, so the page's time plus
// 3 s is the instant received.
void ClockSync::synchronise(const QByteArray& timePage, bool fromOptions)
{
    m_fake.setDefaultReply(timePage);
    m_fake.setPieces(2, 100);
    m_window->CheckebayTime();
    // The flag is raised after the start but before the event loop runs again, so it is in place
    // by the time the reply is handled.
    launcherGlobals().bZeitMeldung = fromOptions;
    quellin::clsEbay* e = m_window->clsQuellinEbayTime();
    // The object exists only while a synchronisation is under way. A null here means that
    // CheckebayTime did not start one, and the connection below would have no sender. The
    // assertion leaves only this helper; the caller goes on with its own expectations.
    ASSERT_NE(e, nullptr);
    bool moved = false;
    QObject::connect(e, &quellin::clsEbay::bytesloaded, [&] {
        // bytesloaded may come once per piece; the exchange lets only the first one move the
        // clock, so the simulated delay stays 3 s however many signals follow.
        if (!std::exchange(moved, true))
            m_clock.advanceSecs(3);
    });
    // The null pointer marks the end of the run. Waiting for it also keeps the local variable
    // moved alive while the lambda can still be called.
    ASSERT_TRUE(waitUntil([&] { return m_window->clsQuellinEbayTime() == nullptr; }));
}

// Brings the recorded instants to the zone in which the expected ones are written, so both sides
// read alike when a comparison fails.
QList<QDateTime> ClockSync::setInBerlin() const
{
    QList<QDateTime> set;
    for (const QDateTime& t : m_setter.calls)
        set << t.toTimeZone(QTimeZone("Europe/Berlin"));
    return set;
}

TEST_F(ClockSync, PagesAndAnswers)
{
    struct Case
    {
        const char* name;
        QByteArray page;
        QDateTime clock;  // the computer's clock when the reply begins
        bool fromOptions; // bZeitMeldung
        bool refuse;      // the system refuses the setting
        // The instants handed to the setter, in order. A refused attempt is recorded too; an empty
        // list means that no attempt was made.
        QList<QDateTime> set;
        QStringList notices;
        QStringList boxes;
    };
    // The summer page with its time replaced: 23:59:58 plus the 3 s of delay gives 00:00:01 on the
    // 21st, so the date has to carry as well.
    const QByteArray midnight =
        page("time_summer.html",
             {{"Samstag, 20.08.2005 12:15:07 MESZ", "Samstag, 20.08.2005 23:59:58 MESZ"}});
    // In the first case the page says 12:15:07 and the reply takes 3 s, so 12:15:10 is set. The
    // clock, started at 12:14:37, shows 12:14:40 by then and is 30 s behind. In the refused case
    // it shows 12:15:04, 6 s off, which is enough for an attempt to be made.
    const Case cases[] = {
        {"at start",
         page("time_summer.html"),
         berlin(20, 8, 2005, 12, 14, 37),
         false,
         false,
         {berlin(20, 8, 2005, 12, 15, 10)},
         {kSet},
         {}},
        {"from the options, the clock minutes behind",
         page("time_winter.html"),
         berlin(10, 12, 2005, 12, 8, 30),
         true,
         false,
         {berlin(10, 12, 2005, 12, 15, 10)},
         {kSet},
         {QStringLiteral("info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen")}},
        {"across midnight",
         midnight,
         berlin(20, 8, 2005, 23, 59, 50),
         false,
         false,
         {berlin(21, 8, 2005, 0, 0, 1)},
         {kSet},
         {}},
        {"no time on the page",
         page("listing_items.html"),
         berlin(20, 8, 2005, 12, 15, 7),
         true,
         false,
         {},
         {kNotSet},
         {}},
        {"refused",
         page("time_summer.html"),
         berlin(20, 8, 2005, 12, 15, 1),
         true,
         true,
         {berlin(20, 8, 2005, 12, 15, 10)},
         {},
         {QStringLiteral("refused:Die Uhrzeit des Computers konnte nicht mit der Ebay-Zeit "
                         "abgeglichen werden.\r\nverweigert")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_poster.notices.clear();
        m_boxes.clear();
        m_setter.calls.clear();
        m_setter.refuse = c.refuse;
        m_clock.set(c.clock);
        synchronise(c.page, c.fromOptions);
        EXPECT_EQ(setInBerlin(), c.set);
        EXPECT_EQ(m_poster.lines(), c.notices);
        EXPECT_EQ(m_boxes, c.boxes);
        // The flag is down again after success, failure and refusal alike; left up, it would make
        // a later run confirm itself unasked.
        EXPECT_FALSE(launcherGlobals().bZeitMeldung);
    }
}

// The clock is set from a page only when the page's time lies within three
// hours of the computer's, either way; beyond, the clock stays and the
// synchronisation counts as failed.
TEST_F(ClockSync, TheClockMovesAtMostThreeHours)
{
    const QDateTime received = berlin(20, 8, 2005, 12, 15, 10);
    // In seconds, 10800. The cases at exactly this distance are still set; those at 10801 are not.
    constexpr qint64 bound = 3 * 60 * 60;
    const struct
    {
        const char* name;
        QByteArray page;
        QDateTime clock; // the computer's clock when the page's time is read
        QDateTime set;   // invalid: the clock stays
    } cases[] = {
        {"a minute behind", page("time_summer.html"), received.addSecs(-60), received},
        {"an hour ahead", page("time_summer.html"), received.addSecs(3600), received},
        {"at the bound, ahead", page("time_summer.html"), received.addSecs(bound), received},
        {"at the bound, behind", page("time_summer.html"), received.addSecs(-bound), received},
        {"a second past the bound, ahead",
         page("time_summer.html"),
         received.addSecs(bound + 1),
         {}},
        {"a second past the bound, behind",
         page("time_summer.html"),
         received.addSecs(-bound - 1),
         {}},
        {"a day behind", page("time_summer.html"), received.addDays(-1), {}},
        // An old page read today would move the clock 21 years back.
        {"a page of 2005 in 2026",
         page("time_summer.html"),
         QDateTime(QDate(2026, 12, 14), QTime(20, 53, 6)),
         {}},
        {"a page of 2026 in 2005", page("time_winter_january.html"), received, {}},
        // The page's time and its delay carry past midnight; the computer is
        // still on the old day.
        {"across midnight",
         page("time_summer.html",
              {{"Samstag, 20.08.2005 12:15:07 MESZ", "Samstag, 20.08.2005 23:59:58 MESZ"}}),
         berlin(20, 8, 2005, 23, 59, 50), berlin(21, 8, 2005, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is a file that grows from run to run, so it is removed to leave only this case's
        // lines for the comparison.
        QFile::remove(checkLogFile());
        m_poster.notices.clear();
        m_boxes.clear();
        m_setter.calls.clear();
        // synchronise moves the clock 3 s on before the page is read, so it starts 3 s early to
        // show c.clock at that moment.
        m_clock.set(c.clock.addSecs(-3));
        synchronise(c.page, true);
        if (c.set.isValid()) {
            EXPECT_EQ(setInBerlin(), QList<QDateTime>{c.set});
            EXPECT_EQ(m_poster.lines(), QStringList{kSet});
            EXPECT_EQ(m_boxes, QStringList{QStringLiteral(
                                   "info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit "
                                   "abgeglichen")});
            EXPECT_EQ(logLines(), QStringList{QStringLiteral("Uhrzeit wird abgeglichen")});
        } else {
            EXPECT_TRUE(m_setter.calls.isEmpty());
            EXPECT_EQ(m_poster.lines(), QStringList{kNotSet});
            EXPECT_TRUE(m_boxes.isEmpty());
            // A page too far off logs the same line as a missing connection, after the line for
            // the start.
            EXPECT_EQ(logLines(),
                      QStringList({QStringLiteral("Uhrzeit wird abgeglichen"),
                                   QStringLiteral("Uhrzeit konnte nicht abgeglichen werden "
                                                  "(keine Internetverbindung)")}));
        }
        EXPECT_TRUE(m_reported.isEmpty());
        EXPECT_FALSE(launcherGlobals().bZeitMeldung);
    }
}

// A clock that agrees with the page to within its two seconds is left as it
// is and the synchronisation counts as done, so a computer that may not set
// its clock sees no refusal while it shows the right time.
TEST_F(ClockSync, AClockWithinTwoSecondsOfThePageIsLeftAndCountsAsSet)
{
    const QDateTime received = berlin(20, 8, 2005, 12, 15, 10);
    const QString refusal = QStringLiteral("refused:Die Uhrzeit des Computers konnte nicht mit "
                                           "der Ebay-Zeit abgeglichen werden.\r\nverweigert");
    const QString confirmed =
        QStringLiteral("info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen");
    const struct
    {
        qint64 offMsecs; // the computer's clock less the time received
        bool fromOptions;
        bool tried;
    } cases[] = {
        {0, false, false},    {0, true, false},     {2000, true, false},
        {-2000, true, false}, {1500, false, false}, {2001, true, true},
        {-2001, true, true},  {3000, false, true},  {-3000, true, true},
    };
    // With every setting refused, an attempt shows up as the refusal box, while a clock left alone
    // still gives the notice of success.
    m_setter.refuse = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offMsecs << " ms, from the options " << c.fromOptions);
        QFile::remove(checkLogFile());
        m_poster.notices.clear();
        m_boxes.clear();
        m_setter.calls.clear();
        // For 2001 the clock starts at 12:15:09.001 and shows 12:15:12.001 when the page is read,
        // 2001 ms past 12:15:10, so an attempt follows. For 2000 it is left alone.
        m_clock.set(received.addMSecs(c.offMsecs - 3000));
        synchronise(page("time_summer.html"), c.fromOptions);
        if (c.tried) {
            EXPECT_EQ(setInBerlin(), QList<QDateTime>{received});
            EXPECT_TRUE(m_poster.lines().isEmpty());
            // A refusal is shown even when the run was not begun from the options, as the case of
            // 3000 ms checks; only the confirmation depends on the flag.
            EXPECT_EQ(m_boxes, QStringList{refusal});
        } else {
            EXPECT_TRUE(m_setter.calls.isEmpty());
            EXPECT_EQ(m_poster.lines(), QStringList{kSet});
            EXPECT_EQ(m_boxes, c.fromOptions ? QStringList{confirmed} : QStringList());
        }
        EXPECT_EQ(logLines(), QStringList{QStringLiteral("Uhrzeit wird abgeglichen")});
        EXPECT_TRUE(m_reported.isEmpty());
        EXPECT_FALSE(launcherGlobals().bZeitMeldung);
    }
}

// The box's loop lets the user press the clock button again: the
// synchronisation begun there is confirmed in its turn.
TEST_F(ClockSync, ASynchronisationBegunWhileTheBoxIsOpenIsConfirmedToo)
{
    const QString confirmed =
        QStringLiteral("info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen");
    m_fake.setDefaultReply(page("time_summer.html"));
    m_clock.set(berlin(20, 8, 2005, 12, 14, 37));
    bool pressedAgain = false;
    QObject::connect(m_window.get(), &CheckWindow::informationBox, m_window.get(), [&] {
        // The second confirmation emits the signal again; without this guard each box would start
        // another run without end.
        if (std::exchange(pressedAgain, true))
            return;
        // Raised while the first confirmation is still being handled, so the end of the first run
        // must not take the flag away from the second.
        launcherGlobals().bZeitMeldung = true;
        m_window->CheckebayTime();
    });
    launcherGlobals().bZeitMeldung = true;
    m_window->CheckebayTime();
    ASSERT_TRUE(waitUntil([&] {
        // The pointer can be null between the two runs, so the count of requests is needed to tell
        // the end of the second from that of the first.
        return m_fake.requests().size() == 2 && m_window->clsQuellinEbayTime() == nullptr;
    }));
    EXPECT_EQ(m_boxes, (QStringList{confirmed, confirmed}));
    EXPECT_EQ(m_poster.lines(), (QStringList{kSet, kSet}));
    EXPECT_FALSE(launcherGlobals().bZeitMeldung);
}

TEST_F(ClockSync, ConnectionErrorsPostTheirNumberAndNoBox)
{
    // Shortened so that the marketplace that never answers is given up within the wait below.
    quellin::clsEbay::setIdleTimeoutMs(300);
    for (const FakeMarketplace::Mode mode :
         {FakeMarketplace::Mode::Refuse, FakeMarketplace::Mode::NeverAnswer}) {
        SCOPED_TRACE(int(mode));
        m_poster.notices.clear();
        m_boxes.clear();
        m_fake.setMode(mode);
        m_window->CheckebayTime();
        // A success would now bring a box, so the empty list of boxes below shows that a
        // connection error stays with its notice even when the user asked.
        launcherGlobals().bZeitMeldung = true;
        ASSERT_TRUE(waitUntil([&] { return m_window->clsQuellinEbayTime() == nullptr; }));
        ASSERT_EQ(m_poster.notices.size(), 1);
        EXPECT_EQ(m_poster.notices[0].kind, 99);
        // Only the beginning and the end of the text are compared, since the part between them
        // depends on the kind of error.
        EXPECT_TRUE(m_poster.notices[0].text.startsWith(
            QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
        EXPECT_TRUE(m_poster.notices[0].text.endsWith(
            QStringLiteral("\rBitte prüfen Sie ob eine Internetverbindung besteht.")));
        EXPECT_TRUE(m_boxes.isEmpty());
        EXPECT_TRUE(m_setter.calls.isEmpty());
    }
}

} // namespace
