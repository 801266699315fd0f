#include "testsupport/FakeMarketplace.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using velmora::test::FakeMarketplace;

namespace {

struct Client {
    QTcpSocket socket;
    QList<QByteArray> reads;
    QList<qint64> readAt; // milliseconds after the client was made
    QElapsedTimer clock;
    bool closed = false;

    explicit Client(quint16 port)
    {
        clock.start();
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            reads.append(socket.readAll());
            readAt.append(clock.elapsed());
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    bool waitRead(const QByteArray& bytes, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (reads.join() != bytes && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return reads.join() == bytes;
    }
    bool waitClosed(int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!closed && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return closed;
    }
};

const QByteArray kRequest = "GET /ws/eBayISAPI.dll?ViewItem&item=1 HTTP/1.1\r\nHost: x\r\n\r\n";

} // namespace

TEST(FakeMarketplace, AnswersInPiecesRecordsAndCloses)
{
    FakeMarketplace market;
    market.setReply("/ws/eBayISAPI.dll?ViewItem&item=1", "AAAABBBBCCCC");
    market.setDefaultReply("default");
    market.setPieces(3, 60);
    Client c(market.port());
    ASSERT_TRUE(c.socket.waitForConnected(60000));
    c.socket.write(kRequest);
    ASSERT_TRUE(c.waitClosed());
    // Pieces meet in one read when this process comes late to read them, so
    // each read is held to the pieces due by then, and the last one to the
    // time the pieces take. A coarse timer may fire up to 5 % early.
    EXPECT_EQ(c.reads.join(), QByteArray("AAAABBBBCCCC"));
    const qint64 apart = 54;
    qsizetype got = 0;
    for (qsizetype i = 0; i < c.reads.size(); ++i) {
        got += c.reads[i].size();
        EXPECT_LE(got, 4 * (c.readAt[i] / apart + 1))
            << "read " << i << " at " << c.readAt[i] << " ms: " << c.reads[i].constData();
    }
    EXPECT_GE(c.readAt.last(), 2 * apart);
    ASSERT_EQ(market.requests().size(), 1);
    EXPECT_EQ(market.requests().first(), kRequest);

    // Unknown path gets the default; an absolute (proxied) target finds the path.
    market.setPieces(1);
    Client d(market.port());
    d.socket.write("GET /other HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(d.waitClosed());
    EXPECT_EQ(d.reads.join(), QByteArray("default"));
    Client e(market.port());
    e.socket.write("GET http://item.example/ws/eBayISAPI.dll?ViewItem&item=1 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(e.waitClosed());
    EXPECT_EQ(e.reads.join(), QByteArray("AAAABBBBCCCC"));
}

// Parts on demand: each arrives on its own, and the next only when asked for.
TEST(FakeMarketplace, PiecesOnDemandComeOneByOne)
{
    FakeMarketplace market;
    market.setDefaultReply("AAAABBBBCCCC");
    market.setPiecesOnDemand(3);
    Client c(market.port());
    c.socket.write(kRequest);
    ASSERT_TRUE(c.waitRead("AAAA"));
    for (const QByteArray& next : {QByteArray("AAAABBBB"), QByteArray("AAAABBBBCCCC")}) {
        // Nothing more has come when the next part is asked for; a part sent
        // unasked but late shows as one too many at the end.
        const QByteArray had = c.reads.join();
        ASSERT_TRUE(market.sendNextPiece());
        ASSERT_TRUE(c.waitRead(next));
        EXPECT_EQ(had, next.chopped(4));
    }
    EXPECT_FALSE(market.sendNextPiece());
    EXPECT_TRUE(c.waitClosed());
    EXPECT_EQ(c.reads, (QList<QByteArray>{"AAAA", "BBBB", "CCCC"}));
}

TEST(FakeMarketplace, Modes)
{
    FakeMarketplace market;
    market.setDefaultReply("page");

    market.setMode(FakeMarketplace::Mode::AnswerNoClose);
    Client open(market.port());
    open.socket.write(kRequest);
    ASSERT_TRUE(market.waitForRequests(1));
    // The answer comes after the request was recorded. A second request on the
    // same connection is answered too: it was not closed after the first.
    ASSERT_TRUE(open.waitRead("page"));
    open.socket.write(kRequest);
    ASSERT_TRUE(open.waitRead("pagepage"));
    EXPECT_FALSE(open.closed);

    market.setMode(FakeMarketplace::Mode::NeverAnswer);
    Client silent(market.port());
    silent.socket.write(kRequest);
    ASSERT_TRUE(market.waitForRequests(3));
    // A second request on it, answered and closed, is all the connection ever
    // carries: the first had no answer and no close before it.
    market.setMode(FakeMarketplace::Mode::Answer);
    silent.socket.write(kRequest);
    ASSERT_TRUE(silent.waitClosed());
    EXPECT_EQ(silent.reads.join(), QByteArray("page"));
    market.setMode(FakeMarketplace::Mode::NeverAnswer);

    // Qt reports a reset like an orderly close, so a plain socket tells them apart.
    market.setMode(FakeMarketplace::Mode::Reset);
    const int raw = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(market.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::send(raw, kRequest.constData(), size_t(kRequest.size()), 0), kRequest.size());
    ASSERT_TRUE(market.waitForRequests(5));
    // The reset leaves from the stand-in's event loop, which the wait runs.
    pollfd readable{raw, POLLIN, 0};
    QElapsedTimer resetWait;
    resetWait.start();
    while (::poll(&readable, 1, 0) == 0 && resetWait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(::poll(&readable, 1, 0), 1);
    char byte = 0;
    EXPECT_EQ(::recv(raw, &byte, 1, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    ::close(raw);

    market.setMode(FakeMarketplace::Mode::Refuse);
    QTcpSocket refused;
    QSignalSpy errors(&refused, &QTcpSocket::errorOccurred);
    refused.connectToHost(QStringLiteral("127.0.0.1"), market.port());
    ASSERT_TRUE(errors.wait(60000));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
}
