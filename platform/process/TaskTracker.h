#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

class QSocketNotifier;

namespace velmora::process {

// Starts programs as processes of their own and answers later whether such a
// task still runs. A task stays this process's child until it has ended and been
// collected, so its pid cannot pass to another program in between; a pid that
// was never started here, or whose task has ended, is never taken for running,
// even when some other program holds that pid now. Tasks outlive the tracker and
// this process, in a session of their own.
class TaskTracker : public QObject
{
    Q_OBJECT
public:
    explicit TaskTracker(QObject* parent = nullptr);
    ~TaskTracker() override;

    // The task identity (its pid), or 0 with the reason in `error` and the
    // system's error number in `errorNumber`. A program without a slash is
    // looked up in PATH; arguments are passed as they are, never through a shell.
    qint64 start(const QString& program, const QStringList& arguments = QStringList(),
                 const QString& workingDirectory = QString(), QString* error = nullptr,
                 int* errorNumber = nullptr);

    bool isTaskActive(qint64 task);

signals:
    void taskEnded(qint64 task);

private:
    struct Task
    {
        int pidfd = -1;
        QSocketNotifier* notifier = nullptr;
    };

    // True when the task is still running; collects it otherwise.
    bool poll(qint64 task);
    void forget(qint64 task);

    std::map<qint64, Task> m_tasks;
};

// The tracker of the program, alive as long as the program.
TaskTracker& tasks();

} // namespace velmora::process
