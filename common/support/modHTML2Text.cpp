#include "common/support/modHTML2Text.h"

#include "common/basic/Conversions.h"
#include "common/basic/Cp1252.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"

#include <QLocale>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::support {

namespace {

// Every procedure of the module registers twice per call; the browser's variant
// registers its inner procedures once.
void registerAgainIf(errors::ProcedureScope& scope, bool twice)
{
    if (twice)
        scope.registerAgain();
}

#define REGISTER(declaration, twice)                                                               \
    VELMORA_PROC("modHTML2Text", declaration);                                                     \
    registerAgainIf(velmoraProc_, twice)

qint32 clng(const QString& Text, bool twice)
{
    REGISTER("Function funCLng(Text As String) As Long", twice);
    const std::optional<double> d = basic::toNumber(Text);
    if (!d)
        return 0;
    try {
        return basic::CLng(*d);
    } catch (const basic::ConversionError&) {
        return 0;
    }
}

QString baseConvert(const QString& NumIn, quint8 BaseIn, quint8 BaseOut, bool twice)
{
    REGISTER("Function BaseConvert(NumIn As String, BaseIn As Byte, BaseOut As Byte) As String",
             twice);
    const QString error = QStringLiteral("Error");
    // An output base outside 2..36 has no digits to write with (and 0 or 1 would
    // never end); an odd input base only narrows the digits it takes.
    if (BaseOut < 2 || BaseOut > 36)
        return error;
    // Only a to z count as the letters A to Z: a full Unicode upper-casing would
    // turn "ß" or a ligature into digits.
    double number = 0;
    qsizetype place = NumIn.size() - 1;
    for (QChar c : NumIn) {
        int digit;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            digit = c.unicode() - 'A' + 10;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            digit = c.unicode() - 'a' + 10;
        else
            return error;
        if (digit > BaseIn - 1)
            return error;
        number += digit * std::pow(double(BaseIn), double(place));
        --place;
    }
    // A number past the largest double would never be divided down to 0.
    if (!std::isfinite(number))
        errors::converted([] { basic::failOverflow(); });
    QString out;
    do {
        const int digit = int(std::fmod(number, double(BaseOut)));
        out.prepend(digit < 10 ? QChar(char16_t('0' + digit)) : QChar(char16_t('A' + digit - 10)));
        number = std::floor(number / BaseOut);
    } while (number > 0);
    return out;
}

QString decode(const QString& sText, bool twice)
{
    REGISTER("Function funDecode(sText As String) As String", twice);
    const QChar blank = QLatin1Char(' ');
    const qsizetype length = sText.size();
    QString out;
    out.reserve(length);
    bool inTag = false;
    bool afterBlank = false;
    for (qsizetype i = 0; i < length; ++i) {
        QChar c = sText[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = blank;
        if (c == QLatin1Char('<'))
            inTag = true;
        if (inTag) {
            out += c;
        } else if (c == blank && afterBlank) {
            // folded into the blank before
        } else if (c == QLatin1Char('&') && i + 1 < length && sText[i + 1] == QLatin1Char('#')) {
            const qsizetype semi = sText.indexOf(QLatin1Char(';'), i);
            bool decoded = false;
            if (semi >= i + 3 && semi <= i + 5) {
                const qint32 code = clng(sText.mid(i + 2, semi - i - 2), twice);
                // A code with no single-byte character (or 0, which would cut the
                // text short wherever it is stored) leaves the reference as written.
                if (code >= 1 && code <= 255) {
                    out += ansiChar(code);
                    i = semi;
                    decoded = true;
                }
            }
            if (!decoded)
                out += c;
        } else {
            out += c;
        }
        if (c == QLatin1Char('>'))
            inTag = false;
        afterBlank = c == blank && !inTag;
    }
    return out;
}

// Going through the codes from 20 to FF would register BaseConvert at least 224
// times, and the call-stack list keeps the last 20 entries: leave it as that
// would.
void registerCodeConversions()
{
    VELMORA_PROC(
        "modHTML2Text",
        "Function BaseConvert(NumIn As String, BaseIn As Byte, BaseOut As Byte) As String");
    for (int i = 1; i < 20; ++i)
        velmoraProc_.registerAgain();
}

// Percent codes "%20" to "%FF" (upper-case digits) in ascending order of the
// code, each code's occurrences replaced at once, left to right: a character
// a replacement puts in may form a code with its neighbours, which a higher
// code's turn then takes ("%2541" ends as "A", "%2520" as "%20"). The codes
// present are found in one scan; afterwards only the spots around a
// replacement can hold a new one.
QString decodePercentCodes(const QString& text)
{
    registerCodeConversions();
    const qsizetype n = text.size();
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const auto hexDigit = [](char16_t c) {
        if (c >= u'0' && c <= u'9')
            return int(c - u'0');
        if (c >= u'A' && c <= u'F')
            return int(c - u'A' + 10);
        return -1;
    };
    const auto codeOf = [&](char16_t percent, char16_t high, char16_t low) {
        const int h = hexDigit(high);
        const int l = hexDigit(low);
        return percent == u'%' && h >= 2 && l >= 0 ? h * 16 + l : -1;
    };

    struct Spot
    {
        int code;
        qsizetype at; // where the "%" stands
        bool operator>(const Spot& o) const { return code != o.code ? code > o.code : at > o.at; }
    };
    QVarLengthArray<Spot, 32> pending; // a heap, lowest code and first spot on top
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (s[i] == u'%') {
            const int code = codeOf(s[i], s[i + 1], s[i + 2]);
            if (code >= 0)
                pending.append({code, i});
        }
    }
    if (pending.isEmpty())
        return text;
    const auto later = std::greater<Spot>();
    std::make_heap(pending.begin(), pending.end(), later);

    // The text as a chain, so that a replacement removes two characters in place.
    constexpr qsizetype kNone = -1;
    QVarLengthArray<char16_t, 256> chars(s, s + n);
    QVarLengthArray<qsizetype, 256> next(n), prev(n);
    for (qsizetype i = 0; i < n; ++i) {
        next[i] = i + 1 < n ? i + 1 : kNone;
        prev[i] = i - 1;
    }
    const auto codeFrom = [&](qsizetype a) {
        if (a == kNone)
            return -1;
        const qsizetype b = next[a];
        const qsizetype c = b == kNone ? kNone : next[b];
        return c == kNone ? -1 : codeOf(chars[a], chars[b], chars[c]);
    };

    Spot done{-1, kNone};
    while (!pending.isEmpty()) {
        std::pop_heap(pending.begin(), pending.end(), later);
        const Spot spot = pending.back();
        pending.removeLast();
        if (spot.code == done.code && spot.at == done.at)
            continue;
        done = spot;
        const qsizetype p = spot.at;
        if (codeFrom(p) != spot.code)
            continue;
        chars[p] = ansiChar(spot.code).unicode();
        const qsizetype after = next[next[next[p]]];
        next[p] = after;
        if (after != kNone)
            prev[after] = p;
        // Codes the new character forms with its neighbours; an equal or lower
        // one had its turn already.
        const qsizetype before = prev[p];
        const qsizetype starts[3] = {before == kNone ? kNone : prev[before], before, p};
        for (const qsizetype a : starts) {
            const int code = codeFrom(a);
            if (code > spot.code) {
                pending.append({code, a});
                std::push_heap(pending.begin(), pending.end(), later);
            }
        }
    }
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i != kNone; i = next[i])
        out += QChar(chars[i]);
    return out;
}
} // namespace

QChar ansiChar(int code)
{
    return QChar(basic::cp1252::toUnicode(static_cast<unsigned char>(code & 0xff)));
}

int ansiCode(QChar c)
{
    return static_cast<unsigned char>(basic::cp1252::fromUnicode(c.unicode()));
}

QString fromUtf8OrAnsi(const QByteArray& bytes, bool* wasUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool isUtf8 = !utf8.hasError();
    if (wasUtf8)
        *wasUtf8 = isUtf8;
    if (isUtf8)
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

QByteArray toAnsi(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(ansiCode(text[i]));
    return out;
}

qint32 funCLng(const QString& Text)
{
    return clng(Text, true);
}

QString BaseConvert(const QString& NumIn, quint8 BaseIn, quint8 BaseOut)
{
    return baseConvert(NumIn, BaseIn, BaseOut, true);
}

QString funDecode(const QString& sText)
{
    return decode(sText, true);
}

QString HTMLDecode(const QString& Text, HtmlDecodeVariant variant)
{
    VELMORA_PROC("modHTML2Text", "Function HTMLDecode(ByVal Text As String) As String");
    velmoraProc_.registerAgain();
    const bool twice = variant == HtmlDecodeVariant::Standard;
    QString text = Text;
    if (text.contains(QLatin1Char('%')))
        text = decodePercentCodes(text);
    text = decode(text, twice);
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    if (variant == HtmlDecodeVariant::Browser)
        text.replace(QLatin1String("&quot;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    if (variant == HtmlDecodeVariant::Browser)
        text.remove(QLatin1String("<wbr>"));
    return text;
}

} // namespace velmora::support
