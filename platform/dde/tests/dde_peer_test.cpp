// The conversation between two processes: the server here, a client in dde_peer.
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/tests/DdeTestUtil.h"

#include <QProcess>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace velmora::dde;
using velmora::dde::test::uniqueService;
using velmora::dde::test::waitUntil;

namespace {

// Runs dde_peer as a child process and turns its output into lines a test can wait for. m_buffer
// holds output not yet ended by a line break, m_lines holds the complete lines, and m_next is the
// place from which waitFor goes on searching.
class Peer
{
public:
    Peer(const QString& service, const QString& topic, int timeoutMs = 60000)
        : Peer(QStringList{service, topic, QString::number(timeoutMs)})
    {
    }
    explicit Peer(const QStringList& arguments)
    {
        // The peer's error output goes to the test's own, so standard output carries just the
        // event lines.
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dde_peer"),
                     arguments);
    }
    ~Peer()
    {
        // The end of its input makes the peer quit; the kill is for one that hangs.
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(60000)) {
            m_proc.kill();
            m_proc.waitForFinished(60000);
        }
    }
    void send(const QByteArray& line) { m_proc.write(line + '\n'); }
    // SIGKILL: the peer leaves its socket and lock files behind.
    void killHard()
    {
        m_proc.kill();
        m_proc.waitForFinished(60000);
    }
    // Waits for a line after the last one found that starts with `prefix`; the
    // first one also waits for the process to start.
    QByteArray waitFor(const QByteArray& prefix, int ms = 30000)
    {
        QByteArray found;
        // waitUntil keeps this process's event loop running, so a server in the test can answer
        // the peer meanwhile.
        waitUntil(
            [&] {
                collect();
                // Lines that do not match are passed over for good, so waiting for events in the
                // wrong order runs into the time-out. On a time-out the result is a null array.
                for (; m_next < m_lines.size(); ++m_next) {
                    if (m_lines.at(m_next).startsWith(prefix)) {
                        found = m_lines.at(m_next++);
                        return true;
                    }
                }
                return false;
            },
            ms);
        return found;
    }
    // Waits until any line so far starts with `prefix`.
    bool waitSeen(const QByteArray& prefix, int ms = 30000)
    {
        // Searches from the first line and leaves m_next alone, for events whose order is not
        // fixed.
        return waitUntil(
            [&] {
                collect();
                return std::any_of(m_lines.cbegin(), m_lines.cend(),
                                   [&](const QByteArray& l) { return l.startsWith(prefix); });
            },
            ms);
    }
    QList<QByteArray> lines() const { return m_lines; }

private:
    void collect()
    {
        m_buffer += m_proc.readAllStandardOutput();
        qsizetype nl;
        // A read may end in the middle of a line: "linked tx" stays in m_buffer until its line
        // break has come.
        while ((nl = m_buffer.indexOf('\n')) >= 0) {
            m_lines.append(m_buffer.left(nl));
            m_buffer.remove(0, nl + 1);
        }
    }

    QProcess m_proc;
    QByteArray m_buffer;
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

QByteArray pct(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

// QString::fromUtf8 would drop a leading byte-order mark.
QString unpct(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return dec(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

TEST(DdeTwoProcesses, LinkedClientSeesChangesInOrderAndExecuteReachesHandler)
{
    DdeServer server(uniqueService("pair"), QStringLiteral("Talk"));
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();

    QStringList commands;
    QObject::connect(&server, &DdeServer::executeRequested, [&](quint64, const QString& cmd) {
        commands.append(cmd);
        // Two changes in one handler call, with no run of the event loop between them; both must
        // reach the peer and must not be merged into the last.
        if (cmd == QStringLiteral("QR")) {
            server.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
            server.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
        }
    });

    Peer peer(server.service(), QStringLiteral("Talk"));
    peer.send("link txtQR");
    ASSERT_EQ(peer.waitFor("connected"), QByteArray("connected"));
    EXPECT_EQ(peer.waitFor("linked"), QByteArray("linked txtQR txtQR"));
    peer.send("exec QR");
    // The value is part of the prefix, so the earlier "changed txtQR nix" is skipped; lines()
    // still has it for the check below.
    EXPECT_EQ(peer.waitFor("changed txtQR Open"), QByteArray("changed txtQR Open"));
    EXPECT_EQ(commands, QStringList{QStringLiteral("QR")});

    QList<QByteArray> events;
    // Leaves out "connected", "linked" and the "sent" line the peer prints itself. The expected
    // "executed 2 1" is request 2, as the link took number 1, with success.
    for (const QByteArray& line : peer.lines())
        if (line.startsWith("changed") || line.startsWith("executed"))
            events.append(line);
    // The request is acknowledged before the handler runs, so its changes follow.
    EXPECT_EQ(events,
              QList<QByteArray>({"executed 2 1", "changed txtQR nix", "changed txtQR Open"}));
}

TEST(DdeTwoProcesses, LongAndNonAsciiTextsPassUnchanged)
{
    DdeServer server(uniqueService("texts"), QStringLiteral("Talk"));
    server.addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    QStringList received;
    QObject::connect(&server, &DdeServer::executeRequested, [&](quint64, const QString& cmd) {
        received.append(cmd);
        server.setItem(QStringLiteral("TextServer"), cmd); // echo it back through the item
    });

    Peer peer(server.service(), QStringLiteral("Talk"));
    peer.send("link TextServer");
    ASSERT_FALSE(peer.waitFor("linked").isNull());

    // The third text is 32768 times 'ü' and 32768 times '€': percent-encoded they take 6 and 9
    // bytes each, 491520 in sum, which the peer has to put together from several reads of at most
    // 65536. The line break in the last text travels as %0D%0A and so does not end the command.
    const QString cases[] = {
        QStringLiteral("QLQR:Jürgen_Größe ÄÖÜ äöüß €"),
        QString(65536, QLatin1Char('x')),
        QString(65536 / 2, QChar(0x00FC)) + QString(65536 / 2, QChar(0x20AC)),
        QStringLiteral("\uFEFFstarts with a byte-order mark, ends with a line break\r\n"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.left(30).toStdString());
        peer.send("exec " + pct(text));
        // Each text differs from the one before; an equal one would be no change and nothing would
        // be sent.
        const QByteArray line = peer.waitFor("changed TextServer ");
        ASSERT_FALSE(line.isNull());
        EXPECT_EQ(unpct(line.mid(qsizetype(qstrlen("changed TextServer ")))), text);
        ASSERT_FALSE(received.isEmpty());
        EXPECT_EQ(received.last(), text);
    }
}

TEST(DdeTwoProcesses, ClientWithoutServerFails)
{
    Peer peer(uniqueService("absent"), QStringLiteral("Talk"));
    peer.send("exec QR");
    // Whether the failure or the refused request is printed first does not matter here, so both
    // waits search from the start.
    EXPECT_TRUE(peer.waitSeen("connectFailed"));
    EXPECT_TRUE(peer.waitSeen("executed 1 0"));
}

TEST(DdeTwoProcesses, KilledServerIsReplacedByTheNextOne)
{
    const QString service = uniqueService("restart");
    Peer first(QStringList{QStringLiteral("--serve"), service});
    ASSERT_EQ(first.waitFor("serving"), QByteArray("serving"));

    DdeClient client;
    QStringList events;
    QObject::connect(&client, &DdeClient::linked, [&](const QString&, const QString& v) {
        events.append(QStringLiteral("linked ") + v);
    });
    QObject::connect(&client, &DdeClient::itemChanged,
                     [&](const QString&, const QString& v) { events.append(v); });
    QObject::connect(&client, &DdeClient::disconnected,
                     [&] { events.append(QStringLiteral("disconnected")); });
    client.connectToServer(service, QStringLiteral("Talk"));
    client.link(QStringLiteral("txtQR"));
    client.execute(QStringLiteral("QR"));
    ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("QR")); }));

    // While it lives, nobody else can serve the service.
    DdeServer second(service, QStringLiteral("Talk"));
    // The live server is in another process, so the refusal has to work across processes.
    EXPECT_FALSE(second.listen());

    first.killHard();
    ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("disconnected")); }));
    // The full list shows that the kill brings one disconnect and no further change.
    EXPECT_EQ(events, QStringList({QStringLiteral("linked txtQR"), QStringLiteral("QR"),
                                   QStringLiteral("disconnected")}));

    // Its socket and lock are left behind; the next server takes both over and a
    // new client links to it as to any other.
    second.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    // The object whose listen() failed above is used again.
    ASSERT_TRUE(second.listen()) << second.errorString().toStdString();
    events.clear();
    client.connectToServer(service, QStringLiteral("Talk"));
    client.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    // The first server's "QR" is gone with its process; the value is the one second was given in
    // addItem.
    EXPECT_EQ(events, QStringList{QStringLiteral("linked txtQR")});
}
