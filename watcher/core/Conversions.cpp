#include "watcher/core/Conversions.h"

#include "common/errors/ErrorReporter.h"

#include <QLocale>

#include <cmath>

namespace velmora::watcher::conv {

namespace {

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

[[noreturn]] void typeMismatch()
{
    throw errors::Error(13, QStringLiteral("Typen unverträglich"));
}

} // namespace

bool isNumeric(const QString& text)
{
    bool ok = false;
    german().toDouble(text.trimmed(), &ok);
    return ok;
}

double numericValue(const QString& text)
{
    bool ok = false;
    const double v = german().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

bool textToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = german().toDouble(t, &ok);
    if (!ok)
        typeMismatch();
    return v != 0.0;
}

qint32 textToLong(const QString& text)
{
    bool ok = false;
    const double v = german().toDouble(text.trimmed(), &ok);
    if (!ok)
        typeMismatch();
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw errors::Error(6, QStringLiteral("Überlauf"));
    return qint32(r);
}

} // namespace velmora::watcher::conv
