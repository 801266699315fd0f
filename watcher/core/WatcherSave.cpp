/*
 * Stores and queries watched auctions, queued item numbers and unwanted bidders through prepared
 * statements on the shared connection. Single flags and the picture path go through setColumn(),
 * whole rows through the helpers in the data namespace. Functions marked VELMORA_PROC_NO_HANDLER
 * let an exception pass to the caller, while the others run their statement inside errors::guard
 * or a catch block. The member's name comes from settings(), so the settings must be read before
 * any of the member's rows can be found.
 */
#include "watcher/core/WatcherSave.h"

#include "watcher/core/LoopYield.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherSql.h"

#include "common/basic/Conversions.h"
#include "common/data/WatcherTable.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

namespace velmora::watcher {

namespace {

// Returns a reference into the shared settings, so a changed member name takes effect with the
// next statement.
const QString& user()
{
    return settings().sStandardUser;
}

// One column of the member's row of an item set to a value. The column comes
// from the callers here, never from outside.
void setColumn(const char* column, const QString& Artikelnummer, const QVariant& value)
{
    // A column name cannot be a bound parameter, so it is joined into the text; the value and both
    // keys are bound. For "bneu" the text reads "SET bneu = ?1". When no row matches, nothing is
    // changed and no error arises.
    db::Statement st = sql::connection().prepare(
        QStringLiteral("UPDATE TabAuktionenWatcher SET ") + QLatin1String(column) +
        QStringLiteral(" = ?1 WHERE StandardUser = ?2 AND Artikelnummer = ?3"));
    st.bind(1, value).bind(2, user()).bind(3, Artikelnummer);
    st.exec();
}

// True is stored as -1, the Basic form of a true value, so a query that compares a flag with 1
// would miss it.
QVariant flagValue(bool b)
{
    return QVariant(qint64(b ? -1 : 0));
}

// The numeric beginning of an item number; 0 for none.
qint64 leadingNumber(const QString& text)
{
    return qint64(errors::converted([&] { return basic::Val(text); }));
}

} // namespace

// The writes below up to save_bKalendar_Auktion handle no failure of their
// own: the caller's handler reports it under the caller's name and line.
bool save_Auktion(cAuktion& tempauktion, bool Update)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData",
        "Public Function save_Auktion(tempauktion As cAuktion, Update As Boolean) As Boolean");
    cAuktion& a = tempauktion;
    db::Database& db = sql::connection();
    // The update path returns before the tool marks are worked out; they are passed only with a
    // new row.
    if (Update) {
        const data::WatcherRowUpdate row = data::watcherRowUpdate(a);
        VELMORA_LINE;
        data::updateWatcherRow(db, user(), a.sArtikelnummer(), row);
        return true;
    }
    const Settings& s = settings();
    data::WatcherRowInsert row = data::watcherRowInsert(a);
    // Each mark is set only when its setting is exactly 1; a value such as 0 or 2 leaves it off.
    row.marks = data::WatcherRowInsert::ToolMarks{s.lQNFremde == 1, s.lTikora == 1};
    VELMORA_LINE;
    data::insertWatcherRow(db, user(), row);
    return true;
}

// The result is never false: a failed statement throws past the return, so the caller needs a
// handler of its own.
bool save_checked(const QString& Artikelnummer, bool checked)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData",
        "Public Function save_checked(Artikelnummer As String, checked As Boolean) As Boolean");
    setColumn("bchecked", Artikelnummer, flagValue(checked));
    return true;
}

bool save_bneu(const QString& Artikelnummer, bool checked)
{
    VELMORA_PROC(
        "ModData",
        "Public Function save_bneu(Artikelnummer As String, checked As Boolean) As Boolean");
    try {
        // True means that the statement ran, not that a row was changed; an unknown item number
        // also gives true.
        setColumn("bneu", Artikelnummer, flagValue(checked));
        return true;
    } catch (...) {
        return false;
    }
}

bool save_bRoteListe(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER("ModData",
                            "Public Function save_bRoteListe(Artikelnummer As String) As Boolean");
    // This only ever sets the flag, so a repeated call for the same item leaves it as it is.
    setColumn("bRedlist", Artikelnummer, flagValue(true));
    return true;
}

bool save_bTikora_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData", "Public Function save_bTikora_Auktion(Artikelnummer As String) As Boolean");
    setColumn("bTikora", Artikelnummer, flagValue(true));
    return true;
}

bool save_bKalendar_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData", "Public Function save_bKalendar_Auktion(Artikelnummer As String) As Boolean");
    setColumn("bKalender", Artikelnummer, flagValue(true));
    return true;
}

bool save_Picture(const QString& Artikelnummer, const QString& pfad)
{
    VELMORA_PROC(
        "ModData",
        "Public Function save_Picture(Artikelnummer As String, pfad As String) As Boolean");
    try {
        setColumn("Bild", Artikelnummer, pfad);
        return true;
    } catch (...) {
        return false;
    }
}

void deleteAuktion(long tabid)
{
    VELMORA_PROC("ModData", "Public Function deleteAuktion(tabid As Long)");
    errors::guard([&] {
        db::Statement st = sql::connection().prepare(
            QStringLiteral("DELETE FROM TabAuktionenWatcher WHERE tabid = ?1"));
        // The row is chosen by its tabid, not by item number; a tabid that no row has deletes
        // nothing.
        st.bind(1, qint64(tabid));
        VELMORA_LINE;
        st.exec();
    });
}

void Neudeletesub()
{
    VELMORA_PROC("ModData", "Public Sub Neudeletesub()");
    errors::guard([&] {
        db::Statement st = sql::connection().prepare(
            QStringLiteral("UPDATE TabAuktionenWatcher SET bneu = 0 WHERE StandardUser = ?1"));
        st.bind(1, user());
        VELMORA_LINE;
        st.exec();
    });
}

bool save_EigenAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function save_EigenAuktionen(Artikelnummer As String) As Boolean");
    try {
        // A number already queued counts as success and gets no second row.
        if (exist_Watcher(Artikelnummer))
            return true;
        data::insertOwnItem(sql::connection(), user(), Artikelnummer, QStringLiteral("0"));
        return true;
    } catch (...) {
        return false;
    }
}

bool exist_Watcher(const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function exist_Watcher(Artikelnummer As String) As Boolean");
    bool found = false;
    errors::guard([&] {
        db::Statement st = sql::connection().prepare(QStringLiteral(
            "SELECT 1 FROM TabMorbekuEigene WHERE Artikelnummer = ?1 AND StandardUser = ?2"));
        st.bind(1, Artikelnummer).bind(2, user());
        VELMORA_LINE;
        // The query selects a constant because only the existence of a row matters: the first step
        // answers it, and reset ends the read there.
        found = st.step();
        st.reset();
    });
    return found;
}

std::vector<qint64> read_AllWatcherBad()
{
    VELMORA_PROC("ModData", "Public Function read_AllWatcherBad() As Collection");
    std::vector<qint64> result;
    WatcherListModel& list = listModel();
    errors::guard([&] {
        // Clearing inside the guarded body makes it start from an empty list however often it is
        // run.
        result.clear();
        list.setProgressValue(0);
        // The IS NOT NULL test is essential: a single NULL in the inner list would make NOT IN
        // true for no row, and the result would be empty. ?1 stands twice but is bound once. With
        // bEigeneauto off, rows whose Eigene is '1' are left out, and so are those where it is
        // NULL, since that comparison is not true either.
        db::Statement st = sql::connection().prepare(
            QStringLiteral("SELECT Artikelnummer FROM TabMorbekuEigene WHERE Artikelnummer NOT IN "
                           "(SELECT Artikelnummer FROM TabAuktionenWatcher WHERE StandardUser = ?1 "
                           "AND Artikelnummer IS NOT NULL) AND StandardUser = ?1") +
            (settings().bEigeneauto ? QString() : QStringLiteral(" AND Eigene <> '1'")));
        st.bind(1, user());
        VELMORA_LINE;
        LoopYield yield;
        while (st.step()) {
            list.setProgressValue(list.progressValue() + 1);
            result.push_back(leadingNumber(st.text(0)));
            // The test follows the push, so the number just read is kept and a cancelled read
            // returns what it has so far. The flag is not cleared here; if it is still set from
            // before, the read ends after its first number.
            if (viewState().bAbbruch) {
                st.reset();
                break;
            }
            // The cancel button sets bAbbruch from among these events.
            yield.afterRow();
        }
    });
    // Stands after the guarded body, so that a cancelled read hides the progress as well as a
    // finished one.
    list.setProgressVisible(false);
    return result;
}

bool Exist_Artikel(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function Exist_Artikel(Artikelnummer As String) As Boolean");
    bool found = false;
    // Looks in the table of watched auctions, whereas exist_Watcher() looks in the queue; an item
    // may be in one and not in the other.
    errors::guard([&] {
        db::Statement st = sql::connection().prepare(QStringLiteral(
            "SELECT 1 FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Artikelnummer = ?2"));
        st.bind(1, user()).bind(2, Artikelnummer);
        VELMORA_LINE;
        found = st.step();
        st.reset();
    });
    return found;
}

bool storedUnderOtherRow(const QString& Artikelnummer, long tabid)
{
    // If the item is stored only under tabid 7, asking with 7 gives false and asking with 9 gives
    // true. There is no guard, so a failed read cannot pass for "not stored".
    db::Statement st = sql::connection().prepare(
        QStringLiteral("SELECT 1 FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND "
                       "Artikelnummer = ?2 AND tabid <> ?3"));
    st.bind(1, user()).bind(2, Artikelnummer).bind(3, qint64(tabid));
    const bool found = st.step();
    st.reset();
    return found;
}

NameCollection read_Morbeku()
{
    VELMORA_PROC("ModData", "Public Function read_Morbeku() As Collection");
    NameCollection names;
    errors::guard([&] {
        names.clear();
        db::Statement st = sql::connection().prepare(
            QStringLiteral("SELECT Morbeku FROM TabMorbeku WHERE StandardUser = ?1"));
        st.bind(1, user());
        VELMORA_LINE;
        while (st.step())
            names.add(st.text(0)); // a name there already in other letters is skipped
    });
    return names;
}

} // namespace velmora::watcher
