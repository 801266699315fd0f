#pragma once

#include <QDateTime>
#include <QString>

// The typed values of the suite's settings files, read and written in one form
// by every program.
namespace velmora::suite {

// A whole number: the text as a number (German decimal comma or point),
// halves rounded to even. Throws errors::Error 13 for a text that is no number
// (the empty text included), 6 for one outside the 32-bit range.
qint32 iniLong(const QString& text);

// "True"/"False" in any letter case, or a number (0 is False, any other True).
// Throws errors::Error 13 for any other text.
bool iniBool(const QString& text);

// A date and time in the German form the programs write ("24.12.2026 18:05:09",
// "24.12.2026" at midnight, "24.12.2026 18:05"). Throws errors::Error 13 for
// any other text.
QDateTime iniDate(const QString& text);

// The general date form: "24.12.2026 18:05:09", the date alone at midnight.
QString generalDate(const QDateTime& when);

} // namespace velmora::suite
