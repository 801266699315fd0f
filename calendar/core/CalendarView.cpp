/*
 * Derives column counts, column widths and cell texts from a view mode and sorts a week's auctions
 * into buckets by day and hour. columnWidth divides by the count from extraColumns plus one, so a
 * mode outside 1 to 3 yields a single full-width column. No function keeps state, so they can be
 * called in any order.
 */
#include "calendar/core/CalendarView.h"

#include "common/errors/ErrorReporter.h"

#include <cmath>

namespace velmora::calendar {

int extraColumns(int mode)
{
    switch (mode) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 6;
    default: return 0;
    }
}

int rowselectOf(int mode)
{
    return mode == 2 ? 5 : mode == 3 ? 7 : 0;
}

int columnWidth(int containerWidth, int mode, bool alwaysWhole)
{
    const int extra = extraColumns(mode);
    // Rounded as the language rounds: halves to even.
    int w = int(std::nearbyint(double(containerWidth) / double(extra + 1)));
    // In mode 3 a container of 10000 twips gives 10000 / 7, rounded to 1429 and then cut to 1425;
    // a single column keeps its odd twips unless alwaysWhole is set.
    if (extra != 0 || alwaysWhole)
        w -= w % 15;
    return w;
}

QString funAnzahlText(int mode, long total, long own, long others)
{
    const QString t = QString::number(total), o = QString::number(own),
                  f = QString::number(others);
    switch (mode) {
    case 1:
        return t + QStringLiteral(" Auktionen ( ") + o + QStringLiteral(" Eigene / ") + f +
               QStringLiteral(" Fremde )");
    case 2:
        if (total < 1000)
            return t + QStringLiteral(" Auktionen  ( ") + o + QStringLiteral(" / ") + f +
                   QStringLiteral(" )");
        return t + QStringLiteral(" ( ") + o + QStringLiteral(" / ") + f + QStringLiteral(" )");
    case 3:
        if (total < 1000)
            return t + QStringLiteral(" ( ") + o + QStringLiteral(" / ") + f + QStringLiteral(" )");
        return t + QLatin1Char('(') + o + QLatin1Char('/') + f + QLatin1Char(')');
    default:
        return QString();
    }
}

WeekGrid fillWochenraster(const QDate& d0, const AuctionList& auctions)
{
    WeekGrid grid;
    for (const AuctionPtr& a : auctions) {
        const QDateTime end = a->dEndet();
        const qint64 day = d0.daysTo(end.date());
        // An end before d0 gives a negative day, which has to be refused before the cast to size_t
        // turns it into a huge index.
        if (day < 0 || day > 6)
            throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
        grid[size_t(day)][size_t(end.time().hour())].push_back(a);
    }
    return grid;
}

} // namespace velmora::calendar
