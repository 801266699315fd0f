/*
 * Turns the text of a settings value into a number, a truth value or a date, and writes dates back
 * as text. Failed conversions leave through errors::converted, so callers get the suite's own
 * error type.
 */
#include "common/suite/IniValues.h"

#include "common/basic/Conversions.h"
#include "common/errors/Conversion.h"

#include <cstdio>

namespace velmora::suite {

qint32 iniLong(const QString& text)
{
    return errors::converted([&] { return basic::CLng(QVariant(text)); });
}

bool iniBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> n = basic::toNumber(t);
    // This must leave by throwing, because the return below reads *n without another test.
    if (!n)
        errors::converted([] { basic::failTypeMismatch(); });
    // The number is not rounded first: "0,4" is True.
    return *n != 0.0;
}

QDateTime iniDate(const QString& text)
{
    const QDateTime d = basic::dateFromText(text);
    if (!d.isValid())
        errors::converted([] { basic::failTypeMismatch(); });
    return d;
}

QString generalDate(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    if (!when.isValid() || d.year() < 1 || d.year() > 9999) {
        if (t == QTime(0, 0))
            return d.toString(QStringLiteral("dd.MM.yyyy"));
        return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    // Built by hand: lists write one per row, and the general formatter is
    // many times slower.
    char buf[24];
    // Midnight is compared to the millisecond, so half a second past it is written with
    // "00:00:00". With years up to 9999 the longest text has 19 characters and fits the buffer.
    const int n = t == QTime(0, 0)
                      ? std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(),
                                      d.year())
                      : std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", d.day(),
                                      d.month(), d.year(), t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buf, n);
}

} // namespace velmora::suite
