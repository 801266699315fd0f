/*
 * Reads a row's date leniently, decides by its age whether the row links to its item, and fills
 * the item number into the address template.
 */
#include "rating-analysis/core/ListRules.h"

#include "common/basic/Conversions.h"

namespace velmora::rating {

QDateTime funCDate(const QString& Text)
{
    QDateTime d = basic::dateFromText(Text);
    if (!d.isValid())
        d = basic::dateFromText(Text.left(8));
    if (!d.isValid())
        d = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return d;
}

bool linksToItem(const QString& dateText, const QDate& today)
{
    if (dateText == QLatin1String("Datum"))
        return false;
    // An unreadable text has become the zero date by now, which is too old to link.
    return funCDate(dateText).date().daysTo(today) <= 90;
}

QString itemAddress(const QString& artikelTemplate, const QString& item)
{
    QString address = artikelTemplate;
    address.replace(QStringLiteral("[#Artikel#]"), item.trimmed());
    return address;
}

} // namespace velmora::rating
