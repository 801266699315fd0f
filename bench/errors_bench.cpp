#include "common/errors/ErrorReporter.h"

#include <benchmark/benchmark.h>

namespace {

// What every procedure pays on entry and exit: registration and its end.
__attribute__((noinline)) int registeredProcedure(int x)
{
    VELMORA_PROC("cAuktion", "Public Property Get sPreis() As String");
    VELMORA_LINE;
    return x + 1;
}

} // namespace

static void BM_RegisterProcedure(benchmark::State& state)
{
    int x = 0;
    for (auto _ : state) {
        x = registeredProcedure(x);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_RegisterProcedure);

// Building the twenty entries of a full list, which only a report does.
static void BM_FormatCallStack(benchmark::State& state)
{
    for (int i = 0; i < 20; ++i)
        registeredProcedure(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::errors::callStackEntries());
}
BENCHMARK(BM_FormatCallStack);

BENCHMARK_MAIN();
