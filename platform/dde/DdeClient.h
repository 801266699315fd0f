#pragma once

#include "platform/dde/DdeFrame.h"

#include <QHash>
#include <QObject>
#include <QString>

class QLocalSocket;
class QTimer;

namespace velmora::dde {

// The client side of a conversation. Nothing here blocks: connecting, linking
// and execute requests answer through signals, each within the time-out given
// to connectToServer. Links and requests made while the connection is still
// being made are sent once it stands.
class DdeClient : public QObject
{
    Q_OBJECT
public:
    explicit DdeClient(QObject* parent = nullptr);
    ~DdeClient() override;

    void connectToServer(const QString& service, const QString& topic, int timeoutMs = kDefaultTimeoutMs);
    // Ends the conversation without further signals.
    void disconnectFromServer();
    bool isConnected() const { return m_state == State::Connected; }
    bool isConnecting() const { return m_state == State::Connecting; }

    // Asks for an automatic link: linked() with the item's present value, then
    // itemChanged() for every later change.
    void link(const QString& item);
    void unlink(const QString& item);
    // Sends a command; executeFinished() tells with the returned id whether the
    // server accepted it (false when there is no conversation, no answer in time,
    // or the command is too long to send).
    quint32 execute(const QString& command);

signals:
    void connected();
    void connectFailed(const QString& error);
    // The server went away after the conversation stood.
    void disconnected();
    void linked(const QString& item, const QString& value);
    void linkFailed(const QString& item, const QString& error);
    void itemChanged(const QString& item, const QString& value);
    void executeFinished(quint32 id, bool accepted);

private:
    enum class State { Unconnected, Connecting, Connected };
    struct Pending
    {
        Kind kind;
        QString text; // the item of a link
        qint64 deadline;
    };

    void onSocketConnected();
    void onReadyRead();
    void onSocketGone(const QString& error);
    void onTimer();
    void handle(const Message& message);
    void sendOrQueue(const Message& message);
    void fail(const QString& error);
    // Disconnects and fails every waiting link and request; false when a
    // handler deleted this client meanwhile.
    bool dropPending(const QString& error);
    void armTimer();
    quint32 addPending(Kind kind, const QString& text, bool sendable);

    State m_state = State::Unconnected;
    QString m_topic;
    int m_timeout = kDefaultTimeoutMs;
    qint64 m_connectDeadline = 0;
    QLocalSocket* m_socket = nullptr;
    quint64 m_generation = 0; // tells answers about an earlier socket apart
    QTimer* m_timer = nullptr;
    FrameReader m_reader;
    QByteArray m_outbox;
    quint32 m_nextId = 1;
    QHash<quint32, Pending> m_pending;
    QHash<QString, QString> m_links; // folded item name -> item name
};

} // namespace velmora::dde
