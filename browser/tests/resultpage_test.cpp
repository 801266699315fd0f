/*
 * Checks how item numbers and result lists are read out of page text. checkitem takes the number
 * from an address, zaehlekomma and make_Preis handle single fields, and Read_Artikel applies such
 * steps to the dSI( calls of a page to give a header and one row per call. The fields of a call
 * are separated by commas, which also occur inside titles and prices, so many cases here are about
 * keeping the columns in place.
 */
#include "browser/core/ResultPage.h"
#include "browser/tests/BrowserFixture.h"

#include <gtest/gtest.h>

using namespace velmora::browser;
using velmora::browser::test::dsiCall;
using velmora::browser::test::ResultItem;

namespace {

QString bodyOf(const QByteArray& answer)
{
    // Keeps the answer from the <body> tag on, so the HTTP header is not parsed as page text.
    return QString::fromLatin1(answer.mid(answer.indexOf("<body>")));
}

} // namespace

TEST(CheckItem, NumberAfterItemUpToAmpersandOrHash)
{
    // The name before the equals sign matches in any case, and the number ends at & or # or at the
    // end of the address. Spaces around it are removed, as in "item= 77 &rd=1". A body that calls
    // the article invalid gives no number, whatever the address says.
    const struct
    {
        const char* address;
        const char* body;
        const char* nr;
    } cases[] = {
        {"http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=123456&rd=1", "", "123456"},
        {"http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&Item=123456#top", "", "123456"},
        {"http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&ITEM=123456", "", "123456"},
        {"http://cgi.ebay.de/x?item= 77 &rd=1", "", "77"},
        {"http://search.ebay.de/uhr", "", ""},
        {"http://cgi.ebay.de/x?item=123456", "<p>Ungültiger Artikel</p>", ""},
        {"http://cgi.ebay.de/x?item=&rd=1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(checkitem(QString::fromUtf8(c.address), QString::fromUtf8(c.body)),
                  QString::fromUtf8(c.nr));
    }
}

TEST(CheckItem, NoNumberWithoutADocument)
{
    for (const char* address : {"http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=123456&rd=1",
                                "http://cgi.ebay.de/x?ITEM=123456", "about:blank"}) {
        SCOPED_TRACE(address);
        // std::nullopt stands for no document at all, and then even a complete address gives
        // nothing.
        EXPECT_EQ(checkitem(QString::fromUtf8(address), std::nullopt), QString());
    }
    // A document whose body is empty is still read.
    EXPECT_EQ(checkitem(QStringLiteral("http://cgi.ebay.de/x?item=123456"), QString()),
              QStringLiteral("123456"));
}

TEST(ResultFields, CommasInTheFirstTwoQuotedTexts)
{
    // In the first case "a, b, c" has two commas and "d" none; "e,f" is the third quoted text and
    // no longer counts, so the result is 2. Commas outside quotes are ignored, and so is a text
    // whose closing quote is missing, which leaves 1 for the fifth case.
    const struct
    {
        const char* text;
        qint32 n;
    } cases[] = {
        {"1,2,\"a, b, c\",\"d\",\"e,f\"", 2},
        {"1,\"a\",\"b,c\",\"d,e,f\"", 1},
        {"no quotes, here", 0},
        {"one \" quote, only", 0},
        {"\"a,b\" and \"c, unclosed", 1},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zaehlekomma(QString::fromUtf8(c.text)), c.n);
    }
}

TEST(ResultFields, PriceAfterTheLastTagWithItsCurrency)
{
    // The amount is what follows the last tag, less its final character: "12,50 " and "12,50!"
    // both give 12,50. The currency is searched for in the whole text and appended, so without a
    // tag US$ appears twice. When nothing follows the last tag, a space and the currency remain.
    const struct
    {
        const char* text;
        const char* price;
    } cases[] = {
        {"<b>EUR</b>12,50 ", "12,50 EUR"},
        {"<b>EUR</b>1.234,50x", "1.234,50 EUR"},
        {"<span>CHF</span>7,00)", "7,00 CHF"},
        {"US$ 3,00 ", "US$ 3,00 US$"},
        {"GBP<i>1,00</i>", " GBP"},
        {"12,50!", "12,50"},
        {"<b>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(make_Preis(QString::fromUtf8(c.text)), QString::fromUtf8(c.price));
    }
}

TEST(ReadArtikel, OneEntryGivesOneRowWithItsColumns)
{
    ResultItem item;
    item.nr = QStringLiteral("4712000001");
    item.title = QStringLiteral("Taschenuhr &amp; Kette");
    // The decimal comma splits the price into two fields. They are joined again to 1.234,50, and
    // the space at the end of the tail is the character that make_Preis cuts off.
    item.priceHead = QStringLiteral("<b>EUR</b>1.234");
    item.priceTail = QStringLiteral("50 ");
    item.bids = QStringLiteral("7");
    const QString body = QStringLiteral("<p><B>Seite 2</B> von 9 <a>x</a></p><script>") +
                         dsiCall(item) + QStringLiteral("</script>");
    const ResultPage page = Read_Artikel(body);
    // The tags are removed from the page count but its last space stays, hence the gap before the
    // bracket.
    EXPECT_EQ(page.header, QStringLiteral("Bezeichnung   (Seite 2 von 9 )"));
    ASSERT_EQ(page.rows.size(), 1);
    EXPECT_EQ(page.rows[0].nr, QStringLiteral("4712000001"));
    EXPECT_EQ(page.rows[0].title, QStringLiteral("Taschenuhr & Kette"));
    EXPECT_EQ(page.rows[0].price, QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(page.rows[0].bids, QStringLiteral("7"));
    EXPECT_EQ(page.rows[0].time, QStringLiteral("2T 05:30"));
    EXPECT_TRUE(isResultPage(body));
}

TEST(ReadArtikel, TitleWithCommasShiftsTheLaterFields)
{
    ResultItem item;
    item.nr = QStringLiteral("1");
    // Two commas in the title give two extra fields, so the columns after it lie two further on.
    // The commas themselves are missing from the title that is read.
    item.title = QStringLiteral("Uhr, Kette, Etui");
    item.time = QStringLiteral("");
    QString call = dsiCall(item);
    // The time's fallback field, one further on.
    call.replace(QStringLiteral("\"\",\"\",28"), QStringLiteral("\"\",\"3 Std.\",28"));
    // An entry without commas after the one with two shows that the shift is worked out anew for
    // each entry.
    ResultItem next;
    next.nr = QStringLiteral("2");
    next.title = QStringLiteral("Etui");
    const ResultPage page = Read_Artikel(QStringLiteral("<script>") + call + dsiCall(next));
    ASSERT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.rows[1].title, QStringLiteral("Etui"));
    EXPECT_EQ(page.rows[0].title, QStringLiteral("Uhr Kette Etui"));
    EXPECT_EQ(page.rows[0].price, QStringLiteral("12,50 EUR"));
    EXPECT_EQ(page.rows[0].time, QStringLiteral("3 Std."));
}

TEST(ReadArtikel, PagesWithNoneOneAndFiftyEntries)
{
    const ResultPage none = Read_Artikel(QStringLiteral("<p>Keine Treffer</p>"));
    EXPECT_TRUE(none.rows.isEmpty());
    // The brackets are written even when the page holds no count.
    EXPECT_EQ(none.header, QStringLiteral("Bezeichnung   ()"));
    EXPECT_FALSE(isResultPage(QStringLiteral("<p>Keine Treffer</p>")));

    const auto items = velmora::browser::test::numberedItems(50);
    const ResultPage fifty = Read_Artikel(bodyOf(velmora::browser::test::resultPage(items)));
    // Has to be an ASSERT, since the loop below indexes 50 rows.
    ASSERT_EQ(fifty.rows.size(), 50);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fifty.rows[i].nr, items[i].nr);
        EXPECT_EQ(fifty.rows[i].title, items[i].title);
    }
}

TEST(ReadArtikel, ShortEntryStillGivesARow)
{
    // Counted from 0, field 13 is the number of bids and field 15 the item number: after 0 to 12
    // come 5, 14 and 99. The first call ends after three fields, so its number stays empty, but it
    // still gets its row.
    const ResultPage page =
        Read_Artikel(QStringLiteral("dSI(1,2,3);dSI(0,1,2,3,4,5,6,7,8,9,10,11,12,5,14,99,x);"));
    ASSERT_EQ(page.rows.size(), 2);
    EXPECT_TRUE(page.rows[0].nr.isEmpty());
    EXPECT_EQ(page.rows[1].nr, QStringLiteral("99"));
    EXPECT_EQ(page.rows[1].bids, QStringLiteral("5"));
}
