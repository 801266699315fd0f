/*
 * Spawns programs with posix_spawn and keeps one map entry per running child, keyed by pid. Where
 * the kernel offers pidfds, a socket notifier on the pidfd calls poll when the child ends; poll
 * reaps it with waitpid, drops the entry and emits taskEnded. isTaskActive goes through the same
 * poll, so a query can itself reap the child and emit the signal. Notifiers need a running event
 * loop in the tracker's thread.
 */
#include "platform/process/TaskTracker.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::process {

namespace {

// A pidfd becomes readable when its process ends. On -1 the task gets no notifier, and its end is
// noticed only when isTaskActive asks.
int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

TaskTracker::TaskTracker(QObject* parent) : QObject(parent) {}

TaskTracker::~TaskTracker()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed or reused
    // number. The children are neither killed nor waited for.
    for (auto& [pid, task] : m_tasks) {
        delete task.notifier;
        if (task.pidfd >= 0)
            ::close(task.pidfd);
    }
}

qint64 TaskTracker::start(const QString& program, const QStringList& arguments,
                          const QString& workingDirectory, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    if (program.isEmpty()) {
        err = QStringLiteral("no program given");
        return 0;
    }
    // Owns the bytes that argv points into, so it must stay alive and unchanged until the spawn
    // call has returned.
    QList<QByteArray> args;
    args.append(QFile::encodeName(program));
    for (const QString& a : arguments)
        args.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The directory change runs in the child before the exec, so a relative program path with a
    // slash is resolved from there.
    const QByteArray dir = QFile::encodeName(workingDirectory);
    if (!workingDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    // A clean signal state, and a session of its own so the task does not go
    // down with this program's terminal.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const bool search = !program.contains(QLatin1Char('/'));
    const int rc = search ? posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself and does not report through errno.
    if (rc != 0) {
        err = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(rc));
        return 0;
    }

    Task task;
    task.pidfd = openPidfd(pid);
    if (task.pidfd >= 0) {
        // Collect the task as soon as it ends, so it leaves no zombie behind.
        task.notifier = new QSocketNotifier(task.pidfd, QSocketNotifier::Read);
        const qint64 id = pid;
        connect(task.notifier, &QSocketNotifier::activated, this, [this, id] { poll(id); });
    }
    // emplace keeps an existing entry, so a stale one would make the new task's descriptor and
    // notifier get lost.
    forget(pid); // an earlier task of ours with this pid has ended long ago
    m_tasks.emplace(pid, task);
    err.clear();
    return pid;
}

// The map check must come first: waitpid treats 0 and negative numbers as groups of children, and
// could reap a child that is not ours.
bool TaskTracker::isTaskActive(qint64 task)
{
    return m_tasks.count(task) == 1 && poll(task);
}

bool TaskTracker::poll(qint64 task)
{
    int status = 0;
    // Gives 0 while the child runs and its pid once reaped. Any other error than EINTR, such as
    // ECHILD when someone else reaped it, counts as ended too.
    const pid_t rc = ::waitpid(pid_t(task), &status, WNOHANG);
    if (rc == 0)
        return true;
    if (rc < 0 && errno == EINTR)
        return true; // ask again next time
    // Forgotten before the signal, so a slot that asks isTaskActive gets false and the end is not
    // reported twice.
    forget(task);
    emit taskEnded(task);
    return false;
}

void TaskTracker::forget(qint64 task)
{
    const auto it = m_tasks.find(task);
    if (it == m_tasks.end())
        return;
    // This may run inside the notifier's own activated signal, so the object is switched off now
    // and deleted later from the event loop.
    if (it->second.notifier) {
        it->second.notifier->setEnabled(false);
        it->second.notifier->deleteLater();
    }
    if (it->second.pidfd >= 0)
        ::close(it->second.pidfd);
    m_tasks.erase(it);
}

// The first caller's thread becomes the tracker's thread, and its event loop serves the notifiers.
TaskTracker& tasks()
{
    // Never destroyed: its tasks may end after the event loop is gone.
    static TaskTracker* tracker = new TaskTracker;
    return *tracker;
}

} // namespace velmora::process
