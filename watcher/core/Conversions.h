#pragma once

#include <QString>

// The language's standard conversions of a text, as the watcher needs them.
// Kept in this one place until the suite's shared conversions take them over.
namespace velmora::watcher::conv {

// "True"/"False" (any case) or a number, 0 being False; anything else, the
// empty text included, is errors::Error 13.
bool textToBool(const QString& text);
// A whole number, halves to even; errors::Error 13 for a text that is no
// number (the empty text included), 6 outside the 32-bit range.
qint32 textToLong(const QString& text);

} // namespace velmora::watcher::conv
