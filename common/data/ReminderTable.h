#pragma once

#include "common/data/WatcherTable.h"
#include "common/records/cAuktionUhr.h"

namespace velmora::data {

// One due reminder, filed under "s" followed by the record's ID ("s2" first).
struct KeyedReminder
{
    QString key;
    std::shared_ptr<records::cAuktionUhr> record;
};
using ReminderList = QList<KeyedReminder>;
// The countdown clock's list: every reminder row of the user, earliest end first.
using ClockList = QList<std::shared_ptr<records::countdown::cAuktion>>;

// Lead time in minutes of a lead index: 0 → 60, 1 → 30, 2 → 15, 3 → 10, 4 → 5, else 0.
long setErinnerung(long flag);

// The launcher's side of the countdown clock's reminder table: copying the
// auctions flagged for the clock, reading the due reminders and switching a
// fired one off. Rows belong to the standard user of the moment.
class ReminderTable
{
public:
    // On the program's shared connection; the due-reminder read opens it when
    // there is none yet.
    ReminderTable();
    // On a given connection.
    explicit ReminderTable(db::Database& db);

    // Copies every flagged auction not yet in the table, with the default
    // reminders. A failed copy is reported; going on takes the next auction.
    // The reminders go in to the minute, the end as `endSeconds` says.
    void checkTikoraData(DateSeconds endSeconds = DateSeconds::Keep);
    // The same for the one auction `Artikelnummer` alone, for a store of that
    // auction that must not wait on the others; an empty number copies nothing.
    void checkTikoraItem(const QString& Artikelnummer,
                         DateSeconds endSeconds = DateSeconds::Keep);
    // The same for all but `Artikelnummer`, after that store: its row is
    // copied or answered for there, and is not tried a second time.
    void checkTikoraOthers(const QString& Artikelnummer,
                           DateSeconds endSeconds = DateSeconds::Keep);
    // The user's flagged auctions outside the ended list that have no reminder
    // row yet.
    AuctionList read_Auktionen_Tikora();
    // Inserts the reminder row of one auction, unless the user has one for that
    // item already (the countdown clock copies too): false then.
    bool save_Tikora(records::cAuktion& tempauktion,
                     DateSeconds endSeconds = DateSeconds::Keep);

    // The reminders of list 1, 2 or 3 that are on and due, by end time. Any
    // other list number, like a value that cannot be read, goes to the
    // reporter; leaving gives an empty list.
    ReminderList read_AuktionenTikora(long FlagE);
    // Switches reminder `nummer` (1 to 3) of the item off; any other number throws.
    bool save_bFlag(const QString& Artikelnummer, long nummer);

    // The countdown clock's side. Every reminder row of the user by end time,
    // IDs from 2 on (the list's header is row 1); a failure is reported and
    // leaving gives an empty list. Opens the shared connection when missing.
    ClockList read_AuktionenTikora();
    // Writes the group of one auction; the times are "dd.MM.yyyy HH:mm" texts
    // ("19.11.1970 21:15" for off). A text that is no date throws.
    bool save_bTikora_Auktion_change(const QString& Artikelnummer, bool bpopup, bool bFlagE1,
                                     bool bFlagE2, bool bFlagE3, const QString& Datum1,
                                     const QString& Datum2, const QString& Datum3);
    // Takes the auction off the clock: its watcher flag cleared, its reminder row deleted.
    bool save_bTikora_Auktion(const QString& Artikelnummer);

    // The due list of the reminder tick under way.
    ReminderList colAuktionenUhr;

private:
    // False when the reader is to be left.
    bool readDue(long FlagE, ReminderList& result);
    enum class Rows { All, Item, AllButItem };
    // read_Auktionen_Tikora(), or its rows of `item`, or all of them but those.
    AuctionList readFlagged(Rows rows, const QString& item = QString());
    // checkTikoraData() on the rows that readFlagged() gives.
    void copyFlagged(Rows rows, const QString& item, DateSeconds endSeconds);

    db::Database* m_db = nullptr;
};

} // namespace velmora::data
