#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"

#include "common/db/Database.h"

#include "bench/BenchSupport.h"
#include "bench/WatcherRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

// 10,000 rows unless VELMORA_BENCH_ROWS says otherwise (run again with 100000).
const int kRows = [] {
    const int n = qEnvironmentVariableIntValue("VELMORA_BENCH_ROWS");
    return n > 0 ? n : 10000;
}();

// A program folder with a shared database of kRows watched auctions of the
// member among 2,000 of another member, the watcher's connections open on it.
void prepareDatabase()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::useProgramFolder(dir.path());
    if (!InitDB())
        qFatal("database not opened");
    bench::insertWatcherRows(
        *conDB(), kRows + 2000, QDateTime(QDate(2006, 1, 1), QTime(12, 0)),
        [](int i) { return i < kRows ? QStringLiteral("hansi") : QStringLiteral("grete"); },
        [](int i) { return QStringLiteral("Taschenuhr Nr. %1 aus Silber, läuft").arg(i); });
}

// The page of 100 rows from `first`, reached by paging: the page before it was
// read once before the timing.
void readPage(benchmark::State& state, long first)
{
    prepareDatabase();
    if (first > 100) {
        viewState().lErsteZeile = first - 100;
        viewState().lLetzteZeile = first - 1;
        read_Auktionen(All);
    }
    viewState().lErsteZeile = first;
    viewState().lLetzteZeile = first + 99;
    for (auto _ : state) {
        auto page = read_Auktionen(All);
        if (page.size() != 100)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(page);
    }
}

void BM_PageFirst(benchmark::State& state)
{
    readPage(state, 1);
}
BENCHMARK(BM_PageFirst)->Unit(benchmark::kMicrosecond);

void BM_PageAtRow5000(benchmark::State& state)
{
    readPage(state, 5001);
}
BENCHMARK(BM_PageAtRow5000)->Unit(benchmark::kMicrosecond);

void BM_PageMiddle(benchmark::State& state)
{
    readPage(state, kRows / 2 + 1);
}
BENCHMARK(BM_PageMiddle)->Unit(benchmark::kMicrosecond);

void BM_PageLast(benchmark::State& state)
{
    readPage(state, kRows - 99);
}
BENCHMARK(BM_PageLast)->Unit(benchmark::kMicrosecond);

void BM_CountView(benchmark::State& state)
{
    prepareDatabase();
    for (auto _ : state) {
        const qint32 n = read_AnzahlPos(All);
        if (n != kRows)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CountView)->Unit(benchmark::kMicrosecond);

void BM_CountBare(benchmark::State& state)
{
    prepareDatabase();
    for (auto _ : state) {
        db::Statement st = conDB()->prepare(QStringLiteral(
            "SELECT COUNT(*) FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND bRedlist = 0"));
        st.bind(1, QStringLiteral("hansi"));
        st.step();
        const qint64 n = st.number(0);
        st.reset();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CountBare)->Unit(benchmark::kMicrosecond);

const int kQueued = 10000;

// The member's queue: kQueued numbers still to be read in and 1,000 that are
// watched already, beside the watched auctions.
void prepareQueue()
{
    static bool done = false;
    prepareDatabase();
    if (done)
        return;
    done = true;
    // Events posted by the benchmarks before wait for a pass of the event
    // loop, which a program's loop gives them long before: not the read's cost.
    QCoreApplication::processEvents();
    db::Database& db = *conDB();
    db::Transaction tx(db);
    db::Statement st = db.prepare(QStringLiteral(
        "INSERT INTO TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) VALUES (?1, '0', ?2)"));
    for (int i = 0; i < kQueued + 1000; ++i) {
        const qint64 number = i < kQueued ? 6000000000LL + i : 4000000000LL + i - kQueued;
        st.bind(1, QString::number(number)).bind(2, QStringLiteral("hansi"));
        st.exec();
    }
    tx.commit();
    settings().bEigeneauto = true;
}

// The queue read as the refresh command runs it: progress per row, the
// cancel looked for, pending events let run.
void BM_QueueRead(benchmark::State& state)
{
    prepareQueue();
    for (auto _ : state) {
        const std::vector<qint64> numbers = read_AllWatcherBad();
        if (numbers.size() != size_t(kQueued))
            state.SkipWithError("wrong queue");
        benchmark::DoNotOptimize(numbers);
    }
}
BENCHMARK(BM_QueueRead)->Unit(benchmark::kMicrosecond);

// Floor: the same statement stepped and its numbers taken, nothing else.
void BM_QueueReadBare(benchmark::State& state)
{
    prepareQueue();
    for (auto _ : state) {
        db::Statement st = conDB()->prepare(
            QStringLiteral("SELECT Artikelnummer FROM TabMorbekuEigene WHERE Artikelnummer NOT IN "
                           "(SELECT Artikelnummer FROM TabAuktionenWatcher WHERE StandardUser = ?1 "
                           "AND Artikelnummer IS NOT NULL) AND StandardUser = ?1"));
        st.bind(1, QStringLiteral("hansi"));
        std::vector<qint64> numbers;
        while (st.step())
            numbers.push_back(st.text(0).toLongLong());
        if (numbers.size() != size_t(kQueued))
            state.SkipWithError("wrong queue");
        benchmark::DoNotOptimize(numbers);
    }
}
BENCHMARK(BM_QueueReadBare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
