/*
 * Exercises a server and its clients in one process and thread, where both sides make progress
 * while waitUntil runs the event loop. A Recorder turns a client's signals into strings, so a test
 * can wait for the last expected event and then compare the list, which also shows what must not
 * have been sent. Raw sockets play the peers that break the protocol, fall silent or stop reading,
 * and captureLog collects log lines where the reason for a drop is checked. One test covers the
 * runtime folder by changing the environment.
 */
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/tests/DdeTestUtil.h"
#include "platform/dde/RuntimeDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::dde;
using velmora::dde::test::uniqueService;
using velmora::dde::test::waitUntil;

namespace {

const QString kTalk = QStringLiteral("Talk");

// Gives the permission bits without the file type, and 0 when the path cannot be inspected. A
// symbolic link is not followed.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the guard; a string
    // literal does. m_had tells an unset variable from an empty one, as the two are restored
    // differently.
    explicit EnvGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

QStringList g_log;
// Qt takes a plain function here, which cannot capture anything, so the lines go to g_log. While
// installed it replaces the former handler, and messages are collected instead of printed.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log.append(text);
}

// Lists a client's signals in the order they come. A change reads "txtQR=nix", an answer to a link
// "linked txtQR=nix" and a finished request "exec 2 1", with 1 for success and 0 for failure. The
// connections hold this object's address, so it must not be moved or copied while the client can
// still emit.
struct Recorder
{
    explicit Recorder(DdeClient& c)
    {
        QObject::connect(&c, &DdeClient::linked, [this](const QString& i, const QString& v) {
            events.append(QStringLiteral("linked ") + i + QLatin1Char('=') + v);
        });
        QObject::connect(&c, &DdeClient::linkFailed, [this](const QString& i, const QString&) {
            events.append(QStringLiteral("linkFailed ") + i);
        });
        QObject::connect(&c, &DdeClient::itemChanged, [this](const QString& i, const QString& v) {
            events.append(i + QLatin1Char('=') + v);
        });
        QObject::connect(&c, &DdeClient::executeFinished, [this](quint32 id, bool ok) {
            events.append(QStringLiteral("exec %1 %2").arg(id).arg(ok));
        });
        QObject::connect(&c, &DdeClient::connectFailed, [this](const QString&) {
            events.append(QStringLiteral("connectFailed"));
        });
        QObject::connect(&c, &DdeClient::disconnected,
                         [this] { events.append(QStringLiteral("disconnected")); });
    }
    bool waitFor(const QString& e, int ms = 30000)
    {
        // Looks at the whole list, old events included, so a test that waits for the same text
        // twice has to clear the list between.
        return waitUntil([&] { return events.contains(e); }, ms);
    }
    QStringList events;
};

} // namespace

TEST(Dde, LinksPushOnlyChangesToLinkedClients)
{
    DdeServer server(uniqueService("links"), kTalk);
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    server.addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();

    // Requests made while connecting go out once the conversation stands.
    DdeClient a, b;
    Recorder ra(a), rb(b);
    // The topic, too, is matched without regard to case.
    a.connectToServer(server.service(), QStringLiteral("TALK"));
    a.link(QStringLiteral("TXTQR")); // names compare without regard to case
    a.link(QStringLiteral("txtQX"));
    b.connectToServer(server.service(), kTalk);
    b.link(QStringLiteral("TextServer"));
    // Linked as TXTQR, but reported in the server's spelling.
    ASSERT_TRUE(ra.waitFor(QStringLiteral("linked txtQR=txtQR")));
    ASSERT_TRUE(ra.waitFor(QStringLiteral("linkFailed txtQX")));
    ASSERT_TRUE(rb.waitFor(QStringLiteral("linked TextServer=Text1")));

    server.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
    server.setItem(QStringLiteral("txtqr"), QStringLiteral("nix")); // no change: nothing sent
    server.setItem(QStringLiteral("txtQR"), QStringLiteral("Hans"));
    server.setItem(QStringLiteral("TextServer"), QStringLiteral("QS:"));
    EXPECT_FALSE(server.setItem(QStringLiteral("txtZZ"), QStringLiteral("x")));
    ASSERT_TRUE(ra.waitFor(QStringLiteral("txtQR=Hans")));
    ASSERT_TRUE(rb.waitFor(QStringLiteral("TextServer=QS:")));
    // The full lists show that the repeated "nix" was sent once and that neither client saw the
    // other's item.
    EXPECT_EQ(ra.events,
              QStringList({QStringLiteral("linked txtQR=txtQR"), QStringLiteral("linkFailed txtQX"),
                           QStringLiteral("txtQR=nix"), QStringLiteral("txtQR=Hans")}));
    EXPECT_EQ(rb.events, QStringList({QStringLiteral("linked TextServer=Text1"),
                                      QStringLiteral("TextServer=QS:")}));

    // A client that links later gets the last value; after unlinking nothing more comes.
    DdeClient late;
    Recorder rl(late);
    late.connectToServer(server.service(), kTalk);
    late.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(rl.waitFor(QStringLiteral("linked txtQR=Hans")));
    a.unlink(QStringLiteral("txtQR"));
    const quint32 id =
        a.execute(QStringLiteral("QR-Close")); // a round trip: the unlink has arrived
    ASSERT_TRUE(ra.waitFor(QStringLiteral("exec %1 1").arg(id)));
    server.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    ASSERT_TRUE(rl.waitFor(QStringLiteral("txtQR=Open")));
    EXPECT_FALSE(ra.events.contains(QStringLiteral("txtQR=Open")));
}

TEST(Dde, ExecuteReportsTheSendersConnection)
{
    DdeServer server(uniqueService("exec"), kTalk);
    ASSERT_TRUE(server.listen());
    QList<QPair<quint64, QString>> got;
    QObject::connect(&server, &DdeServer::executeRequested, [&](quint64 c, const QString& cmd) {
        got.append({c, cmd});
    });
    QSignalSpy opened(&server, &DdeServer::connectionOpened);

    DdeClient a, b;
    Recorder ra(a), rb(b);
    a.connectToServer(server.service(), kTalk);
    // Connecting one after the other fixes which id is whose: opened.at(0) is a's, opened.at(1) is
    // b's.
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    b.connectToServer(server.service(), kTalk);
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 2; }));
    const quint32 ia = a.execute(QStringLiteral("QL-PA"));
    ASSERT_TRUE(ra.waitFor(QStringLiteral("exec %1 1").arg(ia)));
    // An empty command is a valid one: it is acknowledged and reaches the handler as an empty
    // string.
    const quint32 ib = b.execute(QString());
    ASSERT_TRUE(rb.waitFor(QStringLiteral("exec %1 1").arg(ib)));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], qMakePair(opened.at(0).at(0).toULongLong(), QStringLiteral("QL-PA")));
    EXPECT_EQ(got[1], qMakePair(opened.at(1).at(0).toULongLong(), QString()));
}

TEST(Dde, FailuresArriveThroughTheEventLoop)
{
    // A server that takes the connection but never answers: the time-out decides.
    const QString hungService = uniqueService("hung");
    QLocalServer hung;
    // Listens at the path a real server would use, so the client connects, but nothing here reads
    // its greeting or replies.
    ASSERT_TRUE(hung.listen(DdeServer::socketPathFor(hungService)));

    struct Case
    {
        const char* name;
        QString service;
        QString topic;
        int timeoutMs;
        int minMs;
    };
    DdeServer other(uniqueService("topic"), kTalk);
    ASSERT_TRUE(other.listen());
    // The time-out case asks for at least 290 ms with a limit of 300, so a timer that fires a
    // little early passes. The last name starts with '.' and contains '/', both of which
    // isSafeRuntimeName refuses.
    const Case cases[] = {
        {"no server", uniqueService("absent"), kTalk, 60000, 0},
        {"hung server", hungService, kTalk, 300, 290},
        {"wrong topic", other.service(), QStringLiteral("System"), 60000, 0},
        {"unusable service name", QStringLiteral("../etc"), kTalk, 60000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DdeClient client;
        Recorder rec(client);
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QElapsedTimer t;
        t.start();
        client.connectToServer(c.service, c.topic, c.timeoutMs);
        const quint32 id = client.execute(QStringLiteral("QR"));
        // Even a failure known at once must wait for the event loop, so a caller is not called
        // back from within connectToServer or execute.
        EXPECT_TRUE(rec.events.isEmpty());
        ASSERT_TRUE(rec.waitFor(QStringLiteral("connectFailed"), 60000));
        EXPECT_GE(t.elapsed(), c.minMs);
        // The request made while connecting must have its answer already when the failure is seen;
        // it is not left pending.
        EXPECT_TRUE(rec.events.contains(QStringLiteral("exec %1 0").arg(id)));
        // At one tick in 10 ms about 30 fit into the wait of 300; asking for more than 5 leaves
        // room for a busy machine.
        if (c.minMs > 0) {
            EXPECT_GT(ticks, 5); // the event loop kept running while it waited
        }
        EXPECT_FALSE(client.isConnected());
    }
}

TEST(Dde, MalformedFramesAreDroppedAndTheServerKeepsServing)
{
    DdeServer server(uniqueService("bad"), kTalk);
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen());
    DdeClient good;
    Recorder rg(good);
    good.connectToServer(server.service(), kTalk);
    good.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(rg.waitFor(QStringLiteral("linked txtQR=txtQR")));

    Message hello;
    hello.kind = Kind::Hello;
    hello.number = kProtocolVersion;
    hello.first = kTalk;
    Message execute;
    execute.kind = Kind::Execute;
    execute.first = QStringLiteral("QR");
    // A frame whose length fits its bytes but whose text has an odd size. The count of "QR" is 4
    // bytes; it becomes 3, one byte of the text is removed, and the frame's length drops by one,
    // so the odd count is all that is wrong.
    QByteArray halfUnit = encode(execute);
    halfUnit[3] = char(halfUnit[3] - 1); // the command's count one byte short of its last unit
    // Counted from the end of the frame: four bytes for the count of the empty text that follows,
    // then the four of "QR" with the last one at size() - 5, then the low byte of its count at
    // size() - 9.
    halfUnit[halfUnit.size() - 9] = char(halfUnit[halfUnit.size() - 9] - 1);
    halfUnit.remove(halfUnit.size() - 5, 1);
    QByteArray trailing = encode(execute);
    trailing[3] = char(trailing[3] + 1); // the length covers a byte no field claims
    // Without this byte the server would still be waiting for the rest of the frame instead of
    // judging it.
    trailing.append('!');
    Message fromServer;
    fromServer.kind = Kind::Data;

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Cases that begin with encode(hello) put the bad frame into a greeted conversation; the
    // others are wrong from their first frame.
    const Case cases[] = {
        {"length beyond any message", QByteArray::fromHex("7fffffff00")},
        {"length too short for a message", QByteArray::fromHex("0000000201020304")},
        {"unknown kind",
         encode(hello) + QByteArray::fromHex("0000000e630000000000000000000000000000")},
        {"text longer than the frame",
         encode(hello) + QByteArray::fromHex("0000000e0600000000010000ffff00000000")},
        {"half a character", encode(hello) + halfUnit},
        {"bytes after the fields", encode(hello) + trailing},
        {"request before greeting", encode(execute)},
        {"server message from a client", encode(hello) + encode(fromServer)},
    };
    int executes = 0;
    QObject::connect(&server, &DdeServer::executeRequested, [&] { ++executes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        const QtMessageHandler old = qInstallMessageHandler(captureLog);
        QLocalSocket raw;
        raw.connectToServer(server.socketPath());
        ASSERT_TRUE(raw.waitForConnected(60000));
        raw.write(c.bytes);
        // Kept in a variable and checked later, so that the former message handler is back before
        // the result is judged.
        const bool dropped =
            waitUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; });
        qInstallMessageHandler(old);
        EXPECT_TRUE(dropped);
        EXPECT_TRUE(std::any_of(g_log.cbegin(), g_log.cend(), [](const QString& line) {
            return line.contains(QStringLiteral("malformed"));
        })) << g_log.join(QLatin1Char('\n')).toStdString();

        // The linked client is still served.
        const QString value = QString::fromLatin1(c.name);
        server.setItem(QStringLiteral("txtQR"), value);
        EXPECT_TRUE(rg.waitFor(QStringLiteral("txtQR=") + value));
    }
    // This covers the well-formed execute sent before a greeting, too: it must not reach the
    // handler.
    EXPECT_EQ(executes, 0);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(Dde, PeerThatNeverGreetsIsDroppedAfterTheWait)
{
    // The wait is short; should the machine be too slow for the peer that greets
    // to do so within it, the case runs again with a longer one.
    for (int wait = 300;; wait *= 4) {
        DdeServer server(uniqueService("mute"), kTalk);
        server.setGreetingTimeout(wait);
        ASSERT_TRUE(server.listen());
        QSignalSpy opened(&server, &DdeServer::connectionOpened);
        DdeClient greeted;
        Recorder rec(greeted);
        greeted.connectToServer(server.service(), kTalk);
        ASSERT_TRUE(waitUntil(
            [&] {
                return opened.count() == 1 || rec.events.contains(QStringLiteral("connectFailed"));
            },
            60000));
        if (opened.count() == 0 && wait < 30000)
            continue;
        ASSERT_EQ(opened.count(), 1) << rec.events.join(QLatin1Char(' ')).toStdString();
        // The peer that greeted stays past the same wait: had it one, it would have
        // ended before the later peer's.
        QSignalSpy closed(&server, &DdeServer::connectionClosed);
        QLocalSocket mute;
        mute.connectToServer(server.socketPath());
        ASSERT_TRUE(mute.waitForConnected(60000));
        EXPECT_TRUE(waitUntil([&] { return mute.state() == QLocalSocket::UnconnectedState; },
                              wait + 60000));
        // The mute peer's end is not reported through connectionClosed, and the greeted one has
        // not ended.
        EXPECT_EQ(closed.count(), 0);
        EXPECT_EQ(server.connectionCount(), 1);
        break;
    }
}

TEST(Dde, ServerGoneAfterLink)
{
    DdeServer server(uniqueService("gone"), kTalk);
    // No value is given, so the link is answered with an empty one: "linked txtQR=".
    server.addItem(QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen());
    DdeClient client;
    Recorder rec(client);
    client.connectToServer(server.service(), kTalk);
    client.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(rec.waitFor(QStringLiteral("linked txtQR=")));
    server.close();
    ASSERT_TRUE(rec.waitFor(QStringLiteral("disconnected")));
    EXPECT_FALSE(client.isConnected());
    const quint32 id = client.execute(QStringLiteral("QR-Close"));
    EXPECT_TRUE(rec.waitFor(QStringLiteral("exec %1 0").arg(id)));
}

TEST(Dde, ServerRestartedFromItsOwnHandler)
{
    DdeServer server(uniqueService("restart"), kTalk);
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen());
    bool relisten = false;
    // The server is closed and opened again while it is still delivering a request of this very
    // client, so it must cope with losing that connection inside its own signal.
    QObject::connect(&server, &DdeServer::executeRequested, [&](quint64, const QString& cmd) {
        server.setItem(QStringLiteral("txtQR"), cmd);
        server.close();
        relisten = server.listen();
    });
    DdeClient client;
    Recorder rec(client);
    client.connectToServer(server.service(), kTalk);
    client.link(QStringLiteral("txtQR"));
    client.execute(QStringLiteral("Neustart"));
    ASSERT_TRUE(rec.waitFor(QStringLiteral("disconnected")));
    EXPECT_TRUE(relisten) << server.errorString().toStdString();
    // What was answered and pushed before the close reached the client.
    EXPECT_EQ(rec.events,
              QStringList({QStringLiteral("linked txtQR=txtQR"), QStringLiteral("exec 2 1"),
                           QStringLiteral("txtQR=Neustart"), QStringLiteral("disconnected")}));

    // The conversation ended with the old socket; a new one finds the last value.
    rec.events.clear();
    client.connectToServer(server.service(), kTalk);
    client.link(QStringLiteral("txtQR"));
    EXPECT_TRUE(rec.waitFor(QStringLiteral("linked txtQR=Neustart")));
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(Dde, SocketIsPrivateAndOneServerPerService)
{
    const QString service = uniqueService("priv");
    DdeServer server(service, kTalk);
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(modeOf(server.socketPath()) & 077, 0u);
    EXPECT_EQ(modeOf(QFileInfo(server.socketPath()).path()), 0700u);

    // A live service cannot be taken over.
    DdeServer second(service, kTalk);
    EXPECT_FALSE(second.listen());
    EXPECT_FALSE(second.errorString().isEmpty());
    const QString path = server.socketPath();
    server.close();
    EXPECT_FALSE(QFile::exists(path));

    // A socket file left behind by a crashed server does not block the next one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    // Binding creates the file and closing the descriptor does not remove it, which leaves what a
    // crash leaves: a file nobody listens on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
    // second was refused while server was listening; after that one's close the same object can
    // take the service.
    EXPECT_TRUE(second.listen()) << second.errorString().toStdString();

    // A name with '/' could lead out of the runtime folder.
    DdeServer bad(QStringLiteral("../../tmp/x"), kTalk);
    EXPECT_FALSE(bad.listen());
}

TEST(Dde, RuntimeFolderIsPrivate)
{
    // Declared first, so the guards are destroyed last and the variables come back even when an
    // ASSERT leaves the test early.
    EnvGuard xdg("XDG_RUNTIME_DIR");
    EnvGuard tmp("TMPDIR");
    // Both folders are made before TMPDIR changes, so neither lies inside the other.
    QTemporaryDir runtime, temp;
    const QString uid = QString::number(::geteuid());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));

    struct Case
    {
        const char* name;
        QString xdg;
        QString want;
    };
    // The second case creates the fallback folder; the two after it find it there, so they also
    // cover mkdir reporting EEXIST.
    const Case cases[] = {
        {"runtime folder", runtime.path(), runtime.path() + QStringLiteral("/velmora")},
        {"no runtime folder", QString(), temp.path() + QStringLiteral("/velmora-") + uid},
        {"relative runtime folder", QStringLiteral("run"),
         temp.path() + QStringLiteral("/velmora-") + uid},
        {"missing runtime folder", runtime.path() + QStringLiteral("/nope"),
         temp.path() + QStringLiteral("/velmora-") + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdg.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.xdg));
        EXPECT_EQ(privateRuntimeDir(), c.want);
        EXPECT_EQ(modeOf(c.want), 0700u);
    }

    // A folder of ours that others may enter is tightened; a file in its place is refused.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = temp.path() + QStringLiteral("/velmora-") + uid;
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    EXPECT_EQ(privateRuntimeDir(), fallback);
    EXPECT_EQ(modeOf(fallback), 0700u);
    QDir(fallback).removeRecursively();
    // mkdir reports EEXIST for a file as well; it is the S_ISDIR check that refuses it.
    QFile squat(fallback);
    ASSERT_TRUE(squat.open(QIODevice::WriteOnly));
    squat.close();
    QString error;
    EXPECT_TRUE(privateRuntimeDir(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Dde, ManyClientsEachSeeEveryChangeInOrder)
{
    DdeServer server(uniqueService("many"), kTalk);
    server.addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
    ASSERT_TRUE(server.listen());
    constexpr int kClients = 40;
    std::vector<std::unique_ptr<DdeClient>> clients;
    std::vector<std::unique_ptr<Recorder>> recorders;
    // The connections are all begun before the first wait, so the server meets them together.
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<DdeClient>());
        recorders.push_back(std::make_unique<Recorder>(*clients.back()));
        clients.back()->connectToServer(server.service(), kTalk);
        clients.back()->link(QStringLiteral("TextServer"));
    }
    for (auto& r : recorders)
        ASSERT_TRUE(r->waitFor(QStringLiteral("linked TextServer=Text1")));
    EXPECT_EQ(server.connectionCount(), kClients);

    // Set back to back without a run of the event loop; the first value must not be dropped in
    // favour of the second.
    server.setItem(QStringLiteral("TextServer"), QStringLiteral("nix"));
    server.setItem(QStringLiteral("TextServer"), QStringLiteral("QS:"));
    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(recorders[size_t(i)]->waitFor(QStringLiteral("TextServer=QS:")));
        EXPECT_EQ(recorders[size_t(i)]->events,
                  QStringList({QStringLiteral("linked TextServer=Text1"),
                               QStringLiteral("TextServer=nix"),
                               QStringLiteral("TextServer=QS:")}));
    }
    // Clients 0, 2 and so on up to 38 leave, 20 of 40; the server learns of it through the event
    // loop, hence the wait.
    for (int i = 0; i < kClients; i += 2)
        clients[size_t(i)]->disconnectFromServer();
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == kClients / 2; }));
}

TEST(Dde, TextsTooLongToSendAreRefusedAndTheConversationStays)
{
    // Characters in the body less kind, flag, number and lengths, two bytes each.
    const qsizetype room = (qsizetype(kMaxBody) - 14) / 2;
    struct Case
    {
        const char* name;
        QString text;
        bool fits;
    };
    // The limit is the same for 'x' and 'ü' because a text takes two bytes for either; a limit
    // counted in UTF-8 would differ, with one byte and two.
    const Case cases[] = {
        {"ASCII at the limit", QString(room, QLatin1Char('x')), true},
        {"ASCII one past", QString(room + 1, QLatin1Char('x')), false},
        {"letters above ASCII at the limit", QString(room, QChar(0x00FC)), true},
        {"letters above ASCII one past", QString(room + 1, QChar(0x00FC)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Message m;
        m.first = c.text;
        EXPECT_EQ(fitsFrame(m), c.fits);
    }

    DdeServer server(uniqueService("long"), kTalk);
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen());
    QStringList commands;
    QObject::connect(&server, &DdeServer::executeRequested,
                     [&](quint64, const QString& cmd) { commands.append(cmd.left(10)); });
    DdeClient client;
    Recorder rec(client);
    client.connectToServer(server.service(), kTalk);
    client.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(rec.waitFor(QStringLiteral("linked txtQR=txtQR")));

    const QString tooLong(room + 1, QLatin1Char('y'));
    EXPECT_FALSE(server.setItem(QStringLiteral("txtQR"), tooLong));
    EXPECT_EQ(server.item(QStringLiteral("txtQR")), QStringLiteral("txtQR"));
    const quint32 refused = client.execute(tooLong);
    const quint32 accepted = client.execute(QStringLiteral("QR"));
    // Waits for the later request; the refused one must have its answer by then.
    ASSERT_TRUE(rec.waitFor(QStringLiteral("exec %1 1").arg(accepted)));
    EXPECT_TRUE(rec.events.contains(QStringLiteral("exec %1 0").arg(refused)));
    EXPECT_EQ(commands, QStringList{QStringLiteral("QR")});
    server.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    EXPECT_TRUE(rec.waitFor(QStringLiteral("txtQR=Open")));
    EXPECT_TRUE(client.isConnected());
    EXPECT_FALSE(rec.events.contains(QStringLiteral("disconnected")));
}

TEST(Dde, ClientThatStopsReadingIsDroppedOthersAreServed)
{
    DdeServer server(uniqueService("slow"), kTalk);
    server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(server.listen());
    DdeClient good;
    Recorder rg(good);
    good.connectToServer(server.service(), kTalk);
    good.link(QStringLiteral("txtQR"));
    ASSERT_TRUE(rg.waitFor(QStringLiteral("linked txtQR=txtQR")));

    // A peer that greets, links and then never reads a byte.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(server.socketPath()).constData(),
             sizeof(addr.sun_path));
    // The kernel completes the connect through the listen queue, so this does not wait for the
    // server, which runs in this same thread.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    Message hello;
    hello.kind = Kind::Hello;
    hello.number = kProtocolVersion;
    hello.first = kTalk;
    Message advise;
    advise.kind = Kind::Advise;
    advise.first = QStringLiteral("txtQR");
    Message execute;
    execute.kind = Kind::Execute;
    execute.first = QStringLiteral("stuck");
    // The order matters: greeting, link, then an execute as a marker. Requests are handled in
    // order, so once the handler sees the execute the link stands.
    const QByteArray greeting = encode(hello) + encode(advise) + encode(execute);
    ASSERT_EQ(::write(fd, greeting.constData(), size_t(greeting.size())), greeting.size());
    bool linked = false;
    // The frames are already written, but the server reads them when waitUntil runs the event
    // loop, so this connection is made in time.
    QObject::connect(&server, &DdeServer::executeRequested, [&] { linked = true; });
    ASSERT_TRUE(waitUntil([&] { return linked; }));
    ASSERT_EQ(server.connectionCount(), 2);

    g_log.clear();
    const QtMessageHandler old = qInstallMessageHandler(captureLog);
    // The reading client takes each change before the next; the other one's
    // backlog only grows.
    bool served = true;
    // At two bytes a character each value is about 2 MiB, so up to 80 MiB could pile up for the
    // peer that does not read. The loop ends once the server has dropped it.
    for (int i = 0; i < 40 && served && server.connectionCount() == 2; ++i) {
        // The number keeps the values apart when the letter comes round again: i = 0 and i = 26
        // both give 'a'.
        const QString value = QString(1024 * 1024, QChar(u'a' + i % 26)) + QString::number(i);
        server.setItem(QStringLiteral("txtQR"), value);
        served = waitUntil(
            [&] { return rg.events.last() == QStringLiteral("txtQR=") + value; }, 30000);
    }
    qInstallMessageHandler(old);
    ::close(fd);
    EXPECT_TRUE(served);
    EXPECT_EQ(server.connectionCount(), 1);
    // Ties the drop to the peer's unread backlog and not to some other failure.
    EXPECT_TRUE(std::any_of(g_log.cbegin(), g_log.cend(), [](const QString& line) {
        return line.contains(QStringLiteral("unread"));
    })) << g_log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(good.isConnected());
}
