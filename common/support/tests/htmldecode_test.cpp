/*
 * Checks the marketplace text decoder and its helpers with tables of inputs and results, and
 * against a slow reference decoder on random texts. The reference makes one replace pass per
 * percent code, which the real decoder must match both in its text and in the call-stack entries
 * it leaves. The call-stack list and the error prompt are shared by the tests, so a test that
 * compares the list clears it first, and the one that swaps the prompt puts the old one back.
 */
#include "common/support/modHTML2Text.h"

#include "common/errors/ErrorReporter.h"

#include <gtest/gtest.h>

#include <random>

using namespace velmora::support;

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The entries without their times, which would differ between two runs of the same calls.
QStringList callStackSignatures()
{
    QStringList out;
    for (const QString& e : velmora::errors::callStackEntries())
        out << e.mid(9); // after "hh:mm:ss "
    return out;
}

const QString kHtmlDecodeSig =
    QStringLiteral("[modHTML2Text] Function HTMLDecode(ByVal Text As String) As String");
const QString kDecodeSig =
    QStringLiteral("[modHTML2Text] Function funDecode(sText As String) As String");
const QString kBaseSig = QStringLiteral("[modHTML2Text] Function BaseConvert(NumIn As String, "
                                        "BaseIn As Byte, BaseOut As Byte) As String");
const QString kCLngSig = QStringLiteral("[modHTML2Text] Function funCLng(Text As String) As Long");

// The decoder written out step by step: one search-and-replace pass over the
// whole text for every code from 32 to 255, then the remaining steps. It
// registers as the standard decoder does.
QString literalHTMLDecode(const QString& Text, HtmlDecodeVariant variant)
{
    QString sig = kHtmlDecodeSig;
    velmora::errors::CallStack(sig);
    // Set again so that the second entry has the same text whatever the first call leaves in the
    // variable.
    sig = kHtmlDecodeSig;
    velmora::errors::CallStack(sig);
    QString text = Text;
    if (text.contains(QLatin1Char('%'))) {
        // Starting at 32 makes each pattern a percent sign with two digits, "%20" to "%FF". The
        // rising order matters: a character put in by one pass can complete a code for a later
        // pass, but not for one already done.
        for (int n = 32; n <= 255; ++n) {
            // Called for all 224 codes even when none occurs, which fills the call-stack list with
            // BaseConvert entries; the real decoder has to leave the same ones.
            const QString pattern = QLatin1Char('%') + BaseConvert(QString::number(n), 10, 16);
            // QString::replace does not look again at what it has put in, so "%252525" becomes
            // "%2525" in the pass for "%25" and stays so.
            if (text.contains(pattern))
                text.replace(pattern, ansiChar(BaseConvert(pattern.mid(1), 16, 10).toInt()));
        }
    }
    // Numeric references go before "&amp;", so "&amp;#39;" ends as "&#39;" and is not decoded a
    // second time.
    text = funDecode(text);
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    if (variant == HtmlDecodeVariant::Browser)
        text.replace(QLatin1String("&quot;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Comes after "&quot;" has become an apostrophe, so the browser variant's quotation marks end
    // as grave accents too.
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    // Last, so that a "<wbr>" which arrived as "&lt;wbr&gt;" goes as well. The match is
    // case-sensitive: "<WBR>" stays.
    if (variant == HtmlDecodeVariant::Browser)
        text.remove(QLatin1String("<wbr>"));
    return text;
}
} // namespace

TEST(HTMLDecode, TableForBothVariants)
{
    // A reference is decoded with one to three characters between "#" and ";" and a value of 1 to
    // 255. "&#+65;" thus gives "A", "&#300;" is too high, and "&#8364;" is too long to be looked
    // at.
    const struct
    {
        const char* input;
        const char* standard;
        const char* browser; // nullptr: as the standard one
    } cases[] = {
        {"Preis%20in%20%80", "Preis in €", nullptr},
        {"%3a%0A", "%3a%0A", nullptr},
        {"%2541", "A", nullptr},
        {"%2520", "%20", nullptr},
        {"&lt;b&gt;", "<b>", nullptr},
        {"<b>Neu</b>", "<b>Neu</b>", nullptr},
        {"&#65;&#228;", "Aä", nullptr},
        {"&#8364;", "&#8364;", nullptr},
        {"&#;", "&#;", nullptr},
        // No character for these codes: the reference stays as written.
        {"&#x4;", "&#x4;", nullptr},
        {"&#300;", "&#300;", nullptr},
        {"&#300;x", "&#300;x", nullptr},
        {"&#-5; &#+65;", "&#-5; A", nullptr},
        {"&#0;", "&#0;", nullptr},
        {"&amp;gt;", "&gt;", nullptr},
        {"it's", "it`s", nullptr},
        {"it&#39;s", "it`s", nullptr},
        {"it%27s", "it`s", nullptr},
        {"it&#39;s and it%27s", "it`s and it`s", nullptr},
        {"&quot;it's&quot; &amp;quot;", "&quot;it`s&quot; &quot;", "`it`s` &quot;"},
        {"%26gt; %26amp;lt;", "> &lt;", nullptr},
        {"%3C%3E %3c", "<> %3c", nullptr},
        {"%FF%ff%7F", "\xc3\xbf%ff\x7f", nullptr},
        {"&quot;Top&quot;", "&quot;Top&quot;", "`Top`"},
        {"Sony<wbr>Ericsson", "Sony<wbr>Ericsson", "SonyEricsson"},
        {"a&lt;wbr&gt;b<WBR>", "a<wbr>b<WBR>", "ab<WBR>"},
        {"&amp;#39; %26#65;", "&#39; A", nullptr},
        {"a  \r\n  b", "a b", nullptr},
        {" lead", " lead", nullptr},
        {"Nichts zu tun: 1,50 EUR", "Nichts zu tun: 1,50 EUR", nullptr},
        // Inside a tag line breaks become blanks and nothing is folded or decoded.
        {"<a\r\n b=&#65;>  &#65;", "<a   b=&#65;> A", nullptr},
        {"x <a  &#65;", "x <a  &#65;", nullptr},
        {"%80&#128;&#x;&", "€€&#x;&", nullptr},
    };
    // A code without a character is no run-time error either.
    int reports = 0;
    // Counts run-time errors that reach the prompt and answers each with Next, so that a report
    // shows up in the count below.
    const velmora::errors::Prompt old = velmora::errors::setPrompt([&](const auto&) {
        ++reports;
        return short(velmora::errors::Next);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(HTMLDecode(u(c.input)), u(c.standard));
        EXPECT_EQ(HTMLDecode(u(c.input), HtmlDecodeVariant::Browser),
                  u(c.browser ? c.browser : c.standard));
    }
    // EXPECT macros do not leave the test, so a failed row still gets here. An ASSERT in the loop
    // could return early and leave a prompt that refers to the dead local counter.
    velmora::errors::setPrompt(old);
    EXPECT_EQ(reports, 0);
}

// Codes go in ascending order; each code's pass replaces left to right without
// overlap, and what a pass makes is seen only by the later, higher codes.
TEST(HTMLDecode, PercentCodesOneAscendingPassPerCode)
{
    // In "%4%3241" the pass for "%32" leaves "%4241", and the later one for "%42" makes it "B41".
    // In "%%32%35%341" the passes for 32, 34 and 35 build "%2541", but the turn of "%25" is over,
    // so that text stays.
    const struct
    {
        const char* input;
        const char* result;
    } cases[] = {
        {"%252525", "%2525"},
        {"%%3230", "%230"},
        {"%25%34%31", "A"},
        {"%2541", "A"},
        {"%2520", "%20"},
        {"%%2541", "%A"},
        {"%25%32%35", "%25"},
        {"%2525%2541", "%25A"},
        {"%3%30%30", "%300"},
        {"%3%330", "%330"},
        {"%3%3%33", "%3%33"},
        {"%4%3241", "B41"},
        {"%2%41", "%2A"},
        {"%%%2525", "%%%25"},
        {"%25%25%25", "%%%"},
        {"%41%42%4", "AB%4"},
        {"%", "%"},
        {"%4", "%4"},
        {"%%%", "%%%"},
        {"%2G%20", "%2G "},
        {"%e4%E4", "%e4\xc3\xa4"},
        {"%1F%20", "%1F "},
        {"%20%%20", " % "},
        {"%2%2541", "%2A"},
        {"%%3%3541", "%%3541"},
        {"%%32%35%341", "%2541"},
        {"x%4%34%31y", "xD1y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(HTMLDecode(u(c.input)), u(c.result));
        // Both variants share one result because no row holds "&quot;" or "<wbr>".
        EXPECT_EQ(HTMLDecode(u(c.input), HtmlDecodeVariant::Browser), u(c.result));
    }
}

// Random texts dense in percent signs and hexadecimal digits, so that codes
// form from the characters other codes leave behind.
TEST(HTMLDecode, SameAsOnePassPerCodeOnRandomTexts)
{
    // Repeated characters are drawn more often. Lower-case digits, "G" and "x" give near misses,
    // and the last characters bring in references, blanks and apostrophes.
    const char alphabet[] = "%%%%%%%%%%222233334444555566ABCDEF0189afGx &#;'";
    // The fixed seed repeats the same texts from run to run, so a failure can be reproduced with
    // the same standard library.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> length(1, 16);
    // The array's size counts the closing NUL, so the last usable index is the size less 2; with
    // less 1, a NUL could get into the texts.
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    for (int n = 0; n < 3000; ++n) {
        QString in;
        for (int i = length(random); i > 0; --i)
            in += QLatin1Char(alphabet[pick(random)]);
        SCOPED_TRACE(in.toStdString());
        velmora::errors::clearCallStack();
        const QString expected = literalHTMLDecode(in, HtmlDecodeVariant::Standard);
        // Taken before the list is cleared again, as the next call would otherwise mix its entries
        // with these.
        const QStringList expectedStack = callStackSignatures();
        velmora::errors::clearCallStack();
        ASSERT_EQ(HTMLDecode(in), expected);
        ASSERT_EQ(callStackSignatures(), expectedStack);
        // Compares the text alone: the reference registers as the standard decoder does, while the
        // browser variant registers its inner procedures once.
        ASSERT_EQ(HTMLDecode(in, HtmlDecodeVariant::Browser),
                  literalHTMLDecode(in, HtmlDecodeVariant::Browser));
    }
}

TEST(HTMLDecode, ResultNeverHoldsAnApostropheOrNul)
{
    for (int n = 0; n < 1100; ++n) {
        // For 39 the text is '&#39;%27' and all four apostrophes become grave accents. For 0 it
        // holds "&#0;" and "%00", which both stay as written. From 1000 on the reference has four
        // digits and is left alone.
        const QString in = QStringLiteral("'&#%1;%%2'").arg(n).arg(n, 2, 16, QLatin1Char('0'));
        const QString out = HTMLDecode(in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_FALSE(out.contains(QLatin1Char('\'')));
        EXPECT_FALSE(out.contains(QChar(0)));
    }
}

TEST(BaseConvert, Table)
{
    // An empty text counts as 0, and one digit is written even for 0. In base 1 the sole digit is
    // 0, so "0" passes and "1" is an error.
    const struct
    {
        const char* in;
        int from, to;
        const char* out;
    } cases[] = {
        {"255", 10, 16, "FF"},
        {"ff", 16, 10, "255"},
        {"32", 10, 16, "20"},
        {"", 10, 16, "0"},
        {"0", 16, 10, "0"},
        {"1G", 16, 10, "Error"},
        {"-1", 10, 16, "Error"},
        {"9", 8, 10, "Error"},
        {"Z", 36, 10, "35"},
        {"35", 10, 36, "Z"},
        {"1", 10, 1, "Error"},
        {"12", 10, 0, "Error"},
        {"0", 1, 10, "0"},
        {"1", 1, 10, "Error"},
        {"ß", 36, 10, "Error"},
        {"ﬀ", 16, 10, "Error"},
        {"ffffffff", 16, 10, "4294967295"},
        {" 1", 10, 16, "Error"},
        {"1.5", 10, 16, "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(BaseConvert(u(c.in), quint8(c.from), quint8(c.to)), u(c.out));
    }
}

TEST(BaseConvert, NumberTooLongIsAnOverflowOfBaseConvert)
{
    // 309 nines begin with 9 times 10 to the 308th, above the largest double of about 1.8 times 10
    // to the 308th; 308 nines stay below 10 to the 308th. 200 digits in base 36 and 256 in base 16
    // pass the limit too.
    const struct
    {
        QChar digit;
        int count, base;
    } cases[] = {{u'Z', 200, 36}, {u'F', 256, 16}, {u'9', 309, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const QString number(c.count, c.digit);
        try {
            BaseConvert(number, quint8(c.base), 10);
            // Reached when the call returns normally; without it a missing overflow would pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const velmora::errors::Error& e) {
            EXPECT_EQ(e.number(), 6);
            // The overflow has to be recorded under BaseConvert itself and not under a caller.
            EXPECT_EQ(velmora::errors::pendingError().procedure, QStringLiteral("BaseConvert"));
        }
    }
    // One digit fewer still fits.
    EXPECT_NE(BaseConvert(QString(308, u'9'), 10, 36), QStringLiteral("Error"));
}

TEST(funCLng, Table)
{
    // The comma is the decimal sign and halves go to the even neighbour: "2,5" gives 2, "3,5"
    // gives 4. Values past the Long or even the double range give 0, not an error.
    const struct
    {
        const char* in;
        qint32 out;
    } cases[] = {
        {"65", 65},
        {" 7 ", 7},
        {"-12", -12},
        {"x4", 0},
        {"", 0},
        {"2,5", 2},
        {"3,5", 4},
        {"99999999999", 0},
        {"2147483647", 2147483647},
        {"abc", 0},
        {"1e400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(funCLng(u(c.in)), c.out);
    }
}

TEST(HTMLDecode, EveryProcedureRegistersTwiceTheBrowsersInnerOnesOnce)
{
    const QString html = kHtmlDecodeSig, dec = kDecodeSig, base = kBaseSig, clng = kCLngSig;
    const auto repeated = [](const QString& s, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << s;
        return out;
    };
    // Decoding percent codes goes through BaseConvert for all 224 codes, more
    // than the list holds.
    const struct
    {
        // The list keeps 20 entries. "%41&#66;" leaves two each of funCLng and funDecode in the
        // standard variant, so 16 of BaseConvert remain; the browser variant leaves one each, so
        // 18 remain. "%zz" holds no code, yet its percent sign alone sets off the BaseConvert
        // entries.
        const char* input;
        HtmlDecodeVariant variant;
        QStringList stack; // newest first
    } cases[] = {
        {"it's", HtmlDecodeVariant::Standard, {dec, dec, html, html}},
        {"it's", HtmlDecodeVariant::Browser, {dec, html, html}},
        {"%FF", HtmlDecodeVariant::Standard, QStringList{dec, dec} + repeated(base, 18)},
        {"%FF", HtmlDecodeVariant::Browser, QStringList{dec} + repeated(base, 19)},
        {"%zz", HtmlDecodeVariant::Standard, QStringList{dec, dec} + repeated(base, 18)},
        {"%41&#66;", HtmlDecodeVariant::Standard,
         QStringList{clng, clng, dec, dec} + repeated(base, 16)},
        {"%41&#66;", HtmlDecodeVariant::Browser, QStringList{clng, dec} + repeated(base, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Entries from earlier rows or tests would otherwise fill up the short lists, such as the
        // three or four entries of "it's".
        velmora::errors::clearCallStack();
        HTMLDecode(u(c.input), c.variant);
        EXPECT_EQ(callStackSignatures(), c.stack);
    }
}

TEST(AnsiCodePage, CharactersAndCodesBothWays)
{
    // The code page's high half, its free codes, Latin-1 and what it cannot hold.
    const struct
    {
        int code;
        char16_t ch;
    } pairs[] = {{0x41, u'A'},       {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D},
                 {0x9F, 0x0178},     {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
                 {0x00, 0x0000}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.code);
        EXPECT_EQ(ansiChar(p.code).unicode(), p.ch);
        EXPECT_EQ(ansiCode(QChar(p.ch)), p.code);
    }
    // Only the low eight bits count: 0x180 is masked to 0x80.
    EXPECT_EQ(ansiChar(0x180), ansiChar(0x80));
    // U+0080 has no code because 0x80 is the euro sign, and 0xD83D is half of a surrogate pair.
    for (const char16_t none : {char16_t(0x0080), char16_t(0x0100), char16_t(0x20AD),
                                char16_t(0xD83D), char16_t(0xFFFD)})
        EXPECT_EQ(ansiCode(QChar(none)), int('?'));
    // A code whose character had no way back would return 63 and fail, so this shows that the 256
    // characters are all distinct.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(ansiCode(ansiChar(code)), code);
    // Each half of a pair stands for itself.
    EXPECT_EQ(toAnsi(u"\u20ac\xe4\U0001F600x"), QByteArray("\x80\xe4??x"));
}
