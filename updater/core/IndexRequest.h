#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

namespace velmora::updater {

// The request of the update index over HTTP/1.0 on a plain socket: the whole
// address in the request line, the answer collected until the server closes.
class IndexRequest : public QObject
{
    Q_OBJECT
public:
    explicit IndexRequest(QObject* parent = nullptr);

    // The most an answer may hold; the index itself is a few KB.
    static constexpr qsizetype kMaxAnswer = 1024 * 1024;

    // The request as sent for `indexUrl`.
    static QByteArray requestBytes(const QString& indexUrl);

    // Closes any earlier connection and connects; the request goes out once
    // the connection stands.
    void connectTo(const QString& indexUrl, const QString& host, quint16 port);
    void close();

    QByteArray answer() const { return m_answer; }

signals:
    // The server closed the connection; `answer` is everything received.
    void closed(const QByteArray& answer);
    // The answer grew past kMaxAnswer; the connection is closed and what came
    // is dropped.
    void tooLarge();

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();

    QTcpSocket m_socket;
    QString m_url;
    QByteArray m_answer;
    bool m_open = false;
};

} // namespace velmora::updater
