#pragma once

#include "mail-manager/core/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The user's sales and purchases in the table Auktionen, per member, and the
// grouping of one party's open sales.
namespace velmora::postelo {

// True when the item number is new for the member, or the user agrees to
// store it again.
bool checkAuktionnew(tAuktion& oAuktion);
// Adds the sale as a new row with a new row identity; a record with a group id
// takes it as customer number (sKundennr changes with it).
bool funSaveAuktionnew(tAuktion& oAuktion, QString& sKundennr);
// Runs a store of several steps (the operations here and of Kunden.h) as one
// transaction: kept when `steps` gives true, else undone whole. A failure to
// begin or to commit it shows the sales' failure message; false then.
bool storeTogether(const std::function<bool()>& steps);
// Stores the sale shown in the main window by its row identity.
bool funSaveAuktion(tAuktion& oAuktion, QString& sKundennr);
// Deletes the sale's row; false (with the message) when there is none.
bool subDeleteAuktion(tAuktion& oAuktion);
// Loads the sale of that row identity; false (record unchanged) when there is none.
bool funLoadAuktion(tAuktion& oAuktion, const QString& sNummer);
// The customer number of the member's row in Kunden, or "" when there is
// none; no number when the read failed (its message shown).
std::optional<QString> LoadMaxGruppenID(const QString& sebayname);
// Stamps the id on every unpaid sale of the member, as group id and customer number.
bool saveGruppenID(const QString& sGruppenID, const QString& sebayname);
// True when some sale of the user carries the number as group id.
bool checkgruppierteMails(const QString& sKundennr);

// The nine texts of one sale of a group: item number, title, end date, price,
// quantity, amount, shipping cost, shipping insurance, row identity.
using GroupEntry = QStringList;
// The sales with that customer number by end date; none when there is no sale
// (or on failure).
std::optional<QList<GroupEntry>> funLoadAuktiongruppiert(const QString& sKundennr);

// A new row identity: the general date-and-time text of now and the item
// number; a collision with a stored row gets a running suffix.
QString newAuktionsID(const QString& sAuktionsNr);
// The first row of the standard user's sale with this identity, -1 when none.
qint64 saleRow(const QString& auktionsID);

} // namespace velmora::postelo
