/*
 * Runs the browser's statements on the watcher table TabAuktionenWatcher and the queue table
 * TabMorbekuEigene. Each call asks connection() for the database and, where a row belongs to a
 * user, reads the standard user from the settings at that moment, so a change of user takes effect
 * with the next call. The three flag writers share setFlag, and save_EigenAuktionen relies on
 * exist_Watcher to decide whether to queue.
 */
#include "browser/core/BrowserData.h"

#include "browser/core/SurfanoSettings.h"

#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::browser {

db::Database& BrowserData::connection()
{
    return data::connectionOf(m_db, true);
}

bool BrowserData::Exist_Artikel(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function Exist_Artikel(Artikelnummer As String) As Boolean");
    return exist_Watcher(Artikelnummer);
}

bool BrowserData::exist_Watcher(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function exist_Watcher(Artikelnummer As String) As Boolean");
    db::Statement st = connection().cached(QStringLiteral(
        "select 1 from TabAuktionenWatcher where StandardUser = ? and Artikelnummer = ? limit 1"));
    st.bind(1, settings().sStandardUser).bind(2, Artikelnummer);
    const bool found = st.step();
    // The cached statement serves later calls too, so it is reset after its row has been read.
    st.reset();
    return found;
}

// The capture's writes handle no failure of their own: the handler that
// called them reports it under its name, at its calling line.
bool BrowserData::save_Auktion(records::browser::cAuktion& a)
{
    VELMORA_PROC_NO_HANDLER("ModData",
                            "Public Function save_Auktion(tempauktion As cAuktion) As Boolean");
    // Read in the order of the columns: the bid mark is taken before the
    // icon rule may set it.
    data::WatcherRowInsert row = data::watcherRowInsert(a);
    row.stampLetzteAktu = true;
    row.browserDecoding = true;
    row.missingDateAsText = true;
    data::insertWatcherRow(connection(), settings().sStandardUser, row);
    return true;
}

// Sets one flag column of the user's row for this article. A column name cannot be bound as a
// parameter, so it becomes part of the statement text, which gives one cached statement per
// column. The value -1 is Visual Basic's True. If no row matches, nothing changes and the result
// is still true, so the return value does not prove that the article is stored.
bool BrowserData::setFlag(const char* column, const QString& Artikelnummer)
{
    // `column` is one of the three names below, never outside text.
    db::Statement st = connection().cached(QStringLiteral("update TabAuktionenWatcher set ") +
                                           QLatin1String(column) +
                                           QStringLiteral(" = -1 where StandardUser = ? and "
                                                          "Artikelnummer = ?"));
    st.bind(1, settings().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    return true;
}

bool BrowserData::save_bBeendet(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER("ModData",
                            "Public Function save_bBeendet(Artikelnummer As String) As Boolean");
    return setFlag("bBeendet", Artikelnummer);
}

bool BrowserData::save_bKalender_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData", "Public Function save_bKalender_Auktion(Artikelnummer As String) As Boolean");
    return setFlag("bKalender", Artikelnummer);
}

bool BrowserData::save_bTikora_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData", "Public Function save_bTikora_Auktion(Artikelnummer As String) As Boolean");
    return setFlag("bTikora", Artikelnummer);
}

bool BrowserData::deleteArtikelnummerMorbeku(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "ModData",
        "Public Function deleteArtikelnummerMorbeku(Artikelnummer As String) As Boolean");
    // Rows queued by save_EigenAuktionen carry '0' and are not touched. Finding no row to delete
    // is no failure.
    db::Statement st = connection().prepare(
        QStringLiteral("delete from TabMorbekuEigene where Artikelnummer = ? and Eigene = '1'"));
    st.bind(1, Artikelnummer);
    st.exec();
    return true;
}

bool BrowserData::save_EigenAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function save_EigenAuktionen(Artikelnummer As String) As Boolean");
    // Only the watcher table is looked at, for the current user; an article watched by another
    // user is still queued. The '0' keeps the new row apart from those that
    // deleteArtikelnummerMorbeku removes.
    if (!exist_Watcher(Artikelnummer)) {
        db::Statement st =
            connection().prepare(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, "
                                                "Eigene, StandardUser) values (?, '0', ?)"));
        st.bind(1, Artikelnummer).bind(2, settings().sStandardUser);
        st.exec();
    }
    return true;
}

} // namespace velmora::browser
