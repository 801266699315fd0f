// Rezumo: downloading and storing 10,000 ratings against the bare requests,
// parses and inserts; a filtered page of 200 of 100,000 stored ratings against
// bare SQL and a QStandardItemModel fill; the counts against bare COUNTs.
#include "rating-analysis/core/AnzeigeLogic.h"
#include "rating-analysis/core/DownloadShared.h"
#include "rating-analysis/core/OwnDownload.h"
#include "rating-analysis/core/RatingStore.h"
#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/RatingList.h"

#include "common/data/UserData.h"
#include "common/db/Schema.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardItemModel>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

const QString kMember = QStringLiteral("hansi");

QByteArray page(int total, int first, int rows)
{
    QString html = QStringLiteral(
        "<html><table><tr><td><img src=\"iconNeg_16x16.gif\"></td></tr></table>"
        "<table><tr><td>") + QString::number(total).rightJustified(5, QLatin1Char(' ')) +
        QStringLiteral(" Bewertungen für hansi</td></tr></table><table>");
    const QDateTime newest(QDate(2005, 11, 26), QTime(14, 30));
    static const char* icons[3] = {"iconPos_16x16.gif", "iconNeu_16x16.gif", "iconNeg_16x16.gif"};
    for (int i = first; i < first + rows; ++i)
        html += QStringLiteral("<tr><td><img src=\"") + QLatin1String(icons[i % 3]) +
                QStringLiteral("\"></td><td><font size=\"-1\">Kommentar ") + QString::number(i) +
                QStringLiteral("</font></td><td>Käufer <a href=\"x?userid=m") + QString::number(i) +
                QStringLiteral("\">m</a></td><td><font size=\"-2\">") +
                newest.addSecs(-60LL * i).toString(QStringLiteral("dd.MM.yy HH:mm")) +
                QStringLiteral("</font></td><td><a href=\"x\">") + QString::number(4711000000LL + i) +
                QStringLiteral("</a></td></tr>");
    html += QStringLiteral("</table></html>");
    QStringEncoder enc("windows-1252");
    return test::FakeMarketplace::httpOk(enc.encode(html));
}

// Request target under which World files a reply. The page before goes along as frompage, so page
// 1 carries frompage=0.
QByteArray path(int size, int p)
{
    return "/ws/eBayISAPI.dll?ViewFeedback&userid=hansi&items=" + QByteArray::number(size) +
           "&page=" + QByteArray::number(p) + "&frompage=" + QByteArray::number(p - 1) +
           "&item=-1&de=off";
}

// Fake marketplace and database shared by all benchmarks here. Members are destroyed in reverse
// order, so the database closes before the suite in whose directory its file lies.
struct World
{
    test::TempSuite suite;
    test::FakeMarketplace market;
    db::Database db;
    World()
    {
        market.serveAllRoles();
        db::openSharedDatabase(db, suite.binDir() + QStringLiteral("/velmora.mdb"),
                               QStringLiteral("bench"));
        // The 25-row page already announces the full 10,000. The 50 pages of 200 then cover rows 0
        // to 9999; page 50 starts at 49 * 200 = 9800. Changing the page size or the total means
        // changing the loop and the checks for 10000 in the benchmarks too.
        market.setReply(path(25, 1), page(10000, 0, 25));
        for (int p = 1; p <= 50; ++p)
            market.setReply(path(200, p), page(10000, (p - 1) * 200, 200));
    }
};

// Built on the first call and not during static initialisation, so nothing of it exists before
// main runs. Whatever one benchmark leaves in the tables is still there for the next.
World& world()
{
    static World w;
    return w;
}

// Runs the event loop until done() holds or two minutes have passed. The condition is tested once
// more at the end, so a finish in the last round still counts. The benchmarks ignore the result
// and notice a timeout by the number of ratings they got.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(120000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Stands in for the download dialog: answers each question with yes and drops all texts. It keeps
// the progress maximum because progressMax() has to hand it back, and turns closeDialog() into a
// flag the benchmark can wait for.
class SilentLade : public rating::LadeView
{
public:
    void setStatus(const QString&) override {}
    void setCounter(const QString&) override {}
    void setProgressMax(int m) override { max = m; }
    int progressMax() const override { return max; }
    void setProgressValue(int) override {}
    bool askYesNo(const QString&) override { return true; }
    void critical(const QString&) override {}
    void closeDialog() override { closed = true; }
    int max = 100;
    bool closed = false;
};

// Empties the table for every member, not just for kMember.
void clearOwn()
{
    world().db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
}

// Times the whole path: fetching through OwnDownload, storing the collected lines and, where the
// download asks for it, adding placeholders.
void BM_DownloadAndStore10000(benchmark::State& state)
{
    World& w = world();
    rating::RatingStore store(w.db);
    for (auto _ : state) {
        // Deleting the rows of an earlier round is kept off the clock.
        state.PauseTiming();
        clearOwn();
        state.ResumeTiming();
        // The download works on a reference to the view, so the view is declared first and
        // destroyed last.
        SilentLade view;
        rating::OwnDownload download(w.db, view);
        download.checkneueBewertungen(kMember);
        // The download proceeds through events, so the shared lines may be read only once the view
        // has been told to close.
        waitFor([&] { return view.closed; });
        rating::storeOwnLines(store, rating::downloads().colZeilen, kMember);
        if (download.withPlaceholders())
            rating::addPlaceholders(store, kMember, rating::downloads().lOnlineAnzahl);
        // Counting in the database covers both steps: a download that timed out and a row that was
        // not stored each give a number other than 10000.
        if (data::read_Anzahl(w.db, kMember) != 10000)
            state.SkipWithError("not all stored");
    }
}

// The baseline fetches the 50 pages one after the other, with a new clsEbay for each, and inserts
// the lines with one prepared statement.
void BM_BareRequestsParsesInserts10000(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        clearOwn();
        state.ResumeTiming();
        QStringList lines;
        for (int p = 1; p <= 50; ++p) {
            quellin::clsEbay ebay;
            bool done = false;
            QObject::connect(&ebay, &quellin::clsEbay::BewertungenText,
                             [&](const QString& l) { lines << l; });
            QObject::connect(&ebay, &quellin::clsEbay::Finished, [&](bool) { done = true; });
            qint32 n = 200;
            ebay.GetBewertungenNeu(kMember, p, n, true);
            waitFor([&] { return done; });
        }
        // A single transaction spans all inserts, so the cost of a commit arises once and not
        // 10,000 times.
        db::Transaction tx(w.db);
        db::Statement st = w.db.prepare(QStringLiteral(
            "INSERT INTO Bewertungeneigen (Bewertungszahl, Bewertungstext, KV, Datum, Ebayuser, "
            "Artikel, Usereigen) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QString& l : lines) {
            // A line holds rating kind, comment, role, date, member and item in this order,
            // separated by "#//#". Parts count from 0 and parameters from 1, so part n goes to
            // parameter n + 1; a line with fewer than six parts would make the index run past the
            // list.
            const QStringList f = l.split(QStringLiteral("#//#"));
            st.bind(1, f[0].toInt()).bind(2, f[1]).bind(3, f[2]).bind(4, f[3]).bind(5, f[4])
                .bind(6, f[5]).bind(7, kMember);
            st.exec();
        }
        tx.commit();
        if (lines.size() != 10000)
            state.SkipWithError("not all lines");
    }
}

// 100,000 stored ratings of the member for the list benchmarks.
void fillHundredThousand()
{
    // The fill happens once per process, whichever list benchmark comes first, and lies outside
    // the timed loops.
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    World& w = world();
    clearOwn();
    db::Transaction tx(w.db);
    db::Statement st = w.db.prepare(QStringLiteral(
        "INSERT INTO Bewertungeneigen (Bewertungszahl, Bewertungstext, KV, Datum, Ebayuser, "
        "Artikel, Usereigen) VALUES (?, ?, 'K', ?, ?, ?, ?)"));
    const QDateTime base(QDate(2006, 1, 1), QTime(0, 0));
    // Every fifth row, starting with 0, is of kind 3 and the rest of kind 1. That makes 20,000 and
    // 80,000 rows, and none of kind 2. Dates go back one minute per row, so no two rows share one
    // and the order by date is unambiguous.
    for (int i = 0; i < 100000; ++i)
        st.bind(1, i % 5 == 0 ? 3 : 1)
            .bind(2, QStringLiteral("Kommentar ") + QString::number(i))
            .bind(3, db::dateText(base.addSecs(-60LL * i)))
            .bind(4, QStringLiteral("m") + QString::number(i))
            .bind(5, QString::number(4711000000LL + i))
            .bind(6, kMember)
            .exec();
    tx.commit();
}

// A view with a real RatingList behind it, so the rows the logic delivers are truly added, while
// buttons, sums and progress cost next to nothing.
class ListView : public rating::AnzeigeView
{
public:
    rating::ui::RatingList list;
    void setButtonEnabled(rating::Button, bool) override {}
    void setButtonVisible(rating::Button, bool) override {}
    void setMenuEnabled(const QString&, bool) override {}
    void setBusy(bool) override {}
    void setInfo(const QString&) override {}
    void setUserText(const QString&) override {}
    void setPercentText(const QString&) override {}
    void setSums(const QString&, const QString&, const QString&) override {}
    void showProgress(bool) override {}
    void setProgressMax(int) override {}
    void setProgressValue(int) override {}
    void clearList() override { list.clearList(); }
    void addRow(long kind, const rating::RatingRow& r) override
    {
        list.addRow(kind, r.comment, r.role, r.date, r.member, r.item);
    }
    // Pending events are handled here as part of the measured time, with user input left waiting.
    void yield() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void message(rating::MessageIcon, const QString&) override {}
    rating::LadeView* makeLadeDialog() override { return nullptr; }
    void execLadeDialog(rating::LadeView*, rating::OwnDownload&) override {}
    void dropLadeDialog(rating::LadeView*) override {}
};

void BM_FilteredPageShown(benchmark::State& state)
{
    fillHundredThousand();
    rating::RatingStore store(world().db);
    ListView view;
    rating::AnzeigeLogic logic(store, view);
    logic.setStandardUser(kMember);
    for (auto _ : state) {
        logic.Command3_Click();
        // The list is expected to hold one row more than the 200 ratings of a page; the bare model
        // below has the 200 alone.
        if (view.list.rowCount() != 201)
            state.SkipWithError("page not full");
    }
}

// Does by hand a count and a page for kind 3: 20,000 rows match, of which 200 are read.
void BM_BareFilteredPageIntoModel(benchmark::State& state)
{
    fillHundredThousand();
    for (auto _ : state) {
        db::Statement count = world().db.prepare(QStringLiteral(
            "SELECT count(*) FROM Bewertungeneigen WHERE Usereigen = ? AND Bewertungszahl = ?"));
        count.bind(1, kMember).bind(2, 3);
        count.step();
        benchmark::DoNotOptimize(count.number(0));
        count.reset();
        db::Statement st = world().db.prepare(QStringLiteral(
            "SELECT Bewertungszahl, Bewertungstext, KV, Datum, Ebayuser, Artikel FROM "
            "Bewertungeneigen WHERE Usereigen = ? AND Bewertungszahl = ? ORDER BY Datum DESC "
            "LIMIT 200 OFFSET 0"));
        st.bind(1, kMember).bind(2, 3);
        QStandardItemModel model(0, 6);
        while (st.step()) {
            QList<QStandardItem*> row;
            for (int c = 0; c < 6; ++c)
                row << new QStandardItem(st.text(c));
            // The model takes ownership of the items, so they are freed with it at the end of each
            // iteration.
            model.appendRow(row);
        }
        if (model.rowCount() != 200)
            state.SkipWithError("page not full");
    }
}

void BM_CountsAndPercentage(benchmark::State& state)
{
    fillHundredThousand();
    rating::RatingStore store(world().db);
    for (auto _ : state) {
        const long all = data::read_Anzahl(world().db, kMember);
        const long pos = store.read_BewertungenPosZahl(kMember, 1, QStringLiteral("Bewertungeneigen"));
        const long neu = store.read_BewertungenPosZahl(kMember, 2, QStringLiteral("Bewertungeneigen"));
        const long neg = store.read_BewertungenPosZahl(kMember, 3, QStringLiteral("Bewertungeneigen"));
        // Consuming the sum keeps the two counts that percentText does not need from being
        // optimised away.
        benchmark::DoNotOptimize(all + neu);
        benchmark::DoNotOptimize(rating::AnzeigeLogic::percentText(pos, neg));
    }
}

void BM_BareCounts(benchmark::State& state)
{
    fillHundredThousand();
    for (auto _ : state) {
        // Kind 0 means no filter on the kind. With the stored rows the four counts are 100,000,
        // 80,000, 0 and 20,000.
        for (int kind = 0; kind <= 3; ++kind) {
            QString sql = QStringLiteral("SELECT count(*) FROM Bewertungeneigen WHERE Usereigen = ?");
            if (kind)
                sql += QStringLiteral(" AND Bewertungszahl = ?");
            db::Statement st = world().db.prepare(sql);
            st.bind(1, kMember);
            if (kind)
                st.bind(2, kind);
            st.step();
            benchmark::DoNotOptimize(st.number(0));
            st.reset();
        }
    }
}

} // namespace

// The download benchmarks have to stay ahead of the list benchmarks. They empty the table, and
// fillHundredThousand would not fill it a second time. One iteration is fixed for each, as a round
// moves 10,000 ratings.
BENCHMARK(BM_DownloadAndStore10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareRequestsParsesInserts10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FilteredPageShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFilteredPageIntoModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountsAndPercentage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCounts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
