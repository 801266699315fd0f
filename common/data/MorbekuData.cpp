#include "common/data/MorbekuData.h"

#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/ListEditing.h"
#include "common/data/Reported.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::data {

QStringList read_AllMorbeku(db::Database& db)
{
    VELMORA_PROC("modData", "Public Function read_AllMorbeku() As Collection");
    return reportedStep("modData", "read_AllMorbeku", QStringList(), [&] {
        QStringList names = readUnwantedBidders(db);
        // The user's own name goes last: an own item that the user bid up is reported too.
        names.append(globals().sStandardUser);
        return names;
    });
}

bool exist_Watcher(db::Database& db, const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function exist_Watcher(Artikelnummer As String) As Boolean");
    return reportedStep("modData", "exist_Watcher", false, [&] {
        auto query = db.prepare(QStringLiteral(
            "SELECT 1 FROM TabAuktionenWatcher WHERE Artikelnummer = ? AND StandardUser = ? "
            "LIMIT 1"));
        query.bind(1, Artikelnummer).bind(2, globals().sStandardUser);
        const bool found = query.step();
        query.reset();
        return found;
    });
}

namespace {

bool isItemNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    bool nonZero = false;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

} // namespace

bool save_EigenAuktionen(db::Database& db, const QString& Artikelnummer)
{
    VELMORA_PROC("modData",
                 "Public Function save_EigenAuktionen(Artikelnummer As String) As Boolean");
    if (!isItemNumber(Artikelnummer))
        return false;
    if (exist_Watcher(db, Artikelnummer))
        return true;
    try {
        insertOwnItem(db, globals().sStandardUser, Artikelnummer, QStringLiteral("1"));
        return true;
    } catch (...) {
        return false;
    }
}

void checkMorbeku(const QStringList& bidderList, const QString& Bieter, const QString& Artikel)
{
    VELMORA_PROC("modGlobal", "Public Sub checkMorbeku(Bieter As String, Artikel As String)");
    CenterMessages* poster = centerMessages();
    // No bidder (the answer for a rejected member name) is nobody on the list,
    // even where an empty name stands there.
    if (!poster || Bieter.isEmpty())
        return;
    for (const QString& name : bidderList) {
        if (name.compare(Bieter, Qt::CaseSensitive) == 0)
            poster->AddCenterMessage(Artikel, 1, Bieter, QString());
    }
}

} // namespace velmora::data
