#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of the marketplace and of the settings files: Latin-1 but for 0x80 to 0x9F. The
// five bytes it leaves unassigned keep their own code, as Windows does.
namespace velmora::basic::cp1252 {

inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char16_t toUnicode(unsigned char c)
{
    return (c & 0xE0) == 0x80 ? kHigh[c - 0x80] : char16_t(c);
}

// The byte for a character, or '?' where the code page has none.
inline char fromUnicode(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return char(0x80 + i);
    }
    return '?';
}

// A text in the code page; a character it cannot hold (a surrogate pair too)
// becomes one '?'.
inline QByteArray fromUnicode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(fromUnicode(c.unicode()));
    }
    return bytes;
}

} // namespace velmora::basic::cp1252
