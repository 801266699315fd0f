#pragma once

#include "common/records/cAuktion.h"

#include <QList>
#include <QString>

#include <memory>

namespace velmora::db {
class Database;
}

namespace velmora::launcher {

// Records are shared: the check's queue and the module's last list hold the
// same objects.
using AuctionList = QList<std::shared_ptr<records::cAuktion>>;

// Lets the record classes compare with the launcher's own member name; called
// once at program start (the tables do not change it).
void useLauncherStandardUser();

// The launcher's reads and writes of the standard user's rows in the watcher
// table. Every statement is limited to the standard user of the moment.
class WatcherTable
{
public:
    // On the program's shared connection.
    WatcherTable();
    // On a given connection.
    explicit WatcherTable(db::Database& db);

    // The user's auctions outside the ended list, in the order the database
    // delivers them. A failure (no connection, a value that is no date or flag
    // where one is needed) goes to the reporter; leaving gives an empty list.
    AuctionList read_Auktionen();
    // The last list in which read_Auktionen found rows.
    const AuctionList& colAuktionen() const { return m_colAuktionen; }

    // Writes one record through its getters, so their replacements ("---",
    // "0") and the icon rule reach the table. Update changes every row of the
    // user with the record's item number; otherwise a row is inserted.
    bool save_Auktion(records::cAuktion& tempauktion, bool Update);
    bool save_bBeendet(const QString& Artikelnummer);
    bool save_bebaycancel(const QString& Artikelnummer, bool checked);
    // The end becomes the present moment.
    bool save_setEndet(const QString& Artikelnummer);

    // The countdown clock's reads and writes.
    // Whether the user has a row of that number; opens the shared connection when missing.
    bool Exist_Artikel(const QString& Artikelnummer);
    // Flags the user's row of that number for the clock.
    bool save_bTikora_Auktion_exist(const QString& Artikelnummer);
    // Inserts a loaded auction as a new row: new, not ended, not on the ended
    // list, not withdrawn, marked and flagged for the clock; for the calendar
    // too when `bKalender`.
    bool save_AuktionForClock(records::cAuktion& tempauktion, bool bKalender);

private:
    // False when the reader is to be left.
    bool readRows(AuctionList& result);
    bool updateAuction(records::cAuktion& a);
    bool insertAuction(records::cAuktion& a);

    db::Database& connection();

    db::Database* m_db = nullptr;
    AuctionList m_colAuktionen;
};

// The given connection, else the shared one; with `openIfMissing` a missing
// shared connection is opened first. Throws when there is none.
db::Database& connectionOf(db::Database* given, bool openIfMissing);

// 0 for Null, else the value as a whole number; a value that is no number or
// too large is reported, and going on gives 0.
long funcCheckNullLng(const QVariant& vWert);

} // namespace velmora::launcher
