/*
 * Runs a small TCP server on the loopback address and answers HTTP requests with prepared bytes.
 * onNewConnection gathers the bytes of a connection until the blank line, records the request,
 * signals it and hands it to answer, which finds the reply through replyFor and cuts it into
 * parts. The parts go out on timers, or wait in m_held for sendNextPiece; both ways end in
 * sendPart, which also ends the connection after the last part. Accepting and reading need a
 * running event loop, so a waiting test has to turn it, as waitForRequests does.
 */
#include "testsupport/FakeMarketplace.h"

#include "platform/registry/Registry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QCoreApplication>

#include <sys/socket.h>

namespace velmora::test {

FakeMarketplace::FakeMarketplace(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeMarketplace::onNewConnection);
    listen();
}

FakeMarketplace::~FakeMarketplace() = default;

void FakeMarketplace::listen()
{
    // The first call passes port 0, for which the system picks a free port; later calls ask for
    // that same number again.
    m_server.listen(QHostAddress::LocalHost, m_port);
    m_port = m_server.serverPort();
}

void FakeMarketplace::setMode(Mode mode)
{
    // A mode change leaves accepted connections alone: answer reads the mode when a request is
    // complete.
    m_mode = mode;
    if (mode == Mode::Refuse) {
        // Keep the port number so callers still point at it; nothing listens there.
        m_server.close();
    } else if (!m_server.isListening()) {
        listen();
    }
}

void FakeMarketplace::setReply(const QByteArray& path, const QByteArray& bytes)
{
    m_replies.insert(path, bytes);
}

void FakeMarketplace::serveAllRoles() const
{
    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Server");
    // Each role gets two values, such as ItemHost and ItemPort, with the port written as text.
    for (const char* role : {"Item", "Rating", "Listing", "Refresh"}) {
        registry::write(registry::Hive::LocalMachine, key,
                        QLatin1String(role) + QLatin1String("Host"), host());
        registry::write(registry::Hive::LocalMachine, key,
                        QLatin1String(role) + QLatin1String("Port"), QString::number(port()));
    }
}

void FakeMarketplace::setDefaultReply(const QByteArray& bytes)
{
    m_defaultReply = bytes;
}

void FakeMarketplace::setPieces(int pieces, int delayMs)
{
    // At least one piece, because answer divides by the count and needs a last part to close on.
    m_pieces = qMax(1, pieces);
    m_delayMs = qMax(0, delayMs);
    m_onDemand = false;
}

void FakeMarketplace::setPiecesOnDemand(int pieces)
{
    m_pieces = qMax(1, pieces);
    m_onDemand = true;
}

bool FakeMarketplace::sendNextPiece()
{
    // The guarded pointer is null once the socket is deleted, so a client that hung up ends the
    // sending too.
    if (!m_held.socket || m_held.parts.isEmpty())
        return false;
    const QByteArray part = m_held.parts.takeFirst();
    // The part is already taken from the list, so an empty list marks it as the last.
    sendPart(*m_held.socket, part, m_held.parts.isEmpty(), m_held.close, m_held.reset);
    return true;
}

QByteArray FakeMarketplace::httpOk(const QByteArray& body, const QByteArray& contentType)
{
    return httpReply("200 OK", body, contentType);
}

QByteArray FakeMarketplace::httpReply(const QByteArray& status, const QByteArray& body,
                                      const QByteArray& contentType)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
           "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

bool FakeMarketplace::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The count covers all requests since construction, not just those since this call.
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= count;
}

QByteArray FakeMarketplace::replyFor(const QByteArray& raw) const
{
    // "GET /a?b=1 HTTP/1.1" yields "/a?b=1"; the lookup is exact, query string included.
    const qsizetype eol = raw.indexOf("\r\n");
    const QList<QByteArray> parts = raw.left(eol < 0 ? raw.size() : eol).split(' ');
    if (parts.size() >= 2) {
        QByteArray target = parts[1];
        if (m_replies.contains(target))
            return m_replies.value(target);
        // Through a proxy the request line carries the absolute address.
        if (target.startsWith("http://")) {
            const qsizetype slash = target.indexOf('/', 7);
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
            if (m_replies.contains(target))
                return m_replies.value(target);
        }
    }
    return m_defaultReply;
}

void FakeMarketplace::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        // Each connection has its own buffer, since a request may arrive in several reads; it goes
        // when the connection ends.
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A request ends with its blank line (the programs send no body).
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QByteArray raw = *buffer;
            // Emptied before answering, so that a further request on an open connection starts
            // afresh.
            buffer->clear();
            m_requests.append(raw);
            emit requestReceived(raw);
            answer(socket, raw);
        });
    }
}

namespace {

// Closing with a zero linger time sends a RST in place of the orderly FIN.
void resetConnection(QTcpSocket& socket)
{
    // The option has to be set before abort, which closes the descriptor.
    const linger now{1, 0};
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    socket.abort();
}

} // namespace

void FakeMarketplace::sendPart(QTcpSocket& socket, const QByteArray& part, bool last, bool close,
                               bool reset)
{
    if (!part.isEmpty())
        socket.write(part);
    // Flushing hands the bytes to the system now; abort would drop what Qt still buffers.
    socket.flush();
    if (last && reset)
        resetConnection(socket);
    else if (last && close)
        socket.disconnectFromHost();
}

void FakeMarketplace::answer(QTcpSocket* socket, const QByteArray& raw)
{
    if (m_mode == Mode::NeverAnswer)
        return;
    // Reset mode is a reset before the first byte.
    const qsizetype resetAfter = m_mode == Mode::Reset ? 0 : m_resetAfter;
    // Zero already counts as a reset, with an empty reply; only a negative limit closes normally.
    const bool reset = resetAfter >= 0;
    const QByteArray reply = reset ? replyFor(raw).left(resetAfter) : replyFor(raw);
    const bool close = m_mode == Mode::Answer;
    const qsizetype size = reply.size();
    // Rounded up, so that the pieces cover the reply: 10 bytes in 4 pieces go as 3, 3, 3 and 1. A
    // short reply can leave the last parts empty.
    const qsizetype piece = m_pieces > 1 ? (size + m_pieces - 1) / m_pieces : size;
    QPointer<QTcpSocket> guard(socket);
    if (m_onDemand) {
        // Parts still held from an earlier reply are dropped here.
        m_held = HeldParts{guard, {}, close, reset};
        for (int i = 0; i < m_pieces; ++i)
            m_held.parts.append(reply.mid(i * piece, piece));
        QTimer::singleShot(0, this, [this] { sendNextPiece(); });
        return;
    }
    for (int i = 0; i < m_pieces; ++i) {
        const QByteArray part = reply.mid(i * piece, piece);
        const bool last = i == m_pieces - 1;
        // Everything is captured by value, so later setter calls do not alter a reply under way,
        // and the guard covers a socket deleted meanwhile.
        QTimer::singleShot(i * m_delayMs, this, [guard, part, last, close, reset] {
            if (guard)
                sendPart(*guard, part, last, close, reset);
        });
    }
}

QByteArray fixturePage(const QString& path, const QList<std::pair<QString, QString>>& changes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so untouched bytes come back unchanged;
    // replacements must stay within Latin-1.
    QString text = QString::fromLatin1(f.readAll());
    for (const auto& [from, to] : changes)
        text.replace(from, to);
    return text.toLatin1();
}

} // namespace velmora::test
