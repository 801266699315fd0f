#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <type_traits>

namespace velmora::bench {

// The config.ini most benchmarks run with: the database beside it, one member.
inline constexpr char kPlainConfig[] = "[Main]\nDatabase=auktion.mdb\n[User]\nUsername=hansi\n";

// Makes dir this process's program folder and registry, with bin/config.ini.
inline void useProgramFolder(const QString& dir, const QByteArray& config = kPlainConfig)
{
    qputenv("VELMORA_HOME", dir.toUtf8());
    qputenv("VELMORA_REGISTRY_DIR", (dir + QStringLiteral("/reg")).toUtf8());
    QDir(dir).mkpath(QStringLiteral("bin"));
    QFile ini(dir + QStringLiteral("/bin/config.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(config);
}

// Deletes what deleteLater() queued, as a program's loop would. Outside
// exec(), processEvents() never deletes an object dropped outside an event
// handler: it would stay, timers and all, and every later pass would walk it.
// Called from the top, so nothing dropped can still be inside its own signal.
inline void deleteDropped()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until done() holds, deleting what was dropped.
template <class Pred> void spinUntil(Pred done)
{
    for (;;) {
        deleteDropped();
        if (done())
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

enum class Platform { Offscreen, OffscreenUnlessSet };

// Runs the registered benchmarks inside an application object of type App;
// anything but a QCoreApplication draws offscreen.
template <class App>
int runBenchmarks(int argc, char** argv, Platform platform = Platform::Offscreen)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (platform == Platform::Offscreen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::bench
