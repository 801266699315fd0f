#include "description-import/core/DescriptionImport.h"

#include <benchmark/benchmark.h>

namespace {

// A 1 MB item page whose description sits near its end, so the cut reads
// nearly the whole page as the scan does.
const QString& bigPage()
{
    static const QString page = [] {
        QString p = QStringLiteral("<html><body>");
        const QString row = QStringLiteral("<tr><td class=\"x\">Zeile mit Text und Zahlen 12,34 EUR</td></tr>\n");
        while (p.size() < 1000000)
            p += row;
        p += QStringLiteral("<!-- Begin Description --><p>Die Beschreibung des Artikels</p>"
                            "<!-- End Description --></body></html>");
        return p;
    }();
    return page;
}

void BM_CutDescription(benchmark::State& state)
{
    const QString& page = bigPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::holvento::cutDescription(page));
}
BENCHMARK(BM_CutDescription)->Unit(benchmark::kMicrosecond);

// The yardstick: one scan of the page for a text it does not hold.
void BM_OneScan(benchmark::State& state)
{
    const QString& page = bigPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.indexOf(QStringLiteral("<!-- nicht da -->")));
}
BENCHMARK(BM_OneScan)->Unit(benchmark::kMicrosecond);

} // namespace


BENCHMARK_MAIN();
