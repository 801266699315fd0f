#include "platform/Clock.h"

#include <ctime>

namespace velmora {

namespace {
SystemClock g_systemClock;
Clock* g_clock = nullptr;
} // namespace

Clock::~Clock() = default;

qint64 Clock::localMsecs() const
{
    return wallMsecs(now());
}

qint64 Clock::wallMsecs(const QDateTime& t)
{
    if (!t.isValid())
        return 0;
    return t.date().toJulianDay() * 86400000LL + t.time().msecsSinceStartOfDay();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::localMsecs() const
{
    // The local time costs a time-zone look-up; lists ask for it once per row
    // every few seconds, so it is taken once per second and the coarse system
    // clock carries it on within that second.
    static qint64 baseCoarse = -1;
    static qint64 baseWall = 0;
    timespec ts;
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    const qint64 coarse = qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    if (baseCoarse < 0 || coarse / 1000 != baseCoarse / 1000 || coarse < baseCoarse) {
        baseWall = Clock::localMsecs();
        baseCoarse = coarse;
    }
    return baseWall + (coarse - baseCoarse);
}

Clock& Clock::instance()
{
    return g_clock ? *g_clock : g_systemClock;
}

void Clock::setInstance(Clock* clock)
{
    g_clock = clock;
}

} // namespace velmora
