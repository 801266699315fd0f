#pragma once

#include "watcher/core/cAuktion.h"

#include <QString>

#include <vector>

// The watcher's writes to the shared database: auctions, their flags, the
// queue of item numbers waiting to be read in, and the small reads around them.
// Every statement works on the member's own rows.
namespace velmora::watcher {

// Update: the stored row of the record's item number gets the refreshed
// values; otherwise a new row, new and marked. True once the statement ran.
bool save_Auktion(cAuktion& tempauktion, bool Update);
bool save_checked(const QString& Artikelnummer, bool checked);
// False when the statement failed.
bool save_bneu(const QString& Artikelnummer, bool checked);
bool save_bRoteListe(const QString& Artikelnummer);
bool save_bTikora_Auktion(const QString& Artikelnummer);
bool save_bKalendar_Auktion(const QString& Artikelnummer);
// False when the statement failed.
bool save_Picture(const QString& Artikelnummer, const QString& pfad);
void deleteAuktion(long tabid);
// Clears every "new" mark of the member.
void Neudeletesub();
// Queues the number unless the member has it queued; False when that failed.
bool save_EigenAuktionen(const QString& Artikelnummer);
// Whether the number waits in the member's queue.
bool exist_Watcher(const QString& Artikelnummer);
// The member's queued numbers not yet watched, as numbers, in stored order.
std::vector<qint64> read_AllWatcherBad();
// Whether the member watches or owns the item already.
bool Exist_Artikel(const QString& Artikelnummer);
// Whether the member has the item stored under a row other than tabid; a
// failed read throws to the caller.
bool storedUnderOtherRow(const QString& Artikelnummer, long tabid);
// The member's unwanted bidders, one per name whatever its letter case.
NameCollection read_Morbeku();

} // namespace velmora::watcher
