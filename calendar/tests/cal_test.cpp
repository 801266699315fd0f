/*
 * Pins down the day column control: its rows, widths, colours, mouse handling and slot layouts.
 * Each test gets a new column under a clock fixed at 09:15, because the colour of an entry depends
 * on whether its slot has ended by then. Sizes are in twips and mouse positions in pixels, with 15
 * twips to a pixel. Steps inside a test build on the state left by the ones before, so their order
 * counts.
 */
#include "calendar/controls/cal.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::calendar {
namespace {

const QColor kRed(255, 0, 0);

class DayColumnTest : public ::testing::Test
{
protected:
    // Sunday 13.12.2026, 09:15.
    velmora::test::FakeClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(9, 15))};
    // Declared after the clock, so the column is built under the fixed time and destroyed before
    // the clock is.
    cal m_col;
};

TEST_F(DayColumnTest, NewColumnHasTwentyFourEmptyHourRows)
{
    EXPECT_EQ(m_col.Day(), QStringLiteral("Dia"));
    EXPECT_EQ(m_col.intervalo(), QStringLiteral("1"));
    ASSERT_EQ(m_col.rowCount(), 24);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const cal::Row& r = m_col.row(i);
        EXPECT_EQ(r.hour, QStringLiteral("%1:00").arg(i, 2, 10, QLatin1Char('0')));
        // Rows start 270 twips apart and are 255 high, which leaves a gap of one pixel. The last
        // one starts at 480 + 270 * 23 = 6690 and ends at 6945, the height expected below.
        EXPECT_EQ(r.top, 480 + 270 * i);
        EXPECT_EQ(r.height, 255);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_EQ(r.back, QColor(Qt::white));
        EXPECT_EQ(r.fore, QColor(Qt::black));
        EXPECT_FALSE(r.hand);
    }
    EXPECT_EQ(m_col.heightTwips(), 6945);
}

TEST_F(DayColumnTest, WidthRules)
{
    struct Case
    {
        // 1400 is raised to 1500. The hour label takes a third at 1500, 1800 and 2000 (2000 / 3
        // rounds to 667) but a quarter at 2400.
        int width, expectedWidth, hour;
    } cases[] = {{1400, 1500, 500}, {1800, 1800, 600}, {2000, 2000, 667}, {2400, 2400, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        m_col.setWidthTwips(c.width);
        EXPECT_EQ(m_col.widthTwips(), c.expectedWidth);
        EXPECT_EQ(m_col.hourWidth(), c.hour);
        EXPECT_EQ(m_col.cellLeft(), c.hour + 10);
        EXPECT_EQ(m_col.cellWidth(), c.expectedWidth - c.hour);
        EXPECT_EQ(m_col.lineWidth(), c.expectedWidth - 20);
        EXPECT_EQ(m_col.heightTwips(), 6945);
    }
}

TEST_F(DayColumnTest, DateLineAndWeekday)
{
    m_col.setfecha(QStringLiteral("13.12.2026"));
    // The 13th is a Sunday and also the clock's today, while the 14th is neither, so these checks
    // do not tell which of the two makes the date red.
    EXPECT_EQ(m_col.dateColor(), kRed);
    EXPECT_EQ(m_col.Day(), QStringLiteral("Dia")); // writing the date leaves the weekday
    m_col.poner_dia();
    EXPECT_EQ(m_col.Day(), QStringLiteral("Sonntag"));
    m_col.setfecha(QStringLiteral("14.12.2026"));
    EXPECT_EQ(m_col.dateColor(), QColor(Qt::black));
    EXPECT_EQ(m_col.fecha(), QStringLiteral("14.12.2026")); // reading writes the weekday
    EXPECT_EQ(m_col.Day(), QStringLiteral("Montag"));
    m_col.setfecha(QStringLiteral("kein Datum"));
    // A text that is no date must neither throw nor clear the weekday: Monday stays from the step
    // before.
    m_col.poner_dia();
    EXPECT_EQ(m_col.Day(), QStringLiteral("Montag"));
}

TEST_F(DayColumnTest, SlotRuleColoursEntries)
{
    m_col.setfecha(QStringLiteral("13.12.2026"));
    m_col.Eintrag(8, QStringLiteral("1 ( 0 / 1 )"));
    m_col.Eintrag(9, QStringLiteral("2 ( 1 / 1 )"));
    // At 09:15 the slot from 8:00 to 9:00 is over and turns red, while the one from 9:00 to 10:00
    // is still running and stays black.
    EXPECT_EQ(m_col.row(8).fore, kRed);
    EXPECT_EQ(m_col.row(9).fore, QColor(Qt::black));
    EXPECT_TRUE(m_col.row(8).hand);

    m_col.setfecha(QStringLiteral("12.12.2026"));
    // The colours are worked out again for the new date: on the 12th each slot has ended, on the
    // 14th none has.
    m_col.makeWhite();
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(m_col.row(i).fore, kRed);
    m_col.setfecha(QStringLiteral("14.12.2026"));
    m_col.makeWhite();
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(m_col.row(i).fore, QColor(Qt::black));

    // Just after midnight no slot of today has ended.
    m_clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 30)));
    m_col.setfecha(QStringLiteral("13.12.2026"));
    m_col.makeWhite();
    EXPECT_EQ(m_col.row(0).fore, QColor(Qt::black));

    // 24 and -1 lie just outside the valid rows 0 to 23.
    EXPECT_THROW(m_col.Eintrag(24, QStringLiteral("x")), errors::Error);
    EXPECT_THROW(m_col.Eintrag(-1, QStringLiteral("x")), errors::Error);
}

TEST_F(DayColumnTest, ClicksRaiseTheEventAndMoveTheHighlight)
{
    m_col.setfecha(QStringLiteral("14.12.2026"));
    m_col.Eintrag(3, QStringLiteral("A"));
    m_col.Eintrag(5, QStringLiteral("B"));
    QSignalSpy spy(&m_col, &cal::ItemClick);

    m_col.clickRow(4); // empty: the event, no colours
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the row first and the cell's text second.
    EXPECT_EQ(spy[0][0].toInt(), 4);
    EXPECT_EQ(spy[0][1].toString(), QString());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(m_col.row(i).back, QColor(Qt::white));

    m_col.clickRow(3);
    EXPECT_EQ(spy[1][1].toString(), QStringLiteral("A"));
    EXPECT_EQ(m_col.row(3).back, cal::kHighlight);
    EXPECT_EQ(m_col.row(3).fore, QColor(Qt::white));

    m_col.clickRow(5);
    EXPECT_EQ(m_col.row(5).back, cal::kHighlight);
    // The earlier row gives up the highlight and gets back the colour of its slot, black because
    // the 14th is still to come.
    EXPECT_EQ(m_col.row(3).back, QColor(Qt::white));
    EXPECT_EQ(m_col.row(3).fore, QColor(Qt::black));

    // The host's handler runs first; the click's own colouring comes after it.
    QObject::connect(&m_col, &cal::ItemClick, &m_col, [this](int, const QString&) { m_col.makeWhite(); });
    m_col.clickRow(3);
    EXPECT_EQ(m_col.row(3).back, cal::kHighlight);

    // Delete empties the cells; colours and the highlight stay.
    m_col.Eintrag(0, QStringLiteral("x"));
    m_col.Eintrag(23, QStringLiteral("y"));
    m_col.delete_();
    EXPECT_TRUE(m_col.row(0).text.isEmpty());
    EXPECT_TRUE(m_col.row(23).text.isEmpty());
    // The hand cursor goes with the text, since an emptied cell has nothing to open.
    EXPECT_FALSE(m_col.row(23).hand);
    EXPECT_EQ(m_col.row(3).back, cal::kHighlight);
}

TEST_F(DayColumnTest, MouseReachesRowsThroughHourLabelsAndCells)
{
    m_col.setfecha(QStringLiteral("14.12.2026"));
    m_col.Eintrag(2, QStringLiteral("7 ( 1 / 6 )"));
    QSignalSpy click(&m_col, &cal::ItemClick);
    QSignalSpy dbl(&m_col, &cal::ItemDblClick);
    // Row 2 starts at 480 + 540 = 1020 twips; 100 further down is 1120, or pixel 74, well inside
    // the row's 255 twips.
    const int y = (m_col.row(2).top + 100) / 15;
    // Five pixels right of the cell's left edge, so the click lands in the cell and not on the
    // hour label.
    QTest::mouseClick(&m_col, Qt::LeftButton, {}, QPoint(m_col.cellLeft() / 15 + 5, y));
    QTest::mouseClick(&m_col, Qt::LeftButton, {}, QPoint(2, y)); // the hour label
    ASSERT_EQ(click.size(), 2);
    EXPECT_EQ(click[0][0].toInt(), 2);
    EXPECT_EQ(click[1][0].toInt(), 2);
    QTest::mouseDClick(&m_col, Qt::LeftButton, {}, QPoint(20, y));
    ASSERT_EQ(dbl.size(), 1);
    EXPECT_EQ(dbl[0][1].toString(), QStringLiteral("7 ( 1 / 6 )"));
    // The date line does not answer the mouse.
    const qsizetype before = click.size();
    // Pixel 20 is 300 twips down, above the first row at 480. The count was taken just before,
    // because the simulated double click also sends ordinary presses.
    QTest::mouseClick(&m_col, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(click.size(), before);
}

TEST_F(DayColumnTest, OtherSlotLayouts)
{
    m_col.setintervalo(QStringLiteral("0"));
    // Half hours from 00:00 to 24:00: 48 steps and one closing row. These rows follow each other
    // without a gap.
    ASSERT_EQ(m_col.rowCount(), 49);
    EXPECT_EQ(m_col.row(1).hour, QStringLiteral("00:30"));
    EXPECT_EQ(m_col.row(2).hour, QStringLiteral("01:00"));
    EXPECT_EQ(m_col.row(48).hour, QStringLiteral("24:00"));
    EXPECT_EQ(m_col.row(0).height, 170);
    EXPECT_EQ(m_col.row(1).top, m_col.row(0).top + 170);

    m_col.setintervalo(QStringLiteral("2"));
    // Twelve rows from 00:00 to 22:00 in steps of two hours, and a last one labelled 23:00 instead
    // of 24:00.
    ASSERT_EQ(m_col.rowCount(), 13);
    EXPECT_EQ(m_col.row(1).hour, QStringLiteral("02:00"));
    EXPECT_EQ(m_col.row(12).hour, QStringLiteral("23:00"));
    EXPECT_EQ(m_col.row(1).top, m_col.row(0).top + m_col.row(0).height + 15);

    m_col.setintervalo(QStringLiteral("9"));
    // A number without a layout of its own leaves a single row, whereas a text that is no number
    // throws.
    EXPECT_EQ(m_col.rowCount(), 1);
    EXPECT_THROW(m_col.setintervalo(QStringLiteral("x")), errors::Error);
}

} // namespace
} // namespace velmora::calendar
