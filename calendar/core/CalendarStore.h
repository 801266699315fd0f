#pragma once

#include "common/records/cAuktion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

namespace velmora::db {
class Database;
}

// The calendar's reads and writes on the shared auction table and the queue
// of item numbers. Every statement is limited to the member of the settings
// (except the queue delete) and every value is bound.
namespace velmora::calendar {

using Auction = records::calendar::cAuktion;
using AuctionPtr = std::shared_ptr<Auction>;
using AuctionList = QList<AuctionPtr>;

// Own and other members' auctions ending in one hour.
struct HourCount
{
    int own = 0;
    int others = 0;
    int total() const { return own + others; }
};
// Day offset 0 to 6, hour 0 to 23.
using HourGrid = std::array<std::array<HourCount, 24>, 7>;

// "True" for True, "False" otherwise.
QString funcBoolText(bool flag);
// Null gives "", else the value as text.
QString funcCheckNull(const QVariant& value);
// Null gives 19.11.1970 00:00:00, else the value as a date.
QDateTime funcCheckNullDate(const QVariant& value);
// A German date text as month/day/year hours:minutes:seconds. Throws
// errors::Error 13 for a text that is no date.
QString toDate(const QString& Datum);

class CalendarStore
{
public:
    // On the program's shared connection (opened again when found closed).
    CalendarStore();
    // On a given connection (tests, benchmarks).
    explicit CalendarStore(db::Database& db);

    // Reads the settings and opens the shared connection. False, after the
    // database message, when it cannot be opened; the program then ends.
    static bool InitDB();

    // The calendar auctions of the member ending from `start` up to and with
    // `end` (German date texts; "… 23:59:59" takes the whole last second), in
    // end order, numbered from 2. Yields after each row and stops early once a
    // close was asked for; the rows read so far stay.
    void read_AuktionenKalender(const QString& start, const QString& end);
    const AuctionList& colKalenderAuktionen() const { return m_col; }

    // Calendar auctions of the member ending on the day of the text (its whole
    // day, first and last second included).
    long read_AnzahlKalender(const QString& day);
    // The same count for each of `days` days from `first`, in one grouped query.
    QList<long> read_AnzahlTage(const QDate& first, int days);

    // Own and others' counts per hour of `days` days (at most 7) from `first`,
    // in one grouped query.
    HourGrid read_AnzahlStunden(const QDate& first, int days);

    // Inserts the auction for the member, or with `Update` rewrites the member's
    // rows of that item number with the page's data (the calendar and
    // countdown-clock flags are only ever switched on). True.
    bool save_Auktion(Auction& a, bool Update);
    // The member has a row of this item number.
    bool exists(const QString& Artikelnummer);

    bool save_bKalenderVerkauf(bool flag);
    bool save_bKalender(const QString& Artikelnummer);
    bool save_bBeendet(const QString& Artikelnummer);
    bool save_bTikora_Auktion(const QString& Artikelnummer);
    void deleteArtikelnummerMorbeku(const QString& Artikelnummer);

    // Runs after every row of the calendar query; by default lets the event
    // loop run now and then.
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }
    // Told 3 when an auction is about to be stored.
    void setProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }

private:
    db::Database& connection();
    bool setFlag(const char* column, bool on, const QString& Artikelnummer);

    db::Database* m_given = nullptr;
    AuctionList m_col;
    std::function<void()> m_yield;
    std::function<void(int)> m_progress;
};

} // namespace velmora::calendar
