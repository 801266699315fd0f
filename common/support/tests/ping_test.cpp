#include "common/support/modIConnect.h"

#include "common/errors/ErrorReporter.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

using namespace velmora;
using namespace velmora::support;

namespace {

class PingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hosts = pingHosts();
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }
    void TearDown() override
    {
        setPingHosts(m_hosts);
        setPingEchoOptions({});
        setCheckInet(false);
    }
    // Echoes go as TCP connects to our own listener, so each one can be seen.
    void echoToServer(const QStringList& hosts)
    {
        setPingHosts(hosts);
        setPingEchoOptions({net::EchoMethod::TcpConnect, m_server.serverPort()});
    }

    QTcpServer m_server;

private:
    QStringList m_hosts;
};

} // namespace

TEST_F(PingTest, SwitchOffAnswersWithoutTraffic)
{
    echoToServer({QStringLiteral("127.0.0.1")});
    setCheckInet(false);
    EXPECT_TRUE(Ping());
    setCheckInet(true);
    EXPECT_TRUE(Ping());
    // An echo has connected before Ping returns, so the listener holds every
    // connection made by now: the switched-on Ping's alone.
    ASSERT_TRUE(m_server.waitForNewConnection(60000));
    int connections = 0;
    while (std::unique_ptr<QTcpSocket> c{m_server.nextPendingConnection()})
        ++connections;
    EXPECT_EQ(connections, 1);
}

TEST_F(PingTest, LoopbackIsOnline)
{
    setPingHosts({QStringLiteral("127.0.0.1"), QStringLiteral("nowhere.invalid")});
    setCheckInet(true);
    errors::clearCallStack();
    EXPECT_TRUE(Ping());
    // Each host asked starts the socket layer in GetHost and cleans it up after.
    QStringList entries;
    for (const QString& e : errors::callStackEntries())
        entries << e.mid(9); // after "hh:mm:ss "
    EXPECT_EQ(entries,
              (QStringList{
                  QStringLiteral("[modIConnect] Private Function SocketsCleanup() As Boolean"),
                  QStringLiteral("[modIConnect] Private Function SocketsInitialize() As Boolean"),
                  QStringLiteral("[modIConnect] Public Function GetHost(ByVal Host$) As Long"),
                  QStringLiteral("[modIConnect] Public Function Ping() As Boolean")}));
}

TEST_F(PingTest, UnresolvableNamesAreOffline)
{
    setPingHosts({QStringLiteral("update.velmora.invalid"), QStringLiteral("second.invalid")});
    setCheckInet(true);
    EXPECT_FALSE(Ping());
}

TEST_F(PingTest, SecondHostIsAskedOnlyWhenTheFirstIsSilent)
{
    QTcpServer second;
    ASSERT_TRUE(second.listen(QHostAddress(QStringLiteral("127.0.0.2")), m_server.serverPort()));
    setCheckInet(true);

    echoToServer({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")});
    EXPECT_TRUE(Ping());
    EXPECT_TRUE(m_server.waitForNewConnection(60000));
    // Ping's echoes have connected when it returns: one to the second is queued by now.
    EXPECT_FALSE(second.waitForNewConnection(0));

    echoToServer({QStringLiteral("first.invalid"), QStringLiteral("127.0.0.2")});
    EXPECT_TRUE(Ping());
    EXPECT_TRUE(second.waitForNewConnection(60000));
}

TEST_F(PingTest, BroadcastIsNeverEchoed)
{
    echoToServer({QStringLiteral("255.255.255.255"), QStringLiteral("0.0.0.0")});
    setCheckInet(true);
    EXPECT_FALSE(Ping());
}

TEST(GetHost, AddressInResolverByteOrder)
{
    EXPECT_EQ(GetHost(QStringLiteral("127.0.0.1")), qint32(qToBigEndian(quint32(0x7f000001))));
    EXPECT_EQ(GetHost(QStringLiteral("localhost")), qint32(qToBigEndian(quint32(0x7f000001))));
    EXPECT_EQ(GetHost(QStringLiteral("nowhere.invalid")), -1);
}
