/*
 * Sends one GET over a plain TCP socket and gathers the answer until the peer hangs up, which
 * marks the end of an HTTP/1.0 answer. m_open stands for a request in progress: connectTo sets it,
 * and incoming data or a hang-up is ignored while it is false. An answer ends in either closed or
 * tooLarge; a call of close ends the request without a signal.
 */
#include "updater/core/IndexRequest.h"

#include <QNetworkProxy>

namespace velmora::updater {

IndexRequest::IndexRequest(QObject* parent) : QObject(parent)
{
    // Direct connections only: the proxy is chosen by the caller.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    // Read in small steps, so an endless answer is refused before it piles up.
    m_socket.setReadBufferSize(64 * 1024);
    connect(&m_socket, &QTcpSocket::connected, this, &IndexRequest::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &IndexRequest::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &IndexRequest::onDisconnected);
}

QByteArray IndexRequest::requestBytes(const QString& indexUrl)
{
    return "GET " + indexUrl.toUtf8() + " HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n";
}

void IndexRequest::connectTo(const QString& indexUrl, const QString& host, quint16 port)
{
    close();
    m_url = indexUrl;
    m_open = true;
    m_socket.connectToHost(host, port);
}

void IndexRequest::close()
{
    // Cleared before abort, which can emit disconnected at once; onDisconnected must then see a
    // cancelled request and not report a partial answer.
    m_open = false;
    m_socket.abort();
}

void IndexRequest::onConnected()
{
    m_answer.clear();
    m_socket.write(requestBytes(m_url));
}

void IndexRequest::onReadyRead()
{
    if (!m_open)
        return;
    if (m_answer.size() + m_socket.bytesAvailable() > kMaxAnswer) {
        close();
        m_answer.clear();
        m_answer.squeeze();
        emit tooLarge();
        return;
    }
    m_answer += m_socket.readAll();
}

void IndexRequest::onDisconnected()
{
    if (!m_open)
        return;
    // Takes the bytes still in the socket's buffer. This last read can pass kMaxAnswer and close
    // the request, hence the second check of m_open.
    onReadyRead();
    if (!m_open)
        return;
    m_open = false;
    emit closed(m_answer);
}

} // namespace velmora::updater
