#include "marketplace-access/clsEbay.h"

#include "platform/Clock.h"
#include "marketplace-access/SocketFailure.h"
#include "marketplace-access/clsEbayState.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>

namespace velmora::quellin {

namespace {

std::atomic<int> g_idleTimeoutMs{60000};
std::atomic<int> g_requestLimitMs{180000};

} // namespace

void clsEbay::setIdleTimeoutMs(int ms)
{
    g_idleTimeoutMs = ms;
}

int clsEbay::idleTimeoutMs()
{
    return g_idleTimeoutMs;
}

void clsEbay::setRequestLimitMs(int ms)
{
    g_requestLimitMs = ms;
}

int clsEbay::requestLimitMs()
{
    return g_requestLimitMs;
}

void clsEbay::GetAuctionDetails()
{
    if (!msockctrl) {
        // Not a child: a socket must outlive the instance while its own signal
        // is still being handled (see dropSocket).
        msockctrl = new QTcpSocket;
        // Only the suite's own proxy setting counts, never the environment's.
        msockctrl->setProxy(QNetworkProxy::NoProxy);
        connect(msockctrl, &QTcpSocket::connected, this, &clsEbay::onConnected);
        connect(msockctrl, &QTcpSocket::readyRead, this, &clsEbay::onReadyRead);
        connect(msockctrl, &QTcpSocket::disconnected, this, &clsEbay::onDisconnected);
        connect(msockctrl, &QTcpSocket::errorOccurred, this, &clsEbay::onSocketError);
    }
    if (d->lRequestKind < 1 || d->lRequestKind > 12)
        return;
    if (msockctrl->state() != QAbstractSocket::UnconnectedState) {
        const QSignalBlocker quiet(msockctrl);
        msockctrl->abort();
    }
    d->socketFailed = false;
    d->replyTooLarge = false;
    // From here the request either gets bytes or fails with a time-out, even
    // when the connection cannot be started at all.
    m_idle->start(idleTimeoutMs());
    m_limit->start(requestLimitMs());

    const ProcessWide& pw = processWide();
    QString host;
    quint16 port = 80;
    if (pw.lProxy == 1) {
        bool ok = false;
        const uint p = pw.sProxyPort.trimmed().toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return;
        host = pw.sProxyServer.trimmed();
        port = quint16(p);
    } else {
        const ServerAddress& server = pw.servers[size_t(roleOfKind(d->lRequestKind))];
        host = server.host;
        port = server.port;
    }
    if (host.isEmpty())
        return;
    msockctrl->connectToHost(host, port);
}

void clsEbay::onConnected()
{
    const SocketEventScope scope(d, msockctrl);
    // Pending events run before the request goes out; an AbortDownload among
    // them has dropped the socket and raised Finished already.
    QPointer<QTcpSocket> socket(msockctrl);
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (socket && socket == msockctrl && socket->state() == QAbstractSocket::ConnectedState)
                sendRequest(socket);
        },
        Qt::QueuedConnection);
}

void clsEbay::sendRequest(QTcpSocket* socket)
{
    socket->write(encodeRequest(d->sRequest));
    d->received.clear();
    d->sReply.clear();
    emit start();
}

void clsEbay::onReadyRead()
{
    const SocketEventScope scope(d, msockctrl);
    if (d->socketFailed)
        return;
    readPiece();
}

void clsEbay::readPiece()
{
    if (d->lRequestKind == RequestKind::EbayTime && !d->bFirstDataSeen) {
        d->ctx.dFirstData = Clock::instance().now();
        d->bFirstDataSeen = true;
    }
    if (d->received.readFrom(*msockctrl) <= 0)
        return;
    if (d->received.size() > kMaxReplyBytes) {
        const SocketFailure failure = tooLarge();
        d->replyTooLarge = true;
        failRequest(failure.number, failure.text);
        return;
    }
    m_idle->start(idleTimeoutMs());
    emit bytesloaded(qint32(qMin<qsizetype>(d->received.size(), 0x7fffffff)));
}

void clsEbay::onDisconnected()
{
    const std::shared_ptr<ClsEbayState> state = d;
    const SocketEventScope scope(state, msockctrl);
    if (state->socketFailed)
        return;
    QTcpSocket* socket = msockctrl;
    QPointer<clsEbay> self(this);
    if (socket->bytesAvailable() > 0) {
        readPiece();
        // A handler of that last piece may have aborted the request, or the
        // piece made the reply too long.
        if (!self || msockctrl != socket || state->socketFailed)
            return;
    }
    m_idle->stop();
    m_limit->stop();
    state->bFirstDataSeen = false;
    // Qt reports a reset connection as a close; only the headers tell a page
    // that stopped short from a whole one.
    if (state->received.cutOff()) {
        const SocketFailure failure = connectionLost();
        failRequest(failure.number, failure.text);
        return;
    }
    state->sReply = state->received.takeText();
    runParser();
    // The parser let events run; the instance may be gone by now.
    if (!self)
        return;
    emit Finished(state->bAbort);
}

void clsEbay::onSocketError()
{
    const SocketEventScope scope(d, msockctrl);
    const QAbstractSocket::SocketError error = msockctrl->error();
    // The server closing the connection ends the reply; whether all of it came
    // is told when the socket has disconnected.
    if (error == QAbstractSocket::RemoteHostClosedError || d->socketFailed)
        return;
    d->socketFailed = true;
    m_idle->stop();
    m_limit->stop();
    const SocketFailure failure = socketFailure(error, msockctrl->errorString());
    emit Fehler(failure.number, failure.text);
}

void clsEbay::onIdleTimeout()
{
    d->socketFailed = true;
    m_limit->stop();
    const SocketFailure failure = timedOut();
    emit Fehler(failure.number, failure.text);
}

void clsEbay::failRequest(qint16 number, const QString& text)
{
    d->socketFailed = true;
    m_idle->stop();
    m_limit->stop();
    // Nothing more is taken from this server, and what came is let go.
    d->received.clear();
    if (msockctrl) {
        const QSignalBlocker quiet(msockctrl);
        msockctrl->abort();
    }
    emit Fehler(number, text);
}

void clsEbay::closeSocketOfParser()
{
    if (!msockctrl)
        return;
    // Closing from this side raises no close event of its own.
    const QSignalBlocker quiet(msockctrl);
    msockctrl->abort();
}

void clsEbay::setwinsocknew()
{
    m_idle->stop();
    m_limit->stop();
    if (!msockctrl)
        return;
    QTcpSocket* socket = msockctrl;
    msockctrl = nullptr;
    dropSocket(socket);
}

void clsEbay::dropSocket(QTcpSocket* socket)
{
    disconnect(socket, nullptr, this, nullptr);
    {
        const QSignalBlocker quiet(socket);
        socket->abort();
    }
    // A socket whose signal is still being handled up the stack is deleted
    // once that handler has returned; deleting it now would pull it from under
    // its own signal (a parser lets events run, and they may drop it).
    if (d->busySockets.contains(socket))
        d->retiredSockets.append(socket);
    else
        delete socket;
}

SocketEventScope::SocketEventScope(std::shared_ptr<ClsEbayState> state, QTcpSocket* socket)
    : m_state(std::move(state)), m_socket(socket)
{
    m_state->busySockets.append(m_socket);
}

SocketEventScope::~SocketEventScope()
{
    m_state->busySockets.removeOne(m_socket);
    if (!m_state->busySockets.isEmpty())
        return;
    for (QTcpSocket* socket : std::as_const(m_state->retiredSockets))
        socket->deleteLater();
    m_state->retiredSockets.clear();
}

void clsEbay::AbortDownload()
{
    setwinsocknew();
    d->bAbort = true;
    emit Finished(d->bAbort);
}

} // namespace velmora::quellin
