/*
 * Pins the exact transfer texts and figures, with German separators and 1024 bytes to the KB.
 */
#include "updater/core/TransferTexts.h"

#include <gtest/gtest.h>

using namespace velmora::updater;

TEST(UpdaterTexts, TimeText)
{
    // Hours do not roll over into days: 90000 seconds are 25 full hours.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},  {59, "00:00:59"},    {60, "00:01:00"},     {61, "00:01:01"},
        {3725, "01:02:05"}, {86399, "23:59:59"}, {90000, "25:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(funFormatZeit(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(UpdaterTexts, SpeedProgressAndSizes)
{
    // 1264128 / 1024 is 1234.5, and 2097152 / 1024 is 2048.
    EXPECT_EQ(progressText(1264128, 2097152), QStringLiteral("1.234,50 von 2.048,00 KB"));
    EXPECT_FALSE(speedKbPerSecond(1000, 0));
    EXPECT_DOUBLE_EQ(*speedKbPerSecond(10240, 4), 2.5);
    EXPECT_EQ(speedText(0), QStringLiteral("0,00 KB/s"));
    EXPECT_EQ(speedText(1234.5), QStringLiteral("1234,50 KB/s"));
    EXPECT_FALSE(remainingSeconds(0, 100, 0));
    // 61 * 1024 bytes remain, which take 61 seconds at 1 KB/s.
    EXPECT_DOUBLE_EQ(*remainingSeconds(10240, 10240 + 61 * 1024, 1.0), 61);
    EXPECT_EQ(kbText(2620), QStringLiteral("2.620 KB"));
    EXPECT_EQ(kbText(0), QStringLiteral("0 KB"));
}
