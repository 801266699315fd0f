/*
 * Times the remaining-time text of 1,000 rows against a bare asprintf over the same intervals.
 * fillRows puts the rows into the shared list behind colAuktionen(), and funRestzeit then reads
 * them by number, counting from 1. Both loops report items per second, so the two rates compare
 * directly.
 */
#include "watcher/core/ListHelpers.h"

#include "platform/Clock.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <vector>

using namespace velmora::watcher;

namespace {

constexpr int kRows = 1000;

// Intervals from seconds to a few weeks, some ended.
qint64 interval(int i)
{
    // Runs from -20000 s at i = 0 to 1755223 s at i = 999; i = 0 to 11 lie in the past.
    return qint64(i) * 1777 - 20000;
}

void fillRows()
{
    // The system clock, as the program runs; the ends are set from its now.
    const QDateTime now = QDateTime::currentDateTime();
    auto& rows = colAuktionen();
    rows.clear();
    for (int i = 0; i < kRows; ++i) {
        auto a = std::make_shared<cAuktion>();
        a->setdEndet(now.addSecs(interval(i)));
        rows.push_back(a);
    }
}

void BM_RemainingTimeRows(benchmark::State& state)
{
    fillRows();
    for (auto _ : state) {
        for (qint32 n = 1; n <= kRows; ++n) {
            QString t = funRestzeit(n);
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RemainingTimeRows);

void BM_AsprintfIntervals(benchmark::State& state)
{
    std::vector<qint64> secs;
    for (int i = 0; i < kRows; ++i)
        secs.push_back(interval(i));
    for (auto _ : state) {
        for (qint64 s : secs) {
            // Ended rows print as zero; 1324 s gives "0T  00:22:04".
            const qint64 v = s < 0 ? 0 : s;
            QString t = QString::asprintf("%lldT  %02lld:%02lld:%02lld", v / 86400, v / 3600 % 24,
                                          v / 60 % 60, v % 60);
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AsprintfIntervals);

} // namespace

BENCHMARK_MAIN();
