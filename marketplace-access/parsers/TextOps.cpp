#include "marketplace-access/parsers/TextOps.h"

#include "common/basic/Conversions.h"

#include <QChar>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velmora::quellin::detail {

void failArgument()
{
    throw ParseFailure{5, QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument")};
}

void failSubscript()
{
    throw ParseFailure{9, QStringLiteral("Index außerhalb des gültigen Bereichs")};
}

void failOverflow()
{
    try {
        basic::failOverflow();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

void failType()
{
    try {
        basic::failTypeMismatch();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

namespace {

inline char16_t foldChar(char16_t c)
{
    if (c < 0x80)
        return (char16_t(c - u'A') < 26u) ? char16_t(c + 32) : c;
    if (c < 0x100)
        return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l <= 0xFFFF ? char16_t(l) : c;
}

using Needle = QVarLengthArray<char16_t, 64>;

QStringView foldedNeedle(QStringView literal, Needle& buf)
{
    buf.resize(literal.size());
    for (qsizetype i = 0; i < literal.size(); ++i)
        buf[i] = foldChar(literal.utf16()[i]);
    return QStringView(buf.constData(), buf.size());
}

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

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

// Substring search that tests the needle's first and last character over
// eight positions at once and compares the rest only where both match, so
// that dense characters such as "<" or "=" cost no more than rare ones.
qsizetype findIn(QStringView hay, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    const qsizetype size = hay.size();
    if (n == 1)
        return hay.indexOf(needle.front(), from);
    if (from + n > size)
        return -1;
    const char16_t* h = hay.utf16();
    const char16_t* w = needle.utf16();
    const char16_t first = w[0];
    const char16_t last = w[n - 1];
    const size_t middle = size_t(n - 2) * sizeof(char16_t);
    const qsizetype lastStart = size - n;
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i vf = _mm_set1_epi16(short(first));
    const __m128i vl = _mm_set1_epi16(short(last));
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vf), _mm_cmpeq_epi16(b, vl))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (std::memcmp(h + at + 1, w + 1, middle) == 0)
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (h[i] == first && h[i + n - 1] == last && std::memcmp(h + i + 1, w + 1, middle) == 0)
            return i;
    return -1;
}

} // namespace

QString foldCase(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    // ASCII first, in a loop the compiler can vectorise; then the few blocks
    // that hold other characters.
    constexpr qsizetype block = 64;
    for (qsizetype b = 0; b < n; b += block) {
        const qsizetype e = std::min(n, b + block);
        char16_t high = 0;
        for (qsizetype i = b; i < e; ++i) {
            const char16_t c = s[i];
            high |= c;
            d[i] = char16_t(c + ((char16_t(c - u'A') < 26u) ? 32 : 0));
        }
        if (high >= 0x80) {
            for (qsizetype i = b; i < e; ++i)
                if (s[i] >= 0x80)
                    d[i] = foldChar(s[i]);
        }
    }
    return out;
}

namespace {
// Only blanks, not tabs or line breaks, as the page texts are trimmed.
QStringView blanksTrimmed(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}
} // namespace

QString trimBlanks(QStringView text)
{
    return blanksTrimmed(text).toString();
}

PageSource::PageSource(const QString& text) : m_text(text), m_folded(foldCase(text)) {}

qsizetype PageText::search(QStringView literal, qsizetype from, Case cs) const
{
    if (from < 1)
        failArgument();
    if (from > m_len)
        return 0;
    if (literal.isEmpty())
        return from;
    qsizetype idx;
    if (cs == Case::Exact) {
        idx = findIn(haystack(cs), literal, from - 1);
    } else {
        Needle buf;
        idx = findIn(haystack(cs), foldedNeedle(literal, buf), from - 1);
    }
    return idx < 0 ? 0 : idx + 1;
}

qsizetype PageText::searchBack(QStringView literal, qsizetype before) const
{
    const qsizetype last = std::min(before, m_len + 1) - literal.size() - 1;
    if (last < 0 || literal.isEmpty())
        return 0;
    Needle buf;
    const qsizetype idx =
        haystack(Case::Ignore).lastIndexOf(foldedNeedle(literal, buf), last, Qt::CaseSensitive);
    return idx < 0 ? 0 : idx + 1;
}

PageText PageText::cut(qsizetype start, qsizetype length) const
{
    if (start < 1 || length < 0)
        failArgument();
    if (start > m_len)
        return window(m_len, 0);
    return window(start - 1, std::min(length, m_len - start + 1));
}

PageText PageText::piece(QStringView delimiter, qsizetype n, Case cs) const
{
    if (m_len == 0 || n < 0)
        failSubscript();
    const QStringView hay = haystack(cs);
    Needle buf;
    const QStringView needle = cs == Case::Exact ? delimiter : foldedNeedle(delimiter, buf);
    if (needle.isEmpty())
        return n == 0 ? *this : (failSubscript(), *this);
    qsizetype pos = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype idx = findIn(hay, needle, pos);
        if (idx < 0)
            failSubscript();
        pos = idx + needle.size();
    }
    qsizetype end = findIn(hay, needle, pos);
    if (end < 0)
        end = m_len;
    return window(pos, end - pos);
}

PageText PageText::lastPiece(QStringView delimiter, Case cs) const
{
    if (m_len == 0)
        failSubscript();
    const QStringView hay = haystack(cs);
    Needle buf;
    const QStringView needle = cs == Case::Exact ? delimiter : foldedNeedle(delimiter, buf);
    if (needle.isEmpty())
        return *this;
    if (needle.size() == 1) {
        const qsizetype idx = hay.lastIndexOf(needle.front());
        const qsizetype pos = idx < 0 ? 0 : idx + 1;
        return window(pos, m_len - pos);
    }
    // Walk forward so that overlapping delimiters split as they do from the left.
    qsizetype pos = 0;
    for (;;) {
        const qsizetype idx = findIn(hay, needle, pos);
        if (idx < 0)
            break;
        pos = idx + needle.size();
    }
    return window(pos, m_len - pos);
}

namespace {

// A conversion whose failure becomes the parsers' own.
template <class F>
auto parsed(F&& conversion) -> decltype(conversion())
{
    try {
        return conversion();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

} // namespace

double leadingNumber(QStringView t)
{
    return parsed([&] { return basic::Val(t); });
}

qint16 roundToInteger(double value)
{
    return parsed([&] { return basic::CInt(value); });
}

qint32 roundToLong(double value)
{
    return parsed([&] { return basic::CLng(value); });
}

qint32 strictWholeNumber(QStringView text)
{
    const QStringView t = blanksTrimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    double whole = 0.0;
    bool any = false;
    for (; i < t.size() && (isDigit(t[i]) || (t[i] == u'.' && any)); ++i) {
        if (t[i] == u'.')
            continue;
        whole = whole * 10.0 + (t[i].unicode() - u'0');
        any = true;
    }
    double fraction = 0.0;
    if (i < t.size() && t[i] == u',') {
        ++i;
        double scale = 0.1;
        for (; i < t.size() && isDigit(t[i]); ++i) {
            fraction += (t[i].unicode() - u'0') * scale;
            scale /= 10.0;
            any = true;
        }
    }
    if (!any || i != t.size())
        failType();
    const double v = whole + fraction;
    return roundToLong(negative ? -v : v);
}

qint32 lenientWholeNumber(QStringView text)
{
    try {
        return strictWholeNumber(text);
    } catch (const ParseFailure&) {
        return 0;
    }
}

} // namespace velmora::quellin::detail
