#pragma once

#include "platform/dde/DdeFrame.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace velmora::dde {

// The server side of a conversation: one service and topic, named text items
// that clients link to, and execute requests from the clients. Every change of
// an item goes out at once to each client linked to it; writing the value an
// item already holds is no change. Item and topic names compare without regard
// to case. Only processes of the same user can reach the socket.
class DdeServer : public QObject
{
    Q_OBJECT
public:
    DdeServer(const QString& service, const QString& topic, QObject* parent = nullptr);
    ~DdeServer() override;

    // Starts serving; false with errorString() when the service is already served
    // by a live process or its socket cannot be made. A socket left behind by a
    // crashed server is replaced. A client that leaves more than a few frames'
    // worth of pushed data unread is dropped.
    bool listen();
    void close();
    bool isListening() const;
    QString errorString() const { return m_error; }

    QString service() const { return m_service; }
    QString topic() const { return m_topic; }
    // The socket file while listening.
    QString socketPath() const { return m_path; }

    void addItem(const QString& name, const QString& text = QString());
    bool hasItem(const QString& name) const;
    // False for an item that was never added, and for a text too long to send
    // (the item then keeps its value).
    bool setItem(const QString& name, const QString& text);
    QString item(const QString& name) const;

    int connectionCount() const { return int(m_connections.size()); }
    // A new connection that has not greeted within this time is dropped.
    void setGreetingTimeout(int ms) { m_greetingTimeoutMs = ms; }

    // Where the socket of a service lies; empty when the name is not usable.
    static QString socketPathFor(const QString& service, QString* error = nullptr);

signals:
    // A client has joined the topic.
    void connectionOpened(quint64 connection);
    void connectionClosed(quint64 connection);
    // Every request is acknowledged to the client as accepted before this is emitted.
    void executeRequested(quint64 connection, const QString& command);

private:
    struct Connection;
    struct Item
    {
        QString name;
        QString text;
        QSet<quint64> links;
    };

    void onNewConnection();
    void onReadyRead(quint64 id);
    // False when the connection was dropped.
    bool handle(quint64 id, const Message& message);
    bool send(quint64 id, const Message& message);
    // False when the peer has left so much unread that it was dropped.
    bool write(quint64 id, const QByteArray& frame);
    void drop(quint64 id, const QString& why);
    void removeConnection(quint64 id);

    QString m_service;
    QString m_topic;
    QString m_path;
    QString m_error;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    quint64 m_nextId = 1;
    int m_greetingTimeoutMs = kDefaultTimeoutMs;
    std::map<quint64, std::unique_ptr<Connection>> m_connections;
    QHash<QString, Item> m_items;
};

} // namespace velmora::dde
