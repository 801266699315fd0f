/*
 * Writes single marks of an item straight into its row in TabAuktionenWatcher, without saving the
 * whole record. The public functions differ only in column and value; setColumn() runs the update
 * on the row that belongs to the current standard user.
 */
#include "watcher/loader/EndedFlags.h"

#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherSql.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::watcher {

namespace {

// One column of the member's row of an item; the column names are fixed here.
void setColumn(const char* column, const QString& Artikelnummer, const QVariant& value)
{
    // SQL cannot bind a column name as a parameter, so it is joined into the text and must stay a
    // literal from this code; the values are bound.
    db::Statement st = sql::connection().prepare(
        QStringLiteral("UPDATE TabAuktionenWatcher SET ") + QLatin1String(column) +
        QStringLiteral(" = ?1 WHERE StandardUser = ?2 AND Artikelnummer = ?3"));
    st.bind(1, value).bind(2, settings().sStandardUser).bind(3, Artikelnummer);
    st.exec();
}

} // namespace

// True tells that the update ran, not that a row matched.
bool save_bBeendet(const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function save_bBeendet(Artikelnummer As String) As Boolean");
    setColumn("bBeendet", Artikelnummer, QVariant(true));
    return true;
}

bool save_bebaycancel(const QString& Artikelnummer, bool checked)
{
    VELMORA_PROC("modData", "Public Function save_bebaycancel(Artikelnummer As String, checked As "
                            "Boolean) As Boolean");
    setColumn("bebaycancel", Artikelnummer, QVariant(checked));
    return true;
}

bool save_setEndet(const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function save_setEndet(Artikelnummer As String) As Boolean");
    setColumn("Endet", Artikelnummer, QVariant(Clock::instance().now()));
    return true;
}

} // namespace velmora::watcher
