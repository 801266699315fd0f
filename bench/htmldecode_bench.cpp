#include "common/support/modHTML2Text.h"

#include <benchmark/benchmark.h>

using velmora::support::HTMLDecode;

// A typical item title with entities, and the same with percent codes (which
// costs the full ascending pass over all 224 codes).
static void BM_HTMLDecodeTitle(benchmark::State& state)
{
    const QString title = QStringLiteral(
        "Sony Ericsson K750i &amp; Zubeh&#246;r  - TOP Zustand &quot;OVP&quot; it's new");
    for (auto _ : state)
        benchmark::DoNotOptimize(HTMLDecode(title));
}
BENCHMARK(BM_HTMLDecodeTitle);

static void BM_HTMLDecodeTitleWithPercent(benchmark::State& state)
{
    const QString title = QStringLiteral(
        "Sony%20Ericsson%20K750i%20&amp;%20Zubeh%F6r%20-%20TOP%20Zustand%20%22OVP%22");
    for (auto _ : state)
        benchmark::DoNotOptimize(HTMLDecode(title));
}
BENCHMARK(BM_HTMLDecodeTitleWithPercent);

BENCHMARK_MAIN();
