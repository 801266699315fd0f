/*
 * Plays the other end of an SMTP connection for the tests. Two servers run inside the test's own
 * event loop: one works through a fixed list of replies, the other leaves each answer to
 * callbacks. SmtpPeer instead starts a Python server as a process, talks to it over its standard
 * input and output, and reads the accepted mails from files in a temporary folder. parseWithPython
 * then decodes a mail with a parser independent of the code under test.
 */
#include "mail-manager/tests/SmtpPeers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

namespace velmora::postelo::test {

ScriptedServer::ScriptedServer(QList<QByteArray> greeting, QList<Reply> replies)
    : m_greeting(std::move(greeting))
    , m_replies(std::move(replies))
{
    // No port is given, so the system picks a free one; tests ask port() for it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        m_client = m_server.nextPendingConnection();
        ++connections;
        connect(m_client, &QTcpSocket::readyRead, this, &ScriptedServer::onRead);
        sendChunks(m_greeting);
    });
}

void ScriptedServer::sendChunks(QList<QByteArray> chunks)
{
    if (chunks.isEmpty() || !m_client)
        return;
    m_client->write(chunks.takeFirst());
    m_client->flush();
    // The pause lets the client see the pieces as separate reads: "25" and "0 ok\r\n" test whether
    // it puts a split reply together. The lambda keeps its own copy of the rest.
    if (!chunks.isEmpty())
        QTimer::singleShot(20, this, [this, chunks] { sendChunks(chunks); });
}

void ScriptedServer::onRead()
{
    const QByteArray bytes = m_client->readAll();
    received += bytes;
    m_pending += bytes;
    // One read may bring several lines or only part of one; an unfinished rest waits in m_pending
    // for the next read.
    for (;;) {
        if (m_inData) {
            const qsizetype end = m_pending.indexOf("\r\n.\r\n");
            if (end < 0)
                return;
            // The text keeps its last line break but not the point: for "Hi\r\n.\r\n" end is 2,
            // data becomes "Hi\r\n" and 7 bytes are removed.
            data = m_pending.left(end + 2);
            m_pending.remove(0, end + 5);
            m_inData = false;
        } else {
            const qsizetype eol = m_pending.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = m_pending.left(eol);
            m_pending.remove(0, eol + 2);
            if (line == "DATA")
                m_inData = true; // the text follows the next reply
            // QUIT uses up no scripted reply and gets no answer.
            if (line == "QUIT")
                return;
        }
        // Once the script is used up the server goes on reading but stays silent.
        if (m_replies.isEmpty())
            continue;
        // With lines = 2 the first command only raises the counter to 1, and the second one sends
        // the reply. The end of the mail text counts as one line too.
        if (++m_linesWaiting < m_replies.first().lines)
            continue;
        m_linesWaiting = 0;
        sendChunks(m_replies.takeFirst().chunks);
    }
}

HostileServer::HostileServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* client = m_server.nextPendingConnection();
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            m_pending += client->readAll();
            for (qsizetype eol; (eol = m_pending.indexOf("\r\n")) >= 0;) {
                const QByteArray line = m_pending.left(eol);
                // The line is taken out and noted before onLine runs, so the callback finds it in
                // lines. There is no DATA mode here: mail text would arrive line by line like
                // commands.
                m_pending.remove(0, eol + 2);
                lines << line;
                if (onLine)
                    onLine(*client, line);
            }
        });
        if (onConnect)
            onConnect(*client);
    });
}

// Returns once the server has reported its port or a minute has passed. If anything fails m_port
// stays 0, so a test has to check started() first.
SmtpPeer::SmtpPeer(const QString& user, const QString& password, bool tls, bool hold)
{
    QStringList args = {QStringLiteral(POSTELO_SOURCE_DIR "/tests/smtp_server.py"), m_dir.path()};
    if (!user.isEmpty())
        args << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
    if (tls) {
        const QString key = m_dir.path() + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificatePath()});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        args << QStringLiteral("--cert") << certificatePath() << QStringLiteral("--key") << key;
    }
    if (hold)
        args << QStringLiteral("--hold");
    // Errors of the server show up in the test's own output, while its standard output stays free
    // for the PORT and HELD lines read here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !m_process.canReadLine())
        m_process.waitForReadyRead(200);
    const QByteArray out = m_process.readLine();
    // "PORT 4025\n" gives 4025: five characters are skipped and the line break is trimmed.
    if (out.startsWith("PORT "))
        m_port = quint16(out.mid(5).trimmed().toUInt());
}

int SmtpPeer::held()
{
    // Waits for nothing and only collects what has arrived. m_held adds up over the calls, so a
    // released message still counts.
    m_process.waitForReadyRead(0);
    while (m_process.canReadLine()) {
        if (m_process.readLine().startsWith("HELD "))
            ++m_held;
    }
    return m_held;
}

void SmtpPeer::release()
{
    m_process.write("release\n");
    m_process.waitForBytesWritten(30000);
}

SmtpPeer::~SmtpPeer()
{
    // The server gets its end of input and five seconds to stop by itself before it is killed.
    // m_dir is declared before m_process, so the folder goes last.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QByteArray SmtpPeer::message(int n) const
{
    QFile f(m_dir.path() + QLatin1Char('/') + QString::number(n) + QStringLiteral(".eml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList SmtpPeer::envelope(int n) const
{
    QFile f(m_dir.path() + QLatin1Char('/') + QString::number(n) + QStringLiteral(".env"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int SmtpPeer::count() const
{
    return int(QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}).size());
}

Parsed parseWithPython(const QByteArray& message)
{
    QProcess py;
    // The script parses the mail twice: the modern policy gives the decoded subject, body and
    // sender, the older default gives the raw From line, whose encoded words are then decoded one
    // by one.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral(
                  "import sys, json, email, email.header\n"
                  "from email import policy\n"
                  "raw = sys.stdin.buffer.read()\n"
                  "m = email.message_from_bytes(raw, policy=policy.default)\n"
                  "f = email.message_from_bytes(raw)['from'] or ''\n"
                  "w = str(email.header.make_header(email.header.decode_header(f)))\n"
                  "print(json.dumps({'subject': str(m['subject']), 'body': m.get_content(),"
                  " 'charset': m.get_content_charset() or '', 'from': str(m['from']), 'fromWords': w}))\n")});
    py.write(message);
    // The script reads up to the end of its input, so without this it would never start parsing.
    py.closeWriteChannel();
    py.waitForFinished(60000);
    // If the script fails there is no JSON, and all the fields come back empty.
    const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    return {o.value(QStringLiteral("subject")).toString(), o.value(QStringLiteral("body")).toString(),
            o.value(QStringLiteral("charset")).toString(), o.value(QStringLiteral("from")).toString(),
            o.value(QStringLiteral("fromWords")).toString()};
}

} // namespace velmora::postelo::test
