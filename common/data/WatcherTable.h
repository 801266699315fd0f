#pragma once

#include "common/records/cAuktion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velmora::db {
class Database;
}

namespace velmora::data {

// Whether a date written keeps its seconds or goes in to the minute (the
// seconds dropped, not rounded).
enum class DateSeconds { Keep, Drop };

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

// What an update of a watched auction writes into its member's rows.
struct WatcherRowUpdate
{
    QString Preis;
    QString Hoechstbieter;
    QString Sofortkaufen;
    qint64 lBewertungK = 0;
    QString Menge;
    QDateTime Endet;
    bool FlagEigene = false;
    bool FlagGeboten = false;
    bool bneu = false;
    bool bchecked = false;
    qint64 lIcon = 0;
    QDateTime letzteAktu;
    bool bebaycancel = false;
    qint64 Gebote = 0;
};

// Takes the values through the record's getters one after the other in this
// order: the bid mark is read before the icon rule may set it, so the row gets
// it with the next save. Works for every program's auction record.
template <class Record> WatcherRowUpdate watcherRowUpdate(Record& a)
{
    return WatcherRowUpdate{a.sPreis(),      a.sHöchstbieter(), a.sSofortkaufen(), a.lBewertungK(),
                            a.sMenge(),      a.dEndet(),        a.bEigene(),       a.bGeboten(),
                            a.bNeu(),        a.bchecked(),      a.lIcon(),         a.dLetzteAktu(),
                            a.bEbaycancel(), a.lGebote()};
}

// What a new row of a watched auction holds beside its member; bneu is set,
// bRedlist is not, bchecked is set.
struct WatcherRowInsert
{
    QString Artikelnummer;
    QString Bezeichnung;
    QString Preis;
    QDateTime Endet;
    QString Hoechstbieter;
    QString Sofortkaufen;
    QString Menge;
    QString Bild;
    bool FlagEigene = false;
    bool FlagGeboten = false;
    qint64 Gebote = 0;
    QString Verkauf;
    qint64 cat0 = 0, Cat1 = 0, cat2 = 0, Cat3 = 0, Cat4 = 0;
    qint64 lBewertungV = 0;
    qint64 lBewertungK = 0;
    qint64 lIcon = 0;
    QDateTime letzteAktu;
    // The programs that keep them write these too (letzteAktu and bebaycancel
    // then as well).
    struct ToolMarks
    {
        bool bKalender = false;
        bool bTikora = false;
    };
    std::optional<ToolMarks> marks;
    // letzteAktu written, bebaycancel unset, without tool marks.
    bool stampLetzteAktu = false;
    // Title, high bidder and seller decoded the browser's way.
    bool browserDecoding = false;
    // A date that is none stored as empty text rather than Null.
    bool missingDateAsText = false;
    // The calendar stores the record's ended mark; the others store a new row as running.
    bool bBeendet = false;
    // Endet and letzteAktu; the countdown clock writes them to the minute.
    DateSeconds seconds = DateSeconds::Keep;
};

// Takes the values through the record's getters in the order of the columns.
template <class Record> WatcherRowInsert watcherRowInsert(Record& a)
{
    return WatcherRowInsert{a.sArtikelnummer(), a.sBezeichnung(),  a.sPreis(),      a.dEndet(),
                            a.sHöchstbieter(),  a.sSofortkaufen(), a.sMenge(),      a.sBild(),
                            a.bEigene(),        a.bGeboten(),      a.lGebote(),     a.sverkauf(),
                            a.lCat0(),          a.lCat1(),         a.lCat2(),       a.lCat3(),
                            a.lCat4(),          a.lBewertungV(),   a.lBewertungK(), a.lIcon(),
                            a.dLetzteAktu(),    std::nullopt};
}

// Inserts the row for `member`; title, high bidder and seller are stored
// decoded. Throws when the database fails.
void insertWatcherRow(db::Database& db, const QString& member, const WatcherRowInsert& row);

// Writes the update to every row of `member` with the item number; the high
// bidder is stored decoded. Throws when the database fails.
void updateWatcherRow(db::Database& db, const QString& member, const QString& Artikelnummer,
                      const WatcherRowUpdate& row);

// Queues an item for the watcher's own-item list with the given Eigene mark,
// unless the member has queued it already. Throws when the database fails.
void insertOwnItem(db::Database& db, const QString& member, const QString& Artikelnummer,
                   const QString& Eigene);

// The given connection, else the shared one; with `openIfMissing` a missing
// shared connection is opened first. Throws when there is none.
db::Database& connectionOf(db::Database* given, bool openIfMissing);

// 0 for Null, else the value as a whole number; a value that is no number or
// too large is reported, and going on gives 0.
long funcCheckNullLng(const QVariant& vWert);

} // namespace velmora::data
