#include "common/support/modHTML2Text.h"

#include "common/basic/Conversions.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"

#include <QLocale>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <limits>

namespace velmora::support {

namespace {

const std::array<QChar, 256>& ansiTable()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        QStringDecoder decoder("windows-1252");
        for (int i = 0; i < 256; ++i) {
            const char byte = char(i);
            const QString s =
                decoder.isValid() ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
            // The five codes Windows-1252 leaves free map to the same code point,
            // as the single-byte conversion of the platform does it.
            t[size_t(i)] =
                s.size() == 1 && s[0] != QChar::ReplacementCharacter ? s[0] : QChar(char16_t(i));
        }
        return t;
    }();
    return table;
}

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

} // namespace

QChar ansiChar(int code)
{
    return ansiTable()[size_t(code & 0xff)];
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
    if (text.contains(QLatin1Char('%'))) {
        // Ascending, one code at a time: a code may form a later one with the
        // characters after it ("%2541" ends as "A").
        for (int n = 32; n <= 255; ++n) {
            const QString pattern =
                QLatin1Char('%') + baseConvert(QString::number(n), 10, 16, twice);
            if (text.contains(pattern))
                text.replace(pattern, ansiChar(baseConvert(pattern.mid(1), 16, 10, twice).toInt()));
        }
    }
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
