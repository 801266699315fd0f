/*
 * Holds one client conversation over a local socket. connectToServer opens the socket,
 * onSocketConnected sends the greeting, and only the server's accepting HelloReply makes the state
 * Connected. Links and commands get an id and wait in m_pending until a reply, a deadline or the
 * end of the conversation settles them; one timer serves all deadlines. Errors end in dropPending,
 * which resets the client before it emits. Slots may delete or reconnect the client, so the loops
 * that emit watch a QPointer.
 */
#include "platform/dde/DdeClient.h"

#include "platform/dde/DdeServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <climits>

namespace velmora::dde {

namespace {

// Reads Qt's monotonic clock, so setting the computer's time does not move a deadline.
qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

DdeClient::DdeClient(QObject* parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DdeClient::onTimer);
}

// The socket is a child and dies in QObject's destructor, after this class's members; detaching it
// keeps its closing signals from reaching them.
DdeClient::~DdeClient()
{
    if (m_socket)
        m_socket->disconnect(this);
}

void DdeClient::connectToServer(const QString& service, const QString& topic, int timeoutMs)
{
    disconnectFromServer();
    m_topic = topic;
    m_timeout = std::max(1, timeoutMs);
    m_state = State::Connecting;
    // Covers both the socket's connection and the greeting, since the state stays Connecting until
    // HelloReply.
    m_connectDeadline = nowMs() + m_timeout;
    armTimer();

    QString error;
    const QString path = DdeServer::socketPathFor(service, &error);
    if (path.isEmpty()) {
        // Told from the event loop, as every other outcome.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation, error] {
                if (generation == m_generation)
                    fail(error);
            },
            Qt::QueuedConnection);
        return;
    }
    m_socket = new QLocalSocket(this);
    QLocalSocket* socket = m_socket;
    const quint64 generation = m_generation;
    connect(socket, &QLocalSocket::connected, this, &DdeClient::onSocketConnected);
    connect(socket, &QLocalSocket::readyRead, this, &DdeClient::onReadyRead);
    connect(socket, &QLocalSocket::disconnected, this,
            [this] { onSocketGone(QStringLiteral("the server closed the conversation")); });
    // When a closing peer raises both signals, disconnected is handled at once and raises the
    // generation, so this queued report then says nothing.
    connect(socket, &QLocalSocket::errorOccurred, this,
            [this, socket, generation](QLocalSocket::LocalSocketError) {
                const QString text = socket->errorString();
                // The socket may report while still inside connectToServer: answer later.
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, text] {
                        if (generation == m_generation)
                            onSocketGone(text);
                    },
                    Qt::QueuedConnection);
            });
    socket->connectToServer(path);
}

void DdeClient::disconnectFromServer()
{
    // Makes reports still queued for the old socket recognise themselves as outdated.
    ++m_generation;
    if (m_socket) {
        // Detached first, because abort() emits disconnected and would re-enter onSocketGone. The
        // deletion waits, as this may run inside one of the socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_state = State::Unconnected;
    m_reader.clear();
    m_outbox.clear();
    m_pending.clear();
    m_links.clear();
    m_timer->stop();
}

void DdeClient::onSocketConnected()
{
    Message hello;
    hello.kind = Kind::Hello;
    hello.number = kProtocolVersion;
    hello.first = m_topic;
    // The greeting must precede the queued frames: DdeServer drops a connection whose first
    // message is anything else.
    m_socket->write(encode(hello));
    if (!m_outbox.isEmpty()) {
        m_socket->write(m_outbox);
        m_outbox.clear();
    }
}

void DdeClient::link(const QString& item)
{
    Message advise;
    advise.kind = Kind::Advise;
    advise.first = item;
    const bool sendable = fitsFrame(advise);
    advise.number = addPending(Kind::Advise, item, sendable);
    if (sendable)
        sendOrQueue(advise);
}

void DdeClient::unlink(const QString& item)
{
    // m_links holds only links the server has confirmed. Once the entry is gone, Data still on its
    // way is ignored by handle().
    if (m_links.remove(item.toCaseFolded()) == 0)
        return;
    Message m;
    m.kind = Kind::Unadvise;
    m.first = item;
    sendOrQueue(m);
}

quint32 DdeClient::execute(const QString& command)
{
    Message m;
    m.kind = Kind::Execute;
    m.first = command;
    const bool sendable = fitsFrame(m);
    m.number = addPending(Kind::Execute, QString(), sendable);
    if (sendable)
        sendOrQueue(m);
    return m.number;
}

quint32 DdeClient::addPending(Kind kind, const QString& text, bool sendable)
{
    const quint32 id = m_nextId++;
    if (m_state == State::Unconnected || !sendable) {
        // The answer is "no", told from the event loop; a text too long to send
        // leaves the conversation as it was.
        const QString why = sendable ? QStringLiteral("not connected")
                                     : QStringLiteral("too long to send");
        // Queued so that execute() has returned the id before executeFinished names it.
        QMetaObject::invokeMethod(
            this,
            [this, id, kind, text, why] {
                if (kind == Kind::Advise)
                    emit linkFailed(text, why);
                else
                    emit executeFinished(id, false);
            },
            Qt::QueuedConnection);
        return id;
    }
    m_pending.insert(id, Pending{kind, text, nowMs() + m_timeout});
    // A running timer is due no later than this deadline, because each request adds the same
    // m_timeout. With 10000 ms, requests at 0 and 3000 leave it due at 10000; onTimer then arms it
    // for the remaining 3000.
    if (!m_timer->isActive())
        armTimer();
    return id;
}

void DdeClient::sendOrQueue(const Message& message)
{
    if (m_state == State::Unconnected)
        return;
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState)
        m_socket->write(encode(message));
    else
        m_outbox.append(encode(message));
}

void DdeClient::onReadyRead()
{
    m_reader.append(m_socket->readAll());
    QPointer<DdeClient> self(this);
    QLocalSocket* socket = m_socket;
    // A slot run by handle() may delete the client, disconnect it or start another conversation;
    // in each case the remaining bytes are no longer ours to read.
    while (self && m_socket == socket && m_socket) {
        Message message;
        QString why;
        const auto result = m_reader.next(message, &why);
        if (result == FrameReader::Result::NeedMore)
            return;
        if (result == FrameReader::Result::Malformed) {
            onSocketGone(QStringLiteral("malformed answer from the server: ") + why);
            return;
        }
        handle(message);
    }
}

void DdeClient::handle(const Message& m)
{
    switch (m.kind) {
    case Kind::HelloReply:
        if (m_state != State::Connecting)
            return onSocketGone(QStringLiteral("unexpected greeting"));
        if (!m.flag)
            return fail(m.first);
        m_state = State::Connected;
        armTimer();
        emit connected();
        return;
    case Kind::AdviseReply: {
        // A reply that comes after its request timed out finds no entry and is ignored.
        const auto it = m_pending.constFind(m.number);
        if (it == m_pending.cend() || it->kind != Kind::Advise)
            return;
        const QString asked = it->text;
        m_pending.erase(it);
        if (!m.flag)
            return emit linkFailed(asked, QStringLiteral("no such item"));
        m_links.insert(m.first.toCaseFolded(), m.first);
        emit linked(m.first, m.second);
        return;
    }
    case Kind::ExecuteReply: {
        const auto it = m_pending.constFind(m.number);
        if (it == m_pending.cend() || it->kind != Kind::Execute)
            return;
        m_pending.erase(it);
        emit executeFinished(m.number, m.flag);
        return;
    }
    case Kind::Data: {
        const auto it = m_links.constFind(m.first.toCaseFolded());
        if (it != m_links.cend())
            emit itemChanged(*it, m.second);
        return;
    }
    default:
        return onSocketGone(QStringLiteral("unexpected message from the server"));
    }
}

void DdeClient::onSocketGone(const QString& error)
{
    // The same loss is connectFailed before the greeting is accepted and disconnected after it;
    // once unconnected it is no news.
    if (m_state == State::Connecting)
        return fail(error);
    if (m_state != State::Connected)
        return;
    if (dropPending(error))
        emit disconnected();
}

void DdeClient::fail(const QString& error)
{
    if (m_state != State::Connecting)
        return;
    if (dropPending(error))
        emit connectFailed(error);
}

bool DdeClient::dropPending(const QString& error)
{
    // Copied because disconnectFromServer clears the map. Resetting before emitting lets a slot
    // call connectToServer again without this loop touching the new requests.
    const auto pending = m_pending;
    disconnectFromServer();
    QPointer<DdeClient> self(this);
    for (auto it = pending.cbegin(); it != pending.cend() && self; ++it) {
        if (it->kind == Kind::Advise)
            emit linkFailed(it->text, error);
        else
            emit executeFinished(it.key(), false);
    }
    return !self.isNull();
}

void DdeClient::onTimer()
{
    const qint64 now = nowMs();
    if (m_state == State::Connecting) {
        if (now >= m_connectDeadline)
            return fail(QStringLiteral("no answer within %1 ms").arg(m_timeout));
        return armTimer();
    }
    QPointer<DdeClient> self(this);
    const auto pending = m_pending;
    for (auto it = pending.cbegin(); it != pending.cend() && self; ++it) {
        // The loop walks a copy, so remove() also tells whether the entry still waits: one that a
        // slot has cleared meanwhile is not reported.
        if (it->deadline > now || !m_pending.remove(it.key()))
            continue;
        if (it->kind == Kind::Advise)
            emit linkFailed(it->text, QStringLiteral("no answer within %1 ms").arg(m_timeout));
        else
            emit executeFinished(it.key(), false);
    }
    if (self)
        armTimer();
}

void DdeClient::armTimer()
{
    qint64 next = LLONG_MAX;
    if (m_state == State::Connecting)
        next = m_connectDeadline;
    for (const Pending& p : std::as_const(m_pending))
        next = std::min(next, p.deadline);
    if (next == LLONG_MAX) {
        m_timer->stop();
        return;
    }
    // A deadline already past gives 0 and fires on the next pass of the event loop; one beyond
    // INT_MAX fires early and is armed again by onTimer.
    m_timer->start(int(std::clamp<qint64>(next - nowMs(), 0, INT_MAX)));
}

} // namespace velmora::dde
