/*
 * Sends one seller query through an HTTP proxy and checks it from three sides: the events the
 * request object raises, the request line the fake marketplace receives, and the address in the
 * proxy's log. The marketplace's address and reply are set and the proxy has reported ready before
 * the request starts.
 */
#include "marketplace-access/tests/QuellinTest.h"

#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"
#include "testsupport/Tinyproxy.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::quellin;
using namespace velmora::quellin::test;
using velmora::test::FakeMarketplace;
using velmora::test::Tinyproxy;

namespace {

TEST(QuellinProxy, RequestThroughTinyproxyReachesTheMarketplace)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    pointServersAt(fake.host(), fake.port());
    fake.setDefaultReply(FakeMarketplace::httpOk("<a href=\"?item=77\">Verk\xe4ufer</a>"));
    // The reply comes in two pieces with a pause between them, so the page has to be put together
    // before it is parsed.
    fake.setPieces(2, 50);
    Tinyproxy proxy;
    ASSERT_TRUE(proxy.waitReady());
    useProxy(QStringLiteral("127.0.0.1"), proxy.port());

    clsEbay e;
    // Attached before the request starts, or the first event, "start", would be missed.
    EventLog log(e);
    e.Sellercontrol(QStringLiteral("abc"), 2);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")))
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
    // Ends after "HTTP/1." so that either minor version passes.
    const QByteArray line = "GET " + path + " HTTP/1.";
    EXPECT_TRUE(fake.requests()[0].startsWith(line)) << fake.requests()[0].constData();
    // The proxy saw the absolute address.
    const QByteArray absolute = "GET http://127.0.0.1:" + QByteArray::number(fake.port()) + path;
    // Polled, because the proxy may write its log after the client has finished.
    EXPECT_TRUE(waitUntil([&] { return proxy.log().contains(absolute); }))
        << proxy.log().constData();
}

} // namespace
