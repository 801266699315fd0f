/*
 * Turns auction records into the texts, icon and colours of list rows. recordRow builds a complete
 * row apart from its time text, while rewriteRow later refreshes bidder, price, bids and icon in
 * place and leaves the rest alone. Both use the same text helpers, so a cell reads alike after
 * either, except where bidsText and the icon tips differ on purpose by argument or function.
 */
#include "watcher/window/GridRow.h"

#include "watcher/core/ListHelpers.h"

#include "common/db/modData.h"

namespace velmora::watcher::window {

namespace {

// The text that stands for a missing value; bidsText and bidderText compare against it exactly.
const QString kNone = QStringLiteral("---");

} // namespace

QColor bgrColor(long bgr)
{
    // The lowest byte is red: 0x800000 gives red 0, green 0, blue 128, and 0xC0FFFF gives red 255,
    // green 255, blue 192.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

GridRow headerRow(const QString& title, const QString& price, const QString& time,
                  const QString& bids, const QString& bidder)
{
    GridRow row;
    row.header = true;
    const QString blank = QStringLiteral(" ");
    row.title = blank + title;
    row.price = blank + price;
    row.time = blank + time;
    row.bids = blank + bids;
    row.bidder = blank + bidder;
    // The header shows the blank cell, never the mark box or the strips.
    row.checkVisible = false;
    row.placeVisible = true;
    return row;
}

QString iconKey(long code)
{
    static const char* const keys[] = {
        "geboteerhalten", "keingebot",           "morbeku", "watch", "biete",
        "höchstbieter",   "höchstbietergewesen", "Power",   "sk"};
    if (code < 1 || code > 9)
        return QString();
    // The table is ordered by icon number, code 1 at index 0. The keys contain umlauts, hence the
    // decoding from UTF-8.
    return QString::fromUtf8(keys[code - 1]);
}

QString iconTipAtBuild(long code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Für diese Auktion wurde ein Gebot abgegeben.");
    case 2:
        return QStringLiteral("Standard Icon für eigene Auktionen ohne Gebote");
    case 3:
        return QStringLiteral(
            "Bei dieser Auktion ist der Höchstbieter ein ebay-User aus Ihrer Morbeku-Liste");
    case 4:
        return QStringLiteral("Diese Auktion wird beobachtet.");
    case 6:
        return QStringLiteral("Bei dieser Auktion sind Sie der Höchstbietende.");
    case 7:
        return QStringLiteral("Sie waren mal der Höchstbietende, sind es jetzt aber nicht mehr.");
    case 8:
        return QStringLiteral("Dies ist eine Powerauktion.");
    case 9:
        return QStringLiteral("Dies ist eine Sofort-Kaufen Auktion.");
    // Code 5 has no tip and ends up here with the numbers outside 1 to 9.
    default:
        return QString();
    }
}

QString iconTipAtRewrite(long code)
{
    if (code == 2)
        return QStringLiteral(
            "Standard Icon für eigene Auktionen wo noch keine Gebote abgegeben wurden");
    if (code == 5 || code == 8 || code == 9)
        return QString();
    return iconTipAtBuild(code);
}

QString priceText(cAuktion& r)
{
    const QString p = r.sPreis();
    // The test is on the exact text "0,00", decimal comma included; the blank at the end keeps the
    // right-aligned price off the cell's edge.
    return (p == QLatin1String("0,00") ? r.sSofortkaufen() : p) + QLatin1Char(' ');
}

QString bidsText(cAuktion& r, bool withQuantity)
{
    // A count of -1 means there is none to show. Then a quantity such as "3 von 10" becomes "3/10"
    // if asked for, and otherwise two dashes stand in.
    if (r.lGebote() != -1)
        return QString::number(r.lGebote());
    QString menge = r.sMenge();
    if (withQuantity && menge != kNone)
        return menge.replace(QLatin1String(" von "), QLatin1String("/"));
    return QStringLiteral("--");
}

QString bidderText(cAuktion& r)
{
    QString name = r.sHöchstbieter();
    // Tested on the full name, before shortening; without a bidder the rating in brackets is left
    // out.
    const bool none = name == kNone;
    QString out = cutText(name, 2);
    if (!none)
        out += QStringLiteral(" (") + QString::number(r.lBewertungK()) + QLatin1Char(')');
    return out;
}

GridRow recordRow(cAuktion& r)
{
    GridRow row;
    // Assigns just the RowLook part of the row; the texts and tips are filled in below.
    static_cast<RowLook&>(row) = firstLook(r);
    const long code = r.lIcon();
    row.icon = code >= 1 && code <= 9 ? code : 0;
    row.iconTip = iconTipAtBuild(code);
    QString title = r.sBezeichnung();
    // The tip keeps the full title, as the cell shows a shortened one.
    row.titleTip = title;
    row.title = QLatin1Char(' ') + cutText(title, 1);
    row.price = priceText(r);
    // The end date stands here only until the remaining time replaces it at once.
    row.bids = bidsText(r, true);
    row.bidder = QLatin1Char(' ') + bidderText(r);
    row.bidderTip = r.sHöchstbieter();
    row.strips = true;
    row.tag = r.sArtikelnummer();
    return row;
}

bool startsTicked(cAuktion& r, qint64 nowWall)
{
    // An auction not marked as ended starts ticked if its end time has already passed or the
    // record itself is ticked.
    return !r.bBeendet() && (wallClockMsecs(r.dEndet()) < nowWall || r.bchecked());
}

void rewriteRow(GridRow& row, cAuktion& r)
{
    row.bidder = bidderText(r);
    row.bidderTip = r.sHöchstbieter();
    row.price = priceText(r);
    row.bids = bidsText(r, false);
    const long code = r.lIcon();
    // Code 5 changes the picture but keeps the previous tip; 8, 9 and unknown codes leave both as
    // they were.
    if ((code >= 1 && code <= 4) || code == 6 || code == 7) {
        row.icon = code;
        row.iconTip = iconTipAtRewrite(code);
    } else if (code == 5) {
        row.icon = code;
    }
}

} // namespace velmora::watcher::window
