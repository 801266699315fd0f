/*
 * Stores and loads the parties of deals as rows of the table Kunden, limited throughout to the
 * current user by the column Standarduser. There are two ways to a row: saveByName, behind
 * funSaveKunde and funSaveLieferant, looks it up by member name, while funSaveLieferantupdate goes
 * by customer number. Both update the row they find or insert a new one, within a transaction,
 * through the same bindParty, insertParty and updateParty. checkkundeStatus reads the table
 * Auktionen instead.
 */
#include "mail-manager/core/Kunden.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::postelo {

namespace {

const QString& user()
{
    return settings().Username;
}

// The first row of the member's party, or -1.
qint64 findByName(const QString& ebayName)
{
    // The lowest rowid wins when a name occurs more than once; funLoadKunde uses the same
    // condition and order, so it loads the row that saveByName would update.
    Query q(QStringLiteral("SELECT rowid FROM Kunden WHERE ebayName = ?1 AND Standarduser = ?2 "
                           "ORDER BY rowid LIMIT 1"));
    q->bind(1, ebayName).bind(2, user());
    return q->step() ? q->number(0) : -1;
}

// Fills ?1 to ?9, which must mean the same columns in the INSERT and the UPDATE. The numbers after
// that differ: ?10 is the customer number in insertParty but the rowid in updateParty, where the
// customer number is ?11.
void bindParty(db::Statement& s, const tKunde& k, bool kunde, bool lieferant)
{
    s.bind(1, k.Name).bind(2, k.Strasse).bind(3, k.Ort).bind(4, k.Land).bind(5, k.Email);
    s.bind(6, k.ebayName).bind(7, kunde).bind(8, lieferant).bind(9, user());
}

void insertParty(const tKunde& k, bool kunde, bool lieferant)
{
    Query q(QStringLiteral("INSERT INTO Kunden (Name, Strasse, Ort, Land, Email, ebayName, Kunde, "
                           "Lieferant, Standarduser, KundenNr) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    bindParty(*q, k, kunde, lieferant);
    q->bind(10, k.KundenNr);
    q->exec();
}

void updateParty(qint64 row, const tKunde& k, bool kunde, bool lieferant, bool withNumber)
{
    Query q(
        QStringLiteral("UPDATE Kunden SET Name = ?1, Strasse = ?2, Ort = ?3, Land = ?4, "
                       "Email = ?5, ebayName = ?6, Kunde = ?7, Lieferant = ?8, Standarduser = ?9") +
        (withNumber ? QStringLiteral(", KundenNr = ?11") : QString()) +
        QStringLiteral(" WHERE rowid = ?10"));
    bindParty(*q, k, kunde, lieferant);
    q->bind(10, static_cast<long long>(row));
    // ?11 exists only in the longer statement. Without withNumber the row keeps the customer
    // number it has.
    if (withNumber)
        q->bind(11, k.KundenNr);
    q->exec();
}

// The role comes from the argument, not from k.Kunde and k.Lieferant, and both flags are written:
// with kunde true the row gets Kunde 1 and Lieferant 0, whatever it held before.
bool saveByName(tKunde& k, const QString& sAuktionsNr, bool kunde)
{
    db::Transaction tx(connection());
    const qint64 row = findByName(k.ebayName);
    if (row < 0) {
        // k is the caller's record, so a number made here is visible to the caller afterwards.
        // When the row already exists, k.KundenNr is neither filled from it nor written to it.
        if (k.KundenNr.isEmpty())
            k.KundenNr = newKundenNr(sAuktionsNr);
        insertParty(k, kunde, !kunde);
    } else {
        updateParty(row, k, kunde, !kunde, false);
    }
    tx.commit();
    return true;
}

} // namespace

QString newKundenNr(const QString& sAuktionsNr)
{
    // Eight digits of the date, then the item number unchanged: "4711" gives twelve characters
    // ending in 4711. The same item on the same day gives the same number again.
    return Clock::instance().now().toString(QStringLiteral("yyyyMMdd")) + sAuktionsNr;
}

bool funSaveKunde(tKunde& oKunde, const QString& sAuktionsNr)
{
    VELMORA_PROC("modGlobal", "Public Function funSaveKunde(oKunde As tKunde, sAuktionsNr As String) As Boolean");
    return recordOperation(
        QStringLiteral("Beim Speichern der Käuferdaten ist ein Fehler aufgetreten:"), false,
        [&] { return saveByName(oKunde, sAuktionsNr, true); });
}

bool funSaveLieferant(tKunde& oLieferant, const QString& sAuktionsNr)
{
    VELMORA_PROC("modGlobal", "Public Function funSaveLieferant(oLieferant As tKunde, sAuktionsNr As String) As Boolean");
    return recordOperation(
        QStringLiteral("Beim Speichern der Verkäuferdaten ist ein Fehler aufgetreten:"), false,
        [&] { return saveByName(oLieferant, sAuktionsNr, false); });
}

// Matches by number, so a changed member name is written to the same row instead of creating a
// second one. Both role flags come from the record, which lets a party be buyer and supplier at
// once.
bool funSaveLieferantupdate(tKunde& oLieferant, const QString& sAuktionsNr)
{
    VELMORA_PROC("modGlobal", "Public Function funSaveLieferantupdate(oLieferant As tKunde, sAuktionsNr As String) As Boolean");
    // Must come before the lookup, which searches by this number, and before an insert, which
    // stores it. The caller's record keeps the new number.
    if (oLieferant.KundenNr.isEmpty())
        oLieferant.KundenNr = newKundenNr(sAuktionsNr);
    return recordOperation(
        QStringLiteral("Beim Speichern der Verkäuferdaten ist ein Fehler aufgetreten:"), false, [&] {
            db::Transaction tx(connection());
            qint64 row = -1;
            {
                // The inner block destroys this query before insertParty or updateParty sets up
                // its own; only row is carried on.
                Query q(QStringLiteral("SELECT rowid FROM Kunden WHERE KundenNr = ?1 AND "
                                       "Standarduser = ?2 ORDER BY rowid LIMIT 1"));
                q->bind(1, oLieferant.KundenNr).bind(2, user());
                if (q->step())
                    row = q->number(0);
            }
            if (row < 0)
                insertParty(oLieferant, oLieferant.Kunde, oLieferant.Lieferant);
            else
                updateParty(row, oLieferant, oLieferant.Kunde, oLieferant.Lieferant, true);
            tx.commit();
            return true;
        });
}

bool funLoadKunde(tKunde& oKunde, const QString& sebayname)
{
    VELMORA_PROC("modGlobal", "Public Function funLoadKunde(oKunde As tKunde, sebayname As String) As Boolean");
    return recordOperation(
        QStringLiteral("Beim Laden der Kaüfer-/Verkäuferdaten ist ein Fehler aufgetreten:"), false,
        [&] {
            Query q(QStringLiteral("SELECT KundenNr, Name, Strasse, Ort, Land, Email, ebayName, "
                                   "Kunde, Lieferant FROM Kunden WHERE ebayName = ?1 AND "
                                   "Standarduser = ?2 ORDER BY rowid LIMIT 1"));
            q->bind(1, sebayname).bind(2, user());
            if (!q->step())
                return false;
            // Reached only with a row at hand, so a failed search leaves the record as it was. The
            // indexes follow the order of the SELECT list, and a column added there in the middle
            // shifts those behind it.
            oKunde.KundenNr = q->text(0);
            oKunde.Name = q->text(1);
            oKunde.Strasse = q->text(2);
            oKunde.Ort = q->text(3);
            oKunde.Land = q->text(4);
            oKunde.Email = q->text(5);
            oKunde.ebayName = q->text(6);
            oKunde.Kunde = q->flag(7);
            oKunde.Lieferant = q->flag(8);
            return true;
        });
}

bool checkkundeStatus(const QString& sebayname, const QString& sDatum)
{
    VELMORA_PROC("modGlobal", "Public Function checkkundeStatus(sebayname As String, sDatum As String) As Boolean");
    Q_UNUSED(sDatum);
    return recordOperation(
        QStringLiteral("Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:"), false, [&] {
            // A pure test for existence: one matching row is enough. IFNULL counts a flag that was
            // never set as 0, and all five must be 0 in the same row, so a sale with only
            // Versendet set does not count.
            Query q(QStringLiteral(
                "SELECT 1 FROM Auktionen WHERE ebayName = ?1 AND IFNULL(Bezahlt, 0) = 0 AND "
                "IFNULL(Bewertet, 0) = 0 AND IFNULL(Versendet, 0) = 0 AND "
                "IFNULL(Bewerungabgegeben, 0) = 0 AND IFNULL(Abgeschlossen, 0) = 0 AND "
                "Standarduser = ?2 LIMIT 1"));
            q->bind(1, sebayname).bind(2, user());
            return q->step();
        });
}

} // namespace velmora::postelo
