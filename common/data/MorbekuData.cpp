#include "common/data/MorbekuData.h"

#include "common/basic/Digits.h"
#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/ListEditing.h"
#include "common/data/Reported.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"

#include <algorithm>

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

// An own item is stored only under a number the marketplace could have given: never all zeros.
bool isOwnItemNumber(const QString& text)
{
    return basic::isItemNumber(text) &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c != u'0'; });
}

} // namespace

namespace {

bool queueUnlessWatched(db::Database& db, const QString& Artikelnummer)
{
    if (!isOwnItemNumber(Artikelnummer))
        return false;
    if (!exist_Watcher(db, Artikelnummer))
        insertOwnItem(db, globals().sStandardUser, Artikelnummer, QStringLiteral("1"));
    return true;
}

} // namespace

bool queueOwnItem(db::Database& db, const QString& Artikelnummer)
{
    // Inside the caller's transaction a failed read is not reported here: the
    // caller undoes its store first.
    const errors::FailuresPassUp passUp;
    return queueUnlessWatched(db, Artikelnummer);
}

bool save_EigenAuktionen(db::Database& db, const QString& Artikelnummer)
{
    VELMORA_PROC("modData",
                 "Public Function save_EigenAuktionen(Artikelnummer As String) As Boolean");
    try {
        return queueUnlessWatched(db, Artikelnummer);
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
