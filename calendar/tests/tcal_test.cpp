/*
 * Checks a month picker that shows a month as 42 day cells, seven to a week from Monday, against a
 * clock frozen at 13.12.2026. The tests call the picker's methods or send it mouse events, then
 * read back its cells, heading, selected index and DateChanged signals. Setting a value, clicking
 * a day and pressing an arrow each move the selection and raise DateChanged, but they treat the
 * stored Value differently. Bold days and tooltips come from a separate makeRed pass that asks a
 * counter callback.
 */
#include "calendar/controls/tCal.h"

#include "testsupport/FakeClock.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora::calendar {
namespace {

const QColor kBlack(Qt::black);
const QColor kWhite(Qt::white);

class MonthPickerTest : public ::testing::Test
{
protected:
    // Sunday 13.12.2026, 09:15.
    velmora::test::FakeClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(9, 15))};
    // Declared after m_clock because members are constructed in order: the picker takes its first
    // month and its today from the clock, so the fake time must be in place before it exists.
    tCal m_pick;

    // Uses the clock's time of day, 09:15, so that whole QDateTime values can be compared and not
    // just their dates.
    QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(9, 15)); }
    // Reads the selection back from the background colours, as ascending cell indexes; a selection
    // that runs past the last cell therefore comes out shorter.
    std::vector<int> highlighted() const
    {
        std::vector<int> out;
        for (int k = 0; k < tCal::kCells; ++k)
            if (m_pick.cell(k).back == tCal::kSelected)
                out.push_back(k);
        return out;
    }
};

TEST_F(MonthPickerTest, StartsOnTodaysMonthWithTwoDaysSelected)
{
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Dezember 2026"));
    // The highlight follows today, but nothing has been chosen yet: Value is still the zero date,
    // 30.12.1899 at midnight.
    EXPECT_EQ(m_pick.Value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // The grid starts on Monday 30.11.2026.
    EXPECT_EQ(m_pick.gridStart().date(), QDate(2026, 11, 30));
    EXPECT_EQ(m_pick.cell(0).text, QStringLiteral("30"));
    EXPECT_EQ(m_pick.cell(0).fore, tCal::kSilver);
    EXPECT_EQ(m_pick.cell(1).text, QStringLiteral("01"));
    EXPECT_EQ(m_pick.cell(1).fore, kBlack);
    // 1 December sits in cell 1 and the 31st in cell 31, so cell 32 is 1 January and k - 31 runs
    // from 01 to 10.
    for (int k = 32; k < 42; ++k) {
        EXPECT_EQ(m_pick.cell(k).text, QStringLiteral("%1").arg(k - 31, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(m_pick.cell(k).fore, tCal::kSilver);
    }
    // Today (cell 13) and the next day; today's text is red.
    EXPECT_EQ(highlighted(), (std::vector<int>{13, 14}));
    EXPECT_EQ(m_pick.cell(13).fore, tCal::kToday);
    EXPECT_EQ(m_pick.cell(14).fore, kWhite);
}

TEST_F(MonthPickerTest, GridForMonthsStartingOnEachWeekday)
{
    // 1st of: Mon 03/2027, Tue 12/2026, Wed 04/2026, Thu 01/2026, Fri 05/2026,
    // Sat 08/2026, Sun 11/2026, and the leap February 2028 (a Tuesday).
    const QDate firsts[] = {{2027, 3, 1}, {2026, 12, 1}, {2026, 4, 1}, {2026, 1, 1},
                            {2026, 5, 1}, {2026, 8, 1},  {2026, 11, 1}, {2028, 2, 1}};
    for (const QDate& first : firsts) {
        SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
        // The tenth of the month, with a time other than the clock's, shows that the time comes
        // from the value that was set.
        m_pick.setValue(QDateTime(first.addDays(9), QTime(18, 30)));
        // Qt numbers the weekdays from Monday = 1 to Sunday = 7, so this is the count of leading
        // days from the month before. For Sunday 01.11.2026 it is 6 and the grid starts on
        // 26.10.2026; for a Monday it is 0.
        const int lead = first.dayOfWeek() - 1;
        EXPECT_EQ(m_pick.gridStart().date(), first.addDays(-lead));
        EXPECT_EQ(m_pick.gridStart().date().dayOfWeek(), 1);
        EXPECT_EQ(m_pick.monthStart().time(), QTime(18, 30)); // the time of day stays
        for (int k = 0; k < tCal::kCells; ++k) {
            const QDate d = first.addDays(k - lead);
            // Comparing the month without the year is enough, as 42 days cannot reach the same
            // month of another year.
            const bool inMonth = d.month() == first.month();
            EXPECT_EQ(m_pick.cell(k).text, QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
            // Selected cells and today have text colours of their own, so the black or silver rule
            // is checked on the remaining cells.
            if (m_pick.cell(k).back != tCal::kSelected && d != QDate(2026, 12, 13)) {
                EXPECT_EQ(m_pick.cell(k).fore, inMonth ? kBlack : tCal::kSilver) << k;
            }
        }
        // The tenth lies nine days after the first, which itself sits in cell lead.
        EXPECT_EQ(m_pick.selIndex(), lead + 9);
    }
    // February 2028 has its 29th, then March in silver.
    EXPECT_EQ(m_pick.cell(1 + 28).text, QStringLiteral("29"));
    // Relies on the loop's last entry having left the picker on February 2028, where lead is 1:
    // cell 29 is the 29th and cell 30 is 1 March.
    EXPECT_EQ(m_pick.cell(1 + 28).fore, kBlack);
    EXPECT_EQ(m_pick.cell(1 + 29).text, QStringLiteral("01"));
    EXPECT_EQ(m_pick.cell(1 + 29).fore, tCal::kSilver);
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Februar 2028"));
}

TEST_F(MonthPickerTest, SelectionWidthFollowsRowselect)
{
    // rowselect is a plain field, so each new width here is followed by a setValue or dayClick,
    // which moves the selection with that width.
    m_pick.rowselect = 7;
    m_pick.setValue(at(2026, 12, 7)); // a Monday
    EXPECT_EQ(highlighted(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
    m_pick.setValue(at(2026, 12, 9)); // a Wednesday
    // The run starts at the chosen day and not at its Monday, so it crosses into the next week's
    // row: cell 9 plus six more days ends at cell 15.
    EXPECT_EQ(highlighted(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
    // Today inside the selection keeps its red text.
    EXPECT_EQ(m_pick.cell(13).fore, tCal::kToday);
    EXPECT_EQ(m_pick.cell(13).back, tCal::kSelected);
    m_pick.rowselect = 5;
    m_pick.setValue(at(2026, 12, 9));
    EXPECT_EQ(highlighted().size(), 5u);
    m_pick.rowselect = 3;
    m_pick.setValue(at(2026, 12, 9));
    // A width of 3 matches none of the picker's views and highlights nothing, not even the chosen
    // day.
    EXPECT_TRUE(highlighted().empty());
    // Two days from the last cell: only the last cell exists.
    m_pick.rowselect = 0;
    m_pick.dayClick(41);
    EXPECT_EQ(highlighted(), (std::vector<int>{41}));
}

TEST_F(MonthPickerTest, ValueWritesAndDayClicksRaiseDateChanged)
{
    QSignalSpy spy(&m_pick, &tCal::DateChanged);
    m_pick.setValue(at(2026, 12, 20));
    m_pick.setValue(at(2026, 12, 20)); // the same date raises it again
    ASSERT_EQ(spy.size(), 2);
    // The first index picks the second emission, the second its only argument, the new date.
    EXPECT_EQ(spy[1][0].toDateTime(), at(2026, 12, 20));

    // Inside the handler of a day click Value is still the earlier date.
    QDateTime seenValue;
    // The handler runs inside dayClick, before the new date is stored. Code reacting to a day
    // click must therefore use the signal's argument, because Value() still returns 20.12.2026 at
    // that moment.
    QObject::connect(&m_pick, &tCal::DateChanged, &m_pick,
                     [&](const QDateTime&) { seenValue = m_pick.Value(); });
    m_pick.dayClick(0); // silver 30.11.2026
    EXPECT_EQ(seenValue, at(2026, 12, 20));
    EXPECT_EQ(m_pick.Value().date(), QDate(2026, 11, 30));
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Dezember 2026")); // the page stays
    EXPECT_EQ(spy.last()[0].toDateTime().date(), QDate(2026, 11, 30));
}

TEST_F(MonthPickerTest, ArrowsStepTheMonthAndKeepTheCell)
{
    m_pick.setValue(at(2026, 12, 9)); // cell 9
    // Kept for comparison: stepping the month moves the selection and raises DateChanged, yet
    // leaves Value alone.
    const QDateTime value = m_pick.Value();
    QSignalSpy spy(&m_pick, &tCal::DateChanged);
    m_pick.arrowPress(1, Qt::LeftButton);
    EXPECT_TRUE(m_pick.pressedShown(1));
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Januar 2027"));
    EXPECT_EQ(m_pick.selIndex(), 9);
    // January 2027's grid starts on 28.12.2026; cell 9 is 06.01.2027.
    EXPECT_EQ(spy.last()[0].toDateTime().date(), QDate(2027, 1, 6));
    EXPECT_EQ(m_pick.Value(), value);
    m_pick.arrowRelease(1);
    EXPECT_FALSE(m_pick.pressedShown(1));
    EXPECT_FALSE(m_pick.repeating());

    m_pick.arrowPress(0, Qt::LeftButton);
    m_pick.arrowRelease(0);
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Dezember 2026"));
}

TEST_F(MonthPickerTest, HeldArrowRepeatsAfterItsDelay)
{
    struct Case
    {
        Qt::MouseButton button;
        // Left takes ten steps, the press and nine of the ticks; right takes six, the press and
        // five of the ticks.
        int steps; // over one second: the press and ten ticks
    } cases[] = {{Qt::LeftButton, 10}, {Qt::RightButton, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.button));
        // Returns to December so that the second case also counts its months from there.
        m_pick.setValue(at(2026, 12, 9));
        QSignalSpy spy(&m_pick, &tCal::DateChanged);
        m_pick.arrowPress(1, c.button);
        EXPECT_TRUE(m_pick.repeating());
        EXPECT_EQ(m_pick.MonthTimer()->interval(), 100);
        for (int tick = 0; tick < 10; ++tick) {
            // The clock moves before the tick is delivered, so the handler sees the time that has
            // passed. No event loop runs here, which means the real timer cannot add ticks of its
            // own.
            m_clock.advanceMSecs(100);
            m_pick.MonthTimer_Timer();
        }
        m_pick.arrowRelease(1);
        EXPECT_EQ(spy.size(), c.steps);
        // Ten steps from December 2026 end in October 2027, six in June 2027.
        EXPECT_EQ(m_pick.monthStart().date(), QDate(2026, 12, 1).addMonths(c.steps));
    }
}

TEST_F(MonthPickerTest, MakeRedCountsEveryShownDay)
{
    m_pick.setValue(at(2027, 3, 10)); // March 2027 starts on a Monday
    QList<QPair<QDate, int>> asked;
    m_pick.setCounter([&](const QDate& first, int days) {
        asked.push_back({first, days});
        QList<long> counts(days, 0);
        counts[0] = 1;                                // 01.03.2027
        // March 2027 fills cells 0 to 30, so 11 April is 41 days after the first and lands in the
        // last cell.
        counts[first.daysTo(QDate(2027, 4, 11))] = 3; // 11.04.2027, the last cell
        return counts;
    });
    int yields = 0;
    m_pick.setYield([&] { ++yields; });
    m_pick.makeRed();
    // The whole grid in one ask.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first, QDate(2027, 3, 1));
    EXPECT_EQ(asked.first().second, 42);
    // The yield callback runs once for each cell, although the counter was asked only once.
    EXPECT_EQ(yields, 42);
    EXPECT_TRUE(m_pick.cell(0).bold);
    EXPECT_EQ(m_pick.cell(0).tip, QStringLiteral("1 Auktionen"));
    EXPECT_EQ(m_pick.cell(41).tip, QStringLiteral("3 Auktionen"));
    EXPECT_FALSE(m_pick.cell(1).bold);
    EXPECT_TRUE(m_pick.cell(1).tip.isEmpty());
    // Filling another month keeps bold and tooltips until the next makeRed.
    m_pick.setValue(at(2027, 1, 10));
    EXPECT_TRUE(m_pick.cell(0).bold);
    // A counter that answers fewer days leaves the rest unmarked.
    m_pick.setCounter([](const QDate&, int) { return QList<long>{0}; });
    m_pick.makeRed();
    EXPECT_FALSE(m_pick.cell(0).bold);
    EXPECT_FALSE(m_pick.cell(41).bold);
}

TEST_F(MonthPickerTest, DisabledPickerIgnoresTheMouse)
{
    m_pick.setValue(at(2026, 12, 9));
    bool off = false;
    m_pick.bEnabled(off);
    QSignalSpy spy(&m_pick, &tCal::DateChanged);
    // The layout rectangles are in twips, 15 to a pixel, while mouse events take pixels.
    const QPoint day = tCal::dayRect(20).center() / 15;
    const QPoint arrow = tCal::arrowRect(1).center() / 15;
    QTest::mouseClick(&m_pick, Qt::LeftButton, {}, day);
    QTest::mouseClick(&m_pick, Qt::LeftButton, {}, arrow);
    EXPECT_EQ(spy.size(), 0);
    bool on = true;
    m_pick.bEnabled(on);
    QTest::mouseClick(&m_pick, Qt::LeftButton, {}, day);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(m_pick.selIndex(), 20);
    // Press and release are sent apart so that the running repeat can be seen between them; a full
    // click would already have ended it.
    QTest::mousePress(&m_pick, Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(m_pick.repeating());
    QTest::mouseRelease(&m_pick, Qt::LeftButton, {}, arrow);
    EXPECT_FALSE(m_pick.repeating());
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Januar 2027"));
}

TEST_F(MonthPickerTest, MonthHeadingFitsBetweenTheArrows)
{
    // Centred in its place, the heading's ink must end short of both arrows.
    const QRect place(tCal::monthRect().topLeft() / 15, tCal::monthRect().size() / 15);
    // QRect::right() is the last column inside the rectangle, so one is added to get the first
    // column after the arrow.
    const int afterLeftArrow = (tCal::arrowRect(0).right() + 1) / 15;
    const int beforeRightArrow = tCal::arrowRect(1).left() / 15;
    const QFontMetrics fm(tCal::monthFont(), &m_pick);
    QList<QDate> months;
    for (int m = 1; m <= 12; ++m)
        months << QDate(2026, m, 15);
    months << QDate(9999, 9, 15) << QDate(9999, 12, 15);
    for (const QDate& d : months) {
        m_pick.setValue(QDateTime(d, QTime(9, 15)));
        const QString heading = m_pick.GetMonth();
        SCOPED_TRACE(heading.toStdString());
        const int x = place.left() + (place.width() - fm.horizontalAdvance(heading)) / 2;
        // The tight rectangle covers the drawn glyphs relative to the text's origin, which can
        // differ from the advance width used for centring; moving it by x gives the ink's real
        // place.
        const QRect ink = fm.tightBoundingRect(heading).translated(x, 0);
        EXPECT_GE(ink.left(), afterLeftArrow);
        EXPECT_LT(ink.right(), beforeRightArrow);
    }
}

TEST_F(MonthPickerTest, ReleaseEndsTheHoldWhileARefillLocksThePicker)
{
    m_pick.setValue(at(2026, 12, 9));
    // The press raises DateChanged, whose handler disables the picker, so the release below
    // reaches a disabled widget and must still stop the repeat.
    m_pick.show();
    // The host locks the picker while it refills after each step.
    QObject::connect(&m_pick, &tCal::DateChanged, &m_pick, [&] {
        bool off = false;
        m_pick.bEnabled(off);
    });
    const QPoint arrow = tCal::arrowRect(1).center() / 15;
    QTest::mousePress(&m_pick, Qt::LeftButton, {}, arrow);
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Januar 2027"));
    QTest::mouseRelease(&m_pick, Qt::LeftButton, {}, arrow);
    EXPECT_FALSE(m_pick.repeating());
    EXPECT_FALSE(m_pick.pressedShown(1));
    EXPECT_EQ(m_pick.GetMonth(), QStringLiteral("Januar 2027"));
}

TEST_F(MonthPickerTest, StoredValueProperty)
{
    QVariantMap bag;
    m_pick.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty()); // the zero date is the default and is not written
    m_pick.setValue(at(2026, 12, 24));
    m_pick.writeProperties(bag);
    tCal other;
    other.readProperties(bag);
    EXPECT_EQ(other.Value(), at(2026, 12, 24));
    // An empty bag is no failure: the missing entry reads as the default and replaces the value
    // loaded before.
    other.readProperties({});
    EXPECT_EQ(other.Value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

} // namespace
} // namespace velmora::calendar
