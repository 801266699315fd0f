#include "common/suite/IniValues.h"

#include "common/basic/Conversions.h"
#include "common/errors/Conversion.h"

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
    if (!n)
        errors::converted([] { basic::failTypeMismatch(); });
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
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("dd.MM.yyyy"));
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace velmora::suite
