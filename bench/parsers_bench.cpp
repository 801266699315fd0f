// Page parsers against one plain indexOf scan of the same page for a text
// that is not in it. Each parser should cost a small multiple of that scan.

#include "marketplace-access/parsers/ParserSink.h"

#include <QFile>
#include <QStringDecoder>

#include <benchmark/benchmark.h>

using namespace velmora::quellin;

namespace {

// Takes what a parser reports and merely counts it, so the time is the parser's own and not that
// of a receiver. aborted() stays false, so no parser is told to stop early. The housekeeping
// calls, yieldEvents and closeSocket, are not counted.
class NullSink : public ParserSink
{
public:
    int events = 0;
    void BewertungenText(const QString&) override { ++events; }
    void AnzahlseitenBewertungen(qint32, qint32) override { ++events; }
    void UebersichtBewertung(const QStringList&) override { ++events; }
    void Fehler(int, const QString&) override { ++events; }
    void bieter(const QString&) override { ++events; }
    void EbayTime(const QString&, qint32) override { ++events; }
    void MorbekuWant(const QString&, const QString&) override { ++events; }
    void SellerWant(const QString&) override { ++events; }
    void Auktionsdaten(const QString&, const QString&, const QString&, qint32, const QString&,
                       qint32, const QString&, qint32, const QString&, const QString&,
                       const QString&, const Kategorien&, bool) override
    {
        ++events;
    }
    void AktuelleAuktionsdaten(const QString&, qint32, const QString&, qint32, const QString&,
                               const QString&, bool) override
    {
        ++events;
    }
    void yieldEvents() override {}
    bool aborted() const override { return false; }
    void closeSocket() override {}
};

QString fixture(const char* name)
{
    QFile f(QStringLiteral(VELMORA_PARSER_FIXTURES "/") + QLatin1String(name));
    // Ends the program if the file is absent; an empty page would otherwise give very short times.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    QStringDecoder decode("windows-1252");
    return decode(f.readAll());
}

// The result still begins with from and stops just before to, which is searched from a onwards.
// Both markers have to be in the text.
QString between(const QString& text, const QString& from, const QString& to)
{
    const qsizetype a = text.indexOf(from);
    const qsizetype b = text.indexOf(to, a);
    return text.mid(a, b - a);
}

// The rating page with its six rows repeated to 200.
QString ratingPage()
{
    const QString page = fixture("ratings_member.html");
    const QString head = page.left(page.indexOf(QStringLiteral("<table class=\"ratings\">")));
    const QString table = QStringLiteral("<table class=\"ratings\">\n");
    // Cuts the opening table tag off again, because between() leaves it at the front.
    const QString rows = between(page, table, QStringLiteral("</table>")).mid(table.size());
    const QStringList six = rows.split(QStringLiteral("</tr>\n"), Qt::SkipEmptyParts);
    // The page below is built with i % 6, so a fixture with another number of rows would be
    // indexed wrongly or in part.
    if (six.size() != 6)
        qFatal("unexpected rating rows");
    QString out = head + QStringLiteral("<table class=\"ratings\">\n");
    // split() removed the closing row tag, so it is put back here. 200 rows make 33 full rounds
    // and two more: the last one, i = 199, is a copy of six[1].
    for (int i = 0; i < 200; ++i)
        out += six[i % 6] + QStringLiteral("</tr>\n");
    return out + QStringLiteral("</table></body></html>\n");
}

// A listing of 1,000 items, every other one with a bidder.
QString listingPage()
{
    QString out = fixture("listing_items.html");
    // Keeps the fixture's page up to its table and replaces the rest with generated rows.
    out.truncate(out.indexOf(QStringLiteral("<table>")));
    out += QStringLiteral("<table>\n");
    for (int i = 0; i < 1000; ++i) {
        // The inner string has its own arg(i), filled in before the result becomes %3 of the row.
        // Row 1 gets item 4711000001 and bieter_1; row 2, being even, gets two dashes in place of
        // a bidder.
        out += QStringLiteral("<tr><td><a href=\"http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&amp;"
                              "item=%1\">Angebot Nummer %2 mit einem langen Titel</a></td>"
                              "<td>EUR 12,50</td><td>%3</td><td>2T 3Std</td></tr>\n")
                   .arg(4711000000ll + i)
                   .arg(i)
                   .arg(i % 2 ? QStringLiteral("<a href=\"http://feedback.ebay.de/ws/"
                                               "eBayISAPI.dll?ViewFeedback&amp;userid=bieter_%1\">"
                                               "bieter</a>")
                                    .arg(i)
                              : QStringLiteral("--"));
    }
    return out + QStringLiteral("</table></body></html>\n");
}

// The item page with a description of about 60 KB, as listings carry.
QString itemPage()
{
    QString page = fixture("item_bids.html");
    QString description;
    for (int i = 0; i < 600; ++i)
        description += QStringLiteral("<p style=\"font-family:Arial\">Schöne alte Taschenuhr, "
                                      "Absatz %1 der Beschreibung mit Maßen und Zustand.</p>\n")
                           .arg(i);
    // The marker is put back in front of the long text, so a search for it still succeeds and the
    // description follows directly after it.
    page.replace(QStringLiteral("<!-- Begin Description -->\n"),
                 QStringLiteral("<!-- Begin Description -->\n") + description);
    return page;
}

// The needle is absent, so indexOf has to go through the whole page before it gives up. That makes
// this the cost of one full pass.
void scan(benchmark::State& state, const QString& page, const QString& needle)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(page.indexOf(needle));
    // A QString holds two bytes per UTF-16 unit, so a page of 50,000 units counts as 100,000 bytes
    // per pass.
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}

// Takes the parser as an argument and runs it on a page built beforehand. The context is new for
// each pass, so nothing a parser leaves in it reaches the next one. lAnzahl matches the 200 rows
// of the rating page.
template <typename Parse> void parse(benchmark::State& state, const QString& page, Parse run)
{
    NullSink sink;
    for (auto _ : state) {
        ParserContext ctx;
        ctx.sUsername = QStringLiteral("anna_a");
        ctx.lAnzahl = 200;
        run(page, ctx, sink);
    }
    // The sink lives across the loop, so its total is divided by the passes: 600 events in 3
    // passes show as 200. A figure near zero would reveal a parser that found nothing on the page.
    state.counters["events/run"] = double(sink.events) / double(state.iterations());
}

// Two needles, of 4 and 16 characters, since the speed of a search can depend on the length of
// what is sought.
const QString kShortAbsent = QStringLiteral("xq#z");
const QString kLongAbsent = QStringLiteral("nicht-im-text-xq");

} // namespace

static void BM_Rating200_IndexOfShort(benchmark::State& s)
{
    // The page is built as an argument, before scan() starts its loop, so building it is not
    // measured. The same goes for the other benchmarks below.
    scan(s, ratingPage(), kShortAbsent);
}
static void BM_Rating200_IndexOfLong(benchmark::State& s)
{
    scan(s, ratingPage(), kLongAbsent);
}
static void BM_Rating200_Parse(benchmark::State& s)
{
    parse(s, ratingPage(), BewertungenauslesenNeue);
}
static void BM_Listing1000_IndexOfShort(benchmark::State& s)
{
    scan(s, listingPage(), kShortAbsent);
}
static void BM_Listing1000_IndexOfLong(benchmark::State& s)
{
    scan(s, listingPage(), kLongAbsent);
}
static void BM_Listing1000_Parse(benchmark::State& s)
{
    parse(s, listingPage(), Morbekuproof);
}
static void BM_Item_IndexOfShort(benchmark::State& s)
{
    scan(s, itemPage(), kShortAbsent);
}
static void BM_Item_IndexOfLong(benchmark::State& s)
{
    scan(s, itemPage(), kLongAbsent);
}
static void BM_Item_Parse(benchmark::State& s)
{
    parse(s, itemPage(), ReadAuktionsdaten);
}
// Runs on the same page as BM_Item_Parse, so both can be set against the same two scans and
// against each other.
static void BM_Item_ParseRefresh(benchmark::State& s)
{
    parse(s, itemPage(), AktualisierAuktionsdaten);
}

// Registered page by page, the scans ahead of the parser, so the yardsticks stand directly above
// the figures they are compared with.
BENCHMARK(BM_Rating200_IndexOfShort);
BENCHMARK(BM_Rating200_IndexOfLong);
BENCHMARK(BM_Rating200_Parse);
BENCHMARK(BM_Listing1000_IndexOfShort);
BENCHMARK(BM_Listing1000_IndexOfLong);
BENCHMARK(BM_Listing1000_Parse);
BENCHMARK(BM_Item_IndexOfShort);
BENCHMARK(BM_Item_IndexOfLong);
BENCHMARK(BM_Item_Parse);
BENCHMARK(BM_Item_ParseRefresh);

BENCHMARK_MAIN();
