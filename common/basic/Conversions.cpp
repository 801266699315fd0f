/*
 * Converts doubles, variants and German-written text into whole numbers, doubles and dates. Text
 * bound for CLng passes through toNumber and then the double overload, which rounds first and
 * checks the range afterwards. Val and IsNumeric scan the characters with grammars of their own,
 * so one text can differ between them: "12,5" is 12.5 to toNumber but 12 to Val. Dates try a
 * hand-written reader first and fall back to Qt's format parser, so both paths must keep the same
 * two-digit year rule.
 */
#include "common/basic/Conversions.h"

#include "common/basic/Digits.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace velmora::basic {

namespace {

bool isBaseDigit(QChar c, int base)
{
    const int d = digitValue(c);
    return d >= 0 && d < base;
}

const QLocale& german()
{
    // The locale is fixed, so the same text reads alike whatever region the machine is set to.
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

} // namespace

void failOverflow()
{
    throw ConversionError(6, QStringLiteral("Überlauf"));
}

void failTypeMismatch()
{
    throw ConversionError(13, QStringLiteral("Typen unverträglich"));
}

qint16 CInt(double value)
{
    // Halves go to the even neighbour.
    const double r = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and overflows. NaN answers false to both comparisons, so isfinite has to catch it before the
    // cast, which is undefined for values that do not fit.
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        failOverflow();
    return qint16(r);
}

qint32 CLng(double value)
{
    // nearbyint follows the current floating-point rounding mode; half to even holds as long as
    // that mode stays at its default.
    const double r = std::nearbyint(value);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        failOverflow();
    return qint32(r);
}

std::optional<double> toNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return double(whole);
    // The German form has to come before the point form: "1.234" is 1234 here because the point
    // groups thousands. "1.5" is no valid grouping, fails, and is then read as one and a half.
    double d = german().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

double CDblOrZero(QStringView text)
{
    return toNumber(text).value_or(0.0);
}

qint32 CLng(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    std::optional<double> d;
    if (value.typeId() == QMetaType::QString) {
        d = toNumber(value.toString());
    } else {
        // A type without a conversion to double leaves d empty and so ends in error 13, not in a
        // silent 0.
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok)
            d = v;
    }
    if (!d)
        failTypeMismatch();
    return CLng(*d);
}

// Collects the number in buf in plain ASCII form and parses it once at the end with from_chars,
// which ignores locales. "2 D 2" is gathered as "2e2" and gives 200.
double Val(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < n && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n'))
            ++i;
    };
    skip();
    if (i + 1 < n && t[i] == u'&') {
        const QChar k = t[i + 1].toUpper();
        const int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        // Any other letter after "&" falls through to the decimal part, which finds no digit and
        // returns 0.
        if (base) {
            i += 2;
            quint64 v = 0;
            int digits = 0;
            for (;; ++i) {
                skip();
                if (i >= n)
                    break;
                const int d = digitValue(t[i]);
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
                // Checking after each digit keeps v within 32 bits before the next multiplication,
                // so the 64-bit value cannot wrap however long the text is.
                if (v > 0xFFFFFFFFull)
                    failOverflow();
                ++digits;
            }
            // Up to four hexadecimal digits count as a signed 16-bit number: "&HFFFF" is 65535 -
            // 65536 = -1. Leading zeros count as digits, so "&H0FFFF" has five and stays 65535.
            if (base == 16 && digits <= 4 && v > 0x7FFF)
                return double(qint64(v) - 0x10000);
            // Larger values are signed 32-bit: "&HFFFFFFFF" is 4294967295 - 4294967296 = -1.
            if (v > 0x7FFFFFFF)
                return double(qint64(v) - 0x100000000ll);
            return double(v);
        }
    }
    std::string buf;
    // from_chars accepts a minus but no plus, so a plus is skipped without being copied.
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            buf += '-';
        ++i;
    }
    bool any = false;
    auto digits = [&] {
        for (;;) {
            skip();
            if (i < n && isDigit(t[i])) {
                buf += char(t[i].unicode());
                any = true;
                ++i;
            } else {
                break;
            }
        }
    };
    digits();
    // Only a point starts decimals; a comma ends the number.
    if (i < n && t[i] == u'.') {
        buf += '.';
        ++i;
        digits();
    }
    if (!any)
        return 0.0;
    skip();
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        std::string exp = "e";
        // A separate index looks ahead, because the letter may turn out to be ordinary text after
        // the number.
        qsizetype j = i + 1;
        while (j < n && (t[j] == u' ' || t[j] == u'\t' || t[j] == u'\n'))
            ++j;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            exp += char(t[j++].unicode());
        bool expDigits = false;
        for (; j < n; ++j) {
            if (isDigit(t[j])) {
                exp += char(t[j].unicode());
                expDigits = true;
            } else if (t[j] != u' ' && t[j] != u'\t' && t[j] != u'\n') {
                break;
            }
        }
        // Without exponent digits the letter is dropped, so "12e" gives 12.
        if (expDigits)
            buf += exp;
    }
    double v = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        return buf[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return v;
}

bool IsNumeric(QStringView input)
{
    // Only blanks may surround the number; a line break makes it text.
    qsizetype from = 0;
    qsizetype to = input.size();
    while (from < to && input[from] == QLatin1Char(' '))
        ++from;
    while (to > from && input[to - 1] == QLatin1Char(' '))
        --to;
    const QStringView text = input.mid(from, to - from);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    // A bare "&H" is too short for this branch and fails further down for want of digits.
    if (text[0] == QLatin1Char('&') && n > 2) {
        const QChar kind = text[1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return false;
        for (i = 2; i < n; ++i) {
            if (!isBaseDigit(text[i], base))
                return false;
        }
        return true;
    }
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
        ++i;
    // Counts digits on both sides of the separator, so ".5" and "5." pass while "." alone does
    // not.
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        qsizetype exp = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    // Leftover characters make it text. "1.234,5" stops at the comma after one separator and is
    // refused here, although toNumber reads it.
    return i == n;
}

namespace {

// Reads a run of 1 to `most` digits at `i`; the count read, 0 when none.
int digitRun(const QString& t, qsizetype& i, int most, int& value)
{
    value = 0;
    int n = 0;
    // The cap bounds the value and leaves surplus digits to the caller: in "123.1.2005" the day
    // stops at 12 and the 3 stands where the point must be.
    while (i < t.size() && n < most && isDigit(t[i])) {
        value = value * 10 + (t[i].unicode() - u'0');
        ++i;
        ++n;
    }
    return n;
}

// "d.M.yy" or "d.M.yyyy", then nothing or " H:mm" or " H:mm:ss", the way
// the marketplace and the programs write them, read by hand: the format
// parser costs many time zone look-ups per call. Anything else, or a value
// out of range, gives nullopt and goes the general way.
std::optional<WallClock> plainGermanDate(const QString& t)
{
    qsizetype i = 0;
    int d = 0, m = 0, y = 0;
    if (!digitRun(t, i, 2, d) || i >= t.size() || t[i] != u'.')
        return std::nullopt;
    ++i;
    if (!digitRun(t, i, 2, m) || i >= t.size() || t[i] != u'.')
        return std::nullopt;
    ++i;
    const int yearDigits = digitRun(t, i, 4, y);
    // Refuses years of one or three digits, and a fifth digit as in "24.12.20055".
    if ((yearDigits != 2 && yearDigits != 4) || (i < t.size() && isDigit(t[i])))
        return std::nullopt;
    // A two-digit year is checked in the 1900s first, as the general way does.
    QDate day(yearDigits == 2 ? 1900 + y : y, m, d);
    if (!day.isValid())
        return std::nullopt;
    // 1905 becomes 2005, 1930 stays. Shifting by 100 years keeps 29 February valid, since 1904 to
    // 1928 and 2004 to 2028 have the same leap years.
    if (yearDigits == 2 && day.year() < 1930)
        day = day.addYears(100);
    if (i == t.size())
        return WallClock{day, QTime(0, 0)};
    if (t[i] != u' ')
        return std::nullopt;
    ++i;
    int h = 0, min = 0, sec = 0;
    if (!digitRun(t, i, 2, h) || i >= t.size() || t[i] != u':')
        return std::nullopt;
    ++i;
    // The hour may have one digit, the minutes need two: "7:05" reads, "18:5" does not.
    if (digitRun(t, i, 2, min) != 2)
        return std::nullopt;
    if (i < t.size()) {
        if (t[i] != u':')
            return std::nullopt;
        ++i;
        if (digitRun(t, i, 2, sec) != 2 || i != t.size())
            return std::nullopt;
    }
    const QTime time(h, min, sec);
    if (!time.isValid())
        return std::nullopt;
    return WallClock{day, time};
}

} // namespace

// The date forms a German program writes ("24.12.2005 18:05:09", "24.12.05 18:05",
// "24.12.2005") and the stored form ("2005-12-24 18:05:09").
std::optional<WallClock> wallClockFromText(const QString& text)
{
    // An empty result here does not mean "no date": the fast reader does not trim, so text with
    // outer or doubled blanks and the stored form are settled below.
    if (const auto plain = plainGermanDate(text))
        return plain;
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString dayPart = blank < 0 ? t : t.left(blank);
    // The second trim absorbs extra blanks between day and time, as in "24.12.2005  18:05".
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();

    QDate day = QDate::fromString(dayPart, QStringLiteral("d.M.yyyy"));
    if (!day.isValid()) {
        day = QDate::fromString(dayPart, QStringLiteral("d.M.yy"));
        // Two-digit years 00-29 are this century, 30-99 the last one.
        if (day.isValid() && day.year() < 1930)
            day = day.addYears(100);
    }
    if (!day.isValid() && dayPart.size() == 10)
        day = QDate::fromString(dayPart, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    if (timePart.isEmpty())
        return WallClock{day, QTime(0, 0)};
    QTime time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timePart, QStringLiteral("H:mm"));
    // An unreadable time discards the valid day too, so "24.12.2005 25:00" does not pass as
    // midnight.
    if (!time.isValid())
        return std::nullopt;
    return WallClock{day, time};
}

QDateTime dateFromText(const QString& text)
{
    // The result is in the machine's local time zone; a caller that needs the hour exactly as
    // written uses wallClockFromText.
    const auto w = wallClockFromText(text);
    return w ? QDateTime(w->date, w->time) : QDateTime();
}

} // namespace velmora::basic
