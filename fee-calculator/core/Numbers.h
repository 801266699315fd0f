#pragma once

#include <QString>

// The calculator's readings of the texts in its boxes and labels, and the one
// amount format it shows.
namespace velmora::presido {

// An amount: a trailing "€" is dropped from `text` (the caller's variable too),
// the first "." counts as the decimal comma, and German thousands groups
// ("1.234,56") are read as such. A text that is no number gives 0.
double funCDbl(QString& text);
double funCDbl(const QString& text);

// A count: a trailing "€" is dropped from `text`, the rest read as a German
// number and rounded half to even into 32 bits. No number, or out of range: 0.
qint32 funCLng(QString& text);
qint32 funCLng(const QString& text);

// "0.00" in German form: two decimals, halves rounded away from zero, no groups.
QString formatAmount(double value);
// formatAmount followed by " €", as every amount label reads.
QString euro(double value);

} // namespace velmora::presido
