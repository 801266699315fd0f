#pragma once

#include <QChar>
#include <QStringView>

// Digit tests shared by the number conversions and the page parsers.
namespace velmora::basic {

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// 0 to 15 for a decimal or hexadecimal digit of either case, else -1.
inline int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// An item number as the marketplace takes it: one or more ASCII digits, nothing else.
inline bool isItemNumber(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

} // namespace velmora::basic
