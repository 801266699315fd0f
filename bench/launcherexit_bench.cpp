// The launcher's end after the update check at its start, beside its end
// without the check: on an X server of the benchmark's own with openbox, the
// launcher starts the updater, whose check fails against a closed port after
// its 30 seconds; the time-out question is answered "Abbrechen" by the window
// manager's close (its escape button), and the updater starts the launcher
// again with "-update". On either road one information page is opened (by a
// tool's command) and closed before the bar is asked to close, which takes
// the road of its close button.
//
// The time runs from the close request to the launcher's exit; `gone_ms` runs
// on until its process is collected, which is what a look at the process list
// sees. The launcher restarted by the updater is no child of anyone here:
// the machine's init collects it, in its own time.
//
//   bench_launcher_exit --benchmark_repetitions=1
//
// Velmora and Renuvik are looked for beside this executable; VELMORA_BENCH_VELMORA
// and VELMORA_BENCH_RENUVIK name others. A road takes about 35 seconds.

#include "platform/dde/DdeClient.h"
#include "testsupport/X11Desk.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using velmora::test::X11Desk;

namespace {

using Clock = std::chrono::steady_clock;

const QString kBar = QStringLiteral("Center");
const QString kUpdater = QStringLiteral("Quor Internet Update");
const QString kPage = QStringLiteral("Information zum Dorvimo");

QString programPath(const char* env, const char* name)
{
    const QString set = qEnvironmentVariable(env);
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                               QString::fromLatin1(name)
                         : set;
}

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A port on this machine where nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no free port");
    return probe.serverPort();
}

// How the launcher's end was seen.
struct Ending
{
    double endedMs = 0; // until the process exited
    double goneMs = 0;  // until it was collected and its number freed
};

// One desk, one program folder with the launcher and the updater, and the
// launchers' log for the whole run.
class Setup
{
public:
    Setup()
    {
        if (!m_desk.missing().isEmpty())
            throw std::runtime_error(m_desk.missing().toStdString());
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/bin"));
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const auto& [env, name] : {std::pair{"VELMORA_BENCH_VELMORA", "Velmora"},
                                        std::pair{"VELMORA_BENCH_RENUVIK", "Renuvik"}}) {
            const QString program = programPath(env, name);
            if (!QFileInfo(program).isExecutable())
                throw std::runtime_error(program.toStdString() + " is not there");
            QFile::link(program, home + QLatin1Char('/') + QString::fromLatin1(name));
        }
        QFile ini(home + QStringLiteral("/bin/config.ini"));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[Main]\nDatabase=bin/velmora.mdb\nTime=False\nMini=False\n"
                      "[User]\nUsername=hansi\n") < 0)
            throw std::runtime_error("cannot write config.ini");
        ini.close();

        m_env = m_desk.environment();
        m_env.insert(QStringLiteral("VELMORA_HOME"), home);
        m_env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), registry());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        // The information page's command reaches the bar here.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        m_port = closedPort();

        // The first start makes the database; it is not measured.
        withoutCheck();
    }

    ~Setup() { stopAll(); }

    // Through the update check to the restarted bar, then the close.
    Ending throughCheck()
    {
        writeRegistry(true);
        const pid_t first = spawn();
        int status = 0;
        // It hands the start to the updater and ends at once.
        waitpid(first, &status, 0);
        std::vector<X11Desk::Window> updater;
        if (!X11Desk::waitFor(
                [&] { return (updater = m_desk.windowsTitled(kUpdater)).size() >= 2; }, 120000))
            failed("the updater asked nothing");
        // The splash first, the question after it: "Abbrechen".
        m_desk.closeByWindowManager(updater.back());
        X11Desk::Window bar = 0;
        qint64 pid = 0;
        if (!X11Desk::waitFor(
                [&] {
                    const auto bars = m_desk.windowsTitled(kBar);
                    if (bars.empty() || !m_desk.viewable(bars.front()))
                        return false;
                    bar = bars.front();
                    pid = m_desk.processOf(bar);
                    return pid != 0;
                },
                60000))
            failed("the updater started no bar");
        m_restarted = pid_t(pid);
        openAndClosePage();
        const Ending e = close(bar, pid_t(pid), false);
        m_restarted = 0;
        return e;
    }

    // The check switched off: the bar at once, then the close.
    Ending withoutCheck()
    {
        writeRegistry(false);
        const pid_t pid = spawn();
        m_child = pid;
        X11Desk::Window bar = 0;
        if (!X11Desk::waitFor(
                [&] {
                    for (const X11Desk::Window w : m_desk.windowsTitled(kBar)) {
                        if (m_desk.processOf(w) == pid && m_desk.viewable(w))
                            bar = w;
                    }
                    return bar != 0;
                },
                60000))
            failed("no bar");
        openAndClosePage();
        const Ending e = close(bar, pid, true);
        m_child = 0;
        return e;
    }

    // The launchers' warnings that a web page outlived its profile, so far.
    int profileWarnings() const
    {
        QFile log(logFile());
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count(
            "Release of profile requested but WebEnginePage still not deleted"));
    }

private:
    // Ends the road with what the programs wrote last.
    [[noreturn]] void failed(const char* what)
    {
        QFile log(logFile());
        QByteArray tail;
        if (log.open(QIODevice::ReadOnly))
            tail = log.readAll().right(600);
        throw std::runtime_error(std::string(what) + "; the programs wrote last:\n" +
                                 tail.toStdString());
    }

    QString runtime() const { return m_dir.filePath(QStringLiteral("run")); }
    QString registry() const { return m_dir.filePath(QStringLiteral("reg")); }
    QString logFile() const { return m_dir.filePath(QStringLiteral("launcher.log")); }

    void writeRegistry(bool check)
    {
        QDir().mkpath(registry());
        QFile file(registry() + QStringLiteral("/local-machine.ini"));
        QByteArray ini = "[SOFTWARE\\QUOR GMBH\\Server]\n";
        const QByteArray port = QByteArray::number(m_port);
        for (const char* role : {"Update", "Item", "Rating", "Listing", "Refresh"})
            ini += QByteArray(role) + "Host=127.0.0.1\n" + role + "Port=" + port + '\n';
        ini += QByteArray("[SOFTWARE\\QUOR GMBH\\Update]\nUpdate=") + (check ? "1" : "0") + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) < 0)
            throw std::runtime_error("cannot write the registry");
    }

    // Velmora as the user starts it; every launcher and updater of the road
    // writes its messages to the one log.
    pid_t spawn()
    {
        const QByteArray program = QFile::encodeName(m_env.value(QStringLiteral("VELMORA_HOME")) +
                                                     QStringLiteral("/Velmora"));
        const QByteArray log = QFile::encodeName(logFile());
        std::vector<QByteArray> vars;
        for (const QString& kv : m_env.toStringList())
            vars.push_back(kv.toLocal8Bit());
        std::vector<char*> envp;
        for (QByteArray& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.constData()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error(std::string("cannot start Velmora: ") + std::strerror(rc));
        return pid;
    }

    // A tool's command shows its information page (the tool is not
    // installed); the user reads it and closes it.
    void openAndClosePage()
    {
        velmora::dde::DdeClient tool;
        tool.connectToServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
        if (!X11Desk::waitFor([&] { return tool.isConnected(); }, 60000))
            failed("the bar's command server did not answer");
        tool.execute(QStringLiteral("QN"));
        std::vector<X11Desk::Window> page;
        if (!X11Desk::waitFor(
                [&] {
                    page = m_desk.windowsTitled(kPage);
                    return !page.empty() && m_desk.viewable(page.front());
                },
                60000))
            failed("no information page");
        tool.disconnectFromServer();
        m_desk.closeByWindowManager(page.front());
        if (!X11Desk::waitFor([&] { return !m_desk.viewable(page.front()); }, 60000))
            failed("the information page stayed");
    }

    Ending close(X11Desk::Window bar, pid_t pid, bool child)
    {
        const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
        if (fd < 0)
            throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
        const std::unique_ptr<int, void (*)(int*)> closeFd(new int(fd), [](int* f) {
            ::close(*f);
            delete f;
        });
        const auto asked = Clock::now();
        // The close goes the road of the bar's own close button.
        m_desk.askToClose(bar);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) != 1)
            failed("the launcher did not end");
        const auto ended = Clock::now();
        if (child) {
            int status = 0;
            waitpid(pid, &status, 0);
        } else {
            // Someone else's child: gone once its number no longer names a process.
            while (::kill(pid, 0) == 0 || errno != ESRCH) {
                if (msSince(ended, Clock::now()) > 60000)
                    failed("the launcher's process was never collected");
                usleep(1000);
            }
        }
        return {msSince(asked, ended), msSince(asked, Clock::now())};
    }

    // What a failed road left running.
    void stopAll()
    {
        if (m_restarted > 0)
            ::kill(m_restarted, SIGKILL);
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    X11Desk m_desk;
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    quint16 m_port = 0;
    pid_t m_child = 0;
    pid_t m_restarted = 0;
};

// Made with the first iteration, gone before the application.
std::unique_ptr<Setup> theSetup;

Setup& setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

// Each iteration takes both roads, so that both see the same load of the
// machine; the time is the road through the check, the counters give the
// road without it and the ratios.
void BM_LauncherExitAfterUpdateCheck(benchmark::State& state)
{
    Ending through, without;
    int warnings = 0;
    try {
        const int before = setup().profileWarnings();
        for (auto _ : state) {
            const Ending t = setup().throughCheck();
            const Ending w = setup().withoutCheck();
            through.endedMs += t.endedMs;
            through.goneMs += t.goneMs;
            without.endedMs += w.endedMs;
            without.goneMs += w.goneMs;
            state.SetIterationTime(t.endedMs / 1000.0);
        }
        warnings = setup().profileWarnings() - before;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double n = double(state.iterations());
    state.counters["gone_ms"] = benchmark::Counter(through.goneMs / n);
    state.counters["without_check_ms"] = benchmark::Counter(without.endedMs / n);
    state.counters["without_check_gone_ms"] = benchmark::Counter(without.goneMs / n);
    state.counters["ratio"] = benchmark::Counter(through.endedMs / without.endedMs);
    state.counters["gone_ratio"] = benchmark::Counter(through.goneMs / without.goneMs);
    // Per road: a page that outlived the engine's profile at the end.
    state.counters["profile_warnings"] = benchmark::Counter(warnings / (2 * n));
}

} // namespace

BENCHMARK(BM_LauncherExitAfterUpdateCheck)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup.reset();
    return 0;
}
