#pragma once

#include "calendar/core/CalendarStore.h"

#include <QDate>
#include <QString>

#include <array>

// The arithmetic of the calendar's views: columns per mode, their width, the
// text of a cell and the grid of a week's auctions by day and hour.
namespace velmora::calendar {

// Columns beside the first: 1, 4 or 6 for the modes 1, 2, 3; 0 otherwise.
int extraColumns(int mode);
// The month picker's selection code of a mode: 0, 5 or 7.
int rowselectOf(int mode);
// The width of one column in a container `containerWidth` twips wide, cut to
// whole pixels of 15 twips when there is more than one column (or `alwaysWhole`).
int columnWidth(int containerWidth, int mode, bool alwaysWhole = false);

// A cell's text in the mode's form; empty for a mode without columns.
QString funAnzahlText(int mode, long total, long own, long others);

// Day offset 0 to 6 from the first column's date, hour 0 to 23.
using WeekGrid = std::array<std::array<AuctionList, 24>, 7>;
// Buckets the auctions by their end; an end outside the seven days throws errors::Error 9.
WeekGrid fillWochenraster(const QDate& d0, const AuctionList& auctions);

} // namespace velmora::calendar
