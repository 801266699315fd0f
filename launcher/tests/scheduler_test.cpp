/*
 * Checks how the launcher's timer tick picks the next of four periodic checks, with a fixed clock
 * and a recorder in place of the check window. Tests set the due times and switches in the shared
 * launcher globals, call the tick directly and compare the recorded calls, the timer state and the
 * position kept for the next tick. A started check leaves the timer off until the run ends, and
 * the busy flag stays set until a later tick clears it. Pausing, closing, being offline and
 * failing to write the log are played through on the same path.
 */
#include "common/errors/ErrorReporter.h"
#include "common/suite/SuiteConfig.h"
#include "launcher/checklog/CheckLog.h"
#include "common/data/Globals.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// Five seconds into the minute, so that times counted from now can be told from times cut to the
// full minute.
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 1, 5));

// The check window as the scheduler sees it: records the calls; a run ends
// when the test says so, an abort ends it at once.
class RecordingRuns : public CheckRuns
{
public:
    void CheckQR() override { calls << QStringLiteral("QR"); }
    void CheckQL() override { calls << QStringLiteral("QL"); }
    void CheckQM() override { calls << QStringLiteral("QM"); }
    void CheckQK() override { calls << QStringLiteral("QK"); }
    void abortAktion() override
    {
        calls << QStringLiteral("abort");
        WriteCheckLog(QStringLiteral("Aktuelle Überprüfung wurde gestoppt"));
        endRun();
    }
    void unload() override { calls << QStringLiteral("unload"); }
    // The end of a run shows itself to the scheduler as the restarted timer. bAktion stays set
    // here; clearing it is left to the next tick.
    void endRun() { scheduler->timermain()->start(); }

    QStringList calls;
    CheckScheduler* scheduler = nullptr;
};

class Scheduler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        // The recorder is built first because the scheduler takes it in its constructor, so the
        // way back can only be set here, before a run can end.
        runs.scheduler = &scheduler;
        // Asks the member at the time of the call, so a test can go offline at any point.
        scheduler.setOnlineTest([this] { return online; });
        QObject::connect(&scheduler, &CheckScheduler::closeBar,
                         [this] { runs.calls << QStringLiteral("close"); });
        scheduler.timermain()->start();
    }
    void TearDown() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }

    // Switches the checks on, all due now, with the interval indexes given.
    void enableAll(qint32 interval = 0)
    {
        // The interval is an index, not a number of minutes: the tests below show 1 as 30 minutes,
        // 2 as 60 and 6 as 720.
        LauncherGlobals& l = launcherGlobals();
        l.bEnabledQR = l.bEnabledQL = l.bEnabledQM = l.bEnabledQK = true;
        l.dTimeQR = l.dTimeQL = l.dTimeQM = l.dTimeQK = kNow;
        l.lTimerQR = l.lTimerQL = l.lTimerQM = l.lTimerQK = interval;
    }
    // Hands over the recorded calls and empties the list, so each comparison covers what happened
    // since the last one.
    QStringList takeCalls() { return std::exchange(runs.calls, {}); }
    bool timerOn() const { return scheduler.timermain()->isActive(); }

    test::TempSuite suite;
    test::FakeClock clock{kNow};
    RecordingRuns runs;
    CheckScheduler scheduler{runs};
    bool online = true;
};

} // namespace

TEST_F(Scheduler, NothingSwitchedOnOnlyRestartsTheTimer)
{
    EXPECT_EQ(scheduler.timermain()->interval(), 12000);
    for (int i = 0; i < 2; ++i) {
        // A tick that starts no check unloads the check window, goes back to position 0 and leaves
        // the timer running.
        scheduler.timermain_Timer();
        EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("unload")});
        EXPECT_TRUE(timerOn());
        EXPECT_EQ(scheduler.lastProof(), 0);
        EXPECT_FALSE(launcherGlobals().bAktion);
    }
}

TEST_F(Scheduler, OneCheckPerTickInTurn)
{
    enableAll(2);
    const QStringList order = {QStringLiteral("QR"), QStringLiteral("QL"), QStringLiteral("QM"),
                               QStringLiteral("QK")};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        scheduler.timermain_Timer();
        EXPECT_EQ(takeCalls(), QStringList{order[i]});
        EXPECT_FALSE(timerOn()) << "off while the check runs";
        EXPECT_TRUE(launcherGlobals().bAktion);
        // lastProof is the position the next tick begins at, not the one just run: 1 after QR, and
        // 0 again after QK.
        EXPECT_EQ(scheduler.lastProof(), (i + 1) % 4);
        runs.endRun();
        EXPECT_TRUE(launcherGlobals().bAktion) << "until the next tick";
    }
    const LauncherGlobals& l = launcherGlobals();
    for (const QDateTime& due : {l.dTimeQR, l.dTimeQL, l.dTimeQM, l.dTimeQK})
        EXPECT_EQ(due, kNow.addSecs(3600)) << "now plus the interval, kept in memory";
    // A check that starts moves its due time in the globals alone; the offline test below shows
    // the case where the times are written to the file.
    EXPECT_FALSE(QFile::exists(suite::configFile()));

    // Nothing due any more: the tick starts nothing and begins at 0 again.
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("unload")});
    EXPECT_FALSE(launcherGlobals().bAktion);
    EXPECT_TRUE(timerOn());
}

TEST_F(Scheduler, DueByMinuteBoundaries)
{
    const QDate day(2026, 12, 12);
    // Due times are compared by the minute, date included. At 10:01:05 a check due at 10:01:50
    // starts, while at 10:01:59 one due at 10:02:00 does not, though it is only a second away.
    struct Case
    {
        QDateTime now;
        QDateTime due;
        bool starts;
    } cases[] = {
        {QDateTime(day, QTime(10, 1, 5)), QDateTime(day, QTime(10, 1, 50)),
         true}, // its minute has begun
        {QDateTime(day, QTime(10, 1, 59)), QDateTime(day, QTime(10, 2, 0)), false},
        {QDateTime(day, QTime(10, 2, 0)), QDateTime(day, QTime(10, 2, 0)), true},
        {QDateTime(day, QTime(10, 5, 0)), QDateTime(day, QTime(9, 0, 0)), true},
        {QDateTime(day, QTime(23, 59, 59)), QDateTime(day.addDays(1), QTime(0, 0, 1)), false},
    };
    launcherGlobals().bEnabledQR = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        clock.set(c.now);
        // Set anew for each case, because a started check moves its own due time forward.
        launcherGlobals().dTimeQR = c.due;
        EXPECT_EQ(scheduler.timerQR(), c.starts);
        EXPECT_EQ(takeCalls().size(), c.starts ? 1 : 0);
    }
}

TEST_F(Scheduler, OfflineChecksAreLoggedAndRescheduledInOneTick)
{
    LauncherGlobals& l = launcherGlobals();
    l.bEnabledQL = l.bEnabledQK = true;
    l.dTimeQL = l.dTimeQK = kNow;
    l.lTimerQL = 1;
    l.lTimerQK = 6;
    online = false;
    // Offline checks do not take up the tick: QL and QK are both dealt with in this one call, and
    // it then ends like a tick with nothing due.
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("unload")});
    EXPECT_EQ(scheduler.lastProof(), 0);
    EXPECT_TRUE(timerOn());
    EXPECT_FALSE(l.bAktion);
    EXPECT_EQ(l.dTimeQL, kNow.addSecs(30 * 60));
    EXPECT_EQ(l.dTimeQK, kNow.addSecs(720 * 60));
    const QString ini = suite::configFile();
    // 30 minutes after 10:01:05 is 10:31:05; for QK, 720 minutes give 22:01:05 on the same day.
    EXPECT_EQ(
        suite::readText(ini, QStringLiteral("Timer"), QStringLiteral("Watchertime"), QString()),
        QStringLiteral("12.12.2026 10:31:05"));
    EXPECT_EQ(
        suite::readText(ini, QStringLiteral("Timer"), QStringLiteral("Sellertime"), QString()),
        QStringLiteral("12.12.2026 22:01:05"));
    // The newest entry stands on top, so the line for QK comes before that of QL, which was
    // handled first.
    EXPECT_EQ(ShowCheckLog(),
              QStringLiteral("12.12.2026 10:01:05 Die Verkäufer konnten nicht überprüft werden. "
                             "(Keine Internetverbindung)\r\n"
                             "12.12.2026 10:01:05 Die Auktionen konnten nicht überprüft werden. "
                             "(Keine Internetverbindung)\r\n"));
}

TEST_F(Scheduler, PositionsBeforeLastProofWaitForTheNextRound)
{
    enableAll();
    LauncherGlobals& l = launcherGlobals();
    l.dTimeQR = kNow.addSecs(3600);
    scheduler.timermain_Timer(); // QL runs
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("QL")});
    EXPECT_EQ(scheduler.lastProof(), 2);
    runs.endRun();
    l.dTimeQM = l.dTimeQK = kNow.addSecs(3600);
    l.dTimeQR = kNow; // due again, but behind the position
    // Begins at position 2, finds QM and QK not due and stops at the end of the row without
    // turning back to QR. That puts the position at 0, so the next tick reaches QR.
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("unload")});
    EXPECT_EQ(scheduler.lastProof(), 0);
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("QR")});
}

TEST_F(Scheduler, PauseAbortsARunningCheckAndTicksDoNothing)
{
    enableAll();
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("QR")});
    // Sets the pause and, as bAktion is set, aborts the run; the abort ends the run and so starts
    // the timer again.
    killAktion();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("abort")});
    EXPECT_TRUE(globals().bPause);
    EXPECT_TRUE(timerOn());
    for (int i = 0; i < 3; ++i)
        scheduler.timermain_Timer();
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_TRUE(launcherGlobals().bAktion) << "paused ticks leave the flag alone";
    // Within the time after a run the finished run is aborted once more.
    killAktion();
    // bAktion is still set because the paused ticks did not clear it, so the run counts as busy
    // although it has ended.
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("abort")});
    EXPECT_TRUE(ShowCheckLog().startsWith(
        QStringLiteral("12.12.2026 10:01:05 Aktuelle Überprüfung wurde gestoppt")));

    // Resumed: the next tick goes on at the next position.
    globals().bPause = false;
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("QL")});

    // Paused while idle: nothing to abort.
    runs.endRun();
    // Cleared by hand, as no tick runs here to do it after the end of the run.
    launcherGlobals().bAktion = false;
    killAktion();
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_TRUE(globals().bPause);
}

TEST_F(Scheduler, CloseDuringARunClosesAtTheNextTick)
{
    enableAll();
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("QR")});
    // The close finds the run busy: it waits for it and aborts it.
    launcherGlobals().bBeenden = true;
    runs.abortAktion();
    scheduler.timermain()->setInterval(1);
    takeCalls();
    // The close goes before the checks: QL is due and next in turn but is not started.
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("close")});
    EXPECT_FALSE(launcherGlobals().bAktion);
}

TEST_F(Scheduler, CloseWhilePausedAfterAnAbortWaitsForTheResume)
{
    enableAll();
    scheduler.timermain_Timer();
    killAktion();
    launcherGlobals().bBeenden = true; // the close saw bAktion still set
    takeCalls();
    // The pause is looked at before the wish to close, so the tick does nothing yet.
    scheduler.timermain_Timer();
    EXPECT_TRUE(takeCalls().isEmpty());
    globals().bPause = false;
    scheduler.timermain_Timer();
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("close")});
}

TEST_F(Scheduler, TheTimerDrivesTheTick)
{
    enableAll();
    scheduler.timermain()->setInterval(1);
    scheduler.timermain()->start();
    // Here the event loop runs, so the call comes from the timer itself. The timer is off
    // afterwards, which keeps a second check from starting beside the first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !runs.calls.isEmpty(); }, 60000));
    EXPECT_EQ(runs.calls, QStringList{QStringLiteral("QR")});
    EXPECT_FALSE(timerOn());
}

TEST_F(Scheduler, AFailingCheckStartIsReportedAndTheTickGoesOn)
{
    enableAll();
    online = false;
    // Creates a folder under the name of the log file, with another one inside, so opening the log
    // for writing fails.
    QDir().mkpath(suite.binDir() +
                  QStringLiteral("/Ablauf.txt/belegt")); // the log cannot be written
    QList<int> reported;
    // The prompt holds this by reference, so the second half of the test can change the answer
    // without installing a new prompt.
    errors::Answer answer = errors::Next;
    auto old = errors::setPrompt([&](const errors::ErrorInfo& e) {
        reported << e.number;
        return short(answer);
    });
    scheduler.timermain_Timer();
    // Offline, each of the four checks tries to write a log line and fails. Next lets the tick go
    // on after each error, so it reaches its end and starts the timer again.
    EXPECT_EQ(reported, QList<int>({75, 75, 75, 75}));
    EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("unload")});
    EXPECT_TRUE(timerOn());

    // Leaving the tick leaves the timer as the tick had it.
    enableAll();
    answer = errors::Leave;
    reported.clear();
    scheduler.timermain_Timer();
    // Leave ends the tick at the first error, so the other checks are not tried and the restart of
    // the timer is not reached.
    EXPECT_EQ(reported, QList<int>{75});
    EXPECT_FALSE(timerOn());
    // The prompt refers to local variables of this test, so it must be replaced before they go.
    errors::setPrompt(old);
}
