/*
 * Serves the countdown clock's side of WatcherTable and clears queued items from TabMorbekuEigene.
 * The clock can ask whether an auction is already watched, flag an existing row, or insert a new
 * one through the shared insertWatcherRow. The lookup and the queue delete report their errors,
 * whereas the two writes let them reach the caller.
 */
#include "common/data/Globals.h"
#include "common/data/MorbekuData.h"
#include "common/data/RowValues.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

// The countdown clock's reads and writes of the watcher table.
namespace velmora::data {

using records::cAuktion;
namespace rv = rowvalues;

bool WatcherTable::Exist_Artikel(const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function Exist_Artikel(Artikelnummer As String) As Boolean");
    bool found = false;
    errors::runHandled("modData", "Exist_Artikel", [&] {
        // Fetched inside the handled step, so a connection that cannot be opened is reported too
        // and the answer stays false.
        db::Statement st = connectionOf(m_db, true)
                               .cached(QStringLiteral("select Artikelnummer from "
                                                      "TabAuktionenWatcher where StandardUser = "
                                                      "? and Artikelnummer = ?"));
        st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
        found = st.step();
        // One row is enough for the answer, so stepping stops early. The statement is cached and
        // outlives this call; without the reset its read would stay open.
        st.reset();
    });
    return found;
}

bool WatcherTable::save_bTikora_Auktion_exist(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "modData",
        "Public Function save_bTikora_Auktion_exist(Artikelnummer As String) As Boolean");
    // Sets the flag on rows already there and inserts nothing; an unknown number still gives true,
    // so existence has to be checked with Exist_Artikel.
    db::Statement st =
        connection().cached(QStringLiteral("update TabAuktionenWatcher set bTikora = -1 where "
                                           "StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    return true;
}

bool WatcherTable::save_AuktionForClock(cAuktion& a, bool bKalender)
{
    VELMORA_PROC_NO_HANDLER(
        "modData",
        "Public Function save_Auktion(tempauktion As cAuktion, Update As Boolean) As Boolean");
    // The struct starts with the values of an ordinary insert, and only what differs for the clock
    // is changed before it is written.
    WatcherRowInsert row = watcherRowInsert(a);
    // Setting marks also selects the statement that writes letzteAktu, so the Drop below shortens
    // that date as well as Endet.
    row.marks = WatcherRowInsert::ToolMarks{bKalender, true};
    row.seconds = DateSeconds::Drop;
    insertWatcherRow(connection(), globals().sStandardUser, row);
    return true;
}

void deleteArtikelnummerMorbeku(db::Database& db, const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Sub deleteArtikelnummerMorbeku(Artikelnummer As String)");
    errors::runHandled("modData", "deleteArtikelnummerMorbeku", [&] {
        // Matches on the number alone, so the item leaves the queue of every member, although
        // insertOwnItem queues it per member.
        db::Statement st =
            db.cached(QStringLiteral("delete from TabMorbekuEigene where Artikelnummer = ?"));
        st.bind(1, Artikelnummer);
        st.exec();
    });
}

} // namespace velmora::data
