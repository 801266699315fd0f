#include "platform/profile/Profile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// One key read from a 200-key settings file, the file read anew as every call does.
static void BM_ProfileRead200Keys(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config.ini"));
    for (int i = 0; i < 200; ++i)
        velmora::profile::setString(file, QStringLiteral("Section%1").arg(i / 20),
                                    QStringLiteral("Key%1").arg(i), QStringLiteral("Value %1").arg(i));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::profile::getString(file, QStringLiteral("Section9"),
                                                             QStringLiteral("Key199")));
    }
}
BENCHMARK(BM_ProfileRead200Keys);

BENCHMARK_MAIN();
