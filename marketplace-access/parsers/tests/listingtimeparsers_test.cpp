/*
 * Checks how parseReply turns listing pages and time pages into sink events. A fixture or a page
 * built in place goes in with a request kind, a new ParserContext and a new RecordingSink. The
 * sink keeps what was raised as strings, so a test compares text and order at once, and bgeladen
 * in the context shows how the parse ended. The same listing pages run as Morbeku and as Seller
 * requests; both walk the item links, but only the first reads bidders. Time requests also need
 * state set before the call: a fake clock and the context's dFirstData.
 */
#include "marketplace-access/parsers/tests/RecordingSink.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora::quellin;
using namespace velmora::quellin::test;

TEST(ListingParsers, OneEventPerItemSegment)
{
    const QString page = fixture(QStringLiteral("listing_items.html"));
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::Morbeku, page, ctx, sink);
    // The last row has two links with "item=": two segments, the first one
    // without a bidder.
    EXPECT_EQ(sink.events, (QStringList{QStringLiteral("MorbekuWant(bert_bieter|4711000011)"),
                                        QStringLiteral("MorbekuWant(nix|4711000012)"),
                                        QStringLiteral("MorbekuWant(nix|4711000013)"),
                                        QStringLiteral("MorbekuWant(carla_c|4711000013)")}));
    // One yield per item segment on this page, four for four events. The abort test further down
    // relies on yields arriving during the walk.
    EXPECT_EQ(sink.yields, 4);
    EXPECT_TRUE(ctx.bgeladen);

    ParserContext sellerCtx;
    RecordingSink seller;
    parseReply(RequestKind::Seller, page, sellerCtx, seller);
    // 4711000013 comes twice: each link makes a segment, and repeated numbers are not merged.
    EXPECT_EQ(seller.events, (QStringList{QStringLiteral("SellerWant(4711000011)"),
                                          QStringLiteral("SellerWant(4711000012)"),
                                          QStringLiteral("SellerWant(4711000013)"),
                                          QStringLiteral("SellerWant(4711000013)")}));
    EXPECT_TRUE(sellerCtx.bgeladen);
}

TEST(ListingParsers, RejectedNameFailureAndEmptyPage)
{
    const struct
    {
        const char* page;
        qint32 kind;
        // On a failure the items read before it stay delivered and one closing Fehler event
        // follows, with "Seller" added in the seller walk.
        QStringList expected;
        // Expected bgeladen: false once the page was rejected or the walk failed, true when the
        // walk reached its end, even if it met no item.
        bool geladen;
    } cases[] = {
        {"listing_invalid.html",
         RequestKind::Morbeku,
         {QStringLiteral("MorbekuWant(|Ungültig)")},
         false},
        {"listing_invalid.html",
         RequestKind::Seller,
         {QStringLiteral("SellerWant(Ungültig)")},
         false},
        {"listing_broken.html",
         RequestKind::Morbeku,
         {QStringLiteral("MorbekuWant(bert_bieter|4711000021)"),
          QStringLiteral("BewertungenText(Fehler)")},
         false},
        {"listing_broken.html",
         RequestKind::Seller,
         {QStringLiteral("SellerWant(4711000021)"),
          QStringLiteral("BewertungenText(Fehler: Seller)")},
         false},
        {"item_nofields.html", RequestKind::Morbeku, {}, true},
        // Upper-case "ITEM=", two links in one row, a last "item=" outside any
        // row whose segment runs to the end of the reply.
        {"listing_rows.html",
         RequestKind::Morbeku,
         {QStringLiteral("MorbekuWant(bieter_eins|150011112222)"),
          QStringLiteral("MorbekuWant(nix|150011113333)"),
          QStringLiteral("MorbekuWant(nix|150011114444)"),
          QStringLiteral("MorbekuWant(zwei_2|150011114444)"),
          QStringLiteral("MorbekuWant(nix|150011115555)")},
         true},
        {"listing_rows.html",
         RequestKind::Seller,
         {QStringLiteral("SellerWant(150011112222)"), QStringLiteral("SellerWant(150011113333)"),
          QStringLiteral("SellerWant(150011114444)"), QStringLiteral("SellerWant(150011114444)"),
          QStringLiteral("SellerWant(150011115555)")},
         true},
        // The rejection text wins over the item links on the same page.
        {"listing_rejected.html",
         RequestKind::Morbeku,
         {QStringLiteral("MorbekuWant(|Ungültig)")},
         false},
        {"listing_rejected.html",
         RequestKind::Seller,
         {QStringLiteral("SellerWant(Ungültig)")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        SCOPED_TRACE(c.kind);
        ParserContext ctx;
        RecordingSink sink;
        parseReply(c.kind, fixture(QString::fromLatin1(c.page)), ctx, sink);
        EXPECT_EQ(sink.events, c.expected);
        EXPECT_EQ(ctx.bgeladen, c.geladen);
    }

    // A bidder link without its closing quote-bracket fails the bidder
    // walk only; the seller walk never reads bidders.
    QString page = fixture(QStringLiteral("listing_rows.html"));
    // The swapped quote hits the bidder of the fourth segment, so three events come out before the
    // failure and the fifth segment is not reached.
    page.replace(QStringLiteral("userid=zwei_2\">"), QStringLiteral("userid=zwei_2'>"));
    ParserContext bidders;
    RecordingSink bidderSink;
    parseReply(RequestKind::Morbeku, page, bidders, bidderSink);
    EXPECT_EQ(bidderSink.events,
              (QStringList{QStringLiteral("MorbekuWant(bieter_eins|150011112222)"),
                           QStringLiteral("MorbekuWant(nix|150011113333)"),
                           QStringLiteral("MorbekuWant(nix|150011114444)"),
                           QStringLiteral("BewertungenText(Fehler)")}));
    EXPECT_FALSE(bidders.bgeladen);
    ParserContext sellers;
    RecordingSink sellerSink;
    parseReply(RequestKind::Seller, page, sellers, sellerSink);
    EXPECT_EQ(sellerSink.events.size(), 5);
    EXPECT_TRUE(sellers.bgeladen);
}

TEST(ListingParsers, AtMostAThousandItemsAndAbort)
{
    QString page = QStringLiteral("HTTP/1.1 200 OK\r\n\r\n<table>");
    // 1500 rows, 500 beyond the limit. One arg() call fills both places marked %1, so item 5000000
    // goes with bidder b5000000.
    for (int i = 0; i < 1500; ++i)
        page += QStringLiteral("<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;item=%1\">x</a>"
                               "<a href=\"/fb?userid=b%1\">b</a></td></tr>")
                    .arg(5000000 + i);
    page += QStringLiteral("</table>");
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::Morbeku, page, ctx, sink);
    ASSERT_EQ(sink.events.size(), 1000);
    // Item 1000 has i = 999, hence 5000000 + 999 = 5000999. Stopping at the limit still sets
    // bgeladen.
    EXPECT_EQ(sink.events.last(), QStringLiteral("MorbekuWant(b5000999|5000999)"));
    EXPECT_TRUE(ctx.bgeladen);

    ParserContext abortCtx;
    RecordingSink aborting;
    int seen = 0;
    // The flag goes up during the second yield and one more item still gets through, so three
    // events arrive. seen and aborting are captured by reference and have to outlive the parse.
    aborting.onYield = [&] {
        if (++seen == 2)
            aborting.abortFlag = true;
    };
    parseReply(RequestKind::Seller, page, abortCtx, aborting);
    EXPECT_EQ(aborting.events.size(), 3);
    // An abort in mid-walk leaves bgeladen true, just like a finished walk.
    EXPECT_TRUE(abortCtx.bgeladen);
}

TEST(TimeParser, SummerAndWinterTime)
{
    // Has to stand before parseReply runs, because the seconds behind the bar are measured up to
    // this clock. Only 2.1 seconds lie between the first data and 12:15:10, yet 3 is expected;
    // rounding to the nearest second would give 2.
    velmora::test::FakeClock clock(QDateTime(QDate(2005, 8, 20), QTime(12, 15, 10)));
    const struct
    {
        const char* page;
        // Date and time come from the page and not from the clock, which stays at 20.08.2005 while
        // other rows expect dates in 2026. A page without a time gives Fehler with number 5 and an
        // empty text.
        QString expected;
    } cases[] = {
        {"time_summer.html", QStringLiteral("EbayTime(Samstag, 20.08.2005 12:15:07 |3)")},
        // Winter time ends at "MEZ", not at a "MESZ" further down the page.
        {"time_winter.html", QStringLiteral("EbayTime(Samstag, 10.12.2005 12:15:07 |3)")},
        // Other dates, and a footnote naming both zone words behind the time.
        {"time_summer_july.html", QStringLiteral("EbayTime(Dienstag, 14.07.2026 11:22:33 |3)")},
        {"time_winter_january.html",
         QStringLiteral("EbayTime(Donnerstag, 08.01.2026 07:05:09 |3)")},
        {"listing_items.html", QStringLiteral("Fehler(5|)")},
        {"ratings_notfound.html", QStringLiteral("Fehler(5|)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ParserContext ctx;
        // First data at ...:07.900, parse at ...:10: three whole seconds.
        ctx.dFirstData = QDateTime(QDate(2005, 8, 20), QTime(12, 15, 7, 900));
        RecordingSink sink;
        parseReply(RequestKind::EbayTime, fixture(QString::fromLatin1(c.page)), ctx, sink);
        EXPECT_EQ(sink.events, QStringList{c.expected});
        // Derived from the expected text: only a delivered time sets the flag.
        EXPECT_EQ(ctx.bgeladen, c.expected.startsWith(u"EbayTime"));
    }

    // No size marker behind "Deutschland": no time, rather than text from
    // the page's start.
    QString page = fixture(QStringLiteral("time_summer.html"));
    // If the fixture no longer held this text, replace() would change nothing, the time would be
    // found and the check below would fail.
    page.replace(QStringLiteral("<font size=\"2\">Samstag, 20.08"),
                 QStringLiteral("Samstag, 20.08"));
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::EbayTime, page, ctx, sink);
    EXPECT_EQ(sink.events, QStringList{QStringLiteral("Fehler(5|)")});
}
