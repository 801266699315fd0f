/*
 * Pins three text helpers for requests: the test for a numeric item number, the escaping of
 * control characters, and the encoding into the marketplace's single-byte code page.
 */
#include "marketplace-access/RequestTexts.h"

#include <gtest/gtest.h>

using namespace velmora::quellin;

TEST(RequestTexts, NumericItemNumbers)
{
    struct Case
    {
        const char* text;
        bool numeric;
    };
    // Blanks around a number are allowed, a trailing line break is not. &H and &o introduce
    // hexadecimal and octal digits and need at least one valid digit.
    const Case cases[] = {
        {"123456789", true}, {" 12 ", true},    {"-3", true},   {"+3", true},   {"1,5", true},
        {"1.5", true},       {".5", true},      {"1e5", true},  {"&H1F", true}, {"&o17", true},
        {"", false},         {" ", false},      {"12a", false}, {"a12", false}, {"1e", false},
        {"1 2", false},      {"12\r\n", false}, {"&H", false},  {"&HG", false}, {"-", false},
        {"1,5,5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumeric(QString::fromLatin1(c.text)), c.numeric);
    }
}

TEST(RequestTexts, OnlyControlCharactersAreEscaped)
{
    // Blanks, "&" and "%" pass unchanged, so this is no full URL encoding.
    EXPECT_EQ(escapeControls(QStringLiteral("a b&c=%d")), QStringLiteral("a b&c=%d"));
    EXPECT_EQ(escapeControls(QString::fromUtf8("m\u00fcller\r\n\t\x7f\u0085x")),
              QString::fromUtf8("m\u00fcller%0D%0A%09%7F%85x"));
}

TEST(RequestTexts, WireBytesUseTheMarketplaceCodePage)
{
    // Each character outside the code page becomes a single "?", even U+1F600, which takes two
    // UTF-16 units in a QString.
    EXPECT_EQ(encodeRequest(QString::fromUtf8("M\u00fcller \u20ac\u0160")),
              QByteArray("M\xfcller \x80\x8a"));
    // Nothing outside the code page turns into a control byte.
    EXPECT_EQ(encodeRequest(QString::fromUtf8("a\u4e2d\u2028b\U0001F600c")), QByteArray("a??b?c"));
}
