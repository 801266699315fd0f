/*
 * Runs a program as a child process and turns what it does into gtest results. A temporary home
 * supplies the environment that callers pass to the starting helpers; the remaining helpers work
 * on a process that was started before. Every wait has a time limit, and the failure texts for a
 * child that ended early carry its standard error, so a test log shows why.
 */
#include "testsupport/ProgramRun.h"

#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace velmora::test {

QProcessEnvironment ProgramHome::environment() const
{
    // Built on the test's own environment, so whatever is not replaced here passes through to the
    // program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_HOME"), path());
    env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), path() + QStringLiteral("/reg"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path());
    return env;
}

::testing::AssertionResult ProgramHome::writeConfig(const QByteArray& content) const
{
    // QFile does not create folders, so bin has to exist before the open.
    QDir(path()).mkpath(QStringLiteral("bin"));
    QFile ini(path() + QStringLiteral("/bin/config.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(content) != content.size())
        return ::testing::AssertionFailure() << "config.ini not written";
    return ::testing::AssertionSuccess();
}

// An unset variable and an empty one both read as an empty array, so whether it was set is kept
// separately for the destructor.
ScopedRuntimeDir::ScopedRuntimeDir(const QString& dir)
    : m_old(qgetenv("XDG_RUNTIME_DIR")), m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

ScopedRuntimeDir::~ScopedRuntimeDir()
{
    if (m_wasSet)
        qputenv("XDG_RUNTIME_DIR", m_old);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more after the loop, so a condition met during the last turn counts; done() must
    // therefore bear repeated calls.
    return done();
}

::testing::AssertionResult startsAndShows(QProcess& p, const QString& exe,
                                          const QProcessEnvironment& env, const QStringList& args)
{
    QProcessEnvironment reporting = env;
    reporting.insert(QStringLiteral("VELMORA_REPORT_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(reporting);
    p.start(exe, args);
    if (!p.waitForStarted(60000))
        return ::testing::AssertionFailure() << "not started: " << exe.toStdString();
    const QDeadlineTimer deadline(60000);
    // Output may arrive in pieces, so the wait repeats until a whole line is there. It stops when
    // a wait fails, by time or by the child's end; the floor of 1 ms leaves a last short wait at
    // the deadline.
    while (!p.canReadLine() && p.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
    }
    const QByteArray line = p.canReadLine() ? p.readLine().trimmed() : QByteArray();
    if (line.startsWith("shown ") && p.state() == QProcess::Running)
        return ::testing::AssertionSuccess();
    if (p.state() != QProcess::Running)
        return ::testing::AssertionFailure()
               << "ended before it showed a window: " << p.readAllStandardError().toStdString();
    return ::testing::AssertionFailure() << "no window shown: " << line.toStdString();
}

::testing::AssertionResult answersLaterStarts(QProcess& p, const QString& name, int ms)
{
    instance::SingleInstance later(name);
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && p.state() == QProcess::Running) {
        // Once it listens, its answer may be slow in coming: wait for it as long as is left.
        if (later.tellRunning(QString(), int(qMax<qint64>(deadline.remainingTime(), 1))))
            return ::testing::AssertionSuccess();
        // Serves as the pause between tries and notices at once when the program ends.
        p.waitForFinished(100);
    }
    if (p.state() != QProcess::Running)
        return ::testing::AssertionFailure()
               << "ended before it answered: " << p.readAllStandardError().toStdString();
    return ::testing::AssertionFailure() << "no answer as the running " << name.toStdString();
}

::testing::AssertionResult endsByItself(QProcess& p, const QString& exe,
                                        const QProcessEnvironment& env, const QStringList& args)
{
    p.setProcessEnvironment(env);
    p.start(exe, args);
    if (!p.waitForFinished(30000))
        return ::testing::AssertionFailure() << "still running: " << exe.toStdString();
    // An exit code means something only after a normal exit, so a crash is caught first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure()
               << "ended with " << p.exitCode() << ": " << p.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult terminates(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(30000))
        return ::testing::AssertionFailure() << "did not end when told to";
    return ::testing::AssertionSuccess();
}

} // namespace velmora::test
