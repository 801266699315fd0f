#include "marketplace-access/tests/QuellinTest.h"

#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::quellin;
using namespace velmora::quellin::test;
using velmora::test::FakeMarketplace;

namespace {

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A real tinyproxy on a loopback port of its own, for the life of one test.
class Tinyproxy
{
public:
    Tinyproxy()
    {
        m_port = freeLoopbackPort();
        QFile conf(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return;
        conf.write("Port " + QByteArray::number(m_port) +
                   "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\nAllow 127.0.0.1\n"
                   "LogLevel Info\nLogFile \"" +
                   logPath().toLocal8Bit() + "\"\n");
        conf.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("tinyproxy"),
                        {QStringLiteral("-d"), QStringLiteral("-c"), conf.fileName()});
    }
    ~Tinyproxy()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    // Ready once it accepts connections.
    bool waitReady()
    {
        if (!m_process.waitForStarted(5000))
            return false;
        return waitUntil(
            [this] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, m_port);
                return probe.waitForConnected(100);
            },
            5000);
    }

    quint16 port() const { return m_port; }
    QString logPath() const { return m_dir.filePath(QStringLiteral("tinyproxy.log")); }
    QByteArray log() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

TEST(QuellinProxy, RequestThroughTinyproxyReachesTheMarketplace)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    pointServersAt(fake.host(), fake.port());
    fake.setDefaultReply(FakeMarketplace::httpOk("<a href=\"?item=77\">Verk\xe4ufer</a>"));
    fake.setPieces(2, 50);
    Tinyproxy proxy;
    ASSERT_TRUE(proxy.waitReady());
    useProxy(QStringLiteral("127.0.0.1"), proxy.port());

    clsEbay e;
    EventLog log(e);
    e.Sellercontrol(QStringLiteral("abc"), 2);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), 1, 10000))
        << log.events.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(log.events.first(), QStringLiteral("start"));
    EXPECT_EQ(log.events.last(), QStringLiteral("Finished False"));
    EXPECT_EQ(log.count(QStringLiteral("Fehler")), 0);
    // The page came back through the proxy and was parsed.
    EXPECT_EQ(log.events.mid(log.events.size() - 2),
              (QStringList{QStringLiteral("SellerWant 77"), QStringLiteral("Finished False")}));

    ASSERT_EQ(fake.requests().size(), 1);
    const QByteArray path =
        "/ws/eBayISAPI.dll?ViewListedItems&userid=abc&sort=8&rows=0&since=-1&rdir=0";
    const QByteArray line = "GET " + path + " HTTP/1.";
    EXPECT_TRUE(fake.requests()[0].startsWith(line)) << fake.requests()[0].constData();
    // The proxy saw the absolute address.
    const QByteArray absolute = "GET http://127.0.0.1:" + QByteArray::number(fake.port()) + path;
    EXPECT_TRUE(waitUntil([&] { return proxy.log().contains(absolute); }))
        << proxy.log().constData();
}

} // namespace
