/*
 * Tables of input and expected output pin down how typed amounts and counts become numbers, how
 * amounts become text, and how an address gets its http prefix. Two tests also check a side
 * effect: the string passed in is changed, so the caller finds the euro sign gone or the prefix
 * added. Text that cannot be read as a number gives 0 rather than an error.
 */
#include "fee-calculator/core/Numbers.h"
#include "fee-calculator/core/OpenLink.h"

#include "testsupport/UrlCatcher.h"

#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

// A comma turns dots into grouping, so 1.234,56 gives 1234.56, while a single dot without a comma
// is the decimal point and 1.234 stays 1.234. Groups must be complete: 1.23,4 and 1.2.3 give 0.
TEST(Numbers, AmountsReadAsTheWindowShowsThem)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"12,95 €", 12.95},    {"12,95€", 12.95},       {" 12,95 ", 12.95},
        {"12.95", 12.95},      {"1.5", 1.5},            {"1.234", 1.234},
        {"1.234,56", 1234.56}, {"1.234,56 €", 1234.56}, {"12.345.678,9", 12345678.9},
        {"1.234.567", 1234567}, {"-3,5", -3.5},         {"", 0},
        {"€", 0},              {"abc", 0},              {"1.2.3", 0},
        {"1.23,4", 0},         {"1,2,3", 0},            {"12,95 € ", 0},
        {"€ 5", 0},            {"0", 0},                {"7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(funCDbl(QString::fromUtf8(c.text)), c.value);
    }
}

// The sign alone is cut, so the space before it stays in the string.
TEST(Numbers, TheEuroSignLeavesTheCallersText)
{
    QString text = QStringLiteral("4,40 €");
    EXPECT_DOUBLE_EQ(funCDbl(text), 4.4);
    EXPECT_EQ(text, QStringLiteral("4,40 "));
    QString count = QStringLiteral("3€");
    EXPECT_EQ(funCLng(count), 3);
    EXPECT_EQ(count, QStringLiteral("3"));
}

// A count reads 1.234 as 1234, unlike an amount. Ties go to the even neighbour, so 2,5 gives 2 and
// 3,5 gives 4, and a value past 2147483647 gives 0 instead of being clamped.
TEST(Numbers, CountsRoundHalvesToEven)
{
    const struct
    {
        const char* text;
        qint32 value;
    } cases[] = {
        {"1", 1},          {"2,5", 2},       {"3,5", 4},     {"0,4", 0},     {"0,5", 0},
        {"-1,5", -2},      {"1.234", 1234},  {"7 €", 7},     {"", 0},        {"x", 0},
        {"2147483647", 2147483647},          {"2147483648", 0},              {"99999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(funCLng(QString::fromUtf8(c.text)), c.value);
    }
}

// Rounding follows the decimal digits: the double for 2.675 lies slightly below that value, yet
// must show 2,68. A negative that rounds to zero loses its minus.
TEST(Numbers, AmountFormatRoundsTheShownDigits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0,00"},        {12.95, "12,95"},   {2.5005, "2,50"},   {4.4996, "4,50"},
        {30.4998, "30,50"}, {0.025, "0,03"},    {2.675, "2,68"},    {1234.5, "1234,50"},
        {0.25 / 1.16, "0,22"}, {-4.7496, "-4,75"}, {-0.001, "0,00"}, {95.2504, "95,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatAmount(c.value), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(euro(0.55), QStringLiteral("0,55 €"));
}

// A colon alone does not make a scheme: a.example:8080/x is host and port and still gets the
// prefix.
TEST(OpenLink, OnlyAddressesWithoutASchemeGetHttp)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://a.example/x", "http://a.example/x"},
        {"https://a.example/x", "https://a.example/x"},
        {"HTTP://A.example", "HTTP://A.example"},
        {"Https://a.example", "Https://a.example"},
        {"ftp://files.example/a", "ftp://files.example/a"},
        {"mailto:info@a.example", "mailto:info@a.example"},
        {"MAILTO:info@a.example", "MAILTO:info@a.example"},
        {"www.a.example/dpag/app?x=1", "http://www.a.example/dpag/app?x=1"},
        {"a.example:8080/x", "http://a.example:8080/x"},
        {"", "http://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(linkAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(OpenLink, TheBrowserGetsTheAddressAndTheCallerKeepsThePrefix)
{
    velmora::test::UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https")});
    QString plain = QStringLiteral("rates.example/calTimeCost?loc=de_DE");
    QString secure = QStringLiteral("HTTPS://rates.example/a");
    OpenLink(plain);
    OpenLink(secure);

    EXPECT_EQ(plain, QStringLiteral("http://rates.example/calTimeCost?loc=de_DE"));
    EXPECT_EQ(secure, QStringLiteral("HTTPS://rates.example/a"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toString(), plain);
    // QUrl lowercases the scheme, so the received address has https although the caller's text
    // keeps HTTPS.
    EXPECT_EQ(catcher.urls[1].scheme(), QStringLiteral("https"));
}

} // namespace
