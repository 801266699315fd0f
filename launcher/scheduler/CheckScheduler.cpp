/*
 * Starts the launcher's background checks in turn from a 12-second timer. A tick walks the check
 * functions from the position kept in m_lastProof; each hands its own Row to startCheck, which
 * tests the due time and the connection and then calls the entry in CheckRuns. After a start the
 * timer stays off until the run's end switches it on; a tick that gets through the rotation
 * without a start switches it on itself. Switches, due times and the running mark bAktion live in
 * launcherGlobals(), where the settings code fills in the first two.
 */
#include "launcher/scheduler/CheckScheduler.h"

#include "common/data/Globals.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/IniValues.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/settings/modini.h"
#include "platform/Clock.h"

#include <QTimer>

namespace velmora::launcher {

using namespace data;

// Ties one check to its settings through member pointers, so that all checks share the body of
// startCheck. The offline text is UTF-8 and goes to the check log.
struct CheckScheduler::Row
{
    qint32 LauncherGlobals::*interval;
    QDateTime LauncherGlobals::*due;
    const char* key; // in section Timer of config.ini
    void (CheckRuns::*entry)();
    const char* offline;
};

namespace {

CheckScheduler*& current()
{
    static CheckScheduler* s = nullptr;
    return s;
}

// The minute boundaries from `from` to `to` on the wall clock, as a date
// difference in minutes counts them.
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    const auto minute = [](const QDateTime& t) {
        // Drops the seconds and labels the wall time as UTC, so that a daylight-saving change does
        // not bend the difference. 10:00:59 to 10:01:00 counts 1, 10:00:01 to 10:00:59 counts 0.
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::UTC);
    };
    return minute(from).secsTo(minute(to)) / 60;
}

} // namespace

// Keeps only a reference to runs, which must outlive the scheduler. The timer is set up here but
// not started.
CheckScheduler::CheckScheduler(CheckRuns& runs, QObject* parent)
    : QObject(parent), m_runs(runs), m_timer(new QTimer(this)),
      m_online([] { return support::Ping(); })
{
    m_timer->setObjectName(QStringLiteral("timermain"));
    m_timer->setInterval(12000);
    connect(m_timer, &QTimer::timeout, this, errors::guarded([this] { timermain_Timer(); }));
    current() = this;
}

CheckScheduler::~CheckScheduler()
{
    // Clears only its own registration; a scheduler created later stays registered.
    if (current() == this)
        current() = nullptr;
}

CheckScheduler* CheckScheduler::instance()
{
    return current();
}

void CheckScheduler::timermain_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub timermain_Timer()");
    LauncherGlobals& g = launcherGlobals();
    // The timer keeps ticking during a pause, so the checks go on by themselves once bPause is
    // cleared.
    if (globals().bPause)
        return;
    // The timer is off during a run, so a tick that gets here means the last run is over.
    g.bAktion = false;
    if (g.bBeenden) {
        VELMORA_LINE;
        emit closeBar();
        return;
    }
    // Must come before the checks are tried: a stop after the start call could cancel the restart
    // made by a run that ended at once.
    m_timer->stop();
    using Start = bool (CheckScheduler::*)();
    static constexpr Start kRotation[] = {&CheckScheduler::timerQR, &CheckScheduler::timerQL,
                                          &CheckScheduler::TimerQM, &CheckScheduler::timerQK};
    // Shares its index with kRotation, so both lists must keep the same order.
    static constexpr bool LauncherGlobals::*kEnabled[] = {
        &LauncherGlobals::bEnabledQR, &LauncherGlobals::bEnabledQL, &LauncherGlobals::bEnabledQM,
        &LauncherGlobals::bEnabledQK};
    VELMORA_LINE;
    // Does not wrap within a tick. From position 2 with nothing due it tries 2 and 3, then the
    // position returns to 0 and the next tick begins with the ratings.
    for (int position = m_lastProof; position <= 3; ++position) {
        if (!(g.*kEnabled[position]))
            continue;
        // A failing check start is reported; going on passes over it.
        bool started = false;
        if (!errors::guard([&] { started = (this->*kRotation[position])(); }))
            return;
        if (started) {
            g.bAktion = true;
            // The next tick begins behind the check just started, 3 wrapping to 0, so a check that
            // is due very often cannot keep the others from their turn.
            m_lastProof = (position + 1) % 4;
            return;
        }
    }
    VELMORA_LINE;
    m_lastProof = 0;
    // No run was started, so no run's end would switch the timer on again.
    m_timer->start();
    // The release of the check window ignores its errors.
    errors::ignoringErrors([&] { m_runs.unload(); });
}

bool CheckScheduler::startCheck(const Row& row)
{
    LauncherGlobals& g = launcherGlobals();
    // Compares whole minutes: a check due at 14:30:45 may start from 14:30:00 on. A due time in
    // the past gives a negative count and starts too.
    if (minuteBoundaries(Clock::instance().now(), g.*row.due) > 0)
        return false;
    if (m_online()) {
        (m_runs.*row.entry)();
        // Moved on only after the entry has returned; if the entry throws, the check remains due.
        g.*row.due = setTimerproof(g.*row.interval);
        return true;
    }
    // Offline, the check is put off by its full interval. If the due time stayed, each tick that
    // reached this check would write another log line.
    WriteCheckLog(QString::fromUtf8(row.offline));
    g.*row.due = setTimerproof(g.*row.interval);
    // The settings code reads this key back as the due time, so the delay outlasts a restart.
    // Returning false lets the tick try the next check.
    suite::INISetValue(suite::configFile(), QStringLiteral("Timer"), QString::fromLatin1(row.key),
                       suite::generalDate(g.*row.due));
    return false;
}

bool CheckScheduler::timerQR()
{
    VELMORA_PROC("frmmain", "Private Function timerQR() As Boolean");
    static constexpr Row row{
        &LauncherGlobals::lTimerQR, &LauncherGlobals::dTimeQR, "Bewertungtime", &CheckRuns::CheckQR,
        "Die Bewertungen konnten nicht überprüft werden. (Keine Internetverbindung)"};
    return startCheck(row);
}

bool CheckScheduler::timerQL()
{
    VELMORA_PROC("frmmain", "Private Function timerQL() As Boolean");
    static constexpr Row row{
        &LauncherGlobals::lTimerQL, &LauncherGlobals::dTimeQL, "Watchertime", &CheckRuns::CheckQL,
        "Die Auktionen konnten nicht überprüft werden. (Keine Internetverbindung)"};
    return startCheck(row);
}

bool CheckScheduler::TimerQM()
{
    VELMORA_PROC("frmmain", "Private Function TimerQM() As Boolean");
    static constexpr Row row{
        &LauncherGlobals::lTimerQM, &LauncherGlobals::dTimeQM, "Morbekutime", &CheckRuns::CheckQM,
        "Die Bieter konnten nicht überprüft werden. (Keine Internetverbindung)"};
    return startCheck(row);
}

bool CheckScheduler::timerQK()
{
    VELMORA_PROC("frmmain", "Private Function timerQK() As Boolean");
    static constexpr Row row{
        &LauncherGlobals::lTimerQK, &LauncherGlobals::dTimeQK, "Sellertime", &CheckRuns::CheckQK,
        "Die Verkäufer konnten nicht überprüft werden. (Keine Internetverbindung)"};
    return startCheck(row);
}

void killAktion()
{
    VELMORA_PROC("modGlobal", "Public Sub killAktion()");
    // The pause must be set before the abort: the end of the run switches the timer on again, and
    // the next tick would otherwise start another check.
    globals().bPause = true;
    if (launcherGlobals().bAktion && CheckScheduler::instance())
        CheckScheduler::instance()->runs().abortAktion();
}

} // namespace velmora::launcher
