/*
 * Checks the rating requests of parseReply and the row reader GetBewertungDaten. The context
 * carries the request in (sUsername, the row limit lAnzahl and the flags bNegativ, bPositiv and
 * bNeutral) and results out (bgeladen, bZahlGelesen and the two collections), while the sink
 * gathers the events as strings. Several tests share one member page, from which the request kinds
 * take an overview with the count, the count alone, the newest rows, or only rows of the wanted
 * kinds. The last tests bypass the page walk and hand in the markup of a single row.
 */
#include "marketplace-access/parsers/tests/RecordingSink.h"

#include <gtest/gtest.h>

using namespace velmora::quellin;
using namespace velmora::quellin::test;

namespace {

// The rows of ratings_member.html in page order. The fields, each closed by #//#, are kind digit,
// comment, V or K, date, member and item. The filter tests show the digits: 1 is positive, 2
// neutral, 3 negative. V stands where the row's text has "Verkäufer", otherwise K, as RowRecords
// shows.
const QString kR1 = QStringLiteral(
    "BewertungenText(1#//#Alles bestens, gerne wieder#//#V#//#21.11.05 10:15#//#kai_kauf#//#"
    "4711000001#//#)");
const QString kR2 = QStringLiteral(
    "BewertungenText(3#//#Ware nie angekommen#//#K#//#22.11.05 09:00#//#max_mueller#//#"
    "4711000002#//#)");
const QString kR3 =
    QStringLiteral("BewertungenText(2#//#Lieferung hat gedauert#//#V#//#23.11.05 18:40#//#"
                   "Mitgliedschaft beendet#//#???#//#)");
const QString kR4 = QStringLiteral(
    "BewertungenText(1#//#Schnelle Zahlung#//#V#//#24.11.05 08:05#//#Mitgliedschaft beendet#//#"
    "4711000004#//#)");
const QString kR5 = QStringLiteral(
    "BewertungenText(3#//#Artikel defekt#//#K#//#25.11.05 12:00#//#lea_lustig#//#4711000005#//#)");
const QString kR6 = QStringLiteral(
    "BewertungenText(1#//#Top Käufer!#//#K#//#26.11.05 14:30#//#otto_ok#//#4711000006#//#)");
// Filler that the filtered walk sends in addition to the wanted rows.
const QString kNix = QStringLiteral("BewertungenText(nix)");

// Context for a request about anna_a. anzahl goes to lAnzahl, the number of rows wanted; overview
// and count tests leave it at 0. The filter flags are left to the tests that need them.
ParserContext member(qint32 anzahl = 0)
{
    ParserContext ctx;
    ctx.sUsername = QStringLiteral("anna_a");
    ctx.lAnzahl = anzahl;
    return ctx;
}

} // namespace

TEST(RatingParsers, OverviewThenCount)
{
    ParserContext ctx = member();
    RecordingSink sink;
    parseReply(RequestKind::Bewertungen, fixture(QStringLiteral("ratings_member.html")), ctx, sink);
    // Overview first, count second, both from one reply. A page holds 200 ratings: 1234 / 200 is
    // 6.17, rounded up to 7.
    EXPECT_EQ(sink.events,
              (QStringList{QStringLiteral("UebersichtBewertung(12|40|120|1|2|3|0|1|2|118|99,2%)"),
                           QStringLiteral("AnzahlseitenBewertungen(1234|7)")}));
    // One close for the whole reply although it raises two events; the failed overview below also
    // closes once.
    EXPECT_EQ(sink.closes, 1);
    EXPECT_TRUE(ctx.bgeladen);

    // The collection is never emptied: a second overview appends 11 more.
    ctx.sUsername = QStringLiteral("bernd_b");
    // A new sink but the old context, so that what the first parse collected is still there.
    RecordingSink second;
    parseReply(RequestKind::Bewertungen, fixture(QStringLiteral("ratings_helpcells.html")), ctx,
               second);
    ASSERT_EQ(ctx.colBewertungen.size(), 22);
    // mid(11) skips the eleven values of the first overview; the rest must be the new page's.
    EXPECT_EQ(ctx.colBewertungen.mid(11).join(u'|'),
              QStringLiteral("12|40|120|4|5|6|0|1|2|118|99,2%"));
    EXPECT_EQ(second.events.last(), QStringLiteral("AnzahlseitenBewertungen(201|2)"));

    // A failed overview raises nothing but the count still follows.
    ParserContext unknown = member();
    RecordingSink failed;
    parseReply(RequestKind::Bewertungen, fixture(QStringLiteral("ratings_notfound.html")), unknown,
               failed);
    // -9000 for both count and pages marks a member who was not found, as opposed to 0|0 when
    // there is no count to report.
    EXPECT_EQ(failed.events, QStringList{QStringLiteral("AnzahlseitenBewertungen(-9000|-9000)")});
    EXPECT_EQ(failed.closes, 1);
    EXPECT_FALSE(unknown.bgeladen);
}

TEST(RatingParsers, CountAndPages)
{
    const QString page = fixture(QStringLiteral("ratings_member.html"));
    const struct
    {
        // Goes into the page in place of 1234. Pages are rounded up: 200 still fits one, 201 needs
        // two, 0 needs none. A word instead of a number gives the same 0|0 as a real zero;
        // bZahlGelesen, tested further down, tells them apart.
        QString count;
        QString expected;
    } cases[] = {
        {QStringLiteral("1234"), QStringLiteral("1234|7")},
        {QStringLiteral("200"), QStringLiteral("200|1")},
        {QStringLiteral("201"), QStringLiteral("201|2")},
        {QStringLiteral("0"), QStringLiteral("0|0")},
        {QStringLiteral("viele"), QStringLiteral("0|0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        QString variant = page;
        variant.replace(QStringLiteral("<td>1234 Bewertungen"),
                        QStringLiteral("<td>") + c.count + QStringLiteral(" Bewertungen"));
        ParserContext ctx = member();
        RecordingSink sink;
        parseReply(RequestKind::BewertungenZahl, variant, ctx, sink);
        EXPECT_EQ(sink.events,
                  QStringList{QStringLiteral("AnzahlseitenBewertungen(") + c.expected + u')'});
        // The count alone does not set bgeladen, whereas the overview request on the same page
        // does.
        EXPECT_FALSE(ctx.bgeladen);
    }

    const struct
    {
        const char* page;
        QStringList expected;
    } pages[] = {
        {"ratings_notfound.html", {QStringLiteral("AnzahlseitenBewertungen(-9000|-9000)")}},
        {"item_nofields.html", {QStringLiteral("AnzahlseitenBewertungen(0|0)")}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ParserContext ctx = member();
        RecordingSink sink;
        parseReply(RequestKind::BewertungenZahl, fixture(QString::fromLatin1(p.page)), ctx, sink);
        EXPECT_EQ(sink.events, p.expected);
    }

    // The whole number before the marker counts, whatever markup precedes it.
    const struct
    {
        // Read with fromUtf8: \xc2\xa0 is the two-byte non-breaking space between number and word.
        // The literal is split behind it because B and e are hex digits and would otherwise run on
        // into the escape.
        const char* page;
        // Dots are thousands separators: 12.345.678 over 200 makes 61728.4 and so 61729 pages.
        // With nothing in front of the marker, or with 99999999999, which no 32-bit integer holds,
        // the result is 0|0; the 1 earlier in that text is not used instead.
        const char* expected;
    } bare[] = {
        {"<tr><td>1 Bewertungen für anna_a", "1|1"},
        {"<td>12.345.678 Bewertungen für anna_a", "12345678|61729"},
        {"<b>1234567\xc2\xa0"
         "Bewertungen für anna_a",
         "1234567|6173"},
        {"Bewertungen für anna_a", "0|0"},
        {"<td>x1 und 99999999999 Bewertungen für anna_a", "0|0"},
    };
    for (const auto& b : bare) {
        SCOPED_TRACE(b.page);
        ParserContext ctx = member();
        RecordingSink sink;
        parseReply(RequestKind::BewertungenZahl, QString::fromUtf8(b.page), ctx, sink);
        EXPECT_EQ(sink.events, QStringList{QStringLiteral("AnzahlseitenBewertungen(") +
                                           QString::fromUtf8(b.expected) + u')'});
    }
}

TEST(RatingParsers, CountOfZeroToldFromAPageWithoutCount)
{
    const struct
    {
        const char* page;
        // Expected bZahlGelesen. A printed 0 counts as read; a word, a bare marker, a page without
        // the marker and a not-found page do not.
        bool read;
    } cases[] = {
        {"<td>1234 Bewertungen für anna_a", true},
        {"<td>0 Bewertungen für anna_a", true},
        {"<td>12.345 Bewertungen für anna_a", true},
        {"<td>viele Bewertungen für anna_a", false},
        {"Bewertungen für anna_a", false},
        {"<html>Wartungsarbeiten</html>", false},
        {"<p>Der Mitgliedsname wurde nicht gefunden.</p>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ParserContext ctx = member();
        // Starting from the opposite of the expected value makes the test fail if the parser
        // leaves the flag untouched instead of setting it both ways.
        ctx.bZahlGelesen = !c.read; // whatever an earlier page left
        RecordingSink sink;
        parseReply(RequestKind::BewertungenZahl, QString::fromUtf8(c.page), ctx, sink);
        EXPECT_EQ(ctx.bZahlGelesen, c.read);
    }
}

TEST(RatingParsers, NewestRowsAsRatingLines)
{
    const QString page = fixture(QStringLiteral("ratings_member.html"));
    const QStringList all{kR1, kR2, kR3, kR4, kR5, kR6};
    const struct
    {
        // Row limit. 25 exceeds the six rows and gives them all. 1 and 0 both give the first row,
        // so 0 does not mean no rows.
        qint32 anzahl;
        QStringList expected;
        // Differs between the two one-row cases: bgeladen stays false with a limit of 1 and
        // becomes true with 0. It does not tell by itself whether rows arrived.
        bool geladen;
    } cases[] = {
        {25, all, true},
        {3, {kR1, kR2, kR3}, true},
        {1, {kR1}, false},
        {0, {kR1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anzahl);
        ParserContext ctx = member(c.anzahl);
        RecordingSink sink;
        parseReply(RequestKind::BewertungenNeu, page, ctx, sink);
        EXPECT_EQ(sink.events, c.expected);
        EXPECT_EQ(ctx.bgeladen, c.geladen);
        // Holds for each limit in the table, also where bgeladen stays false. RowFailures shows
        // the failures that leave it without a value.
        EXPECT_TRUE(ctx.colBewertungenmitText.has_value());
    }

    // An abort that comes in while events run ends the walk after the next row.
    ParserContext ctx = member(25);
    RecordingSink sink;
    // The flag is up from the first yield on, yet three of the six rows come out, and bgeladen is
    // still set.
    sink.onYield = [&] { sink.abortFlag = true; };
    parseReply(RequestKind::BewertungenNeu, page, ctx, sink);
    EXPECT_EQ(sink.events, (QStringList{kR1, kR2, kR3}));
    EXPECT_TRUE(ctx.bgeladen);
}

TEST(RatingParsers, RowFailures)
{
    // No rating icon at all.
    ParserContext ctx = member(25);
    RecordingSink sink;
    parseReply(RequestKind::BewertungenNeu, fixture(QStringLiteral("ratings_notfound.html")), ctx,
               sink);
    ASSERT_EQ(sink.events.size(), 1);
    // The number 5 is fixed; the message behind the bar is not compared.
    EXPECT_TRUE(sink.events[0].startsWith(QStringLiteral("Fehler(5|")));
    // A failed walk leaves the optional without a value, so a reader has to test it before use.
    EXPECT_FALSE(ctx.colBewertungenmitText.has_value());
    EXPECT_FALSE(ctx.bgeladen);

    // Variants of the second row: a row without a member link has an empty
    // member and nothing else changes; a row whose date cannot be cut raises
    // Fehler and is then delivered with what was found.
    const struct
    {
        const char* name;
        QString from, to;
        QStringList second;
    } variants[] = {
        {"no member link",
         QStringLiteral("userid=max_mueller\">"),
         QStringLiteral("user=max_mueller\">"),
         {QStringLiteral("BewertungenText(3#//#Ware nie angekommen#//#K#//#22.11.05 09:00#//##//#"
                         "4711000002#//#)")}},
        {"no date marker",
         QStringLiteral("<td nowrap>"),
         QStringLiteral("<td>"),
         {QStringLiteral("Fehler(5|Unzulässiger Prozeduraufruf oder ungültiges Argument)"),
          QStringLiteral(
              "BewertungenText(3#//#Ware nie angekommen#//#K#//##//#max_mueller#//##//#)")}},
    };
    QString page = fixture(QStringLiteral("ratings_member.html"));
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        QString variant = page;
        // Names the cause if the fixture no longer holds the marker, since replace() would
        // silently do nothing.
        ASSERT_TRUE(variant.contains(v.from));
        // Replaces every occurrence on the page, not just the one in the second row. The first row
        // must come out unchanged all the same, hence kR1 in front of the expected events.
        variant.replace(v.from, v.to);
        ParserContext ctx2 = member(2);
        RecordingSink sink2;
        parseReply(RequestKind::BewertungenNeu, variant, ctx2, sink2);
        EXPECT_EQ(sink2.events, QStringList{kR1} + v.second);
        // A failure inside one row does not keep the walk from setting bgeladen.
        EXPECT_TRUE(ctx2.bgeladen);
    }

    // An icon without "</tr>" behind it ends the walk.
    ParserContext ctx3 = member(25);
    RecordingSink sink3;
    // page is still the unchanged fixture, since the loop worked on copies. left() cuts it at the
    // comment of the fifth row, behind that row's icon and before its closing tag.
    parseReply(RequestKind::BewertungenNeu,
               page.left(page.indexOf(QStringLiteral("Artikel defekt"))), ctx3, sink3);
    EXPECT_TRUE(sink3.events.last().startsWith(QStringLiteral("Fehler(5|")));
    EXPECT_FALSE(ctx3.colBewertungenmitText.has_value());
}

TEST(RatingParsers, FilteredRowsWithFillers)
{
    const QString page = fixture(QStringLiteral("ratings_member.html"));
    // One filler stands between the two hits, then fillers make up the shortfall: 25 wanted less 2
    // found is 23. That makes 26 entries, one more than the limit.
    QStringList negatives{kR2, kNix, kR5};
    for (int i = 0; i < 23; ++i)
        negatives << kNix;
    const struct
    {
        const char* name;
        bool neg, pos, neu;
        qint32 anzahl;
        // The filler between hits does not depend on skipped rows: kR3 and kR4 are neighbours on
        // the page and still get one. Once the limit is met, as with three hits of three, none
        // follows the last hit. With all three kinds wanted there are no fillers, though six rows
        // fall short of 25.
        QStringList expected;
    } cases[] = {
        {"only negative, 25 rows", true, false, false, 25, negatives},
        {"all kinds: no fillers", true, true, true, 25, {kR1, kR2, kR3, kR4, kR5, kR6}},
        {"positive and neutral, 3 rows", false, true, true, 3, {kR1, kNix, kR3, kNix, kR4}},
        {"one row", true, false, false, 1, {kR2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParserContext ctx = member(c.anzahl);
        ctx.bNegativ = c.neg;
        ctx.bPositiv = c.pos;
        ctx.bNeutral = c.neu;
        RecordingSink sink;
        parseReply(RequestKind::BewertungenUser, page, ctx, sink);
        EXPECT_EQ(sink.events, c.expected);
        // As with the newest rows, a limit of 1 leaves bgeladen false.
        EXPECT_EQ(ctx.bgeladen, c.anzahl != 1);
    }

    // Nothing wanted on the page, or aborted before: no event at all.
    ParserContext none = member(25);
    none.bNeutral = true;
    // Shared by both parses below, so the empty list at the end speaks for both. The abort flag
    // goes up only after the first, which has to raise nothing without it.
    RecordingSink sink;
    parseReply(RequestKind::BewertungenUser, fixture(QStringLiteral("ratings_notfound.html")), none,
               sink);
    ParserContext aborted = member(25);
    aborted.bNegativ = aborted.bPositiv = aborted.bNeutral = true;
    sink.abortFlag = true;
    parseReply(RequestKind::BewertungenUser, page, aborted, sink);
    EXPECT_TRUE(sink.events.isEmpty());
    EXPECT_FALSE(none.bgeladen);
    // An abort before the start leaves bgeladen false, while one during the walk, as in
    // NewestRowsAsRatingLines, leaves it true.
    EXPECT_FALSE(aborted.bgeladen);
}

// A second member page: legend icons before the rows, mixed kinds and roles,
// rows without an item number, an empty first date and a help-span item.
TEST(RatingParsers, MixedRowsPage)
{
    const QString page = fixture(QStringLiteral("ratings_mixed_rows.html"));
    const QString a = QStringLiteral("BewertungenText(1#//#Schnelle Zahlung, gerne wieder#//#K#//#"
                                     "12.12.06 20:15#//#anna_k#//#110022334455#//#)");
    // The blank in front of the item number is expected: it is not trimmed from this field.
    const QString b = QStringLiteral("BewertungenText(3#//#Ware nie angekommen#//#V#//#"
                                     "01.11.06 08:00#//#bernd_v#//# 220033445566#//#)");
    const QString c = QStringLiteral(
        "BewertungenText(2#//#Geht so#//#K#//#05.10.06 17:30#//#carla.c#//#???#//#)");
    // Date and time stand without a blank. RowDates shows that breaks, tabs and non-breaking
    // spaces are taken out with nothing put in their place.
    const QString d = QStringLiteral("BewertungenText(1#//#Alles bestens#//#V#//#30.09.0612:00#//#"
                                     "Mitgliedschaft beendet#//#330044556677#//#)");
    const QString e = QStringLiteral(
        "BewertungenText(3#//#Nie wieder#//#K#//#01.09.06 10:00#//#dora_d#//#440055667788#//#)");
    // Same pattern as in FilteredRowsWithFillers: two hits, one filler between them and 23 more
    // for the limit of 25.
    QStringList negatives{b, kNix, e};
    for (int i = 0; i < 23; ++i)
        negatives << kNix;
    const struct
    {
        const char* name;
        qint32 kind;
        bool neg, pos, neu;
        // Row limit. Only neutral with 2 finds one row and adds one filler; all kinds with 0 still
        // gives the first row.
        qint32 anzahl;
        QStringList expected;
        // False for the count alone and for the limit of 1, true in the other cases.
        bool geladen;
    } cases[] = {
        {"overview and count",
         RequestKind::Bewertungen,
         false,
         false,
         false,
         0,
         {QStringLiteral("UebersichtBewertung(15|61|230|1|2|4|0|3|5|207|97,6%)"),
          QStringLiteral("AnzahlseitenBewertungen(1234|7)")},
         true},
        {"count only",
         RequestKind::BewertungenZahl,
         false,
         false,
         false,
         0,
         {QStringLiteral("AnzahlseitenBewertungen(1234|7)")},
         false},
        {"newest 25", RequestKind::BewertungenNeu, false, false, false, 25, {a, b, c, d, e}, true},
        {"newest 2", RequestKind::BewertungenNeu, false, false, false, 2, {a, b}, true},
        {"newest 1", RequestKind::BewertungenNeu, false, false, false, 1, {a}, false},
        {"only negative 25", RequestKind::BewertungenUser, true, false, false, 25, negatives, true},
        {"positive and neutral 3",
         RequestKind::BewertungenUser,
         false,
         true,
         true,
         3,
         {a, kNix, c, kNix, d},
         true},
        {"only neutral 2", RequestKind::BewertungenUser, false, false, true, 2, {c, kNix}, true},
        {"all kinds 0", RequestKind::BewertungenUser, true, true, true, 0, {a}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ParserContext ctx = member(k.anzahl);
        // Overrides the anna_a that member() has set; this page is read for another member.
        ctx.sUsername = QStringLiteral("hans_muster");
        ctx.bNegativ = k.neg;
        ctx.bPositiv = k.pos;
        ctx.bNeutral = k.neu;
        RecordingSink sink;
        parseReply(k.kind, page, ctx, sink);
        EXPECT_EQ(sink.events, k.expected);
        EXPECT_EQ(ctx.bgeladen, k.geladen);
    }
}

// Calls the row reader directly with the markup of one row, starting at the icon's file name. The
// result carries no kind digit and so begins with the separator.
TEST(RatingParsers, RowRecords)
{
    const struct
    {
        const char* name;
        // Comment and date each have two possible markers: font size -1 or a left-aligned cell,
        // and font size -2 or a nowrap cell. Markers match without regard to case, but the
        // ended-membership text only in its exact spelling; in capitals it is passed over and the
        // link behind it gives the member.
        QString row;
        // A link in front of the date is not taken for the item, as the case with item=7 shows.
        // Without a link the number can come from the small-font cell behind the date. An
        // ended-membership text further on does not displace a member link: otto stays.
        QString expected;
    } cases[] = {
        {"seller ended, item link behind",
         QStringLiteral(
             "iconPos_16x16.gif\"></td><td align=\"left\"><font size=\"-1\">Alles gut"
             "</font></td><td>Verkäufer Mitgliedschaft beendet</td><td nowrap><font "
             "size=\"-2\">02.02.07 09:09</font></td><td><a href=\"/vi?item=550066778899\">"
             "550066778899</a></td>"),
         QStringLiteral("#//#Alles gut#//#V#//#02.02.07 09:09#//#Mitgliedschaft beendet#//#"
                        "550066778899#//#")},
        {"buyer ended, no link",
         QStringLiteral("iconNeg_16x16.gif\"></td><td align=\"left\"><font size=\"-1\">Nie bezahlt"
                        "</font></td><td><font size=\"-2\">Mitgliedschaft beendet</font></td><td>"
                        "<font size=\"-2\">03.03.07 10:10</font></td><td><font size=\"-2\">"
                        "660077889900</font></td>"),
         QStringLiteral("#//#Nie bezahlt#//#K#//#03.03.07 10:10#//#Mitgliedschaft beendet#//#"
                        "660077889900#//#")},
        {"seller link, ended text only further on",
         QStringLiteral("iconPos_16x16.gif\"></td><td><font size=\"-1\">Prima</font></td><td>"
                        "Verkäufer <a href=\"/fb?userid=otto\">otto</a></td><td><font "
                        "size=\"-2\">05.05.07 12:12</font></td><td>Mitgliedschaft beendet</td>"),
         QStringLiteral("#//#Prima#//#V#//#05.05.07 12:12#//#otto#//#???#//#")},
        {"seller ended right before the link",
         QStringLiteral("iconPos_16x16.gif\"></td><td><font size=\"-1\">Prima</font></td><td>"
                        "Verkäufer Mitgliedschaft beendet<a href=\"/vi?item=7\">7</a></td><td>"
                        "<font size=\"-2\">06.06.07 13:13</font></td>"),
         QStringLiteral("#//#Prima#//#V#//#06.06.07 13:13#//#Mitgliedschaft beendet#//#???#//#")},
        {"ended text in other case is no ended membership",
         QStringLiteral("iconPos_16x16.gif\"></td><td><font size=\"-1\">Prima</font></td><td>"
                        "Verkäufer MITGLIEDSCHAFT BEENDET <a href=\"/fb?userid=ute\">ute</a>"
                        "</td><td><font size=\"-2\">07.07.07 14:14</font></td>"),
         QStringLiteral("#//#Prima#//#V#//#07.07.07 14:14#//#ute#//#???#//#")},
        {"markers in upper case",
         QStringLiteral("ICONNEU_16X16.GIF\"></TD><TD><FONT SIZE=\"-1\">Naja</FONT></TD><TD>"
                        "VERKÄUFER <A HREF=\"/fb?userid=Rita\">Rita</A></TD><TD><FONT "
                        "SIZE=\"-2\">08.08.07 15:15</FONT></TD><TD><A HREF=\"/vi\">880011"
                        "</A></TD>"),
         QStringLiteral("#//#Naja#//#V#//#08.08.07 15:15#//#Rita#//#880011#//#")},
        {"left cell comment, nowrap date, no item",
         QStringLiteral("iconPos_16x16.gif\"></td><td align=\"left\">Danke!<br></td><td><a "
                        "href=\"/fb?userid=emil_e\">emil_e</a></td><td nowrap>04.04.07 11:11</td>"),
         QStringLiteral("#//#Danke!#//#K#//#04.04.07 11:11#//#emil_e#//#???#//#")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        EXPECT_EQ(GetBewertungDaten(c.row, sink), c.expected);
        // A missing item number is no failure, so these rows raise no event.
        EXPECT_TRUE(sink.events.isEmpty());
    }
}

TEST(RatingParsers, RowDates)
{
    const QString fehler =
        QStringLiteral("Fehler(5|Unzulässiger Prozeduraufruf oder ungültiges Argument)");
    const struct
    {
        const char* name;
        QString row;
        QString expected;
        // A date cell of nothing but blanks is an empty date and raises nothing; only the ended
        // membership with no date behind it raises Fehler.
        QStringList events;
    } cases[] = {
        {"breaks, tabs and non-breaking spaces go, blanks at the ends too",
         QStringLiteral("iconPos_16x16.gif\"></td><td><font size=\"-1\">Gut</font></td><td><a "
                        "href=\"/fb?userid=ida\">ida</a></td><td><font size=\"-2\"> \r\n\t24.11.05"
                        "\u00A0 08:05 \t</font></td>"),
         QStringLiteral("#//#Gut#//#K#//#24.11.05 08:05#//#ida#//#???#//#"),
         {}},
        {"only blanks and breaks",
         QStringLiteral("iconPos_16x16.gif\"></td><td><font size=\"-1\">Gut</font></td><td><a "
                        "href=\"/fb?userid=ida\">ida</a></td><td><font size=\"-2\"> \t \u00A0"
                        "</font></td>"),
         QStringLiteral("#//#Gut#//#K#//##//#ida#//#???#//#"),
         {}},
        {"ended membership in the date cell with no date behind: kept as found",
         QStringLiteral("iconNeg_16x16.gif\"></td><td><font size=\"-1\">Schlecht</font></td><td>"
                        "Verkäufer</td><td><font size=\"-2\"> Mitgliedschaft beendet\t</font>"
                        "</td>"),
         QStringLiteral("#//#Schlecht#//#V#//#Mitgliedschaft beendet\t#//#Mitgliedschaft "
                        "beendet#//##//#"),
         {fehler}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        EXPECT_EQ(GetBewertungDaten(c.row, sink), c.expected);
        EXPECT_EQ(sink.events, c.events);
    }
}
