/*
 * Turns the version spellings of the index, of plain text and of program files into comparable
 * numbers or display text. Too few parts end in error 9, numbers that are too large in error 6.
 */
#include "updater/core/Versions.h"

#include "common/basic/Conversions.h"
#include "updater/core/UpdaterError.h"

#include <limits>

namespace velmora::updater {

namespace {

qint64 leadingNumber(const QString& text)
{
    try {
        return qint64(basic::Val(text));
    } catch (const basic::ConversionError&) {
        failOverflow();
    }
}

} // namespace

Version versionOfText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 3)
        failSubscript();
    return Version{leadingNumber(parts[0]), leadingNumber(parts[1]), leadingNumber(parts[2])};
}

Version versionOfIndexNumber(qint64 number)
{
    // Three decimal digits per part: 2005012 gives 2, 5 and 12.
    return Version{number / 1000000, number / 1000 % 1000, number % 1000};
}

qint64 indexNumber(const QString& field)
{
    const QString t = field.trimmed();
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    while (digits < t.size() && t[digits].isDigit() && t[digits].unicode() < 128)
        ++digits;
    if (digits == 0)
        return 0;
    bool ok = false;
    const qint64 n = t.left(digits).toLongLong(&ok);
    // toLongLong fails beyond 64 bits; the second test catches values from 2147483648 up.
    if (!ok || n > std::numeric_limits<qint32>::max())
        failOverflow();
    return n;
}

QString indexVersionText(const QString& field)
{
    const QString t = field.trimmed();
    auto part = [&](int from) { return QString::number(leadingNumber(t.mid(from, 3))); };
    return part(0) + QLatin1Char('.') + part(3) + QLatin1Char('.') + part(6);
}

QString shortVersion(const QString& fourPartVersion)
{
    const QStringList p = fourPartVersion.split(QLatin1Char('.'));
    if (p.size() < 4)
        failSubscript();
    return p[0] + QLatin1Char('.') + p[1] + QLatin1Char('.') + p[3];
}

} // namespace velmora::updater
