/*
 * Builds the sales list from the database and sorts it in memory. loadSales turns the chosen
 * button into a filter, joins sales with their parties for the current member and copies each
 * result row into a SaleRow with the end date already in display form. sortRows then works on
 * those display texts through SaleRow::column, without another query.
 */
#include "mail-manager/core/SalesList.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/db/Database.h"
#include "common/suite/IniValues.h"

#include <algorithm>

namespace velmora::postelo {

namespace {

// "yyyy-MM-dd HH:mm:ss" as the general German form, without a parse per row.
QString germanDate(const QString& iso)
{
    // A text that does not start like an ISO date, an empty one included, is shown as stored.
    if (iso.size() < 10 || iso.at(4) != QLatin1Char('-') || iso.at(7) != QLatin1Char('-'))
        return iso;
    // "2024-03-05 14:30:00" becomes "05.03.2024 14:30:00"; a time of midnight is left out, so
    // "2024-03-05 00:00:00" gives just "05.03.2024".
    QString out = iso.mid(8, 2) + QLatin1Char('.') + iso.mid(5, 2) + QLatin1Char('.') + iso.left(4);
    const QStringView time = QStringView(iso).mid(11);
    if (!time.isEmpty() && time != QLatin1String("00:00:00") && time != QLatin1String("00:00"))
        out += QLatin1Char(' ') + time.toString();
    return out;
}

} // namespace

QString SaleRow::column(int c) const
{
    switch (c) {
    case 0: return AuktionsID;
    case 2: return ebay;
    case 3: return Name;
    case 4: return Titel;
    case 5: return Auktionsende;
    case 6: return Status;
    case 7: return AuktionsNr;
    }
    return QString();
}

// The join runs over ebayName, so a sale without a matching party does not appear. IFNULL makes an
// unset flag count as 0: a sale never marked closed is still open.
QList<SaleRow> loadSales(ListButton button)
{
    QString where;
    switch (button) {
    case Verkauf:
        where = QStringLiteral("IFNULL(Auktionen.Abgeschlossen, 0) = 0 AND IFNULL(Kunden.Kunde, 0) <> 0");
        break;
    case Einkauf:
        where = QStringLiteral("IFNULL(Auktionen.Abgeschlossen, 0) = 0 AND IFNULL(Kunden.Lieferant, 0) <> 0");
        break;
    case Alle:
        where = QStringLiteral("IFNULL(Auktionen.Abgeschlossen, 0) = 0");
        break;
    case Abgeschlossen:
        where = QStringLiteral("IFNULL(Auktionen.Abgeschlossen, 0) <> 0");
        break;
    }
    Query q(QStringLiteral("SELECT Kunden.ebayName, Kunden.Name, Auktionen.Titel, Auktionen.EndeDatum, "
                           "Auktionen.Status, Auktionen.AuktionsNr, Auktionen.GruppenID, "
                           "Auktionen.AuktionsID FROM Kunden, Auktionen WHERE ") +
            where +
            QStringLiteral(" AND Kunden.ebayName = Auktionen.ebayName AND Auktionen.Standarduser = ?1 "
                           "AND Kunden.Standarduser = ?1 ORDER BY Auktionen.EndeDatum DESC"));
    // One bind serves both uses of ?1, which keeps sales and parties to the same member.
    q->bind(1, settings().Username);
    QList<SaleRow> rows;
    while (q->step()) {
        SaleRow r;
        r.ebay = q->text(0);
        r.Name = q->text(1);
        r.Titel = q->text(2);
        r.Auktionsende = germanDate(q->text(3));
        r.Status = q->text(4);
        r.AuktionsNr = q->text(5);
        r.grouped = !q->text(6).isEmpty();
        r.AuktionsID = q->text(7);
        rows << std::move(r);
    }
    return rows;
}

void sortRows(QList<SaleRow>& rows, int column, bool ascending)
{
    // Descending order swaps the test instead of reversing the result, so rows with equal texts
    // keep their previous order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const SaleRow& a, const SaleRow& b) {
        const int c = QString::compare(a.column(column), b.column(column), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
}

} // namespace velmora::postelo
