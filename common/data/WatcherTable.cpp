/*
 * Loads the standard user's watched auctions into shared records and writes records back to
 * TabAuktionenWatcher. The class methods supply the connection and the current member name. The
 * free functions beneath them take both as arguments, together with a plain row struct filled from
 * a record's getters, so they depend on no global state. Reading sends its errors to the reporter,
 * while the writes let exceptions pass to the caller; their true result therefore says only that
 * the statement ran, not that a row matched.
 */
#include "common/data/WatcherTable.h"

#include "common/data/Globals.h"
#include "common/data/RowValues.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

#include "common/support/modHTML2Text.h"
#include <cmath>

namespace velmora::data {

using records::cAuktion;
namespace rv = rowvalues;

void useLauncherStandardUser()
{
    // Hands over the address of the global name, not a copy of its present value, so that string
    // must outlive the record classes' use of it.
    records::setStandardUserSource(&globals().sStandardUser);
}

long funcCheckNullLng(const QVariant& vWert)
{
    VELMORA_PROC("modData", "Function funcCheckNullLng(vWert As Variant) As Long");
    if (vWert.isNull())
        return 0;
    // Going on or leaving both give 0.
    long n = 0;
    // n is assigned only once the conversion has succeeded, so a failure leaves the 0 set above.
    errors::runHandled("modData", "funcCheckNullLng",
                       [&] { n = long(errors::converted([&] { return basic::CLng(vWert); })); });
    return n;
}

db::Database& connectionOf(db::Database* given, bool openIfMissing)
{
    if (given)
        return *given;
    // Opening is left to callers that ask for it. The connection is looked up again afterwards, so
    // an InitDB that left none ends in the error below instead of a null reference.
    if (!db::sharedConnection() && openIfMissing)
        db::InitDB();
    if (db::Database* shared = db::sharedConnection())
        return *shared;
    throw errors::Error(91,
                        QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
}

// m_db stays null, so each call looks up the shared connection afresh; the object may be created
// before that connection is open.
WatcherTable::WatcherTable() {}

WatcherTable::WatcherTable(db::Database& db) : m_db(&db) {}

db::Database& WatcherTable::connection()
{
    return connectionOf(m_db, false);
}

AuctionList WatcherTable::read_Auktionen()
{
    VELMORA_PROC("modData", "Public Function read_Auktionen() As Collection");
    AuctionList result;
    bool left = false;
    rv::readReporting("read_Auktionen", result, [&] { left = !readRows(result); });
    // Returns before m_colAuktionen is touched: a read that was left loses its partial rows but
    // not the last good list.
    if (left)
        return {};
    // An empty result does not replace the last list. The assignment copies pointers only, so a
    // change to a record shows in both lists.
    if (!result.isEmpty())
        m_colAuktionen = result;
    return result;
}

// Appends one record per row. A record joins the list only after all its values were read, so
// returning false midway drops the current one and keeps the earlier ones in result.
bool WatcherTable::readRows(AuctionList& result)
{
    const QString& me = globals().sStandardUser;
    db::Statement st = connection().prepare(QStringLiteral(
        "select * from TabAuktionenWatcher where StandardUser = ? and bRedlist = 0"));
    st.bind(1, me);

    bool first = true;
    int cEndet = 0, cBeendet = 0, cVerkauf = 0, cBewK = 0, cBewV = 0, cNr = 0, cPreis = 0,
        cHoechst = 0, cSofort = 0, cMenge = 0, cGebote = 0, cGeboten = 0, cChecked = 0;
    // Numbers follow the row order from 2 on: three rows get 2, 3 and 4.
    long id = 2;
    while (st.step()) {
        // Column positions are the same for all rows of a statement, so the names are looked up
        // once, at the first row; an empty result needs no lookup.
        if (first) {
            cEndet = rv::column(st, "Endet");
            cBeendet = rv::column(st, "bBeendet");
            cVerkauf = rv::column(st, "Verkauf");
            cBewK = rv::column(st, "lBewertungK");
            cBewV = rv::column(st, "lBewertungV");
            cNr = rv::column(st, "Artikelnummer");
            cPreis = rv::column(st, "Preis");
            cHoechst = rv::column(st, "Höchstbieter");
            cSofort = rv::column(st, "Sofortkaufen");
            cMenge = rv::column(st, "Menge");
            cGebote = rv::column(st, "Gebote");
            cGeboten = rv::column(st, "FlagGeboten");
            cChecked = rv::column(st, "bchecked");
            first = false;
        }
        auto a = std::make_shared<cAuktion>();
        a->setID(id++);
        // A date or flag that cannot be read goes to the reporter; going on
        // leaves the member at its empty value, leaving ends the read.
        if (!rv::readValue("read_Auktionen", [&] { a->setdEndet(rv::requireDate(st, cEndet)); }))
            return false;
        if (!rv::readValue("read_Auktionen",
                           [&] { a->setbBeendet(rv::requireFlag(st, cBeendet)); }))
            return false;
        a->setsverkauf(st.text(cVerkauf));
        // Ownership is worked out from the seller's name just set; the row's FlagEigene is not
        // consulted.
        a->setbEigene(a->sverkauf() == me);
        a->setlBewertungK(rv::longValue(st, cBewK));
        a->setlBewertungV(rv::longValue(st, cBewV));
        a->setsArtikelnummer(st.text(cNr));
        a->setsPreis(st.text(cPreis));
        a->setsHöchstbieter(st.text(cHoechst));
        a->setsSofortkaufen(st.text(cSofort));
        a->setsMenge(st.text(cMenge));
        a->setlGebote(rv::longValue(st, cGebote));
        // The stored flag comes first, so the high-bidder test below can raise it but not clear
        // it.
        if (!rv::readValue("read_Auktionen",
                           [&] { a->setbGeboten(rv::requireFlag(st, cGeboten)); }))
            return false;
        if (!rv::readValue("read_Auktionen",
                           [&] { a->setbchecked(rv::requireFlag(st, cChecked)); }))
            return false;
        // Read through the getter, so an empty high bidder is "---" from here on;
        // an empty own name never matches it.
        if (a->sHöchstbieter() == me)
            a->setbGeboten(true);
        result.append(std::move(a));
    }
    return true;
}

bool WatcherTable::save_Auktion(cAuktion& tempauktion, bool Update)
{
    VELMORA_PROC_NO_HANDLER(
        "modData",
        "Public Function save_Auktion(tempauktion As cAuktion, Update As Boolean) As Boolean");
    return Update ? updateAuction(tempauktion) : insertAuction(tempauktion);
}

// Tries a single statement first and falls back to two in a transaction when the end date changes
// or the caller already has a transaction open. When no row matches, the fallback runs as well and
// changes nothing.
void updateWatcherRow(db::Database& db, const QString& member, const QString& Artikelnummer,
                      const WatcherRowUpdate& row)
{
    const QString hoechstbieter = support::HTMLDecode(row.Hoechstbieter);
    // Both uses of setValues share these bindings, so the numbers here must match ?1 to ?15 in its
    // text. Values 14 and 15 select the rows, the others are written.
    const auto bindValues = [&](db::Statement& st) {
        st.bind(1, row.Preis);
        st.bind(2, hoechstbieter);
        st.bind(3, row.Sofortkaufen);
        st.bind(4, row.lBewertungK);
        st.bind(5, row.Menge);
        st.bind(6, row.FlagEigene);
        st.bind(7, row.FlagGeboten);
        st.bind(8, row.bneu);
        st.bind(9, row.bchecked);
        st.bind(10, row.lIcon);
        st.bind(11, row.letzteAktu);
        st.bind(12, row.bebaycancel);
        st.bind(13, row.Gebote);
        st.bind(14, member);
        st.bind(15, Artikelnummer);
    };
    static const QString setValues = QStringLiteral(
        "update TabAuktionenWatcher set Preis = ?1, \"Höchstbieter\" = ?2, Sofortkaufen = ?3, "
        "lBewertungK = ?4, Menge = ?5, FlagEigene = ?6, FlagGeboten = ?7, bneu = ?8, "
        "bchecked = ?9, lIcon = ?10, letzteAktu = ?11, bebaycancel = ?12, Gebote = ?13 "
        "where StandardUser = ?14 and Artikelnummer = ?15");
    // Outside a transaction, rows whose end stays take one statement, atomic on
    // its own, and the background check saves a BEGIN and COMMIT per auction.
    // It writes nothing unless every row of the number keeps its end; then the
    // two statements below run as before.
    if (!db.inTransaction()) {
        // "is not" also compares Null, so a missing end equals a missing end. With two rows of one
        // number ending at 18:00 and 19:00 and a new end of 18:00, the second row differs, the
        // condition fails for both, and neither is written here.
        static const QString whileEndStays =
            setValues + QStringLiteral(" and not exists (select 1 from TabAuktionenWatcher where "
                                       "StandardUser = ?14 and Artikelnummer = ?15 and Endet "
                                       "is not ?16)");
        db::Statement st = db.cached(whileEndStays);
        bindValues(st);
        st.bind(16, row.Endet);
        st.exec();
        // The count covers matched rows even if their values stay the same, so 0 means that an end
        // differs or no row exists.
        if (db.changes() > 0)
            return;
    }
    // Endet is in an index, and naming it in the SET list rewrites the index
    // entry even when the value stays: one more encrypted page per refreshed
    // auction. So it is written apart, and only when it differs.
    db::Transaction t(db, db::Transaction::Nesting::Join);
    // Kept prepared: the background check stores one row per watched auction.
    db::Statement st = db.cached(setValues);
    bindValues(st);
    st.exec();
    // ?1 serves as both the new value and the comparison, so rows that already hold this end are
    // not touched.
    db::Statement end = db.cached(
        QStringLiteral("update TabAuktionenWatcher set Endet = ?1 where StandardUser = ?2 and "
                       "Artikelnummer = ?3 and Endet is not ?1"));
    end.bind(1, row.Endet).bind(2, member).bind(3, Artikelnummer);
    end.exec();
    t.commit();
}

// The existence test ignores Eigene: queueing the same number again with another mark leaves the
// first mark in place.
void insertOwnItem(db::Database& db, const QString& member, const QString& Artikelnummer,
                   const QString& Eigene)
{
    // An item the member has queued already stays one row: a listing that
    // shows it twice must not make the watcher load it twice.
    db::Statement st = db.prepare(
        QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) "
                       "select ?1, ?2, ?3 where not exists (select 1 from TabMorbekuEigene "
                       "where Artikelnummer = ?1 and StandardUser = ?3)"));
    st.bind(1, Artikelnummer).bind(2, Eigene).bind(3, member);
    st.exec();
}

bool WatcherTable::updateAuction(cAuktion& a)
{
    // All getters run before the statement is built, and the row holds their results, so side
    // effects of the getters cannot mix old and new values during binding.
    const WatcherRowUpdate row = watcherRowUpdate(a);
    updateWatcherRow(connection(), globals().sStandardUser, a.sArtikelnummer(), row);
    return true;
}

void insertWatcherRow(db::Database& db, const QString& member, const WatcherRowInsert& row)
{
    static const QString columns = QStringLiteral(
        "insert into TabAuktionenWatcher (Artikelnummer, Bezeichnung, Preis, Endet, "
        "\"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, "
        "StandardUser, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, bneu, bBeendet, "
        "bRedlist, lIcon, bchecked");
    // bneu, bRedlist and bchecked are literals and take no parameter, which shifts the later
    // numbers: bBeendet is the 22nd column but parameter 21, and lIcon the 24th column but
    // parameter 22. A new column must keep both texts and the bindings below in step.
    static const QString values = QStringLiteral(
        ") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, 0, ?, -1");
    static const QString withMarks =
        columns + QStringLiteral(", letzteAktu, bebaycancel, bKalender, bTikora") + values +
        QStringLiteral(", ?, 0, ?, ?)");
    static const QString stampedOnly =
        columns + QStringLiteral(", letzteAktu, bebaycancel") + values + QStringLiteral(", ?, 0)");
    static const QString plain = columns + values + QStringLiteral(")");
    // Decides between three statements: tool marks need 25 parameters, the time stamp alone 23,
    // and neither 22. Marks win when both are set, as that text includes the stamp.
    const bool stamped = row.marks || row.stampLetzteAktu;
    const auto decoded = [&](const QString& text) {
        return support::HTMLDecode(text, row.browserDecoding
                                             ? support::HtmlDecodeVariant::Browser
                                             : support::HtmlDecodeVariant::Standard);
    };
    db::Statement st = db.cached(row.marks ? withMarks : stamped ? stampedOnly : plain);
    // An invalid date skips the minute form even under Drop and is then stored as text or as a
    // date value, depending on missingDateAsText. With Drop, 18:30:59 goes in as 18:30.
    const auto bindDate = [&](int index, const QDateTime& value) {
        if (row.seconds == DateSeconds::Drop && value.isValid())
            st.bind(index, rowvalues::minutesText(value));
        else if (row.missingDateAsText)
            st.bind(index, rowvalues::secondsText(value));
        else
            st.bind(index, value);
    };
    st.bind(1, row.Artikelnummer);
    st.bind(2, decoded(row.Bezeichnung));
    st.bind(3, row.Preis);
    bindDate(4, row.Endet);
    st.bind(5, decoded(row.Hoechstbieter));
    st.bind(6, row.Sofortkaufen);
    st.bind(7, row.Menge);
    st.bind(8, row.Bild);
    st.bind(9, row.FlagEigene);
    st.bind(10, row.FlagGeboten);
    st.bind(11, row.Gebote);
    st.bind(12, decoded(row.Verkauf));
    st.bind(13, member);
    st.bind(14, row.cat0);
    st.bind(15, row.Cat1);
    st.bind(16, row.cat2);
    st.bind(17, row.Cat3);
    st.bind(18, row.Cat4);
    st.bind(19, row.lBewertungV);
    st.bind(20, row.lBewertungK);
    st.bind(21, row.bBeendet);
    st.bind(22, row.lIcon);
    // Bound only if the chosen text has a 23rd placeholder; the same test picked the statement
    // above.
    if (stamped)
        bindDate(23, row.letzteAktu);
    if (row.marks) {
        st.bind(24, row.marks->bKalender);
        st.bind(25, row.marks->bTikora);
    }
    st.exec();
}

bool WatcherTable::insertAuction(cAuktion& a)
{
    // The defaults of the row apply: no marks and no stamp, so letzteAktu is fetched from the
    // record but not written, and the row starts as running whatever the record's ended mark says.
    insertWatcherRow(connection(), globals().sStandardUser, watcherRowInsert(a));
    return true;
}

bool WatcherTable::save_bBeendet(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function save_bBeendet(Artikelnummer As String) As Boolean");
    // Flags set by literal in this table use -1 for true, as in the insert above.
    db::Statement st =
        connection().cached(QStringLiteral("update TabAuktionenWatcher set bBeendet = -1 where "
                                           "StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    return true;
}

bool WatcherTable::save_bebaycancel(const QString& Artikelnummer, bool checked)
{
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function save_bebaycancel(Artikelnummer As String, checked As "
                            "Boolean) As Boolean");
    db::Statement st =
        connection().prepare(QStringLiteral("update TabAuktionenWatcher set bebaycancel = ? where "
                                            "StandardUser = ? and Artikelnummer = ?"));
    // Placeholders count from left to right, so the new value in the SET part comes before the two
    // keys.
    st.bind(1, checked).bind(2, globals().sStandardUser).bind(3, Artikelnummer);
    st.exec();
    return true;
}

bool WatcherTable::save_setEndet(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function save_setEndet(Artikelnummer As String) As Boolean");
    db::Statement st = connection().prepare(QStringLiteral(
        "update TabAuktionenWatcher set Endet = ? where StandardUser = ? and Artikelnummer = ?"));
    // The time comes from the program's Clock, not from the database, and is stored as text with
    // seconds.
    st.bind(1, rv::secondsText(Clock::instance().now()))
        .bind(2, globals().sStandardUser)
        .bind(3, Artikelnummer);
    st.exec();
    return true;
}

} // namespace velmora::data
