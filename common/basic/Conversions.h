#pragma once

// The conversions of the programs' language, in one place: whole numbers
// round half to even, a number outside its type is an overflow (6), a text
// that is no number or date a type mismatch (13). Failures throw
// ConversionError; callers turn it into their own kind of failure.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <exception>
#include <optional>

namespace velmora::basic {

struct ConversionError : std::exception
{
    int number;
    QString description;
    ConversionError(int n, QString text) : number(n), description(std::move(text)) {}
    const char* what() const noexcept override { return "conversion failed"; }
};

[[noreturn]] void failOverflow();     // 6 "Überlauf"
[[noreturn]] void failTypeMismatch(); // 13 "Typen unverträglich"

// Rounded half to even into 16 and 32 bits; throws 6 outside the range.
qint16 CInt(double value);
qint32 CLng(double value);

// A number written as a German program reads it: digits alone, else the
// German form ("1.234,5"), else the point form ("1.5"). Blanks around allowed.
std::optional<double> toNumber(QStringView text);
// toNumber, 0 when the text is no number.
double CDblOrZero(QStringView text);
// A value as a whole number: a text through toNumber, True as -1, False as 0;
// 13 when it is no number, 6 outside 32 bits. A Null value is the caller's case.
qint32 CLng(const QVariant& value);

// The numeric beginning of a text, blanks, tabs and line feeds ignored
// anywhere; "&H"/"&O" read hexadecimal and octal; 0 when there is none.
// Throws 6 for a hexadecimal or octal number past 32 bits.
double Val(QStringView text);
// True for a text that is a number as a whole: blanks around, a sign, digits
// with one point or comma, an exponent; or "&H"/"&O" digits.
bool IsNumeric(QStringView text);

// A date and a wall-clock time as written, with no time zone, so that a time
// in the hour skipped at the change to summer time still reads.
struct WallClock
{
    QDate date;
    QTime time;
};
// The date forms a German program writes ("24.12.2005 18:05:09", "24.12.05 18:05",
// "24.12.2005") and the stored form ("2005-12-24 18:05:09"). Two-digit years
// 00-29 are this century, 30-99 the last one.
std::optional<WallClock> wallClockFromText(const QString& text);
// The same as a local date and time; invalid when the text is no date.
QDateTime dateFromText(const QString& text);

} // namespace velmora::basic
