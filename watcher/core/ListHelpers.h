#pragma once

#include "common/db/modData.h"

#include "watcher/core/cAuktion.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace velmora::watcher {

using AuktionPtr = std::shared_ptr<cAuktion>;

// The records of the current view in list order.
std::vector<AuktionPtr>& colAuktionen();

// Remaining time of the record at 1-based position n of colAuktionen:
// "1T  01:01:01", "00:00:59", "beendet" once ended, "gelöscht" when the
// marketplace cancelled it or there is no record there.
QString funRestzeit(qint32 n);
// The same for one record against a given now.
QString restzeitText(const cAuktion& record, const QDateTime& now);
QString restzeitText(const cAuktion& record, qint64 nowWall);
// A date and time as written, in milliseconds on a day count: differences of
// two are wall-clock differences, as the dates are stored and shown.
qint64 wallClockMsecs(const QDateTime& t);
// The clock's present time in that form.
qint64 nowWallClockMsecs();

// Shortens `text` in place and returns it: flag 1 past 52 characters to 49
// and "...", flag 2 past 22 to 19 and "...".
QString cutText(QString& text, qint32 flag);

// Opens an address: in the suite's browser through the launcher when that is
// set and linked, else in the default browser.
void OpenLink(const QString& WebSiteStr, bool OpenNew = true);

// Now minus the red-list days, keeping the time of day.
QDateTime rechneDatum();

// A date text ("03.02.2005 14:05:09") in the watcher's statement form
// "02/03/2005 14:05:09". Throws errors::Error 13 for a text that is no date.
QString toDate(const QString& Datum);

// The marketplace's end text as a date, the zone cut off in place.
using db::funCDate;

} // namespace velmora::watcher
