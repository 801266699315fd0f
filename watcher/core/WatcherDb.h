#pragma once

#include "watcher/core/ListHelpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace velmora::db {
class Database;
}

// The watcher's reading side: its two connections, the views of the watch
// list, their counts and sellers, the queue count and the category names.
namespace velmora::watcher {

// Reads the settings, then opens the shared database and the category
// database (each created with its tables when missing) for the rest of the
// run. False, after the message " Die Datenbank ist zur Zeit nicht
// erreichbar.", when either cannot be opened; the caller then ends.
bool InitDB();
// Closes the category connection; nothing happens without one.
void CloseDB2();
// The shared connection and the category connection (nullptr when closed).
db::Database* conDB();
db::Database* conDB2();

// Null reads 0, else the value as a whole number (0 when it is none).
qint32 funcCheckNullLng(const QVariant& vWert);
// Null reads 19.11.1970 00:00:00, else the value as a date.
QDateTime funcCheckDatum(const QVariant& vWert);

// The view flags: 1 own, 2 other sellers', 3 all, 4 ended within the
// red-list days, 5 one seller, 6 one seller's ended.
enum ViewFlag : qint32 { Own = 1, Others = 2, All = 3, Ended = 4, Seller = 5, SellerEnded = 6 };

// The sort texts the list window may set.
const QStringList& sortTexts();

// One page (rows lErsteZeile to lLetzteZeile) of a view in the list's order.
// Each record goes to the list window as soon as it is read; colAuktionen
// holds the records read so far. IDs count from 2.
std::vector<AuktionPtr> read_Auktionen(qint32 flag, const QString& sverkauf = QString());
qint32 read_AnzahlPos(qint32 flag, const QString& sverkauf = QString());

struct SellerEntry
{
    QString name;
    QString rating;   // the highest seller rating of the seller's rows, as text
    qint32 count = 0; // the seller's rows in the view
};
// The sellers of view 1 to 4 with their highest rating and their rows.
QList<SellerEntry> read_Verkaeufer(qint32 flag);

// Item numbers of the member waiting in the queue.
qint32 read_Anzahl_Neue_Auktionen();
// Removes the member's queue entry of that item number.
void deleteArtikelnummerMorbeku(const QString& Artikelnummer);

// The name of a category in the configured site's column; the number itself
// when there is none.
QString read_KategorienAll(const QString& skat);
struct CategoryEntry
{
    QString name;
    QString number;
};
// The main categories in the order of their names.
QList<CategoryEntry> Read_Kategorien();

} // namespace velmora::watcher
