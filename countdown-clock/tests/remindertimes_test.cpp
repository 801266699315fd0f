/*
 * Checks the remaining-time text, the mapping between reminder times and list entries, and the
 * tips of the clock hands against tables of fixed values. The functions get their times as
 * arguments, so no clock has to be replaced. ClockHands keeps state: init_Uhr comes first and sets
 * centre and lengths, and angle() reports the hand that was set last.
 */
#include "countdown-clock/core/ClockHands.h"
#include "countdown-clock/core/ReminderTimes.h"

#include <gtest/gtest.h>

using namespace velmora::tikora;

namespace {

const QDateTime kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

TEST(RemainingTime, TextsAroundTheEnd)
{
    const struct
    {
        qint64 secs;
        const char* text;
    } cases[] = {{86405, "1T  00:00:05"}, {59, "00:00:59"},      {86400, "1T  00:00:00"},
                 {0, "00:00:00"},         {-1, "beendet"},       {2 * 86400 + 5 * 3600 + 7 * 60 + 9, "2T  05:07:09"},
                 {5 * 3600 + 7 * 60 + 9, "05:07:09"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secs);
        EXPECT_EQ(funRestzeit(kNow.addSecs(c.secs), false, kNow), QString::fromUtf8(c.text));
    }
    // Within the second of the end it still counts.
    EXPECT_EQ(funRestzeit(kNow, false, kNow.addMSecs(900)), QStringLiteral("00:00:00"));
    // The deleted flag wins over the time, whether the end is ahead or past.
    EXPECT_EQ(funRestzeit(kNow.addDays(1), true, kNow), QStringLiteral("gelöscht"));
    EXPECT_EQ(funRestzeit(kNow.addDays(-1), true, kNow), QStringLiteral("gelöscht"));
}

TEST(RemainingTime, LeadIndexOfAReminder)
{
    const QDateTime end(QDate(2005, 12, 24), QTime(18, 30, 45));
    // A time between two lead times takes the longest one that still fits: 59 minutes gives the 30
    // minute entry, 29 the 15 minute one. Below 5 minutes, or after the end, the result is entry
    // 0.
    const struct
    {
        qint64 minutesBefore;
        long index;
    } cases[] = {{90, 0}, {60, 0}, {59, 1}, {45, 1}, {30, 1}, {29, 2}, {15, 2},
                 {14, 3}, {10, 3}, {9, 4}, {7, 4}, {5, 4}, {4, 0}, {3, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesBefore);
        EXPECT_EQ(ErinnerungCombo(end.addSecs(-60 * c.minutesBefore), end), c.index);
    }
    EXPECT_EQ(ErinnerungCombo(offTime(), end), 0);
    EXPECT_EQ(reminderText(end, 2), QStringLiteral("24.12.2005 18:15"));
    // Index -1 subtracts nothing and gives the end itself.
    EXPECT_EQ(reminderText(end, -1), QStringLiteral("24.12.2005 18:30"));
    EXPECT_EQ(reminderText(end, 0), QStringLiteral("24.12.2005 17:30"));
    EXPECT_EQ(reminderText(end, 4), QStringLiteral("24.12.2005 18:25"));
    EXPECT_EQ(minuteText(offTime()), offTimeText());
}

TEST(ClockHands, TipsAtNamedTimes)
{
    ClockHands c;
    c.init_Uhr(1425.0f, 1425.0f);
    EXPECT_FLOAT_EQ(c.secondLength(), 513.0f);
    EXPECT_FLOAT_EQ(c.hourLength(), 313.5f);
    EXPECT_FLOAT_EQ(c.minuteLength(), 456.0f);
    EXPECT_DOUBLE_EQ(c.centre().x(), 712.5);
    EXPECT_DOUBLE_EQ(c.centre().y(), 712.5);
    // Y grows downwards, so a second hand of length 513 pointing up ends at 712.5 - 513 = 199.5.
    // At 9:30:15 the minute hand stands at 30.25, but the hour hand at exactly 9.5, as it ignores
    // the seconds.
    const struct
    {
        QTime t;
        QPointF sec, min, hour;
    } cases[] = {
        {QTime(3, 0, 0), {712.5, 199.5}, {712.5, 256.5}, {1026.0, 712.5}},
        {QTime(15, 0, 0), {712.5, 199.5}, {712.5, 256.5}, {1026.0, 712.5}},
        {QTime(12, 0, 0), {712.5, 199.5}, {712.5, 256.5}, {712.5, 399.0}},
        {QTime(9, 30, 15), {1225.5, 712.5}, {700.56, 1168.34}, {409.68, 631.36}},
        {QTime(23, 59, 59), {658.88, 202.31}, {711.7, 256.5}, {709.76, 399.01}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t.toString().toStdString());
        const auto near = [](QPointF got, QPointF want) {
            EXPECT_NEAR(got.x(), want.x(), 0.02);
            EXPECT_NEAR(got.y(), want.y(), 0.02);
        };
        near(c.setSec(k.t), k.sec);
        near(c.setMin(k.t), k.min);
        near(c.setHour(k.t), k.hour);
    }
    // 10:30:30: the minute hand halfway between 30 and 31, the hour hand between 10 and 11.
    const double half = (30.5 - 15) * ClockHands::kStep;
    c.setMin(QTime(10, 30, 30));
    EXPECT_NEAR(c.angle(), half, 1e-9);
    // Hours count from 15, which points the same way as 3 o'clock: 10.5 - 15 gives -4.5 hour
    // steps.
    c.setHour(QTime(10, 30, 30));
    EXPECT_NEAR(c.angle(), (10.5 - 15) * ClockHands::kHourStep, 1e-9);
}

} // namespace
