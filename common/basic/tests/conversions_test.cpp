/*
 * Checks the number, date and item-number conversions with tables of inputs and expected results.
 * Where a conversion can throw, a row also holds the error number, 0 meaning that it returns. The
 * loop first runs the call through failure() to compare that number, then calls again for the
 * value only if no error is expected, so the value in an error row is never read. SCOPED_TRACE
 * puts the input into the message of a failing row.
 */
#include "common/basic/Conversions.h"
#include "common/basic/Digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora::basic;

namespace {

// The error number a conversion throws, 0 when it returns.
template <class F> int failure(F&& f)
{
    // Only ConversionError is turned into a number; any other exception leaves this helper and
    // fails the test.
    try {
        f();
        return 0;
    } catch (const ConversionError& e) {
        return e.number;
    }
}

} // namespace

TEST(Conversions, RoundingAndOverflowOfWholeNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each input is tried against both widths, since they part at the 16-bit edge: 32767.5 rounds
    // to 32768, which CLng returns and CInt refuses with 6. The lowest 32-bit value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct
    {
        double in;
        qint32 lng; // expected CLng, when lngError is 0
        int lngError;
        qint16 integer;
        int intError;
    } cases[] = {
        {0.5, 0, 0, 0, 0},
        {1.5, 2, 0, 2, 0},
        {2.5, 2, 0, 2, 0},
        {-0.5, 0, 0, 0, 0},
        {-1.5, -2, 0, -2, 0},
        {-2.5, -2, 0, -2, 0},
        {2.4999, 2, 0, 2, 0},
        {2.5001, 3, 0, 3, 0},
        {32767.4, 32767, 0, 32767, 0},
        {32767.5, 32768, 0, 0, 6},
        {-32768.5, -32768, 0, -32768, 0},
        {-32769.0, -32769, 0, 0, 6},
        {2147483647.4, 2147483647, 0, 0, 6},
        {2147483647.5, 0, 6, 0, 6},
        {-2147483648.5, -2147483647 - 1, 0, 0, 6},
        {-2147483649.0, 0, 6, 0, 6},
        {inf, 0, 6, 0, 6},
        {-inf, 0, 6, 0, 6},
        {std::nan(""), 0, 6, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(failure([&] { CLng(c.in); }), c.lngError);
        if (!c.lngError) {
            EXPECT_EQ(CLng(c.in), c.lng);
        }
        EXPECT_EQ(failure([&] { CInt(c.in); }), c.intError);
        if (!c.intError) {
            EXPECT_EQ(CInt(c.in), c.integer);
        }
    }
}

TEST(Conversions, ValuesToLong)
{
    // Texts and numbers must round alike, so "2,5" and 2.5 both give 2, "3,5" and 3.5 both give 4.
    // The two large texts fail at different stages: "99999999999" is read as a number and then
    // exceeds 32 bits (6), while "1e400" is too big for a double, so toNumber gives nothing (13).
    const struct
    {
        QVariant in;
        qint32 out;
        int error;
    } cases[] = {
        {QStringLiteral("007"), 7, 0},
        {QStringLiteral(" 42 "), 42, 0},
        {QStringLiteral("001002003"), 1002003, 0},
        {QStringLiteral("2,5"), 2, 0},
        {QStringLiteral("3,5"), 4, 0},
        {QStringLiteral("1.234,5"), 1234, 0},
        {QStringLiteral("1.5"), 2, 0},
        {QStringLiteral("abc"), 0, 13},
        {QStringLiteral(""), 0, 13},
        {QStringLiteral("99999999999"), 0, 6},
        {QStringLiteral("1e400"), 0, 13},
        {QVariant(2.5), 2, 0},
        {QVariant(3.5), 4, 0},
        {QVariant(qint64(-2147483648LL)), -2147483647 - 1, 0},
        {QVariant(qint64(2147483648LL)), 0, 6},
        {QVariant(3e9), 0, 6},
        {QVariant(true), -1, 0},
        {QVariant(false), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(failure([&] { CLng(c.in); }), c.error);
        if (!c.error) {
            EXPECT_EQ(CLng(c.in), c.out);
        }
    }
    // CDblOrZero hides the failure that CLng reports as 13, so text that is no number comes back
    // as plain 0.
    EXPECT_EQ(CDblOrZero(u"1,25"), 1.25);
    EXPECT_EQ(CDblOrZero(u"x"), 0.0);
}

TEST(Conversions, ValReadsTheNumericBeginning)
{
    // The hexadecimal rows pin the sign rule by digit count: "&HFFFF" wraps to -1, one more digit
    // in "&H10000" gives 65536, and nine digits in "&H100000000" pass 32 bits and throw 6.
    const struct
    {
        const char16_t* in;
        double out;
        int error;
    } cases[] = {
        {u"  12abc", 12, 0}, {u"1 2 3", 123, 0},     {u"-3.5x", -3.5, 0},
        {u"- 4", -4, 0},     {u".5", 0.5, 0},        {u"abc", 0, 0},
        {u"", 0, 0},         {u"1e3", 1000, 0},      {u"2 D 2", 200, 0},
        {u"&HFF", 255, 0},   {u"&HFFFF", -1, 0},     {u"&H10000", 65536, 0},
        {u"&O17", 15, 0},    {u"&HFFFFFFFF", -1, 0}, {u"&H100000000", 0, 6},
        {u"12,5", 12, 0},    {u"\t7\n", 7, 0},       {u"1e999", HUGE_VAL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(failure([&] { Val(c.in); }), c.error);
        if (!c.error) {
            EXPECT_EQ(Val(c.in), c.out);
        }
    }
}

TEST(Conversions, IsNumeric)
{
    // "1\n" and "1 2" are refused here although Val ignores line feeds and inner blanks; the two
    // functions are meant to differ on such input.
    const struct
    {
        const char16_t* in;
        bool numeric;
    } cases[] = {
        {u"12", true},   {u" 12 ", true}, {u"-1,5", true}, {u"+1.5", true},
        {u"1e5", true},  {u"1e", false},  {u"&HFF", true}, {u"&HFG", false},
        {u"&O7", true},  {u"&O8", false}, {u"", false},    {u"abc", false},
        {u"1\n", false}, {u"1 2", false}, {u".", false},   {u"-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(IsNumeric(c.in), c.numeric);
    }
}

TEST(Conversions, DatesFromText)
{
    // The rows cover both readers: "24.12.05 18:05" is taken by the fast one, while the stored
    // form and the rows with outer or doubled blanks reach the general one. "1.1.29" and "1.1.30"
    // sit on either side of the century limit.
    const struct
    {
        const char* in;
        QDateTime out; // invalid: no date
    } cases[] = {
        {"24.12.2005", QDateTime(QDate(2005, 12, 24), QTime(0, 0))},
        {"24.12.2005 18:05:09", QDateTime(QDate(2005, 12, 24), QTime(18, 5, 9))},
        {"24.12.05 18:05", QDateTime(QDate(2005, 12, 24), QTime(18, 5))},
        {"1.1.29", QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
        {"1.1.30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"2005-12-24 18:05:09", QDateTime(QDate(2005, 12, 24), QTime(18, 5, 9))},
        {"5.3.2005 7:05", QDateTime(QDate(2005, 3, 5), QTime(7, 5))},
        {"05.03.05 07:05:09", QDateTime(QDate(2005, 3, 5), QTime(7, 5, 9))},
        {" 24.12.2005 18:05 ", QDateTime(QDate(2005, 12, 24), QTime(18, 5))},
        {"24.12.2005  18:05", QDateTime(QDate(2005, 12, 24), QTime(18, 5))},
        {"29.02.04 12:00", QDateTime(QDate(2004, 2, 29), QTime(12, 0))},
        // A two-digit year is first read in the 1900s, where 1900 had no 29 February.
        {"29.02.00", QDateTime()},
        {"24.12.20055", QDateTime()},
        {"24.12.2005 18:05:09x", QDateTime()},
        {"24.12.2005 18:5", QDateTime()},
        {"24.12.2005 18:05:60", QDateTime()},
        {"31.02.2005", QDateTime()},
        {"24.12.2005 25:00", QDateTime()},
        {"Weihnachten", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Two invalid QDateTime values compare equal, so a row with QDateTime() passes exactly
        // when the text is refused.
        EXPECT_EQ(dateFromText(QString::fromUtf8(c.in)), c.out);
    }
    // The hour skipped in spring still reads as written.
    const auto w = wallClockFromText(QStringLiteral("26.03.2006 02:30"));
    // ASSERT ends the test at once when nothing was read, before the empty optional is
    // dereferenced. The check uses the wall clock because it carries no zone, so the outcome does
    // not depend on where the test runs.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->time, QTime(2, 30));
}

TEST(Digits, ItemNumberIsAsciiDigitsOnly)
{
    // The escaped rows are Arabic-Indic and full-width digits. Unicode classes them as digits, so
    // they would slip through if isDigit were replaced by QChar's own test.
    const struct
    {
        const char16_t* text;
        bool expected;
    } cases[] = {
        {u"123456789012", true}, {u"0", true},       {u"", false},     {u" 12", false},
        {u"12 ", false},         {u"-12", false},    {u"1e5", false},  {u"1,5", false},
        {u"\u0661\u0662", false}, {u"\uff11", false}, {u"12a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(isItemNumber(QString::fromUtf16(c.text)), c.expected);
    }
}
