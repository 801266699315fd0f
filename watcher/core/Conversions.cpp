/*
 * Turns a text into a Boolean or a 32-bit whole number, relying on the shared basic conversions
 * for the numbers.
 */
#include "watcher/core/Conversions.h"

#include "common/basic/Conversions.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::watcher::conv {

bool textToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Reached only when the text is neither word: "0" gives False, "2" and "-1" give True.
    const auto n = basic::toNumber(t);
    if (!n)
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    return *n != 0.0;
}

qint32 textToLong(const QString& text)
{
    return errors::converted([&] { return basic::CLng(QVariant(text)); });
}

} // namespace velmora::watcher::conv
