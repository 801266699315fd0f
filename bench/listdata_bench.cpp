/*
 * Measures two jobs on list data: comparing fetched item numbers with stored ones, and importing
 * categories into a database table. The comparison works on two fixed lists, with the fetched side
 * filled before or inside the loop, and a plain hash set of the same numbers as yardstick. The
 * import reads a file in a temporary program folder; inserting the same rows directly shows what
 * the database alone costs. Both import benchmarks empty the table with the clock stopped, because
 * the previous pass leaves its rows behind.
 */
#include "common/data/CategoryImport.h"
#include "common/db/Database.h"
#include "common/data/Globals.h"
#include "common/db/Schema.h"
#include "common/data/SellerItems.h"
#include "testsupport/TempSuite.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::data;

namespace {

// 1,000 listed items against 1,000 stored ones, half of them still listed.
QStringList numbers(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QString::number(200000000000LL + from + i));
    return out;
}

// Built on the first call and kept for the whole run. Listed covers 200000000500 to 200000001499
// and stored 200000000000 to 200000000999, so 500 numbers are in both.
const QStringList& listed()
{
    static const QStringList l = numbers(500, 1000);
    return l;
}

const QStringList& stored()
{
    static const QStringList s = numbers(0, 1000);
    return s;
}

} // namespace

static void BM_BuildHashSet1000(benchmark::State& state)
{
    for (auto _ : state) {
        QSet<QString> set;
        for (const QString& item : listed())
            set.insert(item);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_BuildHashSet1000);

// The comparison as the seller check runs it: the fetched list was filled while
// the answers came in.
static void BM_CompareSellerItems1000(benchmark::State& state)
{
    SellerItems fetched;
    for (const QString& item : listed())
        fetched.add(item);
    for (auto _ : state) {
        const SellerComparison cmp = compareSellerItems(fetched, stored());
        benchmark::DoNotOptimize(cmp);
    }
}
BENCHMARK(BM_CompareSellerItems1000);

// The same with the fetched list filled inside the measured loop.
static void BM_FillAndCompareSellerItems1000(benchmark::State& state)
{
    for (auto _ : state) {
        SellerItems fetched;
        for (const QString& item : listed())
            fetched.add(item);
        const SellerComparison cmp = compareSellerItems(fetched, stored());
        benchmark::DoNotOptimize(cmp);
    }
}
BENCHMARK(BM_FillAndCompareSellerItems1000);

namespace {

constexpr int kCategoryLines = 5000;

// db is declared after suite and is therefore destroyed before it, so the database object is gone
// before the folder object that its path came from.
struct CategoryBench
{
    CategoryBench()
    {
        globals().sPlattform = kPlattformDe;
        globals().sKategorieSpalte = categoryNameColumn(kPlattformDe);
        QString error;
        if (!db::openSharedDatabase(db, suite.programDir() + QStringLiteral("/velmora.db"),
                                    QStringLiteral("durmelka"), &error))
            qFatal("cannot open the database: %s", qPrintable(error));
        for (int i = 1; i <= kCategoryLines; ++i)
            content += QByteArray::number(i) + "-#-Kategorie Nummer " + QByteArray::number(i) +
                       "-#-" + (i % 50 == 1 ? "1" : "0") + "\r\n";
    }
    void clear() { db.exec(QStringLiteral("DELETE FROM TabKategorien")); }

    test::TempSuite suite;
    db::Database db;
    QByteArray content;
};

// Lets the import run without a window: questions get a yes and the modal splash returns at once.
// A warning ends the program through qFatal, so an import that warns yields no time.
class SilentUi : public CategoryImportUi
{
public:
    bool askYesNo(const QString&) override { return true; }
    void showWarning(const QString& text) override { qFatal("%s", qPrintable(text)); }
    void showInformation(const QString&) override {}
    void setCaption(const QString& caption) override { benchmark::DoNotOptimize(caption); }
    void runSplashModal() override {}
    void closeSplash() override {}
};

} // namespace

static void BM_ImportCategoryFile5000(benchmark::State& state)
{
    CategoryBench bench;
    SilentUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        bench.clear();
        bench.suite.writeFile(QStringLiteral("bin/fgtebayde.dat"), bench.content);
        state.ResumeTiming();
        const auto outcome = Read_Kategorien(bench.db, ui);
        // The line count is checked along with the result, so a pass that reports fewer lines than
        // the file holds shows up as an error and not as a fast time.
        if (outcome.result != CategoryImportResult::Imported || outcome.lines != kCategoryLines)
            state.SkipWithError("import did not finish");
    }
}
BENCHMARK(BM_ImportCategoryFile5000)->Unit(benchmark::kMillisecond);

// The same rows through the wrapper in one transaction, nothing else.
static void BM_InsertCategoryRows5000(benchmark::State& state)
{
    CategoryBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.clear();
        state.ResumeTiming();
        // Opened after the clock restarts, so preparing the statement and the commit count towards
        // the time. insert is declared later and goes first at the end of the pass.
        db::Transaction tx(bench.db);
        auto insert = bench.db.prepare(QStringLiteral(
            "INSERT INTO TabKategorien (Kategorie, \"bezeichnung\", Haupt) VALUES (?, ?, ?)"));
        for (int i = 1; i <= kCategoryLines; ++i) {
            insert.bind(1, i)
                .bind(2, QStringLiteral("Kategorie Nummer ") + QString::number(i))
                .bind(3, i % 50 == 1 ? 1 : 0);
            insert.exec();
        }
        tx.commit();
    }
}
BENCHMARK(BM_InsertCategoryRows5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
