/*
 * Checks the text's shape with one pattern and leaves calendar and clock rules to QDate and QTime,
 * giving nullopt when either step fails.
 */
#include "marketplace-access/parsers/PageDate.h"

#include <QRegularExpression>

namespace velmora::quellin {

std::optional<QDateTime> readGermanDateTime(QStringView text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{1,2})("
                       "?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.capturedView(3).toInt();
    // The digit count decides, not the value: "29" becomes 2029 and "30" 1930, but "0029" stays
    // year 29.
    if (m.capturedView(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, m.capturedView(2).toInt(), m.capturedView(1).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4))
        time = QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(),
                     m.hasCaptured(6) ? m.capturedView(6).toInt() : 0);
    // The pattern admits 31.02.2005 and 25:00; such values are turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace velmora::quellin
