/*
 * Checks the calendar's calculations that need no window: the text of an hour cell, the column
 * widths and counts of the views, and the sorting of auctions into a grid of seven days by 24
 * hours. Each test passes plain values to free functions and compares what they return.
 */
#include "calendar/core/CalendarView.h"

#include "common/errors/ErrorReporter.h"

#include <gtest/gtest.h>

namespace velmora::calendar {
namespace {

TEST(CalendarView, CellTextsByMode)
{
    // Views 2 and 3 shorten their text as the total grows: view 2 drops the word at 1200, view 3
    // drops the blanks at 1200 but keeps them at 999. View 1 keeps its full wording, and mode 0
    // gives no text.
    struct Case
    {
        int mode;
        long total, own, others;
        const char* text;
    } cases[] = {
        {1, 3, 1, 2, "3 Auktionen ( 1 Eigene / 2 Fremde )"},
        {1, 5, 2, 3, "5 Auktionen ( 2 Eigene / 3 Fremde )"},
        {1, 1200, 200, 1000, "1200 Auktionen ( 200 Eigene / 1000 Fremde )"},
        {2, 3, 1, 2, "3 Auktionen  ( 1 / 2 )"},
        {2, 1200, 200, 1000, "1200 ( 200 / 1000 )"},
        {3, 3, 1, 2, "3 ( 1 / 2 )"},
        {3, 999, 0, 999, "999 ( 0 / 999 )"},
        {3, 1200, 200, 1000, "1200(200/1000)"},
        {0, 3, 1, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(funAnzahlText(c.mode, c.total, c.own, c.others), QString::fromUtf8(c.text));
    }
}

TEST(CalendarView, ColumnWidthsInWholePixels)
{
    EXPECT_EQ(columnWidth(3000, 1), 1500);
    EXPECT_EQ(columnWidth(3020, 1), 1500); // 1510 cut to whole pixels
    // The second argument is the view, not a column count: view 3 has seven columns, and 7010 / 7
    // is 1001, or 66 whole pixels of 15 twips.
    EXPECT_EQ(columnWidth(7010, 3), 990);  // 1001 → 990
    EXPECT_EQ(columnWidth(7010, 0), 7010); // one column is not cut while laying out
    EXPECT_EQ(columnWidth(7010, 0, true), 7005);
    EXPECT_EQ(extraColumns(2), 4);
    EXPECT_EQ(rowselectOf(1), 0);
    EXPECT_EQ(rowselectOf(2), 5);
    EXPECT_EQ(rowselectOf(3), 7);
}

TEST(CalendarView, WeekGridBucketsByDayAndHour)
{
    const QDate d0(2026, 12, 30);
    AuctionList list;
    // The ends sit on the grid's edges: the first second of the first day and the last second of
    // the seventh.
    for (const QDateTime& end : {QDateTime(d0, QTime(0, 0)), QDateTime(d0, QTime(0, 15)),
                                 QDateTime(d0.addDays(6), QTime(23, 59, 59)),
                                 QDateTime(d0.addDays(2), QTime(13, 0))}) {
        auto a = std::make_shared<Auction>();
        a->setdEndet(end);
        list.push_back(a);
    }
    const WeekGrid g = fillWochenraster(d0, list);
    EXPECT_EQ(g[0][0].size(), 2);
    EXPECT_EQ(g[6][23].size(), 1);
    EXPECT_EQ(g[2][13].size(), 1); // 01.01.2027 across the year's end
    auto outside = std::make_shared<Auction>();
    // Midnight after the seventh day is the first moment outside the grid; it raises an error
    // instead of being dropped.
    outside->setdEndet(QDateTime(d0.addDays(7), QTime(0, 0)));
    list.push_back(outside);
    EXPECT_THROW(fillWochenraster(d0, list), errors::Error);
}

} // namespace
} // namespace velmora::calendar
