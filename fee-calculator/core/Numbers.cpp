/*
 * Reads amounts and counts from German box and label texts and writes amounts back in one fixed
 * format. The two readers treat a single dot differently: funCDbl takes it as the decimal sign,
 * funCLng as a thousands separator. Unreadable input becomes 0 instead of an error, so callers can
 * calculate on without checking.
 */
#include "fee-calculator/core/Numbers.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace velmora::presido {

namespace {

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

const QLocale& germanNoGroups()
{
    static const QLocale l = [] {
        QLocale g(QLocale::German, QLocale::Germany);
        // Makes a dot left over after funCDbl's replacement fail the parse instead of passing as a
        // group separator.
        g.setNumberOptions(QLocale::RejectGroupSeparator);
        return g;
    }();
    return l;
}

void dropEuro(QString& text)
{
    // The empty check must come first, since back() needs at least one character.
    if (!text.isEmpty() && text.back() == QChar(0x20AC))
        text.chop(1);
}

// Written with German thousands groups: a dot before the comma, or more than one dot.
bool looksGrouped(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return (comma > dot) || text.indexOf(QLatin1Char('.'), dot + 1) >= 0;
}

} // namespace

double funCDbl(QString& text)
{
    dropEuro(text);
    bool ok = false;
    // "1.234,56" is read here as 1234.56, while "12.50" and "1.234" go on below and become 12.5
    // and 1.234.
    if (looksGrouped(text)) {
        const double grouped = german().toDouble(text, &ok);
        if (ok && std::isfinite(grouped))
            return grouped;
    }
    QString t = text;
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        t[dot] = QLatin1Char(',');
    const double d = germanNoGroups().toDouble(t, &ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

double funCDbl(const QString& text)
{
    // Works on a copy, so the caller's text keeps its euro sign.
    QString copy = text;
    return funCDbl(copy);
}

qint32 funCLng(QString& text)
{
    dropEuro(text);
    bool ok = false;
    const double d = german().toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        return 0;
    const double r = std::nearbyint(d); // halves to the even neighbour
    // Checked before the cast, because converting a double outside the 32-bit range is undefined.
    if (r < -2147483648.0 || r > 2147483647.0)
        return 0;
    return qint32(r);
}

qint32 funCLng(const QString& text)
{
    QString copy = text;
    return funCLng(copy);
}

QString formatAmount(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0,00");
    // Rounded on the decimal digits the number shows (15 significant), so
    // 0.025 gives 0,03 and 2.675 gives 2,68 although their doubles lie below.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(value) * 100.0);
    const double cents = std::round(std::strtod(buf, nullptr));
    // Returning early also keeps a minus sign off tiny negatives such as -0.004.
    if (cents == 0.0)
        return QStringLiteral("0,00");
    std::snprintf(buf, sizeof buf, "%.0f", cents);
    QString digits = QString::fromLatin1(buf);
    // Guarantees a digit before the comma: 5 cents become "005" and then "0,05".
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    QString out = digits.left(digits.size() - 2) + QLatin1Char(',') + digits.right(2);
    if (value < 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString euro(double value)
{
    return formatAmount(value) + QStringLiteral(" €");
}

} // namespace velmora::presido
