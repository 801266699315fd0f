/*
 * Turns byte counts, seconds and speeds into display text and does the arithmetic behind them.
 * Sizes go in as bytes and are divided by 1024, except in kbText, which takes KB already. The two
 * calculations return no value where they would divide by zero.
 */
#include "updater/core/TransferTexts.h"

#include <QLocale>

#include <cmath>

namespace velmora::updater {

namespace {

const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString funFormatZeit(double seconds)
{
    // Rounds first and splits afterwards, so 59.6 becomes 00:01:00 and 3725 gives 01:02:05;
    // negative input is shown as 00:00:00.
    const qint64 total = qMax<qint64>(0, qint64(std::llround(seconds)));
    const qint64 minutes = total / 60;
    const qint64 hours = minutes / 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes % 60) + QLatin1Char(':') +
           twoDigits(total % 60);
}

QString progressText(qint64 loaded, qint64 total)
{
    return german().toString(double(loaded) / 1024.0, 'f', 2) + QStringLiteral(" von ") +
           german().toString(double(total) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

std::optional<double> speedKbPerSecond(qint64 loaded, qint64 seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    // Rounds to hundredths: 100000 bytes in 3 seconds are 32.552 KB/s, returned as 32.55.
    return std::round(double(loaded) / double(seconds) / 1024.0 * 100.0) / 100.0;
}

QString speedText(double kbPerSecond)
{
    // Works on a copy, because german() hands out one shared locale and only speeds drop the group
    // separator.
    QLocale plain = german();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(kbPerSecond, 'f', 2) + QStringLiteral(" KB/s");
}

std::optional<double> remainingSeconds(qint64 loaded, qint64 total, double kbPerSecond)
{
    if (kbPerSecond <= 0)
        return std::nullopt;
    return std::round(double(total - loaded) / 1024.0 / kbPerSecond);
}

QString kbText(double kb)
{
    return german().toString(std::round(kb), 'f', 0) + QStringLiteral(" KB");
}

QString countText(qint64 n)
{
    return QString::number(n);
}

} // namespace velmora::updater
