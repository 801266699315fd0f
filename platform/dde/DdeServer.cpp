/*
 * Serves one topic on a Unix socket. listen() claims the socket path, onNewConnection gives each
 * accepted socket an id, and onReadyRead feeds its bytes to that connection's reader and passes
 * whole messages to handle(). A link is recorded twice, as an id in the item and as a key in the
 * connection, and both must change together. Writes and signal handlers can remove connections, so
 * code finds them again by id. removeConnection is the one place where a connection leaves the
 * map; its caller disposes of the socket.
 */
#include "platform/dde/DdeServer.h"

#include "platform/dde/DdeLog.h"
#include "platform/dde/RuntimeDir.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDde, "velmora.dde")

namespace velmora::dde {

struct DdeServer::Connection
{
    QLocalSocket* socket = nullptr;
    FrameReader reader;
    // Set once the greeting is accepted; only then are requests served, and only then does the end
    // emit connectionClosed.
    bool joined = false;
    QSet<QString> links; // folded item names
};

namespace {

// What a peer may leave unread before it is given up: a stuck client must not
// make the server hoard memory.
constexpr qint64 kMaxBacklog = 2 * qint64(kMaxBody);

// Gives the key for m_items and the link sets, so "Weight" and "WEIGHT" name one item.
QString fold(const QString& name)
{
    return name.toCaseFolded();
}

enum class Probe { Absent, Live, Stale };

// Whether a process still accepts connections on the socket file at `path`.
Probe probeSocket(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0)
        return Probe::Absent;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Probe::Live; // cannot tell: do not take it away
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(),
                std::min<size_t>(size_t(path.size()), sizeof(addr.sun_path) - 1));
    const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    // Saved because close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc == 0)
        return Probe::Live;
    // Only a refusal or a file that is no socket proves that nobody listens. Other errors leave
    // doubt, and Live keeps listen() from unlinking the file.
    return (err == ECONNREFUSED || err == ENOTSOCK) ? Probe::Stale : Probe::Live;
}

} // namespace

DdeServer::DdeServer(const QString& service, const QString& topic, QObject* parent)
    : QObject(parent), m_service(service), m_topic(topic)
{
}

DdeServer::~DdeServer()
{
    // No signals from a half-destroyed object.
    blockSignals(true);
    // Detaches the sockets while m_connections still exists; QObject's destructor would delete
    // them only after it.
    close();
}

QString DdeServer::socketPathFor(const QString& service, QString* error)
{
    if (!isSafeRuntimeName(service)) {
        if (error)
            *error = QStringLiteral("unusable service name: ") + service;
        return QString();
    }
    const QString dir = privateRuntimeDir(error);
    if (dir.isEmpty())
        return QString();
    // Client and server both build the path here, and lower-casing lets "Scale" and "scale" meet
    // at dde-scale.
    return dir + QStringLiteral("/dde-") + service.toLower();
}

bool DdeServer::listen()
{
    if (isListening())
        return true;
    const QString path = socketPathFor(m_service, &m_error);
    if (path.isEmpty())
        return false;
    // The lock makes the service one server's even when two start at once; a lock
    // left by a server that was killed is taken over.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // Zero turns off staleness by age, as the lock is held as long as the service runs; a lock
    // whose process has died can still be taken.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        m_error = lock->error() == QLockFile::LockFailedError
                      ? QStringLiteral("service %1 is already served").arg(m_service)
                      : QStringLiteral("cannot create the lock file ") + path +
                            QStringLiteral(".lock");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // Probed under the lock, so another listen() cannot replace the file between this check and
    // the binding below.
    switch (probeSocket(native)) {
    case Probe::Live:
        m_error = QStringLiteral("service %1 is already served").arg(m_service);
        return false;
    case Probe::Stale:
        ::unlink(native.constData());
        break;
    case Probe::Absent:
        break;
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        m_error = server->errorString();
        delete server;
        return false;
    }
    ::chmod(native.constData(), 0600);
    // Kept only now; a failed attempt above destroys the local lock and so frees the service
    // again.
    m_lock = std::move(lock);
    m_server = server;
    m_path = path;
    m_error.clear();
    connect(server, &QLocalServer::newConnection, this, &DdeServer::onNewConnection);
    return true;
}

void DdeServer::close()
{
    // Starts from the first entry each time, because removeConnection emits connectionClosed and a
    // slot may change the map.
    while (!m_connections.empty()) {
        const quint64 id = m_connections.begin()->first;
        QLocalSocket* socket = m_connections.begin()->second->socket;
        removeConnection(id);
        // What was answered or pushed before the close still goes out, as far as
        // the peer takes it without waiting.
        socket->flush();
        socket->abort();
        socket->deleteLater();
    }
    if (m_server) {
        // Possibly called from a handler inside one of its sockets' events.
        m_server->close();
        m_server->disconnect(this);
        m_server->deleteLater();
        m_server = nullptr;
    }
    // Released after the listening socket is closed, so the next server does not find the service
    // still live.
    m_lock.reset();
    m_path.clear();
}

bool DdeServer::isListening() const
{
    return m_server && m_server->isListening();
}

void DdeServer::addItem(const QString& name, const QString& text)
{
    Item& item = m_items[fold(name)];
    item.name = name;
    item.text = text;
}

bool DdeServer::hasItem(const QString& name) const
{
    return m_items.contains(fold(name));
}

QString DdeServer::item(const QString& name) const
{
    const auto it = m_items.constFind(fold(name));
    return it == m_items.cend() ? QString() : it->text;
}

bool DdeServer::setItem(const QString& name, const QString& text)
{
    const auto it = m_items.find(fold(name));
    if (it == m_items.end())
        return false;
    if (it->text == text)
        return true;
    Message data;
    data.kind = Kind::Data;
    data.first = it->name;
    data.second = text;
    // Checked before storing, so a refused text leaves the item as its clients know it.
    if (!fitsFrame(data)) {
        qCWarning(lcDde).noquote() << "item" << it->name << "of" << m_service
                                   << "not set: a text of" << text.size()
                                   << "characters is too long to send";
        return false;
    }
    it->text = text;
    if (it->links.isEmpty())
        return true;
    // Encoded once for every linked client. An id that vanishes during the loop is simply not
    // found by write().
    const QByteArray frame = encode(data);
    // Writing may drop a stuck client, which changes the set.
    const QSet<quint64> links = it->links;
    for (quint64 id : links)
        write(id, frame);
    return true;
}

void DdeServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isOwnUserPeer(socket->socketDescriptor())) {
            qCWarning(lcDde) << "refused a connection of another user to" << m_service;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const quint64 id = m_nextId++;
        auto conn = std::make_unique<Connection>();
        conn->socket = socket;
        m_connections.emplace(id, std::move(conn));
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { onReadyRead(id); });
        // A peer that never greets would hold its connection for ever.
        auto* greeting = new QTimer(socket);
        // A child of the socket, so it goes with it. It is not stopped after a greeting; the slot
        // then finds joined set and does nothing.
        greeting->setSingleShot(true);
        connect(greeting, &QTimer::timeout, this, [this, id] {
            const auto it = m_connections.find(id);
            if (it != m_connections.end() && !it->second->joined)
                drop(id, QStringLiteral("no greeting within %1 ms").arg(m_greetingTimeoutMs));
        });
        greeting->start(m_greetingTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, this, [this, id] {
            const auto it = m_connections.find(id);
            if (it == m_connections.end())
                return;
            QLocalSocket* s = it->second->socket;
            removeConnection(id);
            s->deleteLater();
        });
    }
}

void DdeServer::onReadyRead(quint64 id)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    it->second->reader.append(it->second->socket->readAll());
    QPointer<DdeServer> self(this);
    for (;;) {
        // Looked up anew each round, since handling a message may have removed the connection.
        it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        Message message;
        QString why;
        switch (it->second->reader.next(message, &why)) {
        case FrameReader::Result::NeedMore:
            return;
        case FrameReader::Result::Malformed:
            drop(id, QStringLiteral("malformed frame: ") + why);
            return;
        case FrameReader::Result::Message:
            if (!handle(id, message) || !self)
                return;
            break;
        }
    }
}

bool DdeServer::handle(quint64 id, const Message& m)
{
    // Valid only while the connection stays in the map, so it is not used after a failed send or
    // after a signal.
    Connection& conn = *m_connections.at(id);
    // A handler may close or even delete the server.
    QPointer<DdeServer> self(this);
    const auto stillThere = [&] { return self && m_connections.count(id) == 1; };
    if (m.kind == Kind::Hello) {
        if (conn.joined) {
            drop(id, QStringLiteral("malformed frame: second greeting"));
            return false;
        }
        Message reply;
        reply.kind = Kind::HelloReply;
        if (m.number != kProtocolVersion)
            reply.first = QStringLiteral("unsupported protocol version %1").arg(m.number);
        else if (fold(m.first) != fold(m_topic))
            reply.first = QStringLiteral("unknown topic ") + m.first;
        // An empty reason means acceptance: the right version with an unknown topic gives a reason
        // and so a false flag.
        reply.flag = reply.first.isEmpty();
        if (!send(id, reply))
            return false;
        if (!reply.flag) {
            // Unlike abort(), this lets the refusal go out before closing; the disconnected slot
            // then removes the connection.
            conn.socket->disconnectFromServer();
            return false;
        }
        // Set before the signal, so that a slot closing the server also gets connectionClosed.
        conn.joined = true;
        emit connectionOpened(id);
        return stillThere();
    }
    if (!conn.joined) {
        drop(id, QStringLiteral("malformed frame: request before greeting"));
        return false;
    }
    switch (m.kind) {
    case Kind::Advise: {
        Message reply;
        reply.kind = Kind::AdviseReply;
        reply.number = m.number;
        reply.first = m.first;
        const auto it = m_items.find(fold(m.first));
        // Recorded on both sides before replying; the reply carries the present text, and later
        // changes follow as Data. An unknown item is answered with the flag false.
        if (it != m_items.end()) {
            it->links.insert(id);
            conn.links.insert(it.key());
            reply.flag = true;
            reply.first = it->name;
            reply.second = it->text;
        }
        return send(id, reply);
    }
    case Kind::Unadvise: {
        const QString key = fold(m.first);
        conn.links.remove(key);
        const auto it = m_items.find(key);
        if (it != m_items.end())
            it->links.remove(id);
        return true;
    }
    case Kind::Execute: {
        Message reply;
        reply.kind = Kind::ExecuteReply;
        reply.number = m.number;
        // Says that the command was taken, not that it worked: its slots run only after this reply
        // is written.
        reply.flag = true;
        if (!send(id, reply))
            return false;
        emit executeRequested(id, m.first);
        return stillThere();
    }
    default:
        drop(id, QStringLiteral("malformed frame: message kind %1 is not sent by clients")
                     .arg(int(m.kind)));
        return false;
    }
}

bool DdeServer::send(quint64 id, const Message& message)
{
    return write(id, encode(message));
}

bool DdeServer::write(quint64 id, const QByteArray& frame)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return false;
    QLocalSocket* socket = it->second->socket;
    socket->write(frame);
    // Twice kMaxBody is 32 MiB. The count includes the frame just written.
    if (socket->bytesToWrite() <= kMaxBacklog)
        return true;
    drop(id, QStringLiteral("the client left %1 bytes unread").arg(socket->bytesToWrite()));
    return false;
}

void DdeServer::drop(quint64 id, const QString& why)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    qCWarning(lcDde).noquote() << "dropped connection" << id << "to" << m_service << "-"
                               << why;
    QLocalSocket* socket = it->second->socket;
    // Also detaches the socket, so the abort() below does not come back through the disconnected
    // slot.
    removeConnection(id);
    socket->abort();
    socket->deleteLater();
}

void DdeServer::removeConnection(quint64 id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    const bool joined = it->second->joined;
    it->second->socket->disconnect(this);
    // Clears the other half of each link, or setItem would go on writing to a dead id.
    for (const QString& key : std::as_const(it->second->links)) {
        const auto item = m_items.find(key);
        if (item != m_items.end())
            item->links.remove(id);
    }
    // Erased before the signal, so a slot sees the count without it and a nested call with this id
    // does nothing. A peer that had not joined leaves silently.
    m_connections.erase(it);
    if (joined)
        emit connectionClosed(id);
}

} // namespace velmora::dde
