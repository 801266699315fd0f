/*
 * Stores, loads, deletes and groups sales in the table Auktionen for the current user. Each
 * operation runs its SQL inside recordOperation, which turns a thrown error into a message and the
 * given fallback result. Saving and deleting first look up the rowid through saleRow and then
 * change just that row, while loading picks its row by the same conditions and order. The column
 * lists at the top drive both the SQL text and the parameter or column numbers, so their order
 * must stay in step with the binding code.
 */
#include "mail-manager/core/Auktionen.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/IniValues.h"
#include "platform/Clock.h"

namespace velmora::postelo {

namespace {

// Asked for at each statement instead of being cached, so a query uses the user name set at that
// moment.
const QString& user()
{
    return settings().Username;
}

const QString kSaveFailed = QStringLiteral("Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:");
const QString kLoadFailed = QStringLiteral("Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:");
const QString kGroupFailed = QStringLiteral("Beim Laden der GruppenID ist ein Fehler aufgetreten:");

// Looks across all users on purpose of uniqueness: unlike the other lookups it has no Standarduser
// condition, so a new identity cannot equal one stored under another user.
bool idExists(const QString& id)
{
    Query q(QStringLiteral("SELECT 1 FROM Auktionen WHERE AuktionsID = ?1 LIMIT 1"));
    q->bind(1, id);
    return q->step();
}

// The columns both saves write, bound from ?1 to ?16.
void bindCommon(db::Statement& s, const tAuktion& a, const QString& sKundennr)
{
    // The numbers follow the order of kCommonColumns; a column moved there without moving its bind
    // here would put values into the wrong columns.
    s.bind(1, sKundennr);
    s.bind(2, a.AuktionsNr);
    s.bind(3, checklaenge(a.Titel));
    s.bind(4, db::dateText(funCDate(a.EndeDatum)));
    s.bind(5, a.Status);
    s.bind(6, a.Preis);
    s.bind(7, a.Menge);
    s.bind(8, a.Betrag);
    s.bind(9, checklaenge(a.Versandkosten));
    s.bind(10, checklaenge(a.Hinweise));
    s.bind(11, checklaenge(a.Zahlungshinweise));
    s.bind(12, checklaenge(a.Bemerkungen));
    s.bind(13, checklaenge(a.Mitteilungen));
    s.bind(14, checklaenge(a.Bezahlung));
    s.bind(15, a.EmailText);
    s.bind(16, user());
}

// commonAssignments splits this text at comma plus space, so that exact separator must be kept.
// The position gives the parameter number: KundenNr is ?1 and Standarduser, the sixteenth, is ?16.
// A further column would also shift ?17 and up in the insert and the update.
const QString kCommonColumns = QStringLiteral(
    "KundenNr, AuktionsNr, Titel, EndeDatum, Status, Preis, Menge, Betrag, Versandkosten, "
    "Hinweise, Zahlungshinweise, Bemerkungen, Mitteilungen, Bezahlung, EmailText, Standarduser");

// "KundenNr = ?1, AuktionsNr = ?2, …" over the common columns.
QString commonAssignments()
{
    const QStringList names = kCommonColumns.split(QStringLiteral(", "));
    QStringList set;
    for (qsizetype i = 0; i < names.size(); ++i)
        set << names[i] + QStringLiteral(" = ?") + QString::number(i + 1);
    return set.join(QStringLiteral(", "));
}

// Writes the sixteen common columns plus five that only an insert sets: Versandinfos,
// Versandversicherung, ebayName, GruppenID and AuktionsID. A later update through funSaveAuktion
// leaves those five as they are. The caller supplies the transaction.
void insertSale(const tAuktion& a, const QString& sKundennr, const QString& id)
{
    Query q(QStringLiteral("INSERT INTO Auktionen (") + kCommonColumns +
            QStringLiteral(", Versandinfos, Versandversicherung, ebayName, GruppenID, AuktionsID) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                           "?15, ?16, ?17, ?18, ?19, ?20, ?21)"));
    bindCommon(*q, a, sKundennr);
    q->bind(17, checklaenge(a.Versandinfos));
    q->bind(18, checklaenge(a.Versandversicherung));
    q->bind(19, a.ebayName);
    q->bind(20, a.GruppenID);
    // A null string is stored as SQL NULL, whereas an empty but non-null one is bound as text.
    if (id.isNull())
        q->bindNull(21);
    else
        q->bind(21, id);
    q->exec();
}

// Reads a column that must have a value; the error thrown for a null ends the whole operation
// through recordOperation.
QString text(db::Statement& s, int column)
{
    if (s.isNull(column))
        throw errors::Error(94, QStringLiteral("Unzulässige Verwendung von Null"));
    return s.text(column);
}

// Text that does not parse as a date is returned as stored, so an odd end date does not stop the
// load; only a null does.
QString dateColumnText(db::Statement& s, int column)
{
    const QString t = text(s, column);
    const QDateTime d = db::parseDate(t);
    return d.isValid() ? suite::generalDate(d) : t;
}

// A loaded sale's text columns in the order read: a null fails the load, but
// for Versandinfos, which may be null; the end date is shown as a date.
enum class Read { Text, Date, Nullable };
struct LoadedColumn
{
    const char* name;
    QString tAuktion::*field;
    Read read;
};
// The SELECT is built from this table and the results are read back by the same index, so a new
// text column needs just one entry here. GruppenID is not listed, so loading leaves that field of
// the record untouched.
constexpr LoadedColumn kLoadedColumns[] = {
    {"KundenNr", &tAuktion::KundenNr, Read::Text},
    {"AuktionsNr", &tAuktion::AuktionsNr, Read::Text},
    {"Titel", &tAuktion::Titel, Read::Text},
    {"EndeDatum", &tAuktion::EndeDatum, Read::Date},
    {"Status", &tAuktion::Status, Read::Text},
    {"Preis", &tAuktion::Preis, Read::Text},
    {"Menge", &tAuktion::Menge, Read::Text},
    {"Betrag", &tAuktion::Betrag, Read::Text},
    {"Versandkosten", &tAuktion::Versandkosten, Read::Text},
    {"Versandversicherung", &tAuktion::Versandversicherung, Read::Text},
    {"Hinweise", &tAuktion::Hinweise, Read::Text},
    {"Versandinfos", &tAuktion::Versandinfos, Read::Nullable},
    {"Zahlungshinweise", &tAuktion::Zahlungshinweise, Read::Text},
    {"Bemerkungen", &tAuktion::Bemerkungen, Read::Text},
    {"Mitteilungen", &tAuktion::Mitteilungen, Read::Text},
    {"Bezahlung", &tAuktion::Bezahlung, Read::Text},
    {"EmailText", &tAuktion::EmailText, Read::Text},
    {"ebayName", &tAuktion::ebayName, Read::Text},
    {"AuktionsID", &tAuktion::AuktionsID, Read::Text},
};
constexpr int kLoadedCount = int(std::size(kLoadedColumns));

QString loadedText(db::Statement& s, int column)
{
    switch (kLoadedColumns[column].read) {
    case Read::Date:
        return dateColumnText(s, column);
    case Read::Nullable:
        return s.text(column);
    case Read::Text:
        break;
    }
    return text(s, column);
}

} // namespace

// Should several rows share an identity, the lowest rowid wins. funLoadAuktion uses the same
// conditions and order, so a save or delete reaches the row that was loaded.
qint64 saleRow(const QString& auktionsID)
{
    Query q(
        QStringLiteral("SELECT rowid FROM Auktionen WHERE AuktionsID = ?1 AND Standarduser = ?2 "
                       "ORDER BY rowid LIMIT 1"));
    q->bind(1, auktionsID).bind(2, user());
    return q->step() ? q->number(0) : -1;
}

QString newAuktionsID(const QString& sAuktionsNr)
{
    const QString base = suite::generalDate(Clock::instance().now()) + sAuktionsNr;
    QString id = base;
    // The suffix starts at 2: if the base text is taken, the loop tries base-2, then base-3, until
    // one is free.
    for (int n = 2; idExists(id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    return id;
}

// Three outcomes are kept apart: no value means the check failed and gives false, so nothing is
// stored unchecked; a value of false means the number is new and gives true; a value of true
// leaves the decision to the user.
bool checkAuktionnew(tAuktion& oAuktion)
{
    VELMORA_PROC("modGlobal", "Public Function checkAuktionnew(oAuktion As tAuktion) As Boolean");
    const std::optional<bool> found = recordOperation(
        QStringLiteral("Beim Prüfen der Auktionsdaten ist ein Fehler aufgetreten:"),
        std::optional<bool>(), [&]() -> std::optional<bool> {
            Query q(QStringLiteral("SELECT 1 FROM Auktionen WHERE AuktionsNr = ?1 AND "
                                   "Standarduser = ?2 LIMIT 1"));
            q->bind(1, oAuktion.AuktionsNr).bind(2, user());
            return q->step();
        });
    if (!found)
        return false;
    if (!*found)
        return true;
    // Asked outside recordOperation, when the query is already gone, so no open read stands while
    // the box waits for an answer.
    return prompter().askYesNo(Prompter::Icon::Question, programName(),
                               QStringLiteral("Diese Auktionsnummer existiert schon in der "
                                              "Datenbank, soll diese Email trotzdem gespeichert "
                                              "werden?"));
}

bool funSaveAuktionnew(tAuktion& oAuktion, QString& sKundennr)
{
    VELMORA_PROC("modGlobal", "Public Function funSaveAuktionnew(oAuktion As tAuktion, sKundennr As String) As Boolean");
    return recordOperation(kSaveFailed, false, [&] {
        // The group id replaces the caller's sKundennr before the insert, and the change stays
        // even if the insert then fails.
        if (!oAuktion.GruppenID.isEmpty())
            sKundennr = oAuktion.GruppenID;
        db::Transaction tx(connection());
        // The new identity goes only into the row; oAuktion.AuktionsID is not updated with it.
        insertSale(oAuktion, sKundennr, newAuktionsID(oAuktion.AuktionsNr));
        tx.commit();
        return true;
    });
}

bool storeTogether(const std::function<bool()>& steps)
{
    // A failed step's message waits until the transaction is undone: no box
    // stands while the other programs' writes wait for this one.
    HeldFailures held;
    // Returning false or throwing leaves the lambda without a commit, and tx is destroyed there,
    // before held.show() below brings up the messages.
    const bool done = recordOperation(kSaveFailed, false, [&] {
        db::Transaction tx(connection());
        if (!steps())
            return false;
        tx.commit();
        return true;
    });
    held.show();
    return done;
}

// Updates the row if it still exists, otherwise inserts it again. The group id overrides sKundennr
// only on the insert path; an update writes the customer number exactly as passed in.
bool funSaveAuktion(tAuktion& oAuktion, QString& sKundennr)
{
    VELMORA_PROC("modGlobal", "Public Function funSaveAuktion(oAuktion As tAuktion, sKundennr As String) As Boolean");
    return recordOperation(kSaveFailed, false, [&] {
        db::Transaction tx(connection());
        const qint64 row = saleRow(oAuktion.AuktionsID);
        if (row < 0) {
            // The row vanished since it was loaded: it comes back under its own identity.
            if (!oAuktion.GruppenID.isEmpty())
                sKundennr = oAuktion.GruppenID;
            // A record that already has an identity keeps it, so later loads by that identity
            // still find the sale; only one without gets a new one.
            insertSale(oAuktion, sKundennr,
                       oAuktion.AuktionsID.isEmpty() ? newAuktionsID(oAuktion.AuktionsNr)
                                                     : oAuktion.AuktionsID);
        } else {
            // The text depends on no sale data, so it is built once and reused. The rowid takes
            // ?17, the first number after the common columns.
            static const QString update = QStringLiteral("UPDATE Auktionen SET ") +
                                          commonAssignments() +
                                          QStringLiteral(" WHERE rowid = ?17");
            Query q(update);
            bindCommon(*q, oAuktion, sKundennr);
            q->bind(17, static_cast<long long>(row));
            q->exec();
        }
        tx.commit();
        return true;
    });
}

bool subDeleteAuktion(tAuktion& oAuktion)
{
    VELMORA_PROC("modGlobal", "Public Function subDeleteAuktion(oAuktion As tAuktion) As Boolean");
    return recordOperation(kSaveFailed, false, [&] {
        db::Transaction tx(connection());
        const qint64 row = saleRow(oAuktion.AuktionsID);
        // Throwing instead of returning false makes recordOperation show a message, so a missing
        // row is reported to the user.
        if (row < 0)
            throw errors::Error(3021, QStringLiteral("Kein aktueller Datensatz."));
        // Deleting by rowid removes a single row, even if others carry the same AuktionsID.
        Query q(QStringLiteral("DELETE FROM Auktionen WHERE rowid = ?1"));
        q->bind(1, static_cast<long long>(row));
        q->exec();
        tx.commit();
        return true;
    });
}

bool funLoadAuktion(tAuktion& oAuktion, const QString& sNummer)
{
    VELMORA_PROC("modGlobal", "Public Function funLoadAuktion(oAuktion As tAuktion, sNummer As String) As Boolean");
    return recordOperation(kLoadFailed, false, [&] {
        // Built on the first call and then reused. The columns of kLoadedColumns come first,
        // followed by a flag and date pair for each state, which is the layout the reading below
        // counts on.
        static const QString sql = [] {
            QString text = QStringLiteral("SELECT ");
            for (int c = 0; c < kLoadedCount; ++c)
                text += (c ? QStringLiteral(", ") : QString()) +
                        QString::fromUtf8(kLoadedColumns[c].name);
            for (int i = 0; i < kStateCount; ++i)
                text += QStringLiteral(", \"") + QString::fromUtf8(stateInfo(i).flagColumn) +
                        QStringLiteral("\", \"") + QString::fromUtf8(stateInfo(i).dateColumn) +
                        QLatin1Char('"');
            text += QStringLiteral(" FROM Auktionen WHERE AuktionsID = ?1 AND Standarduser = ?2 "
                                   "ORDER BY rowid LIMIT 1");
            return text;
        }();
        Query q(sql);
        q->bind(1, sNummer).bind(2, user());
        if (!q->step())
            return false;
        db::Statement& s = *q;
        tAuktion& a = oAuktion;
        for (int c = 0; c < kLoadedCount; ++c)
            a.*kLoadedColumns[c].field = loadedText(s, c);
        for (int i = 0; i < kStateCount; ++i) {
            // With 19 loaded columns, state 0 has its flag in column 19 and its date in 20, state
            // 1 in 21 and 22.
            const int flag = kLoadedCount + 2 * i;
            // An unset flag gives the zero date without looking at the date column, which may then
            // be null or unreadable. A set flag demands a valid date: a null raises error 94, an
            // unreadable text error 13, and the load fails.
            if (!s.flag(flag)) {
                a.StatusDatum[i] = zeroDate();
                continue;
            }
            const QDateTime d = db::parseDate(text(s, flag + 1));
            if (!d.isValid())
                throw errors::Error(13, QStringLiteral("Typen unverträglich"));
            a.StatusDatum[i] = d;
        }
        return true;
    });
}

std::optional<QString> LoadMaxGruppenID(const QString& sebayname)
{
    VELMORA_PROC("modGlobal", "Public Function LoadMaxGruppenID(sebayname As String) As String");
    using Result = std::optional<QString>;
    return recordOperation(kGroupFailed, Result(), [&]() -> Result {
        Query q(QStringLiteral("SELECT KundenNr FROM Kunden WHERE Standarduser = ?1 AND "
                               "ebayName = ?2 ORDER BY rowid LIMIT 1"));
        q->bind(1, user()).bind(2, sebayname);
        // No matching customer gives a result that holds an empty string, which callers must tell
        // apart from the result without a value that stands for a failed read.
        return q->step() ? q->text(0) : QString();
    });
}

bool saveGruppenID(const QString& sGruppenID, const QString& sebayname)
{
    VELMORA_PROC("modGlobal", "Public Function saveGruppenID(sGruppenID As String, sebayname As String) As Boolean");
    return recordOperation(kSaveFailed, false, [&] {
        // ?1 fills both columns, so GruppenID and KundenNr stay equal on grouped sales. IFNULL
        // counts a sale with no Bezahlt entry as unpaid. True is returned even when no row
        // matched.
        Query q(QStringLiteral("UPDATE Auktionen SET GruppenID = ?1, KundenNr = ?1 WHERE "
                               "ebayName = ?2 AND IFNULL(Bezahlt, 0) = 0 AND Standarduser = ?3"));
        q->bind(1, sGruppenID).bind(2, sebayname).bind(3, user());
        q->exec();
        return true;
    });
}

// False can also mean that the query failed, so it does not prove that no grouped sale exists.
bool checkgruppierteMails(const QString& sKundennr)
{
    VELMORA_PROC("modGlobal", "Public Function checkgruppierteMails(sKundennr As String) As Boolean");
    return recordOperation(kGroupFailed, false, [&] {
        Query q(QStringLiteral("SELECT 1 FROM Auktionen WHERE Standarduser = ?1 AND GruppenID = ?2 LIMIT 1"));
        q->bind(1, user()).bind(2, sKundennr);
        return q->step();
    });
}

std::optional<QList<GroupEntry>> funLoadAuktiongruppiert(const QString& sKundennr)
{
    VELMORA_PROC("modGlobal", "Public Function funLoadAuktiongruppiert(sKundennr As String) As Collection");
    using Result = std::optional<QList<GroupEntry>>;
    return recordOperation(kLoadFailed, Result(), [&]() -> Result {
        // Selects by KundenNr, not GruppenID; grouped sales are found because saveGruppenID writes
        // the id to both. Sorting uses the stored date value, not the display text made below, and
        // rowid settles ties.
        Query q(QStringLiteral("SELECT AuktionsNr, Titel, EndeDatum, Preis, Menge, Betrag, "
                               "Versandkosten, Versandversicherung, AuktionsID FROM Auktionen "
                               "WHERE KundenNr = ?1 AND Standarduser = ?2 ORDER BY EndeDatum ASC, rowid"));
        q->bind(1, sKundennr).bind(2, user());
        QList<GroupEntry> rows;
        while (q->step()) {
            GroupEntry e;
            e.reserve(9);
            // Column 2 is EndeDatum, the one shown as a date. A null in any of the nine columns
            // fails the whole list, not just its row.
            for (int c = 0; c < 9; ++c)
                e << (c == 2 ? dateColumnText(*q, c) : text(*q, c));
            rows << e;
        }
        // An empty result becomes no value, so a returned list has at least one entry.
        if (rows.isEmpty())
            return std::nullopt;
        return rows;
    });
}

} // namespace velmora::postelo
