/*
 * Turns auction ends into the texts and reminder choices of the clock. Each result is worked out
 * on whole seconds or whole minutes since the epoch, so fractions never show. Times go out through
 * minuteText and come back through fromMinuteText with the same format, which costs them their
 * seconds.
 */
#include "countdown-clock/core/ReminderTimes.h"

#include "common/data/ReminderTable.h"

#include <cmath>

namespace velmora::tikora {

namespace {

const QString kMinuteFormat = QStringLiteral("dd.MM.yyyy HH:mm");

qint64 wholeSeconds(const QDateTime& t)
{
    return t.toSecsSinceEpoch();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return static_cast<qint64>(std::floor(double(a) / double(b)));
}

QString two(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QDateTime offTime()
{
    return QDateTime(QDate(1970, 11, 19), QTime(21, 15));
}

QString offTimeText()
{
    return QStringLiteral("19.11.1970 21:15");
}

long leadMinutes(long index)
{
    return data::setErinnerung(index);
}

QString funRestzeit(const QDateTime& end, bool withdrawn, const QDateTime& now)
{
    // Withdrawn wins over ended. An end 0.3 s before now but within the same second still gives
    // "00:00:00", so the count reaches zero before "beendet".
    if (withdrawn)
        return QStringLiteral("gelöscht");
    if (end < now && wholeSeconds(end) < wholeSeconds(now))
        return QStringLiteral("beendet");
    qint64 s = wholeSeconds(end) - wholeSeconds(now);
    qint64 m = floorDiv(s, 60), h = floorDiv(s, 3600);
    const qint64 d = floorDiv(s, 86400);
    // With 90061 s, d is 1, h 25 and m 1501; taking off the larger units leaves "1T  01:01:01".
    s -= 60 * m;
    m -= 60 * h;
    h -= 24 * d;
    QString text;
    if (d > 0)
        text = QString::number(d) + QStringLiteral("T  ");
    return text + two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

long ErinnerungCombo(const QDateTime& datum, const QDateTime& endet)
{
    // Each side is floored first: 12:30:59 to 12:45:00 counts as 15 minutes and gives 2.
    const qint64 n = floorDiv(endet.toSecsSinceEpoch(), 60) - floorDiv(datum.toSecsSinceEpoch(), 60);
    if (n >= 60)
        return 0;
    if (n >= 30)
        return 1;
    if (n >= 15)
        return 2;
    if (n >= 10)
        return 3;
    if (n >= 5)
        return 4;
    return 0;
}

QString minuteText(const QDateTime& when)
{
    return when.toString(kMinuteFormat);
}

QString reminderText(const QDateTime& end, long index)
{
    return minuteText(end.addSecs(-60 * leadMinutes(index)));
}

QDateTime fromMinuteText(const QString& text)
{
    return QDateTime::fromString(text, kMinuteFormat);
}

} // namespace velmora::tikora
