#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace velmora::test {

// A marketplace stand-in on 127.0.0.1: answers each request with the bytes
// registered for its path (or the default), records every raw request and then
// closes the connection, as the marketplace's servers do.
class FakeMarketplace : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Answer,          // answer, then close
        NeverAnswer,     // accept and stay silent
        AnswerNoClose,   // answer and keep the connection open
        Refuse,          // nothing listens on the port
        Reset,           // read the request, then reset the connection
    };

    explicit FakeMarketplace(QObject* parent = nullptr);
    ~FakeMarketplace() override;

    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }

    // Makes this stand-in every marketplace server the programs ask for: the
    // host and port of each server role in the settings.
    void serveAllRoles() const;

    void setMode(Mode mode);
    // Path as it stands in the request line ("/ws/eBayISAPI.dll?..."), or an
    // absolute URL's path part when the request came through a proxy.
    void setReply(const QByteArray& path, const QByteArray& bytes);
    void setDefaultReply(const QByteArray& bytes);
    // Sends each reply in `pieces` parts, `delayMs` apart.
    void setPieces(int pieces, int delayMs = 20);
    // Sends each reply in `pieces` parts: the first at once, each further one
    // when sendNextPiece() is called. A test that sends the next part once the
    // client has taken the last one sees every part arrive on its own, which
    // parts on a timer do not promise when the machine is busy.
    void setPiecesOnDemand(int pieces);
    // Sends the next held part of the last reply; false when none is held.
    bool sendNextPiece();
    // Sends only the first `bytes` bytes of each reply and then resets the
    // connection (a TCP RST, as a peer or a router that drops it) instead of
    // closing it; negative: off.
    void setResetAfter(qsizetype bytes) { m_resetAfter = bytes; }

    // Every request as received, in order, headers and all.
    QList<QByteArray> requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }
    // Waits (running the event loop) until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 60000);

    // Wraps a body into a complete HTTP/1.1 200 answer.
    static QByteArray httpOk(const QByteArray& body,
                             const QByteArray& contentType = "text/html");
    // The same with another status line ("404 Not Found"); an empty body too.
    static QByteArray httpReply(const QByteArray& status, const QByteArray& body,
                                const QByteArray& contentType = "text/html");

signals:
    void requestReceived(const QByteArray& raw);

private:
    void onNewConnection();
    void answer(QTcpSocket* socket, const QByteArray& raw);
    static void sendPart(QTcpSocket& socket, const QByteArray& part, bool last, bool close,
                         bool reset);
    QByteArray replyFor(const QByteArray& raw) const;
    void listen();

    QTcpServer m_server;
    Mode m_mode = Mode::Answer;
    quint16 m_port = 0;
    QHash<QByteArray, QByteArray> m_replies;
    QByteArray m_defaultReply;
    int m_pieces = 1;
    int m_delayMs = 20;
    bool m_onDemand = false;
    struct HeldParts
    {
        QPointer<QTcpSocket> socket;
        QList<QByteArray> parts;
        bool close = false;
        bool reset = false;
    };
    HeldParts m_held;
    qsizetype m_resetAfter = -1;
    QList<QByteArray> m_requests;
    int m_connections = 0;
};

// A fixture page read as Latin-1, each (from, to) replaced in turn; empty when
// the file cannot be read.
QByteArray fixturePage(const QString& path,
                       const QList<std::pair<QString, QString>>& changes = {});

} // namespace velmora::test
