#include "platform/Clock.h"

namespace velmora {

namespace {
SystemClock g_systemClock;
Clock* g_clock = nullptr;
} // namespace

Clock::~Clock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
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
