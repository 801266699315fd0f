/*
 * Checks what clsEbay sends over the wire and in which order it raises its signals, mostly without
 * regard to what the page holds. The fixture points the servers at a local fake that records the
 * requests; a test makes its calls, waits in the log for Finished or Fehler and compares bytes and
 * events. A table of calls drives the tests that must hold for several kinds of request. Others
 * cover aborts, timeouts, refused arguments, page sizes and the proxy setting.
 */
#include "marketplace-access/tests/QuellinTest.h"

#include "testsupport/FakeMarketplace.h"
#include "marketplace-access/SocketFailure.h"
#include "testsupport/TempSuite.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::quellin;
using namespace velmora::quellin::test;
using velmora::test::FakeMarketplace;

namespace {

// The spaces in names such as "Accept -Language" and in "en -us" belong to the expected bytes and
// must not be tidied away; the requests are compared whole.
const QByteArray kFixedHeaders =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/vnd.ms-powerpoint, application/vnd.ms-excel, application/msword, */*\r\n"
    "Accept -Language: en -us\r\n"
    "Accept -Encoding: gzip , deflate\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n";

// The hostLine argument comes without its line end. The four fixed lines, the Host line and the
// Connection line make six headers, and the empty line closes them.
QByteArray expectedRequest(const QByteArray& requestLine, const QByteArray& hostLine)
{
    return requestLine + "\r\n" + kFixedHeaders + hostLine + "\r\nConnection: Keep -Alive\r\n\r\n";
}

class ClsEbayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pointServersAt(fake.host(), fake.port());
        fake.setDefaultReply(FakeMarketplace::httpOk("<html>Seite</html>"));
    }
    // The timeout is static; without this the 150 ms of the silent server test would apply to the
    // tests after it.
    void TearDown() override { clsEbay::setIdleTimeoutMs(60000); }

    QByteArray hostLine() const { return "Host: 127.0.0.1:" + QByteArray::number(fake.port()); }

    velmora::test::TempSuite suite;
    FakeMarketplace fake;
};

using Request = std::function<void(clsEbay&)>;

struct RequestCase
{
    const char* name;
    Request call;
    QByteArray path;      // request target without proxy
    QByteArray proxyHost; // the server of the kind with the marketplace's own hosts
};

// Eight calls, each with its path and the host of its kind. Item and refresh send paths of the
// same form and differ in the server. The ratings paths carry frompage as the page less one, so
// page 3 gives 2 and page 0 gives -1. The space in the listing's userid goes out as it stands.
std::vector<RequestCase> sixRequestTexts()
{
    return {
        {"item", [](clsEbay& e) { e.GetAuktionsdaten(QStringLiteral("123456789")); },
         "/ws/eBayISAPI.dll?ViewItem&item=123456789", "cgi.ebay.de"},
        {"refresh", [](clsEbay& e) { e.GetAuktionsdaten(QStringLiteral("42"), true); },
         "/ws/eBayISAPI.dll?ViewItem&item=42", "offer.ebay.de"},
        {"ratings25", [](clsEbay& e) { e.GetBewertungen(QStringLiteral("abc")); },
         "/ws/eBayISAPI.dll?ViewFeedback&userid=abc&items=25&page=1&frompage=0&item=-1&de=off",
         "feedback.ebay.de"},
        {"ratings page 0",
         [](clsEbay& e) {
             qint32 n = 25;
             e.GetBewertungenNeu(QStringLiteral("abc"), 0, n);
         },
         "/ws/eBayISAPI.dll?ViewFeedback&userid=abc&items=25&page=0&frompage=-1&item=-1&de=off",
         "feedback.ebay.de"},
        {"count", [](clsEbay& e) { e.GetBewertungenZahl(QStringLiteral("abc")); },
         "/ws/eBayISAPI.dll?ViewFeedback&userid=abc&items=25&page=1&frompage=0&item=-1&de=off",
         "feedback.ebay.de"},
        {"all ratings page 3", [](clsEbay& e) { e.GetAllBewertungen(QStringLiteral("abc"), 3); },
         "/ws/eBayISAPI.dll?ViewFeedback&userid=abc&items=25&page=3&frompage=2&item=-1&de=off",
         "feedback.ebay.de"},
        {"listing", [](clsEbay& e) { e.Sellercontrol(QStringLiteral("hans wurst"), 1); },
         "/ws/eBayISAPI.dll?ViewListedItems&userid=hans wurst&sort=8&rows=0&since=-1&rdir=0",
         "cgi6.ebay.de"},
        {"time", [](clsEbay& e) { e.GetEbayTime(); }, "/aw-cgi/eBayISAPI.dll?TimeShow",
         "cgi6.ebay.de"},
    };
}

// Each call gets a new instance but all share the fake, so sent counts over the whole table and
// also shows that a call sends exactly one request.
TEST_F(ClsEbayTest, RequestTextsGoOutByteForByte)
{
    int sent = 0;
    for (const RequestCase& c : sixRequestTexts()) {
        SCOPED_TRACE(c.name);
        clsEbay e;
        EventLog log(e);
        c.call(e);
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        ASSERT_EQ(fake.requests().size(), ++sent);
        // Without a proxy every Host line names the item server.
        EXPECT_EQ(fake.requests().last(),
                  expectedRequest("GET " + c.path + " HTTP/1.1", hostLine()));
    }
}

TEST_F(ClsEbayTest, RequestTextsThroughProxyCarryTheServer)
{
    // The fake stands in for the proxy here, so it records exactly what a proxy gets;
    // the servers are the marketplace's own, which are never contacted.
    velmora::test::TempSuite fresh;
    // With the server settings of SetUp hidden by fresh, each kind uses its own host. The request
    // target then holds scheme, host and path, and the Host line repeats scheme and host.
    useProxy(fake.host(), fake.port());
    int sent = 0;
    for (const RequestCase& c : sixRequestTexts()) {
        SCOPED_TRACE(c.name);
        clsEbay e;
        EventLog log(e);
        c.call(e);
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        ASSERT_EQ(fake.requests().size(), ++sent);
        EXPECT_EQ(fake.requests().last(),
                  expectedRequest("GET http://" + c.proxyHost + c.path + " HTTP/1.1",
                                  "Host: http://" + c.proxyHost));
    }
}

// Only the item server is changed; the rating server still points at the fake through SetUp, so
// the request arrives there while its Host line names item.example. Port 80 is left out of that
// line, unlike the fake's port in hostLine.
TEST_F(ClsEbayTest, HostLineNamesItemServerWhileRatingServerIsAsked)
{
    writeSetting(QStringLiteral("Server"), QStringLiteral("ItemHost"),
                 QStringLiteral("item.example"));
    writeSetting(QStringLiteral("Server"), QStringLiteral("ItemPort"), QStringLiteral("80"));
    clsEbay e;
    EventLog log(e);
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_TRUE(fake.requests()[0].contains("\r\nHost: item.example\r\n"));
}

// Control characters are percent-encoded, CR LF to %0D%0A and 0x7F to %7F, while the space stays.
// Sent raw, the line end would split the request line and start a header of its own; the count of
// 8 line ends shows that none was added.
TEST_F(ClsEbayTest, OutsideTextCannotBreakTheRequestLine)
{
    clsEbay e;
    EventLog log(e);
    e.GetBewertungenZahl(QStringLiteral("x y\r\nHost: evil\x01\x7f"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    ASSERT_EQ(fake.requests().size(), 1);
    const QByteArray raw = fake.requests()[0];
    EXPECT_TRUE(raw.startsWith("GET /ws/eBayISAPI.dll?ViewFeedback&userid=x y%0D%0AHost: "
                               "evil%01%7F&items=25&page=1&frompage=0&item=-1&de=off HTTP/1.1\r\n"))
        << raw.constData();
    EXPECT_EQ(raw.count("\r\n"), 8); // request line, six headers, empty line
}

// Without a parser nothing may come between the last byte count and Finished. The counts are
// running totals, with the piece size rounded up.
TEST_F(ClsEbayTest, EventsOfAReplyInThreePieces)
{
    const QByteArray reply = FakeMarketplace::httpOk(QByteArray(300, 'x'));
    fake.setDefaultReply(reply);
    fake.setPiecesOnDemand(3);
    clsEbay e;
    EventLog log(e);
    // Each piece leaves once the one before has been read: one event each.
    QObject::connect(&e, &clsEbay::bytesloaded, &fake, [&] { fake.sendNextPiece(); });
    e.GetAllBewertungen(QStringLiteral("abc"), 1); // a kind without a parser
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    const qsizetype piece = (reply.size() + 2) / 3;
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("start"), QStringLiteral("bytesloaded %1").arg(piece),
                           QStringLiteral("bytesloaded %1").arg(2 * piece),
                           QStringLiteral("bytesloaded %1").arg(reply.size()),
                           QStringLiteral("Finished False")}));
}

// The server closes without sending a byte. That is a finished request, not an error: no byte
// count, no Fehler, and Finished False. Events of the parser may lie between, so only the first
// and the last line are fixed.
TEST_F(ClsEbayTest, EmptyReplyIsParsedAndFinishes)
{
    fake.setDefaultReply(QByteArray());
    clsEbay e;
    EventLog log(e);
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(log.events.first(), QStringLiteral("start"));
    EXPECT_EQ(log.events.last(), QStringLiteral("Finished False"));
    EXPECT_EQ(log.count(QStringLiteral("bytesloaded")), 0);
    EXPECT_EQ(log.count(QStringLiteral("Fehler")), 0);
}

// Nothing is running, yet Finished True is raised within the call, once per call, and no
// connection is opened.
TEST_F(ClsEbayTest, AbortOnIdleInstanceFinishesOncePerCall)
{
    clsEbay e;
    EventLog log(e);
    e.AbortDownload();
    EXPECT_EQ(log.events, QStringList{QStringLiteral("Finished True")});
    e.AbortDownload();
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("Finished True"), QStringLiteral("Finished True")}));
    EXPECT_EQ(fake.connectionCount(), 0);
}

// A refused connection raises Fehler with no start before it, and its one Finished comes from the
// abort in the handler.
TEST_F(ClsEbayTest, RefusedPortGivesOneFehlerThenAbortFinishesOnce)
{
    fake.setMode(FakeMarketplace::Mode::Refuse);
    clsEbay e;
    EventLog log(e);
    // The handler aborts as the callers do; Finished must come before it returns.
    QObject::connect(&e, &clsEbay::Fehler, [&] {
        e.AbortDownload();
        EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
    });
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("Fehler 10061"), QStringLiteral("Finished True")}));
    EXPECT_EQ(log.lastError, QString::fromUtf8("Es konnte keine Verbindung hergestellt werden, "
                                               "da der Zielcomputer die Verbindung verweigerte."));
}

// Every request reads through the one transport: a reply whose Content-Length
// was not reached when the connection was reset is a lost connection for each.
TEST_F(ClsEbayTest, EveryRequestTakesACutOffReplyAsALostConnection)
{
    const QByteArray reply = FakeMarketplace::httpOk(
        "<html><td>7 Bewertungen f\xfcr abc</td><a href=\"?item=12\">x</a></html>");
    fake.setDefaultReply(reply);
    // The cut falls in the closing tags: the rating text and the link have both come, so a parser
    // that ran would have something to report.
    fake.setResetAfter(reply.size() - 8);
    for (const RequestCase& c : sixRequestTexts()) {
        SCOPED_TRACE(c.name);
        clsEbay e;
        EventLog log(e);
        c.call(e);
        ASSERT_TRUE(log.waitFor(QStringLiteral("Fehler")));
        QCoreApplication::processEvents();
        EXPECT_EQ(log.events.first(), QStringLiteral("start"));
        EXPECT_EQ(log.events.last(), QStringLiteral("Fehler 10054"));
        // All lines but start and Fehler must be byte counts, so no parser event hides between
        // them.
        EXPECT_EQ(log.count(QStringLiteral("bytesloaded")), log.events.size() - 2);
        EXPECT_EQ(log.lastError.toStdString(), connectionLost().text.toStdString());
        e.AbortDownload();
        EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
        EXPECT_EQ(log.count(QStringLiteral("Finished")), 1);
    }
}

TEST_F(ClsEbayTest, SilentServerTimesOutWithOneFehlerAndNoFinished)
{
    clsEbay::setIdleTimeoutMs(150);
    // Silence counts the same whether no byte came or a reply came and the connection stayed open:
    // either way the period runs out into Fehler 10060.
    for (auto mode : {FakeMarketplace::Mode::NeverAnswer, FakeMarketplace::Mode::AnswerNoClose}) {
        SCOPED_TRACE(int(mode));
        fake.setMode(mode);
        clsEbay e;
        EventLog log(e);
        e.GetBewertungenZahl(QStringLiteral("abc"));
        ASSERT_TRUE(log.waitFor(QStringLiteral("Fehler")));
        EXPECT_EQ(log.events.last(), QStringLiteral("Fehler 10060"));
        EXPECT_EQ(log.lastError, timedOut().text);
        // A second period of silence raises nothing more: a timer of twice the
        // period, started now, comes after any the request could still have.
        const QStringList before = log.events;
        QObject context;
        bool twice = false;
        // 300 ms for a period of 150. The timer is precise because a coarse one may fire up to 5
        // percent early, and the context object drops it if the test leaves before it fires.
        QTimer::singleShot(2 * clsEbay::idleTimeoutMs(), Qt::PreciseTimer, &context,
                           [&] { twice = true; });
        ASSERT_TRUE(waitUntil([&] { return twice; }, 60000));
        EXPECT_EQ(log.events, before);
        EXPECT_EQ(log.count(QStringLiteral("Finished")), 0);
        e.AbortDownload();
        EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
        EXPECT_EQ(log.count(QStringLiteral("Finished")), 1);
    }
}

// Item numbers must consist of digits and member names must not be empty. The number followed by a
// line end is there because a check that overlooks a trailing line end would pass it.
TEST_F(ClsEbayTest, RejectedArgumentsRaiseNothing)
{
    clsEbay e;
    EventLog log(e);
    qint32 n = 30;
    for (const QString& number : {QString(), QStringLiteral("12a"), QStringLiteral("12\r\n")}) {
        e.GetAuktionsdaten(number);
        e.GetAuktionsdaten(number, true);
        e.GetBieter(number);
    }
    const QString none;
    e.GetBewertungen(none);
    e.GetBewertungenZahl(none);
    e.GetAllBewertungen(none, 1);
    e.Morbekucontrol(none, 1);
    e.Sellercontrol(none, 1);
    e.GetHTML(none, 1, 2, 3, n);
    e.GetBewertungenUser(none, 1, true, true, true, n);
    e.GetBewertungenNeu(none, 1, n);
    // The page size is untouched as well; an accepted call would have turned 30 into 50.
    EXPECT_EQ(n, 30);
    EXPECT_TRUE(log.events.isEmpty()) << log.events.join(QLatin1Char(',')).toStdString();
    // A request of the same instance comes after anything the rejected calls
    // could have started: its connection is the server's first, its events all there are.
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(fake.connectionCount(), 1);
    EXPECT_EQ(log.events.value(0), QStringLiteral("start"))
        << log.events.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("start")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Fehler")), 0);
    EXPECT_EQ(log.count(QStringLiteral("Finished")), 1);
}

// The page size is raised to the next of 25, 50, 100 and 200: 26 gives 50, 101 gives 200, and 0
// gives 25. GetBewertungenUser and GetBewertungenNeu stop at 200, so 500 becomes 200, while
// GetHTML passes on what is above 200, such as 201. The resulting value goes into the request and
// back into the caller's variable.
TEST_F(ClsEbayTest, PageSizeGoesIntoRequestAndBackToCaller)
{
    struct Case
    {
        const char* name;
        std::function<void(clsEbay&, qint32&)> call;
        qint32 anzahl;
        qint32 expected;
    };
    // With zweihundert set the size is 200 even for a small request: 30 and 1 both become 200.
    const auto user = [](bool zweihundert) {
        return [zweihundert](clsEbay& e, qint32& n) {
            e.GetBewertungenUser(QStringLiteral("abc"), 2, true, false, true, n, zweihundert);
        };
    };
    const auto neu = [](bool zweihundert) {
        return [zweihundert](clsEbay& e, qint32& n) {
            e.GetBewertungenNeu(QStringLiteral("abc"), 2, n, zweihundert);
        };
    };
    const auto html = [](clsEbay& e, qint32& n) { e.GetHTML(QStringLiteral("abc"), 2, 3, 4, n); };
    // A literal Anzahl is taken as a variable would be; nothing comes back.
    const auto literal = [](clsEbay& e, qint32&) {
        e.GetBewertungenUser(QStringLiteral("abc"), 2, true, true, true, 30);
    };
    const auto literalNeu = [](clsEbay& e, qint32&) {
        e.GetBewertungenNeu(QStringLiteral("abc"), 2, 150, false);
    };
    const auto literalHtml = [](clsEbay& e, qint32&) {
        e.GetHTML(QStringLiteral("abc"), 2, 3, 4, 300);
    };
    const std::vector<Case> cases = {
        {"user 0", user(false), 0, 25},
        {"user 25", user(false), 25, 25},
        {"user 26", user(false), 26, 50},
        {"user 30", user(false), 30, 50},
        {"user 100", user(false), 100, 100},
        {"user 101", user(false), 101, 200},
        {"user 500", user(false), 500, 200},
        {"user 30 all", user(true), 30, 200},
        {"neu 500", neu(false), 500, 200},
        {"neu 60", neu(false), 60, 100},
        {"neu 1 all", neu(true), 1, 200},
        {"html 30", html, 30, 50},
        {"html 150", html, 150, 200},
        {"html 300", html, 300, 300},
        {"html 0", html, 0, 25},
        {"html 200", html, 200, 200},
        {"html 201", html, 201, 201},
        {"html -5", html, -5, 25},
        // The caller's variable keeps its value, so it names the page size sent.
        {"user literal 30", literal, 50, 50},
        {"neu literal 150", literalNeu, 200, 200},
        {"html literal 300", literalHtml, 300, 300},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsEbay e;
        EventLog log(e);
        qint32 n = c.anzahl;
        c.call(e, n);
        EXPECT_EQ(n, c.expected);
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        ASSERT_EQ(fake.requests().size(), ++sent);
        const QByteArray line = "GET /ws/eBayISAPI.dll?ViewFeedback&userid=abc&items=" +
                                QByteArray::number(c.expected) +
                                "&page=2&frompage=1&item=-1&de=off HTTP/1.1\r\n";
        EXPECT_TRUE(fake.requests().last().startsWith(line));
    }
}

// Where the page size test passes 3 as third argument, this one passes 7, and the call then
// ignores the rest: the second request equals the first byte for byte, with abc in it and not xyz.
TEST_F(ClsEbayTest, GetHtmlWithUnknownConnectionSendsPreviousRequestAgain)
{
    clsEbay e;
    EventLog log(e);
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    e.setwinsocknew();
    e.GetHTML(QStringLiteral("xyz"), 5, 7, 4);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), 2));
    ASSERT_EQ(fake.requests().size(), 2);
    EXPECT_EQ(fake.requests()[1], fake.requests()[0]);
}

// The abort is not cleared by setwinsocknew. The later request still runs, but it ends with
// Finished True; the first of the two awaited lines comes from the abort itself.
TEST_F(ClsEbayTest, AbortIsRememberedForLaterRequests)
{
    clsEbay e;
    EventLog log(e);
    e.AbortDownload();
    e.setwinsocknew();
    e.GetBewertungenZahl(QStringLiteral("abc"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), 2));
    EXPECT_EQ(log.events.last(), QStringLiteral("Finished True"));
    EXPECT_EQ(log.count(QStringLiteral("Finished False")), 0);
}

TEST_F(ClsEbayTest, AbortWhileConnectingRaisesNothingMore)
{
    fake.setMode(FakeMarketplace::Mode::NeverAnswer);
    clsEbay e;
    EventLog log(e);
    e.GetBewertungenZahl(QStringLiteral("abc"));
    // Once the request has arrived, the start line is in the log before the abort.
    ASSERT_TRUE(fake.waitForRequests(1));
    e.AbortDownload();
    // There is no event to wait for, as the test wants none, so a fixed number of rounds gives a
    // late one its chance.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("start"), QStringLiteral("Finished True")}));
}

// The getters colDatenAuktion and bGeladen1 read from colAuktionsdaten and bgeladen; their own
// setters have no effect on what is read.
TEST_F(ClsEbayTest, MirrorPropertiesReadTheirOriginals)
{
    clsEbay e;
    e.setColDatenAuktion(QVariantList{1, 2});
    EXPECT_TRUE(e.colDatenAuktion().isEmpty());
    e.setColAuktionsdaten(QVariantList{QStringLiteral("Titel")});
    EXPECT_EQ(e.colDatenAuktion(), QVariantList{QStringLiteral("Titel")});
    e.setBGeladen1(true);
    EXPECT_FALSE(e.bGeladen1());
    e.setBgeladen(true);
    EXPECT_TRUE(e.bGeladen1());
    e.setTestvar(99);
    EXPECT_EQ(e.Testvar(), 99);

    // A bidder request that starts empties the bidder and the loaded flag; one
    // that is refused changes nothing.
    e.setSBieter(QStringLiteral("alt"));
    // 12a is refused before anything is changed, so the old bidder and the flag set above remain.
    e.GetBieter(QStringLiteral("12a"));
    EXPECT_EQ(e.sBieter(), QStringLiteral("alt"));
    EXPECT_TRUE(e.bgeladen());
    // An accepted number empties both within the call, before the test lets any event run.
    e.GetBieter(QStringLiteral("12"));
    EXPECT_TRUE(e.sBieter().isEmpty());
    EXPECT_FALSE(e.bgeladen());
    e.setwinsocknew();
}

TEST_F(ClsEbayTest, ProxyValueDecidesHowToConnect)
{
    // A value other than 0 and 1 connects directly, as 0 does.
    writeSetting(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("2"));
    {
        clsEbay e;
        EventLog log(e);
        e.GetBewertungenZahl(QStringLiteral("abc"));
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        // A path at the start of the target means a direct connection; through a proxy the target
        // would begin with the scheme.
        EXPECT_TRUE(fake.requests().last().startsWith("GET /ws/"));
    }
    writeSetting(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("ja"));
    // A value that is no number is already refused by the constructor, so the setting is read when
    // the instance is made.
    EXPECT_THROW(clsEbay e, std::runtime_error);
}

} // namespace
