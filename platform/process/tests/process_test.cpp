/*
 * Runs real system programs through TaskTracker and checks both the tracker's answers and the
 * kernel's view of the pid. Most cases start a task, let waitEnded spin the event loop until
 * taskEnded arrives, and then query again. The last case forces a pid to be reused and skips
 * itself where the system does not allow that.
 */
#include "platform/process/TaskTracker.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using velmora::process::TaskTracker;

namespace {

// Signal 0 delivers nothing and only tests for the pid. A zombie still counts as existing, so
// false also proves that the child was reaped.
bool exists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

// Waits for the task's end as the tracker reports it.
bool waitEnded(TaskTracker& tracker, qint64 task, int ms = 60000)
{
    // The spy must be in place before isTaskActive, which may itself reap the task and emit the
    // signal.
    QSignalSpy spy(&tracker, &TaskTracker::taskEnded);
    if (!tracker.isTaskActive(task))
        return true;
    // Another task's end also wakes the wait, so the recorded signals are searched for ours. Each
    // round gets the full time again.
    while (spy.wait(ms)) {
        for (const QList<QVariant>& args : spy)
            if (args.at(0).toLongLong() == task)
                return true;
    }
    return false;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TaskTracker, StartedTaskIsAliveThenNot)
{
    TaskTracker tracker;
    // One second leaves time to see the task alive before it ends.
    const qint64 task = tracker.start(QStringLiteral("sleep"), {QStringLiteral("1")});
    ASSERT_GT(task, 0);
    EXPECT_TRUE(tracker.isTaskActive(task));
    ASSERT_TRUE(waitEnded(tracker, task));
    EXPECT_FALSE(tracker.isTaskActive(task));
    EXPECT_FALSE(exists(task)); // collected: no zombie left behind
}

TEST(TaskTracker, ArgumentsAndFolderArePassedAsGiven)
{
    QTemporaryDir dir;
    TaskTracker tracker;
    // Blanks, quotes, shell operators and non-ASCII letters: a shell parsing or a wrong encoding
    // anywhere would change the text.
    const QString odd = QStringLiteral("a b; rm -rf x $(id) 'Grüße'");
    // After the script, "sh" becomes $0 and the odd text $1. pwd adds the line break that the
    // expected text has between folder and argument.
    const qint64 task = tracker.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("pwd > out.txt; printf '%s' \"$1\" >> out.txt"),
         QStringLiteral("sh"), odd},
        dir.path());
    ASSERT_GT(task, 0);
    ASSERT_TRUE(waitEnded(tracker, task));
    EXPECT_EQ(QString::fromUtf8(readFile(dir.filePath(QStringLiteral("out.txt")))),
              dir.path() + QLatin1Char('\n') + odd);
}

TEST(TaskTracker, UnknownAndFailedTasksAreNotActive)
{
    TaskTracker tracker;
    QString error;
    int number = 0;
    EXPECT_EQ(tracker.start(QStringLiteral("/nonexistent/Rezumo"), {}, {}, &error, &number), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(number, ENOENT);
    EXPECT_EQ(tracker.start(QStringLiteral("velmora-no-such-program"), {}, {}, &error), 0);
    // 0 is what a failed start returns, so asking about it must be harmless.
    EXPECT_FALSE(tracker.isTaskActive(0));
    // A running process that was not started here is not a task of ours.
    EXPECT_FALSE(tracker.isTaskActive(QCoreApplication::applicationPid()));
}

TEST(TaskTracker, TaskOutlivesTheTracker)
{
    qint64 task = 0;
    {
        // The inner scope destroys the tracker while the task sleeps. This process is still the
        // parent, so the test has to kill and reap the child itself.
        TaskTracker tracker;
        task = tracker.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_GT(task, 0);
    }
    EXPECT_TRUE(exists(task));
    ::kill(pid_t(task), SIGKILL);
    ::waitpid(pid_t(task), nullptr, 0);
}

// The kernel hands out the pid of an ended task to a new process; the tracker
// must not take that process for its task.
TEST(TaskTracker, ReusedPidIsNotTakenForTheTask)
{
    // Linux hands out the number after the one written here, so for task 4242 the test writes
    // 4241.
    QFile lastPid(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    TaskTracker tracker;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const qint64 task = tracker.start(QStringLiteral("true"));
        ASSERT_GT(task, 0);
        ASSERT_TRUE(waitEnded(tracker, task));
        if (!lastPid.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "the next pid cannot be chosen here";
        const bool written = lastPid.write(QByteArray::number(task - 1)) > 0;
        lastPid.close();
        if (!written)
            GTEST_SKIP() << "the next pid cannot be chosen here";
        // This process is also our child, so waitpid alone would call it running. Only the entry
        // dropped when the first task ended tells them apart.
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(other.waitForStarted(60000));
        if (other.processId() != task) {
            other.kill(); // another process took the pid first: try again
            other.waitForFinished(60000);
            continue;
        }
        EXPECT_TRUE(exists(task));
        EXPECT_FALSE(tracker.isTaskActive(task));
        other.kill();
        other.waitForFinished(60000);
        return;
    }
    GTEST_SKIP() << "no pid could be reused in 20 attempts";
}
