// The template viewer's placeholder replacement against one scan of the page,
// and reading a scrambled settings file against the same file plain.
#include "template-viewer/core/Placeholders.h"

#include "common/settingsfile/modIni.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora::glintavo;

namespace {

constexpr int kPlaceholders = 50;

// The closing # is part of each name, so #Platzhalter1# doesn't match inside #Platzhalter12#.
Pairs fiftyPairs()
{
    Pairs pairs;
    for (int i = 0; i < kPlaceholders; ++i)
        pairs.append({QStringLiteral("#Platzhalter%1#").arg(i),
                      QStringLiteral("<b>Standardtext %1</b><br>mit Zeilenumbruch").arg(i)});
    return pairs;
}

// About 1 MB of template HTML: styled paragraphs with colours, every
// placeholder four times.
const QString& template1MB()
{
    // Built once, so all benchmarks work on the same page. The limit counts characters, and
    // QString keeps two bytes for each, hence the factor 2 in the byte counts below.
    static const QString text = [] {
        QString t;
        t.reserve(1 << 20);
        t += QStringLiteral("<html><head><title>#Platzhalter0#</title><style>p{color:#333333}"
                            "h1{background:#e0e0e0}</style></head><body>");
        int n = 0;
        while (t.size() < (1 << 20)) {
            t +=
                QStringLiteral("<p style=\"color:#20406a\">Artikelbeschreibung mit Versand, "
                               "Zahlung und Garantie; Zustand wie neu, aus Nichtraucherhaushalt. ");
            // Each 40th paragraph carries the next placeholder: paragraph 280 gets number 7, and
            // paragraph 2000 starts again at 0. The colour in every paragraph also begins with #,
            // so a search for that sign meets many false starts.
            if (n % 40 == 0)
                t += QStringLiteral("#Platzhalter%1# ").arg((n / 40) % kPlaceholders);
            t += QStringLiteral("</p>\n");
            ++n;
        }
        t += QStringLiteral("</body></html>");
        return t;
    }();
    return text;
}

// The page is only read and each call builds a new result, so every iteration starts from the same
// text.
void BM_ReplaceFiftyPlaceholders(benchmark::State& state)
{
    const Pairs pairs = fiftyPairs();
    const QString& text = template1MB();
    for (auto _ : state)
        benchmark::DoNotOptimize(replacePlaceholders(text, pairs));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// One scan: searching the page once for one placeholder.
void BM_OneScan(benchmark::State& state)
{
    const QString& text = template1MB();
    const QString needle = QStringLiteral("#Platzhalter7#");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.count(needle));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// For comparison: one replace pass per pair.
void BM_OneReplacePerPair(benchmark::State& state)
{
    const Pairs pairs = fiftyPairs();
    for (auto _ : state) {
        // The copy shares its data until the first replace changes it, so duplicating the page is
        // part of the measured time. Each later pass also searches the text that earlier passes
        // put in.
        QString t = template1MB();
        for (const Pair& p : pairs)
            t.replace(p.placeholder, p.text);
        benchmark::DoNotOptimize(t);
    }
}

// Writes the same 1000 keys to two files. In the scrambled one the section name, keys and values
// each go through funIni_Krypt, while brackets, equals signs and line ends stay plain so that the
// line structure remains. dir must be declared before the two paths, whose initialisers use it.
struct IniFiles
{
    QTemporaryDir dir;
    QString plain = dir.filePath(QStringLiteral("plain.ini"));
    QString scrambled = dir.filePath(QStringLiteral("scrambled.ini"));
    static QString key(int i)
    {
        // Pads to four digits: 7 gives "Eingabe0007", so all keys have the same length.
        return QStringLiteral("Eingabe%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    static QString value(int i) { return QStringLiteral("Wert %1,50 €").arg(i); }
    IniFiles()
    {
        const velmora::settingsfile::modIni ini;
        // Both files are local, so they are flushed and closed when the constructor ends, before
        // anything reads them.
        QFile p(plain), s(scrambled);
        p.open(QIODevice::WriteOnly);
        s.open(QIODevice::WriteOnly);
        p.write("[Save]\n");
        s.write(
            (QLatin1Char('[') + ini.funIni_Krypt(QStringLiteral("Save")) + QStringLiteral("]\n"))
                .toUtf8());
        for (int i = 0; i < 1000; ++i) {
            p.write((key(i) + QLatin1Char('=') + value(i) + QLatin1Char('\n')).toUtf8());
            s.write((ini.funIni_Krypt(key(i)) + QLatin1Char('=') + ini.funIni_Krypt(value(i)) +
                     QLatin1Char('\n'))
                        .toUtf8());
        }
    }
};

// Created on first use and shared by both reading benchmarks; the temporary folder is removed when
// the program ends.
IniFiles& iniFiles()
{
    static IniFiles files;
    return files;
}

void readAllKeys(benchmark::State& state, bool crypted)
{
    const velmora::settingsfile::modIni ini;
    // Fetched ahead of the loop, which keeps the writing of the files out of the measured time.
    const QString& file = crypted ? iniFiles().scrambled : iniFiles().plain;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // One separate lookup per key. The default is empty, so a key that isn't found fails
            // the comparison below instead of counting as read.
            const QString v = ini.funIni_GetString(file, QStringLiteral("Save"), IniFiles::key(i),
                                                   QString(), crypted);
            if (v != IniFiles::value(i))
                state.SkipWithError("value read wrong");
        }
    }
}

void BM_ReadThousandKeysPlain(benchmark::State& state)
{
    readAllKeys(state, false);
}

void BM_ReadThousandKeysScrambled(benchmark::State& state)
{
    readAllKeys(state, true);
}

} // namespace

// The single scan gives the scale for the two replacement figures after it.
BENCHMARK(BM_OneScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceFiftyPlaceholders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneReplacePerPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadThousandKeysPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThousandKeysScrambled)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
