/*
 * Times two paths through LauncherApp: a DDE command travelling from a client to its handler and
 * back, and the load of the bar with and without a database. Both benchmarks start from the same
 * quiet hooks and then set the database hook to suit their case. The application and the client
 * share one thread's event loop, so a waiting benchmark has to run that loop for anything to
 * happen. main sets the environment before the QApplication exists, writes the configuration
 * before InitDB reads it, and opens the database before the first measurement.
 */
#include "common/data/Globals.h"
#include "common/db/modData.h"
#include "launcher/app/LauncherApp.h"
#include "launcher/bar/frmmain.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/settings/modini.h"
#include "launcher/startup/modGlobal.h"
#include "platform/dde/DdeClient.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// The two message hooks swallow their text, so no message box can halt the run waiting for a
// click.
LauncherApp::Hooks quietHooks()
{
    LauncherApp::Hooks h;
    h.dock = false;
    h.showOptionsModal = false;
    h.critical = [](const QString&) {};
    h.information = [](const QString&) {};
    return h;
}

// A command from a client to its executed handler: the client's execute, the
// queue, the 10 ms timer and the item change that the client sees.
void BM_DdeCommandToHandler(benchmark::State& state)
{
    LauncherApp::Hooks hooks = quietHooks();
    hooks.openDatabase = [] { return true; };
    LauncherApp app(hooks);
    app.load();
    dde::DdeClient client;
    QEventLoop wait;
    QObject::connect(&client, &dde::DdeClient::connected, &wait, &QEventLoop::quit);
    client.connectToServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"), 5000);
    wait.exec();
    client.link(QStringLiteral("TextServer"));
    QString last;
    QObject::connect(&client, &dde::DdeClient::itemChanged, &wait,
                     [&](const QString&, const QString& value) {
                         last = value;
                         // Only this value ends the wait. Other item changes are recorded and the
                         // loop goes on, so an earlier change cannot cut a measurement short.
                         if (value == QLatin1String("QS:"))
                             wait.quit();
                     });
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        client.execute(QStringLiteral("QSQL:"));
        wait.exec();
        // SetIterationTime takes seconds: 12,500,000 ns become 0.0125, reported as 12.5 ms. The
        // registration must keep UseManualTime, or this value is not the one reported.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_DdeCommandToHandler)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The bar's load to its shown window, the database opened once per process
// as the program does, beside the same window without any database.
void BM_BarLoad(benchmark::State& state)
{
    const bool withDatabase = state.range(0) != 0;
    for (auto _ : state) {
        LauncherApp::Hooks hooks = quietHooks();
        if (withDatabase)
            hooks.openDatabase = [] {
                // The settings are read at every open; the key only once.
                fnGetPfadeFaktorFromINI();
                // main has already called InitDB, so normally the first test succeeds and InitDB
                // is not run again within the timed loop.
                return db::sharedConnection() != nullptr || InitDB();
            };
        // The application is local to the pass, so its construction and destruction both count
        // towards the time.
        LauncherApp app(hooks);
        app.load();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(app.bar().isVisible());
    }
}
BENCHMARK(BM_BarLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the QApplication is constructed, so the variable has to
    // be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    // A runtime directory is expected to be open to its owner alone; Qt complains about wider
    // permissions.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    test::TempSuite suite;
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\nDatabase=bin/velmora.mdb\nTime=False\n[User]\nUsername=anna\n");
    InitDB();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
