/*
 * Exercises isEchoTarget, echo and resolveIPv4 against the local machine, so the name lookups are
 * all that may reach beyond it. The TCP cases build their own peer: an open listener, a port just
 * closed, and a listener too full to answer. Waits of 60000ms are only upper bounds, while the
 * short ones are what the test measures.
 */
#include "platform/net/Echo.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace std::chrono_literals;
using namespace velmora::net;

namespace {
// toIPv4Address gives host byte order, 0x7F000001 here, so raw socket calls need htonl.
const quint32 loopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
}

TEST(Echo, RefusesAddressesThatAreNoSingleHost)
{
    // One unspecified address, one broadcast, two multicast and one from the reserved 240 block
    // stand against two ordinary hosts.
    const struct
    {
        const char* address;
        bool target;
    } cases[] = {
        {"127.0.0.1", true},        {"192.0.2.7", true},  {"0.0.0.0", false},
        {"255.255.255.255", false}, {"224.0.0.1", false}, {"239.255.255.250", false},
        {"240.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const quint32 a = QHostAddress(QString::fromLatin1(c.address)).toIPv4Address();
        EXPECT_EQ(isEchoTarget(a), c.target);
        if (!c.target) { // never sent, whatever the method
            EXPECT_FALSE(echo(a, "check", 200ms, {EchoMethod::TcpConnect, 80}));
        }
    }
}

TEST(Echo, LoopbackAnswers)
{
    EXPECT_TRUE(echo(loopback, "check", 60000ms));
}

TEST(Echo, TcpConnectCountsAcceptedAndRefusedConnections)
{
    // The kernel completes the handshake for a listening socket, so echo can succeed before the
    // server accepts anything.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(echo(loopback, "check", 60000ms, {EchoMethod::TcpConnect, server.serverPort()}));
    EXPECT_TRUE(server.waitForNewConnection(60000));

    // Read before close, because a closed server reports port 0. A refusal still proves that the
    // host is there.
    const quint16 closedPort = server.serverPort();
    server.close();
    EXPECT_TRUE(echo(loopback, "check", 60000ms, {EchoMethod::TcpConnect, closedPort}));
}

TEST(Echo, SilentHostEndsAtTheWait)
{
    // A listener whose accept queue is full drops further connection requests
    // without a word: the host is silent.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(loopback);
    socklen_t len = sizeof sa;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    // With a backlog of 0 Linux queues a single connection, so three fillers are more than enough.
    // Port 0 in the bind let the system choose, hence getsockname.
    ASSERT_EQ(::listen(fd, 0), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len), 0);
    const quint16 port = ntohs(sa.sin_port);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, since a connect that gets no answer would otherwise hang the test here.
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }

    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(echo(loopback, "check", 300ms, {EchoMethod::TcpConnect, port}));
    // The bound lies 50 ms under the wait to allow for timer rounding.
    EXPECT_GE(t.elapsed(), 250);
    // Left to the system, a connection to a silent host gives up after about two minutes.
    EXPECT_LT(t.elapsed(), 60000);

    for (int f : fillers)
        ::close(f);
    ::close(fd);
}

TEST(Echo, ResolvesDottedAddressesAndNames)
{
    EXPECT_EQ(resolveIPv4(QStringLiteral("127.0.0.1"), 60000ms), loopback);
    // A dotted address needs no lookup, so even a wait of zero must do.
    EXPECT_EQ(resolveIPv4(QStringLiteral("10.1.2.3"), 0ms),
              QHostAddress(QStringLiteral("10.1.2.3")).toIPv4Address());
    EXPECT_EQ(resolveIPv4(QStringLiteral("localhost"), 60000ms), loopback);
    // The top-level name "invalid" is reserved and never resolves.
    EXPECT_FALSE(resolveIPv4(QStringLiteral("nowhere.invalid"), 2000ms));
    EXPECT_FALSE(resolveIPv4(QString(), 2000ms));
}
