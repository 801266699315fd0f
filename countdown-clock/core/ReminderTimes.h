#pragma once

#include <QDateTime>
#include <QString>

// The clock's arithmetic of remaining times and reminder lead times.
namespace velmora::tikora {

// 19.11.1970 21:15:00: a reminder that is off.
QDateTime offTime();
// "19.11.1970 21:15", the off time as the panel writes it.
QString offTimeText();

// Minutes before the end for a lead index 0..4 (60, 30, 15, 10, 5); 0 otherwise.
long leadMinutes(long index);

// The remaining time from `now` to `end` in whole seconds: days and "T  " when
// at least one is left, then "hh:mm:ss"; "beendet" once the end lies before
// now; "gelöscht" for an auction withdrawn at the marketplace.
QString funRestzeit(const QDateTime& end, bool withdrawn, const QDateTime& now);

// The lead index of a reminder time before an end, by whole minutes between
// them: 60+ 0, 30+ 1, 15+ 2, 10+ 3, 5+ 4, fewer (or after the end) 0.
long ErinnerungCombo(const QDateTime& datum, const QDateTime& endet);

// The end moved back by the lead of `index` (none for another index), as
// "dd.MM.yyyy HH:mm" with the seconds dropped.
QString reminderText(const QDateTime& end, long index);
// "dd.MM.yyyy HH:mm" of a time; its seconds are dropped.
QString minuteText(const QDateTime& when);
// Reads "dd.MM.yyyy HH:mm" back; invalid for any other text.
QDateTime fromMinuteText(const QString& text);

} // namespace velmora::tikora
