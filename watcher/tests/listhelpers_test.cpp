/*
 * Checks the list's helper functions: remaining time, shortened texts, date conversion and the
 * choice of where a link opens. The remaining-time tests put records into the shared
 * colAuktionen() and read them by position, counted from 1, against a fake clock that starts at
 * kNow. The text and date tests are plain tables of input and result. The link test swaps in a
 * recording desktop and, where needed, a recording list window to see which of the two receives
 * the address.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/core/ListHelpers.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

const QDateTime kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

class ListHelpersTest : public ::testing::Test
{
protected:
    // The list is shared by the whole program, so records left in it would shift the positions in
    // later tests.
    void TearDown() override { colAuktionen().clear(); }

    // Appends a record ending the given seconds after kNow, or before it if negative. The returned
    // pointer shares the record with the list.
    AuktionPtr addRecord(qint64 secondsToEnd, bool cancelled = false)
    {
        auto a = std::make_shared<cAuktion>();
        a->setdEndet(kNow.addSecs(secondsToEnd));
        a->setbEbaycancel(cancelled);
        colAuktionen().push_back(a);
        return a;
    }

    velmora::test::FakeClock m_clock{kNow};
    fakes::SettingsReset m_reset;
};

TEST_F(ListHelpersTest, RemainingTime)
{
    struct Case
    {
        qint64 seconds;
        bool cancelled;
        const char* text;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. The day part starts at exactly 86400, zero
    // seconds still count as running, and a cancelled record reads "gelöscht" on either side of
    // its end.
    const Case cases[] = {
        {90061, false, "1T  01:01:01"},
        {12 * 86400 + 23 * 3600 + 59 * 60 + 58, false, "12T  23:59:58"},
        {86399, false, "23:59:59"},
        {86400, false, "1T  00:00:00"},
        {3600, false, "01:00:00"},
        {59, false, "00:00:59"},
        {0, false, "00:00:00"},
        {-1, false, "beendet"},
        {-400 * 86400, false, "beendet"},
        {5000, true, "gelöscht"},
        {-5, true, "gelöscht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied so that the record added next is at position 1.
        colAuktionen().clear();
        addRecord(c.seconds, c.cancelled);
        EXPECT_EQ(funRestzeit(1), QString::fromUtf8(c.text));
    }
    // No record at the position.
    EXPECT_EQ(funRestzeit(0), QStringLiteral("gelöscht"));
    // Position 0 lies before the first record and 2 behind the single one; both read as deleted
    // instead of failing.
    EXPECT_EQ(funRestzeit(2), QStringLiteral("gelöscht"));
}

TEST_F(ListHelpersTest, RemainingTimeFollowsTheClock)
{
    addRecord(61);
    EXPECT_EQ(funRestzeit(1), QStringLiteral("00:01:01"));
    m_clock.advanceSecs(61);
    EXPECT_EQ(funRestzeit(1), QStringLiteral("00:00:00"));
    // Half a second is enough to end the auction, so the comparison must not round to whole
    // seconds: the second just before still showed 00:00:00.
    m_clock.advanceMSecs(500);
    EXPECT_EQ(funRestzeit(1), QStringLiteral("beendet"));
}

TEST(ListHelpers, CutText)
{
    const QString x52(52, QLatin1Char('x'));
    struct Case
    {
        QString text;
        qint32 flag;
        QString result;
    };
    // Flag 1 allows 52 characters and flag 2 allows 22. A longer text keeps three fewer than that
    // and gets "...", so it ends up exactly at the limit: 49 + 3 or 19 + 3. Flag 3 cuts nothing.
    const Case cases[] = {
        {x52, 1, x52},
        {x52 + QLatin1Char('y'), 1, QString(49, QLatin1Char('x')) + QStringLiteral("...")},
        {QString(22, QLatin1Char('n')), 2, QString(22, QLatin1Char('n'))},
        {QString(23, QLatin1Char('n')), 2, QString(19, QLatin1Char('n')) + QStringLiteral("...")},
        {x52 + QLatin1Char('y'), 3, x52 + QLatin1Char('y')},
        {QString(30, QLatin1Char('n')), 1, QString(30, QLatin1Char('n'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " flag " + std::to_string(c.flag));
        // cutText() changes its argument, so it works on a copy of the constant case.
        QString text = c.text;
        EXPECT_EQ(cutText(text, c.flag), c.result);
        EXPECT_EQ(text, c.result); // changed in place
    }
}

TEST_F(ListHelpersTest, RechneDatum)
{
    // Goes back lRedlist days from the present: 90 days before 20 November are 20 in November, 31
    // in October, 30 in September and 9 in August, which gives 22 August.
    const std::pair<qint32, QDateTime> cases[] = {
        {0, kNow},
        {90, QDateTime(QDate(2005, 8, 22), QTime(19, 50, 10))},
        // Across the change to summer time the time of day stays.
        {365, QDateTime(QDate(2004, 11, 20), QTime(19, 50, 10))},
    };
    for (const auto& [days, expected] : cases) {
        settings().lRedlist = days;
        EXPECT_EQ(rechneDatum(), expected) << days;
    }
}

TEST(ListHelpers, ToDate)
{
    // Day and month change places, and a missing time becomes midnight. Text that is no date
    // throws.
    const std::pair<const char*, const char*> cases[] = {
        {"03.02.2005 14:05:09", "02/03/2005 14:05:09"},
        {"24.12.2005", "12/24/2005 00:00:00"},
        {"19.11.1970", "11/19/1970 00:00:00"},
        {"01.01.2006 00:00:00", "01/01/2006 00:00:00"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(watcher::toDate(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_THROW(watcher::toDate(QStringLiteral("kein Datum")), errors::Error);
}

TEST(ListHelpers, FunCDateOnEndTexts)
{
    struct Case
    {
        const char* text;
        QDateTime date;
        const char* cut; // the argument afterwards
    };
    // The zone name is cut from the argument itself, leaving the blank before it. It does not
    // shift the time: MEZ and MESZ both keep the hour as written. Two-digit years here fall in the
    // 2000s.
    const Case cases[] = {
        {" 24.12.05 17:45:30 MEZ", QDateTime(QDate(2005, 12, 24), QTime(17, 45, 30)),
         " 24.12.05 17:45:30 "},
        {"01.12.05 10:00:00 MESZ", QDateTime(QDate(2005, 12, 1), QTime(10, 0)),
         "01.12.05 10:00:00 "},
        {" 20.11.05 18:30:00 ", QDateTime(QDate(2005, 11, 20), QTime(18, 30)),
         " 20.11.05 18:30:00 "},
        {"15.03.2005 18:30:00", QDateTime(QDate(2005, 3, 15), QTime(18, 30)),
         "15.03.2005 18:30:00"},
        // The time does not convert: the first eight characters, at midnight.
        {"15.03.05 18:3x:00 MEZ", QDateTime(QDate(2005, 3, 15), QTime(0, 0)), "15.03.05 18:3x:00 "},
        // Summer time's hour that does not exist still reads as written.
        {"26.03.06 02:30:00 MEZ", QDateTime(QDate(2006, 3, 26), QTime(2, 30)),
         "26.03.06 02:30:00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromLatin1(c.text);
        const QDateTime d = funCDate(text);
        // Day and time of day are compared separately, because the rule is about the values as
        // written and not about a moment in time.
        EXPECT_EQ(d.date(), c.date.date());
        EXPECT_EQ(d.time(), c.date.time());
        EXPECT_EQ(text, QString::fromLatin1(c.cut));
    }
    // None of these starts with a date, so even the attempt with the first eight characters fails
    // and the error carries number 13.
    for (const char* bad : {"", "MEZ", "Endet bald MESZ", "1234567890"}) {
        SCOPED_TRACE(bad);
        QString text = QString::fromLatin1(bad);
        try {
            funCDate(text);
            // Reached only if funCDate() returns; it records the failure and lets the remaining
            // texts run.
            ADD_FAILURE() << "converted";
        } catch (const errors::Error& e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

TEST_F(ListHelpersTest, OpenLinkChoosesTheWay)
{
    struct Case
    {
        const char* name;
        bool surfano;
        bool withList;
        bool linked;
        bool openNew;
        Desktop::BrowserResult browser;
        bool viaLauncher;
        const char* message; // "" for none
    };
    using R = Desktop::BrowserResult;
    // The suite's browser is used just when the setting is on, a list window exists and the
    // launcher is linked. If one of them is missing, the desktop opens the address, and only that
    // way can produce a message.
    const Case cases[] = {
        {"suite's browser", true, true, true, true, R::Opened, true, ""},
        {"help page to the suite's browser", true, true, true, false, R::Opened, true, ""},
        {"setting on, no link", true, true, false, true, R::Opened, false, ""},
        {"setting on, no list window", true, false, false, true, R::Opened, false, ""},
        {"setting off", false, true, true, false, R::Opened, false, ""},
        {"no default browser", false, true, false, true, R::NoBrowser, false,
         "Der StandardBrowser kann nicht geöffnet werden"},
        {"start failed", false, true, false, true, R::Failed, false,
         "Webseite konnte nicht geladen werden!"},
    };
    const QString address = QStringLiteral("http://cgi.ebay.de/x?item=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().bSurfano = c.surfano;
        fakes::RecordingDesktop shell;
        shell.answer = c.browser;
        // The recorder lives for one case at most, so a case with withList off runs without a list
        // window.
        std::optional<fakes::ListRecorder> list;
        if (c.withList) {
            list.emplace();
            watcherState().setLauncherLinked(c.linked);
        }
        OpenLink(address, c.openNew);
        if (c.viaLauncher) {
            // Guards the dereference of the optional on the next line.
            ASSERT_TRUE(list);
            EXPECT_EQ(list->sent, QStringList({QStringLiteral("QLQS:") + address}));
            EXPECT_TRUE(shell.opened.isEmpty());
        } else {
            if (list) {
                EXPECT_TRUE(list->sent.isEmpty());
            }
            // The address is recorded even when the browser is missing or fails to start: the
            // attempt comes first, the message follows from its result.
            EXPECT_EQ(shell.opened, QStringList({address}));
            EXPECT_EQ(shell.newWindows, QList<bool>({c.openNew}));
        }
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(shell.texts(), message.isEmpty() ? QStringList() : QStringList({message}));
        if (!message.isEmpty()) {
            EXPECT_EQ(shell.messages[0].icon, MessageIcon::Exclamation);
        }
    }
}

} // namespace

namespace {

// With the system clock the present time comes from the coarse clock within
// a second; it stays within that second of the real local time.
TEST(ListHelpers, SystemClockNowIsTheLocalTime)
{
    // This test has no fake clock, so the reading is bracketed by two real ones. The second of
    // slack covers a coarse clock that lags: with before at 5000 ms, 4000 would still pass.
    const qint64 before = wallClockMsecs(QDateTime::currentDateTime());
    const qint64 now = nowWallClockMsecs();
    const qint64 after = wallClockMsecs(QDateTime::currentDateTime());
    EXPECT_GE(now, before - 1000);
    EXPECT_LE(now, after + 1000);
}

} // namespace
