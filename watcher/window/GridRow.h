#pragma once

#include "watcher/core/WatcherListModel.h"
#include "watcher/core/cAuktion.h"

#include <QColor>
#include <QString>

// One row of the auction list as the window draws it: its five texts, its
// icon, marks and colours. Colours are kept as the window system writes them
// (0x00BBGGRR) so that callers pass the values they name.
namespace velmora::watcher::window {

constexpr long kDarkBlue = 0x800000;

QColor bgrColor(long bgr);

// The parts of a row that take the mouse, named after the cells they are.
enum class Cell {
    None,
    Icon,
    Title,
    TitleStrip,
    Price,
    Time,
    Bids,
    Bidder,
    Check,
    Place,
    PriceStrip
};

// Its look is the one the list model keeps for the row.
struct GridRow : RowLook
{
    QString title, price, time, bids, bidder;
    QString titleTip, bidderTip, iconTip;
    long icon = 0; // picture number 1 to 9; 0 none
    QString tag;   // the item number of a data row
    bool header = false;
    bool strips = false; // the click strips over title and price
};

// The header row with a blank before each caption.
GridRow headerRow(const QString& title, const QString& price, const QString& time,
                  const QString& bids, const QString& bidder);

// The row of a record as it is first built; whether its box starts ticked is
// told apart (ticking runs the window's box handling). `nowWall` is the
// present moment as wallClockMsecs gives it.
GridRow recordRow(cAuktion& r);
bool startsTicked(cAuktion& r, qint64 nowWall);

// Rewrites bidder, price, bids and icon of a row from a refreshed record.
void rewriteRow(GridRow& row, cAuktion& r);

// Texts of single cells, shared by building and rewriting.
QString priceText(cAuktion& r);
QString bidsText(cAuktion& r, bool withQuantity);
QString bidderText(cAuktion& r);

// Image key and tooltip of an icon number when a row is built, and when it is rewritten.
QString iconKey(long code);
QString iconTipAtBuild(long code);
QString iconTipAtRewrite(long code);

} // namespace velmora::watcher::window
