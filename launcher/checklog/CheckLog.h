#pragma once

#include <QString>

#include <functional>

// The log of the background checks and clock synchronisations: Ablauf.txt in
// the program folder's bin, one line per entry, "<date> <time> <text>".
namespace velmora::launcher {

QString checkLogFile();

// Appends one entry stamped with the clock's now. Throws errors::Error when the
// file cannot be written.
void WriteCheckLog(const QString& text);

// The whole log, newest entry first, each line ended by CR LF; "Keine Einträge
// vorhanden!" when there is no log. Throws errors::Error when it cannot be read.
QString ShowCheckLog();

// Deletes the log, read-only or not; a missing log is no failure. A failure is
// shown through the critical-message hook.
void deleteAblauftxt();

// How a failure of deleteAblauftxt reaches the user; the viewer installs a
// message box, tests record. Returns the previous hook.
using CheckLogMessage = std::function<void(const QString& text)>;
CheckLogMessage setCheckLogMessage(CheckLogMessage hook);

} // namespace velmora::launcher
