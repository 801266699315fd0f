#pragma once

#include <QString>
#include <QStringView>

// The language's Trim: blanks (character 32) only, so a tab or a no-break
// space at either end stays part of the text.
namespace velmora::basic {

inline QStringView blanksTrimmed(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

inline QString Trim(QStringView text)
{
    return blanksTrimmed(text).toString();
}

} // namespace velmora::basic
