/*
 * Feeds saved and hand-written pages to parseReply and compares what lands in the RecordingSink
 * and the ParserContext with expected values. The table built by itemCases drives the new-item and
 * refresh kinds: reply derives a page from a fixture, and the test runs it through both kinds with
 * a fresh context and sink. Other tests cover the generic summary, which gathers its values in the
 * context and raises no events, and the bidder page, which does both. A FakeClock sets the time
 * where the summary depends on it.
 */
#include "marketplace-access/parsers/tests/RecordingSink.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora::quellin;
using namespace velmora::quellin::test;

namespace {

// One row of the table. The fixture is loaded and changed by reply; then either expected or
// failure counts, never both, since a row with a failure number is not compared field by field.
struct ItemCase
{
    const char* name;
    const char* fixture;
    // Texts replaced in the fixture before parsing, to derive a variant.
    QList<std::pair<QString, QString>> changes;
    // Left empty in rows that expect a failure. For the refresh kind just a part of these fields
    // is compared, so one row serves both kinds.
    ItemEvent expected;
    QString failure;      // "199", "200" or empty for a delivered item
    bool newOnly = false; // a value the refresh does not read
};

// Arguments go in the order of the ItemEvent fields. Several texts stand next to each other, such
// as bild, sofort and verf, so swapping two of them still compiles and shows up as a failing row.
ItemEvent item(QString title, QString preis, QString restzeit, qint32 gebote, QString verk,
               qint32 bewVerk, QString hb, qint32 bewKaeu, QString bild, QString sofort,
               QString verf, Kategorien k, bool beendet)
{
    return {title,   preis, restzeit, gebote, verk, bewVerk, hb,
            bewKaeu, bild,  sofort,   verf,   k,    beendet};
}

// Rows come in three groups: saved pages, pages of other layouts, and variants made by replacing
// text in a saved page. In the bid count, -1 means that no count was read, while 0 means that one
// was found and is zero or not a number.
QList<ItemCase> itemCases()
{
    // The no-break space stands between EUR and the amount in item_bids.html. It has to be part of
    // the text that the variants search for, and it does not appear in the expected price.
    const QString nb(QChar(0xA0));
    // Base of the variants below, so a change to this item or its fixture moves them too. The page
    // fills three of the five category slots; the slots without a value read 0.
    const ItemEvent bids = item(QStringLiteral("Alte Taschenuhr aus Silber"),
                                QStringLiteral("12,50"), QStringLiteral(" 20.11.05 18:30:00 "), 3,
                                QStringLiteral("vera_verkauf"), 1234, QStringLiteral("hans_bieter"),
                                42, QStringLiteral("http://i.ebayimg.de/03/i/000/aa/bb/4711_1.JPG"),
                                QString(), QString(), {3937, 11700, 1234, 0, 0}, false);
    QList<ItemCase> cases = {
        {"auction with bids", "item_bids.html", {}, bids, {}},
        {"start price wins, first Gebote is Geboten, photo album picture, winter time",
         "item_startpreis.html",
         {},
         item(QStringLiteral("Briefmarkenalbum - komplett"), QStringLiteral("1,00"),
              QStringLiteral(" 05.01.06 20:00:00 "), -1, QStringLiteral("bruno_brief"), 17,
              QString(), 0, QStringLiteral("http://pics.ebay.de/album.jpg"), QString(), QString(),
              {0, 0, 0, 0, 0}, false),
         {}},
        {"one bid, private bidder, buy-it-now, seller link with &amp",
         "item_onebid.html",
         {},
         item(QStringLiteral("Modelleisenbahn Spur H0"), QStringLiteral("5,00"),
              QStringLiteral(" 27.11.05 21:05:09 "), 1, QStringLiteral("otto_bahn"), 512,
              QStringLiteral("paul_privat"), 0, QString(), QStringLiteral("25,00"), QString(),
              {180250, 0, 0, 0, 0}, false),
         {}},
        {"ended, hidden bidder, comments link",
         "item_hidden.html",
         {},
         item(QStringLiteral("Gartenbank aus Teak"), QStringLiteral("150,00"),
              QStringLiteral(" 19.11.05 12:00:00 "), 12, QStringLiteral("gerd_garten"), 88,
              QStringLiteral("---"), 0, QString(), QString(), QString(), {0, 0, 0, 0, 0}, true),
         {}},
        {"quantity: no bids read, Posten cut",
         "item_quantity.html",
         {},
         item(QStringLiteral("Druckerpatronen 10er Pack"), QStringLiteral("19,90"),
              QStringLiteral(" 01.12.05 10:00:00 "), -1, QStringLiteral("paula_patrone"), 2048,
              QString(), 0, QString(), QString(), QStringLiteral("5Posten"), {0, 0, 0, 0, 0},
              false),
         {}},
        {"not found page", "item_notfound.html", {}, {}, QStringLiteral("199")},
        {"page without the item fields", "item_nofields.html", {}, {}, QStringLiteral("200")},
    };

    // Pages of other layouts, their values worked out from the rules by hand.
    cases.append({"private bidder, winter time, empty and odd category values",
                  "review_private_bidder.html",
                  {},
                  item(QStringLiteral("Messing - Paar"), QStringLiteral(" 47,00"),
                       QStringLiteral(" 24.12.05 17:45:30 "), 4, QStringLiteral("max_messing"),
                       2345, QStringLiteral("lisa_leuchte"), 0,
                       QStringLiteral("http://i.example.de/leuchter.jpg"), QString(), QString(),
                       {12345, 0, 0, 1234, 0}, false),
                  {}});
    // Blanks around an amount belong to the delivered price, here a trailing one. The category
    // keeps its own slot as well: the value 3456 stays in the second place although the first is
    // 0.
    cases.append({"buy-it-now only, quantity without count, seller link with &amp",
                  "review_buy_it_now.html",
                  {},
                  item(QStringLiteral("Handbetrieb"), QStringLiteral("19,90 "),
                       QStringLiteral(" 03.08.06 09:15:00 "), -1, QStringLiteral("kurt_kaffee"), 87,
                       QString(), 0, QStringLiteral("http://fotos.example.de/muehle.jpg"),
                       QStringLiteral("19,90"), QString(), {0, 3456, 0, 0, 0}, false),
                  {}});
    // The title and the amounts show that 100 pieces are sold per lot, yet no bid count is read
    // for such a page, hence -1 and an empty bidder. The quantity text keeps the word Posten and
    // loses what follows it.
    cases.append({"several pieces: bids not read, quantity cut after Posten",
                  "review_several_pieces.html",
                  {},
                  item(QStringLiteral("100 St\u00fcck"), QStringLiteral(" 0,99"),
                       QStringLiteral(" 15.01.06 12:00:00 "), -1, QStringLiteral("schraub_fix"), 512,
                       QString(), 0, QString(), QStringLiteral("0,99"),
                       QStringLiteral("12Posten"), {0, 0, 0, 0, 0}, false),
                  {}});
    // A withheld bidder is delivered as three dashes with rating 0, which keeps it apart from an
    // item without a bidder, where the name is empty.
    cases.append({"ended, sold price, withheld bidder, comments link seller",
                  "review_ended_hidden.html",
                  {},
                  item(QStringLiteral("Beatles LP"), QStringLiteral(" 23,00"),
                       QStringLiteral(" 02.10.05 20:00:00 "), 7, QStringLiteral("rolf_records"),
                       301, QStringLiteral("---"), 0, QString(), QString(), QString(),
                       {0, 0, 176985, 0, 0}, true),
                  {}});
    // Optional parts that are missing leave empty texts and zeros and do not make the page fail;
    // even the title may be empty. The count is 0 here, not -1, because the page does state one.
    cases.append({"no bids, both price labels, private seller, no optional markers",
                  "review_no_extras.html",
                  {},
                  item(QString(), QStringLiteral(" 1,00"), QStringLiteral(" 06.06.06 06:06:06 "), 0,
                       QStringLiteral("susi_spiel"), 0, QString(), 0, QString(), QString(),
                       QString(), {0, 0, 0, 0, 0}, false),
                  {}});

    // Variants of the auction with bids.
    auto variant = [&](const char* name, QList<std::pair<QString, QString>> changes, auto change) {
        // Works on a copy, so a variant names just the fields that differ from the base and leaves
        // the base as it was for the next one. The empty failure text in the row means that an
        // item must be delivered.
        ItemEvent e = bids;
        change(e);
        cases.append({name, "item_bids.html", changes, e, {}});
    };
    // Has to match the fixture character for character, since reply reports a text that it cannot
    // find in the page.
    const QString bidderLink =
        QStringLiteral("<a "
                       "href=\"http://feedback.ebay.de/ws/"
                       "eBayISAPI.dll?ViewFeedback&amp;userid=hans_bieter\">42</a>");
    const QString priceCell = QStringLiteral("<b>EUR") + nb + QStringLiteral("12,50</b>");
    // Sets the upper edge of the short search: 28 digits, the comma and one more digit make 30
    // characters, and the next < still ends the amount. The row below has one digit more, 31
    // characters, and its amount runs on to </font, taking the <b>x</b> along.
    variant("amount ending 30 characters on stops at <",
            {{priceCell, QStringLiteral("EUR1234567890123456789012345678,9<b>x</b></font>")}},
            [](ItemEvent& e) { e.Preis = QStringLiteral("1234567890123456789012345678,9"); });
    variant(
        "amount ending 31 characters on stops at </font",
        {{priceCell, QStringLiteral("EUR12345678901234567890123456789,9<b>x</b></font>")}},
        [](ItemEvent& e) { e.Preis = QStringLiteral("12345678901234567890123456789,9<b>x</b>"); });
    // A missing price empties the field and nothing else; the item still arrives with its bids and
    // bidder.
    variant("price label without EUR gives no price", {{priceCell, QStringLiteral("<b>12,50</b>")}},
            [](ItemEvent& e) { e.Preis.clear(); });
    variant("no price label", {{QStringLiteral("Aktuelles Gebot:"), QStringLiteral("Gebot:")}},
            [](ItemEvent& e) { e.Preis.clear(); });
    // The title is the part behind the separator, so without one it stays empty instead of falling
    // back to the whole title line.
    variant("title without separator",
            {{QStringLiteral("(Artikel 4711000001) - "), QStringLiteral("Uhr ")}},
            [](ItemEvent& e) { e.ArtikelBezeichnung.clear(); });
    // The second change takes the bidder link out of the page. With a count of 0 no link is looked
    // for, so the item is delivered; with a count above 0 a missing link makes the page fail with
    // 200.
    variant("bid count that is no number reads 0",
            {{QStringLiteral(">3 Gebote"), QStringLiteral(">drei Gebote")}, {bidderLink, {}}},
            [](ItemEvent& e) {
                // Bidder and rating have to be cleared as well, since the base item carries
                // hans_bieter and 42.
                e.Gebote = 0;
                e.Hoechstbieter.clear();
                e.lBewertungKaeu = 0;
            });
    // The marker normally closes the section that is searched. Without it the search runs into the
    // description, where this page says "Angebot ist beendet", and the item counts as ended
    // although its other values stay the same.
    variant("section without description runs to the end",
            {{QStringLiteral("<!-- Begin Description -->"), QStringLiteral("<!-- -->")}},
            [](ItemEvent& e) { e.beendet = true; });
    // No link behind the anchor: the second search starts at 7 and takes the
    // section's first link, here the seller's rating link above the bids.
    cases.append({"seller link only before the anchor",
                  "item_startpreis.html",
                  {{QStringLiteral("Es wurde noch nicht Geboten. Gebote ab EUR 1,00"),
                    QStringLiteral("siehe unten")},
                   {QStringLiteral("<a href=\"http://myworld.ebay.de/ws/"
                                   "eBayISAPI.dll?ViewUserPage&amp;userid=bruno_brief\">"
                                   "bruno_brief</a>\n"),
                    {}},
                   {QStringLiteral("17</A>)</td></tr>"),
                    QStringLiteral("17</A>)</td></tr><tr><td class=\"z\">0 Gebote</td></tr>")}},
                  item(QStringLiteral("Briefmarkenalbum - komplett"), QStringLiteral("1,00"),
                       QStringLiteral(" 05.01.06 20:00:00 "), 0, QStringLiteral("bruno_brief"), 17,
                       QString(), 0, QStringLiteral("http://pics.ebay.de/album.jpg"), QString(),
                       QString(), {0, 0, 0, 0, 0}, false),
                  {}});
    // The end time is read for a new item and not on a refresh, so the same page fails in one kind
    // and passes in the other; newOnly leaves the refresh out.
    cases.append({"no Endet fails",
                  "item_bids.html",
                  {{QStringLiteral("Endet:"), QStringLiteral("Ende:")}},
                  {},
                  QStringLiteral("200"),
                  true});
    // The bidder's rating is stricter than the bid count: "viele" makes the page fail, while
    // "drei" as a count reads 0.
    cases.append({"bidder rating that is no number fails",
                  "item_bids.html",
                  {{QStringLiteral("hans_bieter\">42"), QStringLiteral("hans_bieter\">viele")}},
                  {},
                  QStringLiteral("200")});
    return cases;
}

// Changes are applied in their order, each to the result of the one before, and each replaces
// every occurrence of its text. The check for the text keeps a variant from passing on an
// unchanged page after a fixture has been edited.
QString reply(const ItemCase& c)
{
    QString page = fixture(QString::fromLatin1(c.fixture));
    for (const auto& [from, to] : c.changes) {
        EXPECT_TRUE(page.contains(from)) << "variant text missing";
        page.replace(from, to);
    }
    return page;
}

} // namespace

// Runs the rows through both kinds. The ASSERT lines end the whole test, so rows behind a missing
// or doubled item are not run; the EXPECT lines let the remaining fields be reported together.
TEST(ItemParsers, NewAndRefreshParsesDeliverTheTableOfCases)
{
    for (const ItemCase& c : itemCases()) {
        SCOPED_TRACE(c.name);
        const QString page = reply(c);
        for (const qint32 kind : {RequestKind::Auktionsdaten, RequestKind::Aktualisierung}) {
            SCOPED_TRACE(kind);
            if (c.newOnly && kind == RequestKind::Aktualisierung)
                continue;
            // A new context for each run makes bgeladen start out unset, so the checks on it below
            // speak for this page alone.
            ParserContext ctx;
            RecordingSink sink;
            parseReply(kind, page, ctx, sink);
            if (!c.failure.isEmpty()) {
                ASSERT_EQ(sink.events.size(), 1);
                // Compares the number and leaves the message text open. Being the sole event also
                // shows that no half-read item was delivered before the failure.
                EXPECT_TRUE(sink.events[0].startsWith(QStringLiteral("Fehler(") + c.failure))
                    << sink.events[0].toStdString();
                EXPECT_FALSE(ctx.bgeladen);
                continue;
            }
            ASSERT_EQ(sink.items.size(), 1) << sink.events.join(u'\n').toStdString();
            const ItemEvent& got = sink.items[0];
            const ItemEvent& want = c.expected;
            EXPECT_EQ(got.Preis, want.Preis);
            EXPECT_EQ(got.Gebote, want.Gebote);
            EXPECT_EQ(got.Hoechstbieter, want.Hoechstbieter);
            EXPECT_EQ(got.lBewertungKaeu, want.lBewertungKaeu);
            EXPECT_EQ(got.sofortkaufen, want.sofortkaufen);
            EXPECT_EQ(got.verfuegbar, want.verfuegbar);
            EXPECT_EQ(got.beendet, want.beendet);
            // The refresh reads the values that change while an auction runs. Title, end time,
            // seller, picture and categories are compared for the new item alone.
            if (kind == RequestKind::Auktionsdaten) {
                EXPECT_EQ(got.ArtikelBezeichnung, want.ArtikelBezeichnung);
                EXPECT_EQ(got.restzeit, want.restzeit);
                EXPECT_EQ(got.Verkaeufer, want.Verkaeufer);
                EXPECT_EQ(got.lBewertungVerk, want.lBewertungVerk);
                EXPECT_EQ(got.Produktbild, want.Produktbild);
                EXPECT_EQ(got.kategorien, want.kategorien);
            }
            // A delivered item yields once and does not close the connection, unlike the summary
            // and bidder kinds, which close it themselves.
            EXPECT_EQ(sink.yields, 1);
            EXPECT_EQ(sink.closes, 0);
            EXPECT_TRUE(ctx.bgeladen);
        }
    }
}

// Parses four pages on one context to show how the collection grows, when an end is marked as past
// and what drops it again.
TEST(ItemParsers, GenericSummaryAppendsFourValuesPerPage)
{
    // Noon on the day of the end, 18:30, so the clock alone would not mark the item as ended; the
    // mark in the first result comes from the page's text.
    velmora::test::FakeClock clock(QDateTime(QDate(2005, 11, 20), QTime(12, 0)));
    const QString page = fixture(QStringLiteral("item_bids.html"));
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::Html, page, ctx, sink);
    ASSERT_TRUE(ctx.ColAuktionsdaten.has_value());
    // The reference looks into the context and holds good until the next parse, which may grow or
    // drop the collection. The later checks therefore read the context anew.
    const QVariantList& col = *ctx.ColAuktionsdaten;
    ASSERT_EQ(col.size(), 4);
    EXPECT_EQ(col[0].toString(), QStringLiteral(" Alte Taschenuhr aus Silber"));
    // toInt would accept any integer type, so the stored type is checked on its own.
    EXPECT_EQ(col[1].userType(), QMetaType::Short);
    EXPECT_EQ(col[1].toInt(), 3);
    EXPECT_EQ(col[2].toString(), QStringLiteral("EUR") + QChar(0xA0) + QStringLiteral("12,50"));
    // The page says "Angebot ist beendet" (in its description): appended once.
    EXPECT_EQ(col[3].toString(), QStringLiteral("20.11.05 18:30:00  beendet"));
    EXPECT_TRUE(sink.events.isEmpty());
    EXPECT_EQ(sink.closes, 1);
    EXPECT_TRUE(ctx.bgeladen);

    // A second page on the same instance adds four more; an end in the past
    // is marked as ended.
    clock.set(QDateTime(QDate(2005, 11, 21), QTime(0, 0)));
    // With the phrase gone from the description, the clock decides alone. At midnight on 21
    // November the end at 18:30 the day before has passed, so the mark is added.
    QString running = page;
    running.replace(QStringLiteral("Angebot ist beendet"), QStringLiteral("Angebot läuft"));
    parseReply(RequestKind::Html, running, ctx, sink);
    ASSERT_EQ(ctx.ColAuktionsdaten->size(), 8);
    // Four values per page put the end text of the second page at 4 + 3 = 7 and that of the third
    // at 8 + 3 = 11. For the third the clock is set back to 19 November, before the end, so the
    // mark is absent.
    EXPECT_EQ(ctx.ColAuktionsdaten->at(7).toString(), QStringLiteral("20.11.05 18:30:00  beendet"));
    clock.set(QDateTime(QDate(2005, 11, 19), QTime(0, 0)));
    parseReply(RequestKind::Html, running, ctx, sink);
    EXPECT_EQ(ctx.ColAuktionsdaten->at(11).toString(), QStringLiteral("20.11.05 18:30:00 "));

    // A page it cannot read drops the collection.
    ctx.bgeladen = false;
    // The flag was cleared by hand because the earlier pages had set it; that it stays false shows
    // that a failed page does not set it. The failure raises no event either.
    parseReply(RequestKind::Html, fixture(QStringLiteral("item_nofields.html")), ctx, sink);
    EXPECT_FALSE(ctx.ColAuktionsdaten.has_value());
    EXPECT_FALSE(ctx.bgeladen);
    EXPECT_TRUE(sink.events.isEmpty());
}

// Name and rating come from two different links: the name from the one with requested=, the rating
// from the text of the link to the rating server.
TEST(ItemParsers, BidderPageGivesBidderAndRating)
{
    // Builds the page with the host as its one variable part, so a row differs from the next by
    // nothing but the server in the rating link.
    auto page = [](const QString& host) -> QString {
        return QStringLiteral("HTTP/1.1 200 OK\r\n\r\n<a href=\"bids?requested=hans_b&amp;x=1\">"
                              "Gebote</a> Bieter: <a href=\"http://") +
               host + QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewFeedback&amp;userid=") +
               QStringLiteral("hans_b\">57</a> )");
    };
    // The rating link names the rating server the instance is configured with.
    const struct
    {
        const char* name;
        QString configured; // empty: the default
        QString onPage;
        bool found;
    } hosts[] = {
        {"default host", {}, QStringLiteral("feedback.ebay.de"), true},
        {"configured host and port", QStringLiteral("127.0.0.1:8080"),
         QStringLiteral("127.0.0.1:8080"), true},
        {"link to another host", QStringLiteral("127.0.0.1:8080"),
         QStringLiteral("feedback.ebay.de"), false},
    };
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.name);
        ParserContext ctx;
        // An empty entry leaves the context's own default host in place, which the first row
        // relies on.
        if (!h.configured.isEmpty())
            ctx.sRatingHost = h.configured;
        // A value the page does not contain, so the checks can tell a rating that was read, 57,
        // from one left untouched, 5.
        ctx.sBieterPosBew = 5;
        RecordingSink sink;
        parseReply(RequestKind::Bieter, page(h.onPage), ctx, sink);
        EXPECT_EQ(sink.closes, 1);
        EXPECT_EQ(ctx.bgeladen, h.found);
        if (!h.found) {
            // A link to another host fails quietly: no name, no Fehler, and the old rating is
            // kept. The connection is closed all the same.
            EXPECT_TRUE(sink.events.isEmpty());
            EXPECT_EQ(ctx.sBieterPosBew, 5);
            continue;
        }
        EXPECT_EQ(sink.events, QStringList{QStringLiteral("bieter(hans_b)")});
        EXPECT_EQ(ctx.sBieter, QStringLiteral("hans_b"));
        EXPECT_EQ(ctx.sBieterPosBew, 57);
    }

    // When the page hides its bidders, the word verdeckt is raised in place of a name, and the
    // rating keeps its former value of 9.
    RecordingSink hidden;
    ParserContext ctx2;
    ctx2.sBieterPosBew = 9;
    parseReply(RequestKind::Bieter, QStringLiteral("x>Abgeschlossene Transaktionen aufrufen</a>"),
               ctx2, hidden);
    EXPECT_EQ(hidden.events, QStringList{QStringLiteral("bieter(verdeckt)")});
    EXPECT_EQ(ctx2.sBieterPosBew, 9);

    RecordingSink broken;
    ParserContext ctx3;
    parseReply(RequestKind::Bieter, QStringLiteral("no bidder here"), ctx3, broken);
    EXPECT_TRUE(broken.events.isEmpty());
    EXPECT_EQ(broken.closes, 1);
    EXPECT_TRUE(ctx3.sBieter.isEmpty());
    EXPECT_FALSE(ctx3.bgeladen);
}

// The context is shared by the three parses, which is harmless here because the checks look at the
// sinks alone.
TEST(ItemParsers, MissingMarkersNeverReadFromThePageStart)
{
    // No quote-bracket before the bid count: no readable count.
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::Aktualisierung,
               QStringLiteral("Artikelnummer 1 Preis: EUR 3,00< 5 Gebote"), ctx, sink);
    // The refresh delivers an item from very little: an amount between EUR and the next <, its
    // leading blank kept, is there, and the count "5 Gebote" is passed over since no quote and
    // bracket stand before it.
    ASSERT_EQ(sink.items.size(), 1);
    EXPECT_EQ(sink.items[0].Gebote, -1);
    EXPECT_EQ(sink.items[0].Preis, QStringLiteral(" 3,00"));

    // Bids but no bidder link: the page cannot be read, rather than a bidder
    // taken from the section's first characters.
    RecordingSink noLink;
    // Here the quote and bracket are present, so the count reads 2, and a count above 0 calls for
    // a bidder link.
    parseReply(RequestKind::Aktualisierung, QStringLiteral("Artikelnummer 1 x\">2 Gebote</a>"), ctx,
               noLink);
    EXPECT_EQ(noLink.events, QStringList{QStringLiteral("Fehler(200|Fehler bei der Überprüfung)")});

    // "#ebayphotohosting" without a picture behind it: no picture.
    QString page = fixture(QStringLiteral("item_startpreis.html"));
    // Takes src= out of the image tags while leaving the anchor text, so the search behind the
    // anchor comes up empty.
    page.replace(QStringLiteral("<img src="), QStringLiteral("<img alt="));
    RecordingSink noPicture;
    parseReply(RequestKind::Auktionsdaten, page, ctx, noPicture);
    ASSERT_EQ(noPicture.items.size(), 1);
    EXPECT_EQ(noPicture.items[0].Produktbild, QString());
}

// Runs short hand-written pages through the summary, each with its own time, to cover the edges of
// title, count, price and end text.
TEST(ItemParsers, GenericSummaryOfOtherLayouts)
{
    const QString head = QStringLiteral("HTTP/1.1 200 OK\r\n\r\n<html>");
    const QString figur =
        head + QStringLiteral("<title>eBay.de: Zinnfigur (Artikel 777) - Ritter zu Pferd</title>\r\n"
                              "<b>2 Gebote</b><b>EUR 8,50</b> Endet: 01.12.05 10:00:00 MEZ</html>");
    // The lower-case eur, endet and mesz show that case is ignored in the search, while the price
    // comes out with a capital EUR. The title stops at the line break, before "zweite Zeile".
    const QString buch =
        head + QStringLiteral("<title>Buch (Artikel 9) - Roman\r\nzweite Zeile</title>"
                              "<td>1 Gebot</td> Preis: eur 3,00< endet: 1.2.06 9:00 mesz");
    // The clock is part of a row because the same page gives different end texts: for an end on 1
    // December at 10:00, 30 November leaves it plain and 2 December adds beendet. For the short
    // date 1.2.06 the year must be read as 2006, as 1906 would count as past.
    const struct
    {
        const char* name;
        QString page;
        QDateTime now;
        QVariantList expected; // empty: the page cannot be read
    } cases[] = {
        {"running",
         figur,
         QDateTime(QDate(2005, 11, 30), QTime(12, 0)),
         {QStringLiteral(" Ritter zu Pferd"), 2, QStringLiteral("EUR 8,50"),
          QStringLiteral("01.12.05 10:00:00 ")}},
        {"end passed",
         figur,
         QDateTime(QDate(2005, 12, 2), QTime(0, 0)),
         {QStringLiteral(" Ritter zu Pferd"), 2, QStringLiteral("EUR 8,50"),
          QStringLiteral("01.12.05 10:00:00  beendet")}},
        {"one bid, short end text, title up to the line end",
         buch,
         QDateTime(QDate(2005, 11, 30), QTime(12, 0)),
         {QStringLiteral(" Roman"), 1, QStringLiteral("EUR 3,00"), QStringLiteral(" 1.2.06 9:00 ")}},
        {"no title separator", QString(figur).replace(QStringLiteral(") -"), QStringLiteral(")")),
         QDateTime(QDate(2005, 11, 30), QTime(12, 0)), {}},
        {"end that is no date",
         QString(figur).replace(QStringLiteral("01.12.05 10:00:00"), QStringLiteral("morgen")),
         QDateTime(QDate(2005, 11, 30), QTime(12, 0)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before parseReply is called, since the end is compared with the
        // current time during the parse.
        velmora::test::FakeClock clock(c.now);
        ParserContext ctx;
        RecordingSink sink;
        parseReply(RequestKind::Html, c.page, ctx, sink);
        EXPECT_TRUE(sink.events.isEmpty());
        EXPECT_EQ(sink.closes, 1);
        // The row's list doubles as the verdict: values mean that the page was loaded, an empty
        // list that it was refused and no collection is left. The connection is closed in both
        // cases.
        EXPECT_EQ(ctx.bgeladen, !c.expected.isEmpty());
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(ctx.ColAuktionsdaten.has_value());
            continue;
        }
        ASSERT_TRUE(ctx.ColAuktionsdaten.has_value());
        const QVariantList& col = *ctx.ColAuktionsdaten;
        ASSERT_EQ(col.size(), 4);
        EXPECT_EQ(col[0].toString(), c.expected[0].toString());
        // The table holds an int where the parser stores a short, so the values are compared after
        // conversion.
        EXPECT_EQ(col[1].toInt(), c.expected[1].toInt());
        EXPECT_EQ(col[2].toString(), c.expected[2].toString());
        EXPECT_EQ(col[3].toString(), c.expected[3].toString());
    }
}

TEST(ItemParsers, BidderRatingIsTheLeadingNumberOfTheLinkText)
{
    // The rating is read as a plain number, so a grouped "1.234" reads as 1.
    ParserContext ctx;
    RecordingSink sink;
    parseReply(RequestKind::Bieter,
               QStringLiteral("HTTP/1.1 200 OK\r\n\r\n<a href=\"http://offer.example.de/"
                              "ViewBids?item=5&Requested=Anna_X&amp;sort=1\">Gebote</a> "
                              "<a href=\"http://feedback.ebay.de/aw-cgi/eBayISAPI.dll?"
                              "ViewFeedback&amp;userid=anna_x\">1.234</a> )"),
               ctx, sink);
    // The name keeps the spelling of the Requested link, Anna_X, and not the anna_x of the rating
    // link. The capital R and the different host of that first link do no harm either.
    EXPECT_EQ(sink.events, QStringList{QStringLiteral("bieter(Anna_X)")});
    EXPECT_EQ(ctx.sBieterPosBew, 1);
    EXPECT_EQ(sink.yields, 1);
    EXPECT_EQ(sink.closes, 1);
    EXPECT_TRUE(ctx.bgeladen);
}
