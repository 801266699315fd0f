#pragma once

#include <QString>
#include <QStringList>

namespace velmora::db {
class Database;
}

// The unwanted-bidder list and the own-item queue of the launcher's bidder-list check.
namespace velmora::data {

// Every name of TabMorbeku, whoever entered it, in delivered order (a name in
// several rows comes several times), then the standard user's own name, also
// when the table is empty. Empty when the read failed (reported).
QStringList read_AllMorbeku(db::Database& db);

// Whether the standard user watches `Artikelnummer`; false when the read failed (reported).
bool exist_Watcher(db::Database& db, const QString& Artikelnummer);

// Queues an own listed item for the watcher with Eigene "1" unless the standard
// user already watches it (then nothing is queued and the result is still true).
// An item number that is no positive whole number (the "0" of a rejected member
// name) is never queued: false. False on any error, which is not reported.
bool save_EigenAuktionen(db::Database& db, const QString& Artikelnummer);
// The same, but a refused insert, or a failed read unreported, throws: for a
// caller that stores several items whole or not at all in its transaction.
bool queueOwnItem(db::Database& db, const QString& Artikelnummer);

// Removes the item number from the own-item queue, for every user.
void deleteArtikelnummerMorbeku(db::Database& db, const QString& Artikelnummer);

// The bidder-list check's comparison of one own item's high bidder: a kind-1
// notice with `Artikel` and `Bieter` for every entry of `bidderList` equal to
// `Bieter` (exact, letter case counts), so a name listed twice posts twice. An
// empty bidder matches nothing.
void checkMorbeku(const QStringList& bidderList, const QString& Bieter, const QString& Artikel);

} // namespace velmora::data
