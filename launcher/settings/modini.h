#pragma once

#include <QDateTime>

// The launcher's settings: config.ini and the registry into globals(), and the
// due-time and reminder arithmetic.
namespace velmora::launcher {

// Rebuilds every setting of globals() from config.ini and the registry's proxy
// values, then switches off each check whose tool is not installed. A value
// that does not convert throws errors::Error: the keys before it hold their new
// values, the later ones keep their old ones.
void fnGetPfadeFaktorFromINI();

// Now plus the minutes of check interval `flag` (-1 to 6); 60 minutes for an
// index outside the table.
QDateTime setTimerproof(qint32 flag);
// The reminder lead times (setErinnerung) live with the reminder table in
// common/data/ReminderTable.h.

} // namespace velmora::launcher
