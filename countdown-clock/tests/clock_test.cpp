/*
 * Checks the analog clock in two ways: the computed tips of its hands, and the pixels it paints.
 * Both tests call init_Uhr() before setting a time, as the dial's 99 by 99 size is checked after
 * it.
 */
#include "countdown-clock/ui/AnalogClock.h"

#include <QImage>

#include <gtest/gtest.h>

using velmora::tikora::ui::AnalogClock;
using Hand = AnalogClock::Hand;

namespace {

TEST(AnalogClockWidget, HandTipsInPixels)
{
    AnalogClock c;
    c.init_Uhr();
    EXPECT_EQ(c.size(), QSize(99, 99));
    // Coordinates are in fifteenths of a pixel around a centre of 712.5, plus 2 pixels. The hour
    // hand follows the minutes but not the seconds: 9:30:15 puts it at 285 degrees. The minute
    // hand does follow the seconds and stands at 181.5 degrees.
    const struct
    {
        QTime t;
        Hand hand;
        QPointF px;
    } cases[] = {
        {QTime(3, 0, 0), Hand::Hour, {2 + 1026.0 / 15, 2 + 712.5 / 15}},
        {QTime(3, 0, 0), Hand::Minute, {2 + 712.5 / 15, 2 + 256.5 / 15}},
        {QTime(3, 0, 0), Hand::Second, {2 + 712.5 / 15, 2 + 199.5 / 15}},
        {QTime(9, 30, 15), Hand::Second, {2 + 1225.5 / 15, 2 + 712.5 / 15}},
        {QTime(9, 30, 15), Hand::Minute, {2 + 700.56 / 15, 2 + 1168.34 / 15}},
        {QTime(9, 30, 15), Hand::Hour, {2 + 409.68 / 15, 2 + 631.36 / 15}},
        {QTime(23, 59, 59), Hand::Second, {2 + 658.88 / 15, 2 + 202.31 / 15}},
        {QTime(23, 59, 59), Hand::Hour, {2 + 709.76 / 15, 2 + 399.01 / 15}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t.toString().toStdString());
        c.setTime(k.t);
        EXPECT_NEAR(c.tipPixel(k.hand).x(), k.px.x(), 0.01);
        EXPECT_NEAR(c.tipPixel(k.hand).y(), k.px.y(), 0.01);
    }
}

TEST(AnalogClockWidget, PaintsTheRedSecondHandTowardItsTip)
{
    AnalogClock c;
    c.init_Uhr();
    c.setTime(QTime(9, 30, 15)); // second hand points right, minute hand down
    const QImage img = c.grab().toImage();
    // The tip lies at y 49.5, so the hand's line falls across rows 49 and 50, and both are sampled
    // below.
    const QPointF mid = (c.centrePixel() + c.tipPixel(Hand::Second)) / 2;
    // A one-pixel line on a half-pixel row covers the two rows around it.
    const QColor above = img.pixelColor(int(mid.x()), int(mid.y() - 0.5));
    const QColor below = img.pixelColor(int(mid.x()), int(mid.y() + 0.5));
    EXPECT_GT(above.red(), 200);
    EXPECT_LT(qMin(above.green(), below.green()), 200);
    // The top of the dial holds no hand at this time: face colour.
    const QColor top = img.pixelColor(49, 20);
    EXPECT_GT(top.green(), 200);
}

} // namespace
