#include "platform/Clock.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

qint64 localMsecsOf(const QDateTime& t)
{
    return t.date().toJulianDay() * 86400000LL + t.time().msecsSinceStartOfDay();
}

} // namespace

// The system clock's cheap local time stays with the real one; an installed
// clock answers from its own now().
TEST(Clock, LocalMsecsFollowTheInstalledClock)
{
    const qint64 before = localMsecsOf(QDateTime::currentDateTime());
    const qint64 system = Clock::instance().localMsecs();
    const qint64 after = localMsecsOf(QDateTime::currentDateTime());
    // The coarse clock may lag a few milliseconds behind the fine one.
    EXPECT_GE(system, before - 50);
    EXPECT_LE(system, after + 50);

    const QDateTime fixed(QDate(2024, 3, 31), QTime(12, 30, 15, 250));
    const test::FakeClock fake(fixed);
    EXPECT_EQ(Clock::instance().localMsecs(), localMsecsOf(fixed));
}

// A date's wall time counts like the clock's local time; an invalid date
// counts as 0 rather than overflowing.
TEST(Clock, WallMsecsCountLikeLocalMsecs)
{
    const struct
    {
        const char* name;
        QDateTime date;
        qint64 expected;
    } cases[] = {
        {"afternoon", QDateTime(QDate(2024, 3, 31), QTime(12, 30, 15, 250)),
         localMsecsOf(QDateTime(QDate(2024, 3, 31), QTime(12, 30, 15, 250)))},
        {"missing date", QDateTime(QDate(1970, 11, 19), QTime(0, 0)),
         2440910LL * 86400000LL},
        {"invalid", QDateTime(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Clock::wallMsecs(c.date), c.expected);
    }
}
