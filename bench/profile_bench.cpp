#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"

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

// One value read from a registry store of 200 values, nobody writing meanwhile,
// as a check reads its settings for every request.
static void BM_RegistryRead200Values(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("VELMORA_REGISTRY_DIR", dir.path().toUtf8());
    using velmora::registry::Hive;
    for (int i = 0; i < 200; ++i)
        velmora::registry::write(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Key%1").arg(i / 20),
                                 QStringLiteral("Value%1").arg(i), QStringLiteral("Text %1").arg(i));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::registry::read(
            Hive::LocalMachine, QStringLiteral("SOFTWARE\\Key9"), QStringLiteral("Value199")));
    }
    qunsetenv("VELMORA_REGISTRY_DIR");
}
BENCHMARK(BM_RegistryRead200Values);

BENCHMARK_MAIN();
