#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>

namespace velmora::postelo::test {

// A server that answers each command line with the next scripted reply. A
// reply is sent as its chunks, one per turn of the event loop; one that waits
// for two lines answers both at once; an empty one stays silent.
class ScriptedServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QList<QByteArray> chunks;
        int lines = 1; // command lines it answers
    };
    ScriptedServer(QList<QByteArray> greeting, QList<Reply> replies);
    quint16 port() const { return m_server.serverPort(); }
    // Connections taken, and every byte the client sent.
    int connections = 0;
    QByteArray received;
    // The mail text between DATA's 354 and the end marker.
    QByteArray data;

private:
    void sendChunks(QList<QByteArray> chunks);
    void onRead();

    QTcpServer m_server;
    QTcpSocket* m_client = nullptr;
    QList<QByteArray> m_greeting;
    QList<Reply> m_replies;
    QByteArray m_pending;
    int m_linesWaiting = 0;
    bool m_inData = false;
};

// A server that does what a test tells it on the connection and on every
// command line it receives (for peers that break the rules).
class HostileServer : public QObject
{
    Q_OBJECT
public:
    HostileServer();
    quint16 port() const { return m_server.serverPort(); }
    std::function<void(QTcpSocket&)> onConnect;
    std::function<void(QTcpSocket&, const QByteArray&)> onLine;
    // Every command line received, without its CR LF.
    QList<QByteArray> lines;

private:
    QTcpServer m_server;
    QByteArray m_pending;
};

// aiosmtpd on a free loopback port, with AUTH LOGIN and STARTTLS when asked.
// A holding server takes each message's text and keeps its answer back until
// the test releases it.
class SmtpPeer
{
public:
    SmtpPeer(const QString& user = {}, const QString& password = {}, bool tls = false,
             bool hold = false);
    ~SmtpPeer();
    bool started() const { return m_port != 0; }
    // Messages taken whose answer waits or waited (holding server).
    int held();
    // The server answers the next held message (or the next to come).
    void release();
    quint16 port() const { return m_port; }
    QString certificatePath() const { return m_dir.path() + QStringLiteral("/cert.pem"); }
    // Raw content and envelope of the n-th accepted message (1-based).
    QByteArray message(int n) const;
    QStringList envelope(int n) const;
    int count() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    int m_held = 0;
};

// The standard MIME parser's view of a message: subject, the decoded text body and the charset.
struct Parsed
{
    QString subject;
    QString body;
    QString charset;
    QString from;
    // The From line decoded word by word (RFC 2047: no blank between adjacent words).
    QString fromWords;
};
Parsed parseWithPython(const QByteArray& message);

} // namespace velmora::postelo::test
