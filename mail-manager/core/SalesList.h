#pragma once

#include <QList>
#include <QString>

// The rows of the main window's sales list: the member's sales joined with
// their customer or supplier, for one of the four list buttons.
namespace velmora::postelo {

enum ListButton { Verkauf = 0, Einkauf = 1, Alle = 2, Abgeschlossen = 3 };

struct SaleRow
{
    QString AuktionsID;   // column 0 (hidden)
    bool grouped = false; // column 1: the group picture
    QString ebay;         // 2 "ebay"
    QString Name;         // 3 "Name"
    QString Titel;        // 4 "Auktion"
    QString Auktionsende; // 5 "Auktionsende"
    QString Status;       // 6 "Status"
    QString AuktionsNr;   // 7 (hidden)

    // The text of a list column (1 is empty).
    QString column(int c) const;
};

// Open sales to customers, purchases from suppliers, both, or the closed ones;
// newest end date first. Throws on a database failure.
QList<SaleRow> loadSales(ListButton button);

// The list's generic sort on one column, case-insensitive, stable.
void sortRows(QList<SaleRow>& rows, int column, bool ascending);

} // namespace velmora::postelo
