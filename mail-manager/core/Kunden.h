#pragma once

#include "mail-manager/core/Records.h"

#include <QDateTime>
#include <QString>

// The other parties of the user's deals in the table Kunden, per member.
namespace velmora::postelo {

// A new customer number: the day "yyyymmdd" and the item number.
QString newKundenNr(const QString& sAuktionsNr);

// Stores a buyer (Kunde True) or a supplier (Lieferant True) by member name;
// a new row gets the record's number, made first when empty.
bool funSaveKunde(tKunde& oKunde, const QString& sAuktionsNr);
bool funSaveLieferant(tKunde& oLieferant, const QString& sAuktionsNr);
// Stores the party shown in the main window by its customer number.
bool funSaveLieferantupdate(tKunde& oLieferant, const QString& sAuktionsNr);
// Loads the party of a member name; false (record unchanged) when there is none.
bool funLoadKunde(tKunde& oKunde, const QString& sebayname);
// True when the member has a sale that is neither paid, sent, rated nor closed.
bool checkkundeStatus(const QString& sebayname, const QString& sDatum);

} // namespace velmora::postelo
