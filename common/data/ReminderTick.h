#pragma once

#include "common/data/ReminderTable.h"

namespace velmora::data {

// Where a due reminder with the window switch on goes: the reminder window of
// the auction, opened, or brought forward when it is open already.
class ReminderWindows
{
public:
    virtual ~ReminderWindows() = default;
    virtual void showReminder(const QString& sArtikelnummer, const QString& sBezeichnung,
                              const QDateTime& dEndet) = 0;
};

// Whole minutes from `from` to `to` counted on the clock's minute marks.
long minutesBetween(const QDateTime& from, const QDateTime& to);

// One pass of the reminder timer over the lists 1, 2 and 3: an ended auction
// loses all three reminders and gets one "ended" notice; otherwise the
// reminder opens its window (or posts a reminder notice) and is switched off.
// Notices go to the process's notice poster.
void fireDueReminders(ReminderTable& table, ReminderWindows* windows);

} // namespace velmora::data
