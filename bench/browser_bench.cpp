// Surfano: recognising a large result page and building its list, against one
// scan of the page's text; capturing 50 items, against the bare requests,
// parses and inserts of the same rows.
#include "browser/core/ArticleCapture.h"
#include "browser/core/BrowserData.h"
#include "browser/core/ResultListModel.h"
#include "browser/core/ResultPage.h"
#include "browser/core/SurfanoSettings.h"
#include "browser/ui/frmMain.h"
#include "common/support/modHTML2Text.h"

#include "common/db/Database.h"
#include "common/db/modData.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStringEncoder>
#include <QTreeView>
#include <benchmark/benchmark.h>

using namespace velmora::browser;

namespace {

// About 500 KB of markup with 200 result calls in a script block in the middle.
QString resultBody()
{
    // Both halves of the page reuse this text. The loop stops after the first row that reaches
    // 245,760 characters, so the two halves hold at least 491,520 between them.
    QString filler;
    while (filler.size() < 240 * 1024)
        filler += QStringLiteral("<tr><td class=\"x\"><a href=\"http://www.ebay.de/a?b=1&c=2\">"
                                 "Ein Eintrag, mit Komma</a></td><td>12,50 EUR</td></tr>\n");
    QString calls;
    // Each arg() replaces every occurrence of the lowest marker left, so the first fills all the
    // %1 places and the second the item number. For i = 7 the call carries 7, 4712000007,
    // "Taschenuhr Nr. 7, Silber" and a price of 1.27,50. Titles and prices hold commas inside
    // their quotes, so a plain split at commas would yield the wrong fields.
    for (int i = 1; i <= 200; ++i)
        calls += QStringLiteral("dSI(0,1,2,3,4,5,6,7,8,9,10,11,12,%1,14,%2,\"Taschenuhr Nr. %1, "
                                "Silber\",\"Untertitel\",18,19,\"<b>EUR</b>1.2%1,50 \",22,23,24,"
                                "25,\"2T 05:30\",\"\",28,29);\n")
                     .arg(i)
                     .arg(4712000000LL + i);
    return QStringLiteral("<p><B>Seite 1</B> von 9 <a>x</a></p>\n") + filler +
           QStringLiteral("<script>\n") + calls + QStringLiteral("</script>\n") + filler;
}

const QString& body()
{
    // Built once per process. The benchmarks fetch it before their loops, so the building is not
    // timed.
    static const QString b = resultBody();
    return b;
}

void BM_ScanPageText(benchmark::State& state)
{
    const QString& text = body();
    for (auto _ : state) {
        // Counting one character has to look at the whole text once, which makes it the yardstick
        // for the recognition below.
        qsizetype n = text.count(QLatin1Char(','));
        benchmark::DoNotOptimize(n);
    }
    // A QString stores 16-bit units, hence the factor 2: the counter shows the size in memory, not
    // the number of characters. The filler alone accounts for at least 960.
    state.counters["KB"] = double(text.size() * 2) / 1024.0;
}
BENCHMARK(BM_ScanPageText)->Unit(benchmark::kMillisecond);

void BM_RecognizeAndBuildList(benchmark::State& state)
{
    const QString& text = body();
    ResultListModel model;
    QTreeView list;
    // The view is never shown, but once attached it receives the model's change signals, so its
    // reaction to a new page is part of the time.
    list.setModel(&model);
    for (auto _ : state) {
        if (isResultPage(text))
            model.setPage(Read_Artikel(text));
        benchmark::DoNotOptimize(model.rowCount());
    }
    // The page holds 200 calls, one per list row. If the page was not recognised or was read
    // wrongly, the result is reported as an error and not as a fast time.
    if (model.rowCount() != 200)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_RecognizeAndBuildList)->Unit(benchmark::kMillisecond);

// ---- capture of 50 items ----

struct Quiet : CaptureView
{
    // The one piece of state kept from the capture's calls: the benchmark takes its return to
    // false as the end of an item. The other setters do nothing, so no user interface work enters
    // the time.
    bool busy = false;
    bool storedMarkVisible() const override { return false; }
    void setStoredMarkVisible(bool) override {}
    void setHandOverEnabled(bool) override {}
    void setBusyPointer(bool b) override { busy = b; }
    void setProgress(int, bool) override {}
    void setStatusText(const QString&) override {}
    void sendCommand(const QString&) override {}
    void plainMessage(const QString&) override {}
    void criticalMessage(const QString&) override {}
};

// The page is the same for each request and names item 4711000001 whatever number was asked for.
// Both capture benchmarks therefore receive identical bytes to parse.
QByteArray itemAnswer()
{
    const QString html = QStringLiteral(
        "<html><head><title>eBay (Artikel 4711000001) - Alte Taschenuhr aus Silber</title>\n"
        "<script type=\"text/javascript\">var category0 = \"3937\"; var category1 = \"11700\";\n"
        "var category2 = \"1.234\"; var category3 = \"Uhren\";\nvar category4 = \"\";\n</script>\n"
        "</head><body>\n<table><tr><td><b>Alte Taschenuhr aus Silber</b></td><td>Artikelnummer: "
        "4711000001</td></tr></table>\n<table>\n<tr><td>Aktuelles Gebot:</td><td><b>EUR 12,50</b>"
        "</td></tr>\n<tr><td>Endet: 20.11.05 18:30:00 MESZ</td></tr>\n<tr><td>Gebotsanzahl:</td>"
        "<td><a href=\"http://offer.ebay.de/ws/eBayISAPI.dll?ViewBids&amp;item=4711000001\">3 "
        "Gebote</a></td></tr>\n<tr><td>Höchstbietender:</td><td><a href=\"http://feedback.ebay.de/"
        "ws/eBayISAPI.dll?ViewFeedback&amp;userid=hans_bieter\">42</a></td></tr>\n<tr><td>"
        "Verkäufer:</td><td><a href=\"http://myworld.ebay.de/ws/eBayISAPI.dll?ViewUserPage&amp;"
        "userid=vera_verkauf\">vera_verkauf</a>\n(<a href=\"http://feedback.ebay.de/ws/eBayISAPI.dll"
        "?ViewFeedback&amp;userid=vera_verkauf\">1.234</A>)</td></tr>\n</table>\n"
        "<!-- Begin Description -->\n<p>Uhr.</p>\n</body></html>\n");
    // The page goes out as single-byte text, in which an umlaut such as the one in
    // "Höchstbietender" takes one byte and not the two of UTF-8.
    QStringEncoder enc("windows-1252");
    return velmora::test::FakeMarketplace::httpOk(enc.encode(html));
}

// The destructor's body runs before the members are destroyed, so the database is closed while the
// temporary folder still exists.
struct CaptureWorld
{
    velmora::test::TempSuite suite;
    velmora::test::FakeMarketplace market;

    CaptureWorld()
    {
        market.serveAllRoles();
        market.setDefaultReply(itemAnswer());
        suite.writeFile(QStringLiteral("bin/config.ini"),
                        "[Main]\r\nDatabase=bin/velmora.mdb\r\n[User]\r\nUsername=hansi\r\n"
                        "[QNApp]\r\nQNFremde=0\r\n");
        // The order matters: defaults first, so nothing remains from an earlier benchmark, then
        // the configuration written above, then the database that it names.
        settings() = Settings();
        fnGetPfadeFaktorFromINI();
        velmora::db::InitDB();
    }
    ~CaptureWorld() { velmora::db::CloseDB(); }

    // Each pass starts with an empty table; otherwise the same 50 numbers would meet the rows of
    // the pass before. The callers pause the clock around this.
    void clear()
    {
        velmora::db::sharedConnection()->exec(QStringLiteral("delete from TabAuktionenWatcher"));
    }
};

// Tests the condition before handling events, so one that already holds returns at once.
// processEvents does not sleep on an empty queue, so the loop keeps polling and adds little delay
// of its own. After 20 seconds it returns in the same way as on success.
void waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_Capture50Items(benchmark::State& state)
{
    CaptureWorld world;
    Quiet view;
    BrowserData data;
    // Declared after the view and the data it is given, so it is destroyed before them.
    ArticleCapture capture(view, data);
    for (auto _ : state) {
        state.PauseTiming();
        world.clear();
        state.ResumeTiming();
        for (int i = 1; i <= 50; ++i) {
            capture.Auktioneinlesen(QString::number(4712000000LL + i), ZielWatcher);
            // This relies on the capture having raised busy by the time the call above returns. If
            // busy were still false, the wait would end at once and the next item would start too
            // early.
            waitUntil([&] { return !view.busy; });
        }
    }
}
BENCHMARK(BM_Capture50Items)->Unit(benchmark::kMillisecond);

void BM_Bare50RequestsParsesInserts(benchmark::State& state)
{
    CaptureWorld world;
    // The connection belongs to the world above, which opened it and closes it on leaving, so the
    // reference is good only within this function.
    velmora::db::Database& db = *velmora::db::sharedConnection();
    for (auto _ : state) {
        state.PauseTiming();
        world.clear();
        state.ResumeTiming();
        for (int i = 1; i <= 50; ++i) {
            const QString nr = QString::number(4712000000LL + i);
            velmora::quellin::clsEbay e;
            bool finished = false;
            QString title, price, end, seller, bidder, picture;
            qint32 bids = 0;
            QObject::connect(&e, &velmora::quellin::clsEbay::Auktionsdaten,
                             [&](const QString& t, const QString& p, const QString& r, qint32 g,
                                 const QString& v, qint32, const QString& h, qint32,
                                 const QString& b, const QString&, const QString&,
                                 const velmora::quellin::Kategorien&, bool) {
                                 // The parameters do not arrive in the order of the columns: r is
                                 // the end, g the bids, v the seller, h the bidder and b the
                                 // picture. The unnamed ones are dropped, and the insert below
                                 // uses constants in their place.
                                 title = t, price = p, end = r, bids = g, seller = v, bidder = h,
                                 picture = b;
                             });
            // The argument is ignored: the wait ends with either value, and the row is then
            // inserted with whatever the strings hold.
            QObject::connect(&e, &velmora::quellin::clsEbay::Finished,
                             [&](bool) { finished = true; });
            e.GetAuktionsdaten(nr);
            waitUntil([&] { return finished; });
            // Categories 3937, 11700 and 1234 and the ratings 1234 and 42 repeat numbers from the
            // served page. No transaction is opened in this loop, so SQLite commits each insert by
            // itself.
            velmora::db::Statement st = db.prepare(QStringLiteral(
                "insert into TabAuktionenWatcher (Artikelnummer, Bezeichnung, Preis, Endet, "
                "\"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, "
                "Verkauf, StandardUser, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, "
                "bneu, bBeendet, bRedlist, lIcon, letzteAktu, bebaycancel, bchecked) values "
                "(?, ?, ?, ?, ?, '---', '---', ?, 0, 0, ?, ?, 'hansi', 3937, 11700, 1234, 0, 0, "
                "1234, 42, -1, 0, 0, 4, '2005-11-20 12:00:00', 0, -1)"));
            // The eight values follow the order of the question marks, not of the columns: the
            // sixth mark belongs to Bild, the seventh to Gebote and the eighth to Verkauf.
            st.bind(1, nr).bind(2, title).bind(3, price).bind(4, end).bind(5, bidder);
            st.bind(6, picture).bind(7, bids).bind(8, seller);
            st.exec();
        }
    }
}
BENCHMARK(BM_Bare50RequestsParsesInserts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A QApplication is required because the list benchmark creates a widget.
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
