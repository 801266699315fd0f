#include "fee-calculator/core/CalculatorForm.h"

#include <benchmark/benchmark.h>

// One input change of the calculator recomputes every fee, the postage where
// it is concerned, and the statement. A frame lasts 16.7 ms; the target is
// under 1 % of it (167 us).
namespace {

using namespace velmora::presido;

CalculatorForm busyForm()
{
    CalculatorForm f;
    f.subInitApp();
    f.setText(Box::Startpreis, QStringLiteral("1,00"));
    f.setText(Box::SofortKaufenPreis, QStringLiteral("1.234,56 €"));
    f.setText(Box::AnzahlArtikel, QStringLiteral("3"));
    f.setText(Box::AnzahlFotos, QStringLiteral("9"));
    for (int o : {4, 5, 8, 13})
        f.setOption(o, 1);
    f.clickKind(Parcel);
    f.setExtra(1, true);
    f.setText(Box::AnzahlVerkaufte, QStringLiteral("2"));
    return f;
}

// The selling price changes: fees, captions and statement.
void sellingPriceChange(benchmark::State& state)
{
    CalculatorForm f = busyForm();
    const QString prices[2] = {QStringLiteral("100,00"), QStringLiteral("101,50")};
    int i = 0;
    for (auto _ : state) {
        f.setText(Box::Verkaufspreis, prices[i ^= 1]);
        benchmark::DoNotOptimize(f.dErloes());
    }
}
BENCHMARK(sellingPriceChange);

// The start price changes: the buy-it-now option rule as well.
void startPriceChange(benchmark::State& state)
{
    CalculatorForm f = busyForm();
    const QString prices[2] = {QStringLiteral("0,50"), QStringLiteral("5,00")};
    int i = 0;
    for (auto _ : state) {
        f.setText(Box::Startpreis, prices[i ^= 1]);
        benchmark::DoNotOptimize(f.dErloes());
    }
}
BENCHMARK(startPriceChange);

// The net switch: option prices, fee captions and statement.
void netSwitch(benchmark::State& state)
{
    CalculatorForm f = busyForm();
    int on = 0;
    for (auto _ : state) {
        f.setNetto(on ^= 1);
        benchmark::DoNotOptimize(f.dErloes());
    }
}
BENCHMARK(netSwitch);

// A postage recomputation: another product option, extras and statement.
void postageChange(benchmark::State& state)
{
    CalculatorForm f = busyForm();
    int option = 0;
    for (auto _ : state) {
        f.clickPaketOption(option = (option + 1) % 3);
        benchmark::DoNotOptimize(f.postage().dVersand);
    }
}
BENCHMARK(postageChange);

} // namespace

BENCHMARK_MAIN();
