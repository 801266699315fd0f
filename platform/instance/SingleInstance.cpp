/*
 * Uses a lock file to decide whether this process is the first under a name, and a local socket to
 * pass a later start's message to the first one. check() takes the lock and then opens the socket
 * beside it; a caller that gets AlreadyRunning can go on to tellRunning(), which sends one Execute
 * frame and waits for the ExecuteReply. In the first instance onNewConnection() answers that frame
 * and emits anotherStart, which needs a running event loop. Both sides build the socket path from
 * the same folder and name, so they must use the same name to meet.
 */
#include "platform/instance/SingleInstance.h"

#include "platform/dde/DdeFrame.h"
#include "platform/dde/RuntimeDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcInstance, "velmora.instance")

namespace velmora::instance {

using dde::FrameReader;
using dde::Kind;
using dde::Message;

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    // Closing removes the socket file while m_lock is still held, since members are destroyed
    // after this body. In the reverse order, a new first instance could lose its fresh socket to
    // this close.
    if (m_server)
        m_server->close();
}

QString SingleInstance::path(const char* suffix) const
{
    return m_dir + QLatin1Char('/') + m_name + QLatin1String(suffix);
}

SingleInstance::Check SingleInstance::check()
{
    if (m_lock)
        return Check::First;
    // The name becomes part of a file path, so it is checked before any path is built from it.
    if (!isSafeRuntimeName(m_name)) {
        m_error = QStringLiteral("unusable instance name: ") + m_name;
        return Check::Unavailable;
    }
    m_dir = privateRuntimeDir(&m_error);
    if (m_dir.isEmpty())
        return Check::Unavailable;

    auto lock = std::make_unique<QLockFile>(path(".lock"));
    // Only a holder that still runs counts; age alone never frees the lock.
    lock->setStaleLockTime(0);
    // Does not wait for the holder. On failure the local lock object goes away and m_lock stays
    // empty, so a later check() tries afresh.
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return Check::AlreadyRunning;
        m_error = QStringLiteral("cannot create the lock file ") + path(".lock");
        return Check::Unavailable;
    }
    m_lock = std::move(lock);

    // Whatever socket lies here was left by an instance that no longer holds the lock.
    const QString socketPath = path(".instance");
    // A leftover socket file would make listen() fail. Only the lock holder may remove it, or a
    // running instance would be cut off.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(socketPath)) {
        ::chmod(QFile::encodeName(socketPath).constData(), 0600);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    } else {
        // Still the first instance; later starts just cannot tell it anything.
        m_error = m_server->errorString();
        qCWarning(lcInstance).noquote() << "cannot listen for later starts:" << m_error;
    }
    return Check::First;
}

void SingleInstance::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isOwnUserPeer(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        // Shared with the lambda so that a frame split over several readyRead signals adds up; it
        // is freed with the connection.
        auto reader = std::make_shared<FrameReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            reader->append(socket->readAll());
            Message m;
            QString why;
            const auto result = reader->next(m, &why);
            if (result == FrameReader::Result::NeedMore)
                return;
            if (result == FrameReader::Result::Message && m.kind != Kind::Execute)
                why = QStringLiteral("message kind %1").arg(int(m.kind));
            if (result == FrameReader::Result::Malformed || m.kind != Kind::Execute) {
                qCWarning(lcInstance).noquote() << "dropped a malformed start message:" << why;
                socket->abort();
                return;
            }
            Message reply;
            reply.kind = Kind::ExecuteReply;
            reply.flag = true;
            socket->write(dde::encode(reply));
            // Still sends the buffered reply before closing, whereas abort() would discard it.
            socket->disconnectFromServer();
            emit anotherStart(m.first);
        });
    }
}

bool SingleInstance::tellRunning(const QString& message, int timeoutMs)
{
    if (m_dir.isEmpty())
        m_dir = privateRuntimeDir(&m_error);
    if (m_dir.isEmpty() || !isSafeRuntimeName(m_name))
        return false;
    // One deadline covers both connecting and answering: of 2000 ms, a connect that takes 500
    // leaves 1500 for the reply.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path(".instance"));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        m_error = socket.errorString();
        return false;
    }
    Message m;
    m.kind = Kind::Execute;
    m.first = message;
    socket.write(dde::encode(m));
    FrameReader reader;
    while (!deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reader.append(socket.readAll());
        Message reply;
        QString why;
        const auto result = reader.next(reply, &why);
        if (result == FrameReader::Result::Message)
            return reply.kind == Kind::ExecuteReply && reply.flag;
        if (result == FrameReader::Result::Malformed)
            break;
    }
    m_error = QStringLiteral("the running instance did not answer");
    return false;
}

} // namespace velmora::instance
