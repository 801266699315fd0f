#pragma once

#include "mail-manager/core/Records.h"

#include <QDateTime>
#include <QString>

// The seven workflow states of a sale: flag, date and the Status text.
namespace velmora::postelo {

// Stores state Index from the record's date of it (the zero date clears it)
// and sets Status to the highest state whose date is not the zero date.
bool SaveStatus(tAuktion& oAuktion, qint16 Index);
// Marks state Index as reached on Datum and sets Status to its text.
bool SaveStatusMail(const QString& sAuktionsID, const QDateTime& Datum, qint16 Index);

} // namespace velmora::postelo
