#include "common/suite/IniValues.h"

#include "common/errors/ErrorReporter.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace velmora::suite {

namespace {

[[noreturn]] void typeMismatch()
{
    throw errors::Error(13, QStringLiteral("Typen unverträglich"));
}

std::optional<double> number(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return double(whole);
    static const QLocale german(QLocale::German, QLocale::Germany);
    double d = german.toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

qint32 iniLong(const QString& text)
{
    const std::optional<double> n = number(text);
    if (!n)
        typeMismatch();
    const double d = std::nearbyint(*n);
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        throw errors::Error(6, QStringLiteral("Überlauf"));
    return qint32(d);
}

bool iniBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> n = number(t);
    if (!n)
        typeMismatch();
    return *n != 0.0;
}

QDateTime iniDate(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString dayPart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    const QDate day = QDate::fromString(dayPart, QStringLiteral("d.M.yyyy"));
    if (!day.isValid())
        typeMismatch();
    if (timePart.isEmpty())
        return QDateTime(day, QTime(0, 0));
    QTime time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timePart, QStringLiteral("H:mm"));
    if (!time.isValid())
        typeMismatch();
    return QDateTime(day, time);
}

QString generalDate(const QDateTime& when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("dd.MM.yyyy"));
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace velmora::suite
