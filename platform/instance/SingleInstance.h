#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace velmora::instance {

// The check a program makes at start: is another instance of it running? The
// first instance holds a lock file in the private runtime folder and listens on
// a socket beside it, so a later start can tell it something (for instance to
// come forward). A lock left by an instance that was killed does not block.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Check {
        First,          // no other instance runs; this one now holds the name
        AlreadyRunning, // another instance runs
        Unavailable,    // no lock could be made: see errorString()
    };

    // `name` as for a file: letters, digits, '.', '_', '-'.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    Check check();
    // From a later start: hands `message` to the running instance and waits up to
    // `timeoutMs` for it to take it. Blocks; meant for the start, before any window.
    bool tellRunning(const QString& message = QString(), int timeoutMs = 2000);
    QString errorString() const { return m_error; }

signals:
    // In the first instance: another start happened and sent `message`.
    void anotherStart(const QString& message);

private:
    void onNewConnection();
    QString path(const char* suffix) const;

    QString m_name;
    QString m_dir;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace velmora::instance
