#include "marketplace-access/tests/QuellinTest.h"

#include "marketplace-access/SocketFailure.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::quellin;
using namespace velmora::quellin::test;
using velmora::test::FakeMarketplace;

namespace {

class RequestLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override { pointServersAt(fake.host(), fake.port()); }
    void TearDown() override
    {
        clsEbay::setIdleTimeoutMs(60000);
        clsEbay::setRequestLimitMs(180000);
    }

    velmora::test::TempSuite suite;
    FakeMarketplace fake;
};

// A count page whose reply has exactly `total` bytes.
QByteArray countPageOf(qsizetype total)
{
    const QByteArray tail = "<td>7 Bewertungen f\xfc"
                            "r anna_a</td>";
    qsizetype body = total - FakeMarketplace::httpOk(QByteArray()).size();
    while (FakeMarketplace::httpOk(QByteArray(body, 'x')).size() > total)
        --body;
    return FakeMarketplace::httpOk(QByteArray(body - tail.size(), 'x') + tail);
}

} // namespace

TEST_F(RequestLimitsTest, ATricklingServerIsCutOffByTheOverallLimit)
{
    clsEbay::setRequestLimitMs(400);
    // Each piece comes well inside the idle time, the whole far beyond the limit.
    fake.setDefaultReply(FakeMarketplace::httpOk("<td>7 Bewertungen f\xfc"
                                                 "r anna_a</td>"));
    fake.setPieces(40, 50);
    clsEbay e;
    EventLog log(e);
    QObject::connect(&e, &clsEbay::Fehler, &e, [&e] { e.AbortDownload(); });
    e.GetBewertungenZahl(QStringLiteral("anna_a"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(log.count(QStringLiteral("Fehler 10060")), 1);
    EXPECT_EQ(log.lastError, timedOut().text);
    EXPECT_EQ(log.count(QStringLiteral("AnzahlseitenBewertungen")), 0);
    EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
    EXPECT_GT(log.count(QStringLiteral("bytesloaded")), 0);

    // A request that ends in time is not touched by a limit left running.
    clsEbay::setRequestLimitMs(60000);
    fake.setPieces(1);
    log.events.clear();
    e.GetBewertungenZahl(QStringLiteral("anna_a"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(log.count(QStringLiteral("Fehler")), 0);
    EXPECT_EQ(log.count(QStringLiteral("AnzahlseitenBewertungen 7 1")), 1);
}

TEST_F(RequestLimitsTest, AReplyOverSixteenMegabytesFails)
{
    const struct
    {
        const char* name;
        qsizetype size;
        bool fails;
    } cases[] = {
        {"exactly the limit", clsEbay::kMaxReplyBytes, false},
        {"one byte over", clsEbay::kMaxReplyBytes + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray reply = countPageOf(c.size);
        ASSERT_EQ(reply.size(), c.size);
        fake.setDefaultReply(reply);
        clsEbay e;
        EventLog log(e);
        QObject::connect(&e, &clsEbay::Fehler, &e, [&e] { e.AbortDownload(); });
        e.GetBewertungenZahl(QStringLiteral("anna_a"));
        // Sixteen megabytes take their time on a busy machine: the bound lies past
        // the request's own limit, which ends it anyway.
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), 1, 240000));
        if (c.fails) {
            EXPECT_EQ(log.count(QStringLiteral("Fehler 10055")), 1);
            EXPECT_EQ(log.lastError, tooLarge().text);
            EXPECT_EQ(log.count(QStringLiteral("AnzahlseitenBewertungen")), 0);
            EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
        } else {
            EXPECT_EQ(log.count(QStringLiteral("Fehler")), 0);
            EXPECT_EQ(log.count(QStringLiteral("AnzahlseitenBewertungen 7 1")), 1);
        }
    }
}

// The size cap raises the socket's "no buffer space" failure, number and text
// alike; only the instance tells the caller which of the two it was, and only
// for the request that failed so.
TEST_F(RequestLimitsTest, TheSizeCapIsToldApartFromASocketFailure)
{
    clsEbay e;
    EventLog log(e);
    EXPECT_FALSE(e.replyTooLarge());
    fake.setDefaultReply(countPageOf(clsEbay::kMaxReplyBytes + 1));
    e.GetBewertungenZahl(QStringLiteral("anna_a"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Fehler"), 1, 240000));
    EXPECT_EQ(log.events.last(), QStringLiteral("Fehler 10055"));
    EXPECT_EQ(log.lastError, socketFailure(QAbstractSocket::SocketResourceError).text);
    EXPECT_TRUE(e.replyTooLarge());

    // The next request on the same instance fails on its connection.
    fake.setMode(FakeMarketplace::Mode::Refuse);
    e.GetBewertungenZahl(QStringLiteral("anna_a"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Fehler"), 2));
    EXPECT_EQ(log.events.last(), QStringLiteral("Fehler 10061"));
    EXPECT_FALSE(e.replyTooLarge());
}
