/*
 * Runs whole requests of clsEbay against a fake marketplace on a local socket and compares the
 * signals with what the served page should give. The fixture points the servers at the fake; a
 * test sets the reply, connects its recorder and sends a request, and the event loop then carries
 * the bytes, the parser results and the closing Finished. Several tests step into that path from a
 * handler, by aborting or deleting the instance. The last one cuts replies short to fix the line
 * between a lost connection and a finished page.
 */
#include "marketplace-access/tests/QuellinTest.h"

#include "testsupport/FakeClock.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::quellin;
using namespace velmora::quellin::test;
using velmora::test::FakeMarketplace;

namespace {

// Requests whose pages go through the parsers, end to end over a socket.
class ClsEbayPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { pointServersAt(fake.host(), fake.port()); }

    // Serves one of the hand-made pages of the parser fixtures.
    void serve(const char* name)
    {
        // The fixture file holds a complete reply, headers included, so it goes out as read and
        // without httpOk.
        QFile f(QStringLiteral(VELMORA_PARSER_FIXTURES "/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fake.setDefaultReply(f.readAll());
    }

    velmora::test::TempSuite suite;
    FakeMarketplace fake;
};

// Two listed items, the first with a high bidder whose name holds 0x80 and 0xE4.
const QByteArray kListing = "<table><tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&item=111\">Uhr</a>"
                            "</td><td><a href=\"/fb?userid=k\x80\xe4ufer\">k</a></td></tr>"
                            "<tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&item=222\">Buch</a>"
                            "</td></tr></table>";

// Pins the order start, bytes, parser events, Finished. The bytes 0x80 and 0xE4 in the first
// bidder's name must come out as € and ä, and the second item, which has no bidder, is reported
// with the word nix.
TEST_F(ClsEbayPagesTest, ParserEventsComeBetweenTheBytesAndFinished)
{
    const QByteArray reply = FakeMarketplace::httpOk(kListing);
    fake.setDefaultReply(reply);
    fake.setPiecesOnDemand(3);
    clsEbay e;
    EventLog log(e);
    // Each piece leaves once the one before has been read: one event each.
    QObject::connect(&e, &clsEbay::bytesloaded, &fake, [&] { fake.sendNextPiece(); });
    e.Morbekucontrol(QStringLiteral("ich"), 1);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    // Rounded up, so that three pieces cover the reply: 10 bytes would give pieces of 4, 4 and 2.
    // The event carries the running total, which would be 4, 8 and 10.
    const qsizetype piece = (reply.size() + 2) / 3;
    EXPECT_EQ(
        log.events,
        (QStringList{QStringLiteral("start"), QStringLiteral("bytesloaded %1").arg(piece),
                     QStringLiteral("bytesloaded %1").arg(2 * piece),
                     QStringLiteral("bytesloaded %1").arg(reply.size()),
                     QString::fromUtf8("MorbekuWant k€äufer 111"),
                     QStringLiteral("MorbekuWant nix 222"), QStringLiteral("Finished False")}));
    EXPECT_TRUE(e.bgeladen());
}

// The number 333 is found only if the chunk framing is removed before the parser runs; otherwise a
// line end, the next size and another line end would stand between "it" and "em=333".
TEST_F(ClsEbayPagesTest, ChunkedPageIsJoinedBeforeParsing)
{
    // "item=" and the rejection text are both cut by chunk boundaries.
    const QByteArray body1 = "<a href=\"x?it";
    const QByteArray body2 = "em=333\">a</a><a href=\"x?item=444\">b</a>";
    // Chunk sizes are hexadecimal: the 13 bytes of body1 are announced as d, the 39 of body2 as
    // 27.
    auto hex = [](qsizetype n) { return QByteArray::number(n, 16); };
    fake.setDefaultReply(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
        hex(body1.size()) + "\r\n" + body1 + "\r\n" + hex(body2.size()) + "\r\n" + body2 +
        "\r\n0\r\n\r\n");
    clsEbay e;
    EventLog log(e);
    e.Sellercontrol(QStringLiteral("haendler"), 1);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(log.count(QStringLiteral("SellerWant")), 2);
    EXPECT_TRUE(log.events.contains(QStringLiteral("SellerWant 333")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("SellerWant 444")));
}

// 0xFC and 0xE4 are ü and ä in the page's single-byte code page. The marker text has to match
// after decoding, and the rejection is then reported in place of item 1, which the page also
// links.
TEST_F(ClsEbayPagesTest, UmlautsOfThePageMatchTheMarkers)
{
    // The page goes out in the marketplace's code page, not UTF-8.
    fake.setDefaultReply(FakeMarketplace::httpOk(
        "<b>Ung\xfcltiger Mitgliedsname des Verk\xe4ufers</b> <a href=\"?item=1\">"));
    clsEbay e;
    EventLog log(e);
    e.Sellercontrol(QStringLiteral("niemand"), 1);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    // Compared from the parser event on, because the number of bytesloaded events depends on how
    // the socket delivers the reply.
    EXPECT_EQ(
        log.events.mid(log.events.indexOf(QStringLiteral("SellerWant Ungültig"))),
        (QStringList{QString::fromUtf8("SellerWant Ungültig"), QStringLiteral("Finished False")}));
}

// The abort raises Finished True from inside the handler for item 2, and the transport's own
// Finished follows, also True because the abort is remembered. Items 3 to 5 must not appear.
TEST_F(ClsEbayPagesTest, AbortDuringTheWalkStopsItAndFinishesTwice)
{
    QByteArray page;
    for (int i = 1; i <= 5; ++i)
        page += "<a href=\"?item=" + QByteArray::number(i) + "\">x</a>";
    fake.setDefaultReply(FakeMarketplace::httpOk(page));
    clsEbay e;
    EventLog log(e);
    // Connected after the log, so the log has noted item 2 before this handler aborts; Qt calls
    // slots in the order of connection.
    QObject::connect(&e, &clsEbay::SellerWant, [&](const QString& item) {
        if (item == QLatin1String("2"))
            e.AbortDownload();
    });
    e.Sellercontrol(QStringLiteral("haendler"), 1);
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), 2));
    EXPECT_EQ(log.events.mid(log.events.indexOf(QStringLiteral("SellerWant 1"))),
              (QStringList{QStringLiteral("SellerWant 1"), QStringLiteral("SellerWant 2"),
                           QStringLiteral("Finished True"), QStringLiteral("Finished True")}));
}

// GetBewertungen also raises the event of the page count. For a page that says the member was not
// found both its numbers are -9000, and it comes directly before Finished.
TEST_F(ClsEbayPagesTest, RatingOverviewRequestRunsTheCountToo)
{
    fake.setDefaultReply(FakeMarketplace::httpOk("Der Mitgliedsname wurde nicht gefunden."));
    clsEbay e;
    EventLog log(e);
    e.GetBewertungen(QStringLiteral("unbekannt"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
    EXPECT_EQ(log.events.mid(log.events.size() - 2),
              (QStringList{QStringLiteral("AnzahlseitenBewertungen -9000 -9000"),
                           QStringLiteral("Finished False")}));
}

// The second number of EbayTime runs from the arrival of the first piece to the parsing. Three
// pieces move the clock by 3 * 7 = 21 seconds. In round 2 a start time left over from round 1
// would give 42.
TEST_F(ClsEbayPagesTest, TimeRequestCountsFromItsOwnFirstPiece)
{
    velmora::test::FakeClock clock;
    fake.setDefaultReply(FakeMarketplace::httpOk(
        "<font size=\"2\">ebay.com (eBay-Zeit)</font> <font size=\"2\">Deutschland</font>"
        "<font size=\"2\">Samstag, 20.08.2005 12:15:07 MESZ</font>"));
    fake.setPiecesOnDemand(3);
    clsEbay e;
    EventLog log(e);
    // Every piece moves the clock on by 7 seconds once its arrival is noted;
    // the next piece leaves only then, so each arrives on its own.
    QObject::connect(&e, &clsEbay::bytesloaded, [&] {
        clock.advanceSecs(7);
        fake.sendNextPiece();
    });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2)
            e.setwinsocknew();
        e.GetEbayTime();
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished"), round));
        // The time text ends in a space where MESZ was cut off, so two spaces stand before the 21.
        // The log runs on over both rounds, so the count equals the round.
        EXPECT_EQ(log.count(QStringLiteral("EbayTime Samstag, 20.08.2005 12:15:07  21")), round)
            << log.events.join(QLatin1Char('|')).toStdString();
    }
}

// The bidder's rating is taken from a feedback link that names the configured rating server, so
// the page has to be built with the same host. Both rounds ask the item server, which is the fake
// in either case.
TEST_F(ClsEbayPagesTest, BidderRatingLinkNamesTheConfiguredRatingServer)
{
    const auto page = [](const QByteArray& ratingHost) {
        return FakeMarketplace::httpOk("<a href=\"bids?requested=hans_b&amp;x=1\">Gebote</a> "
                                       "<a href=\"http://" +
                                       ratingHost +
                                       "/aw-cgi/eBayISAPI.dll?ViewFeedback&amp;userid=hans_b\">57"
                                       "</a> )");
    };
    const QByteArray fakeHost = "127.0.0.1:" + QByteArray::number(fake.port());
    for (bool ratingAtFake : {true, false}) {
        SCOPED_TRACE(ratingAtFake);
        // Hides the settings written by SetUp; otherwise RatingHost would still point at the fake
        // in the second round.
        velmora::test::TempSuite fresh;
        if (ratingAtFake) {
            pointServersAt(fake.host(), fake.port());
        } else {
            // Only the item server moved: the rating server is the marketplace's own.
            writeSetting(QStringLiteral("Server"), QStringLiteral("ItemHost"), fake.host());
            writeSetting(QStringLiteral("Server"), QStringLiteral("ItemPort"),
                         QString::number(fake.port()));
        }
        fake.setDefaultReply(page(ratingAtFake ? fakeHost : QByteArray("feedback.ebay.de")));
        clsEbay e;
        EventLog log(e);
        e.GetBieter(QStringLiteral("123"));
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        EXPECT_EQ(log.events.mid(log.events.size() - 2),
                  (QStringList{QStringLiteral("bieter hans_b"), QStringLiteral("Finished False")}));
        EXPECT_EQ(e.sBieterPosBew(), 57);
    }
}

// The handler runs inside the signal, so it uses deleteLater: a plain delete would destroy the
// object whose code is still on the stack. The QPointer turns null when the instance is gone,
// which ends the wait.
TEST_F(ClsEbayPagesTest, InstanceMayBeDroppedInItsFinishedHandler)
{
    fake.setDefaultReply(FakeMarketplace::httpOk("<a href=\"?item=9\">x</a>"));
    QPointer<clsEbay> e = new clsEbay;
    int finished = 0;
    QObject::connect(e, &clsEbay::Finished, [&] {
        ++finished;
        e->deleteLater();
    });
    e->Sellercontrol(QStringLiteral("haendler"), 1);
    ASSERT_TRUE(waitUntil([&] { return e.isNull(); }));
    EXPECT_EQ(finished, 1);
}

// Here the instance goes in the middle of the walk, not at its end: the parser lets events run
// while it reads the page, and the zero timer set at item 1 fires there. The walk has to stop once
// its object is gone.
TEST_F(ClsEbayPagesTest, InstanceDroppedWhileItsParserLetsEventsRun)
{
    QByteArray page;
    for (int i = 1; i <= 5; ++i)
        page += "<a href=\"?item=" + QByteArray::number(i) + "\">x</a>";
    fake.setDefaultReply(FakeMarketplace::httpOk(page));
    QPointer<clsEbay> e = new clsEbay;
    QStringList items;
    QObject::connect(e, &clsEbay::SellerWant, [&](const QString& item) {
        items.append(item);
        // A timer that runs while the parser yields drops the instance.
        if (item == QLatin1String("1"))
            QTimer::singleShot(0, [&] { e->deleteLater(); });
    });
    e->Sellercontrol(QStringLiteral("haendler"), 1);
    ASSERT_TRUE(waitUntil([&] { return e.isNull(); }));
    // How many items get through depends on when the parser next lets events run, so only an
    // unfinished walk is demanded.
    EXPECT_LT(items.size(), 5);
}

} // namespace

// Uses its own recorder, because EventLog keeps only title and price. A Fehler is noted too, so it
// would show up in the comparison.
TEST_F(ClsEbayPagesTest, ItemPageBecomesAuktionsdaten)
{
    serve("item_onebid.html");
    clsEbay e;
    QStringList log;
    QObject::connect(&e, &clsEbay::Auktionsdaten,
                     [&](const QString& title, const QString& preis, const QString&, qint32 gebote,
                         const QString& verk, qint32, const QString& hb, qint32, const QString&,
                         const QString& sofort, const QString&, const Kategorien& k, bool beendet) {
                         // The fields are title, price, number of bids, verk, hb, sofort, the
                         // first category and beendet, with the flag printed as 0 or 1.
                         log << QStringLiteral("Auktionsdaten %1|%2|%3|%4|%5|%6|%7|%8")
                                    .arg(title, preis)
                                    .arg(gebote)
                                    .arg(verk, hb, sofort)
                                    .arg(k[0])
                                    .arg(beendet);
                     });
    QObject::connect(&e, &clsEbay::Fehler,
                     [&](qint16 n, const QString&) { log << QStringLiteral("Fehler %1").arg(n); });
    QObject::connect(&e, &clsEbay::Finished,
                     [&](bool a) { log << QStringLiteral("Finished %1").arg(a); });
    e.GetAuktionsdaten(QStringLiteral("4711000003"));
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (QStringList{QString::fromUtf8("Auktionsdaten Modelleisenbahn Spur H0|5,00|1|"
                                                  "otto_bahn|paul_privat|25,00|180250|0"),
                                QStringLiteral("Finished 0")}));
    EXPECT_TRUE(e.bgeladen());
}

TEST_F(ClsEbayPagesTest, AbortFromARowHandlerStopsTheWalk)
{
    serve("ratings_member.html");
    clsEbay e;
    QStringList log;
    QObject::connect(&e, &clsEbay::BewertungenText, [&](const QString& row) {
        // Sections count from 0, so this is the fifth field of the row. At the second row the list
        // has two entries and the handler aborts.
        log << row.section(QStringLiteral("#//#"), 4, 4);
        if (log.size() == 2)
            e.AbortDownload();
    });
    QObject::connect(&e, &clsEbay::Finished,
                     [&](bool a) { log << QStringLiteral("Finished %1").arg(a); });
    qint32 anzahl = 25;
    e.GetBewertungenNeu(QStringLiteral("anna_a"), 1, anzahl);
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("Finished 1")) == 2; }));
    // The abort raises Finished at once; the walk ends after the row it was
    // raised from and the transport's Finished follows.
    EXPECT_EQ(log, (QStringList{QStringLiteral("kai_kauf"), QStringLiteral("max_mueller"),
                                QStringLiteral("Finished 1"), QStringLiteral("Finished 1")}));
}

namespace {

// The page with a Content-Length of its whole body.
QByteArray withLength(const QByteArray& reply)
{
    // Both searches need a reply with an empty line after its headers. For "HTTP/1.1 200 OK", one
    // header "A: b" and the body "xyz", eol is 17, body is 25 and the length is 28 - 25 = 3. The
    // new header goes in right after the status line.
    const qsizetype body = reply.indexOf("\r\n\r\n") + 4;
    const qsizetype eol = reply.indexOf("\r\n") + 2;
    return reply.left(eol) + "Content-Length: " + QByteArray::number(reply.size() - body) + "\r\n" +
           reply.mid(eol);
}

// The page with its body in chunks of 400 bytes and the last chunk.
QByteArray chunked(const QByteArray& reply)
{
    const qsizetype body = reply.indexOf("\r\n\r\n") + 4;
    const qsizetype eol = reply.indexOf("\r\n") + 2;
    QByteArray out =
        reply.left(eol) + "Transfer-Encoding: chunked\r\n" + reply.mid(eol, body - eol);
    // 400 bytes are announced as 190 in hexadecimal. A body of 1000 bytes becomes chunks of 190,
    // 190 and c8; an empty one leaves only the closing 0 chunk.
    for (qsizetype i = body; i < reply.size(); i += 400) {
        const QByteArray chunk = reply.mid(i, 400);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// The events but the byte counts, joined by "|".
std::string withoutBytes(const QStringList& events)
{
    QStringList out;
    for (const QString& e : events) {
        if (!e.startsWith(QLatin1String("bytesloaded")))
            out << e;
    }
    return out.join(QLatin1Char('|')).toStdString();
}

} // namespace

// A connection that a peer resets is reported by Qt as the server's close. A
// reply whose headers announce more than came (a Content-Length, a chunked body
// without its last chunk) is a lost connection: Fehler, no parser event, and
// Finished only from the caller's abort. A reply that announces neither ends
// with the connection, reset or not, and is parsed as before.
TEST_F(ClsEbayPagesTest, AReplyCutOffByTheConnectionIsNoPage)
{
    QFile f(QStringLiteral(VELMORA_PARSER_FIXTURES "/item_bids.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray plain = f.readAll();
    const QByteArray length = withLength(plain);
    const QByteArray chunks = chunked(plain);
    ASSERT_GT(chunks.count("\r\n0\r\n\r\n"), 0);
    const std::string wholePage = "start|Auktionsdaten Alte Taschenuhr aus Silber 12,50|"
                                  "Finished False";
    // Lost wants Fehler and no page, Page the complete data, and AsBefore a page that was cut
    // short where nothing in its headers could show it.
    enum class End { Lost, Page, AsBefore };
    // The cut positions count from the start of the whole reply, headers included. With a length,
    // one missing byte is enough to lose the page. For the chunked reply, size - 5 takes away
    // exactly the closing chunk, a 0 and two line ends, although all the data has come.
    const struct
    {
        const char* name;
        QByteArray reply;
        qsizetype resetAfter; // negative: the server closes after the whole reply
        End end;
    } cases[] = {
        {"length, reset after two thirds", length, length.size() * 2 / 3, End::Lost},
        {"length, closed after two thirds", length.left(length.size() * 2 / 3), -1, End::Lost},
        {"length, reset one byte short", length, length.size() - 1, End::Lost},
        {"length, reset after all of it", length, length.size(), End::Page},
        {"length, closed after all of it", length, -1, End::Page},
        {"no length, reset after two thirds", plain, plain.size() * 2 / 3, End::AsBefore},
        {"no length, reset after all of it", plain, plain.size(), End::Page},
        {"chunked, reset before the last chunk", chunks, chunks.size() - 5, End::Lost},
        {"chunked, reset inside a chunk", chunks, chunks.size() * 2 / 3, End::Lost},
        {"chunked, reset after the last chunk", chunks, chunks.size(), End::Page},
        {"chunked, closed after the last chunk", chunks, -1, End::Page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake serves all cases, so both settings are made anew each time; the -1 clears the
        // reset of the case before.
        fake.setDefaultReply(c.reply);
        fake.setResetAfter(c.resetAfter);
        clsEbay e;
        EventLog log(e);
        // EventLog drops these arguments, and only they tell the whole item page from the one cut
        // after two thirds, since title and price are the same.
        QString parties; // seller and high bidder as the page gave them
        QObject::connect(&e, &clsEbay::Auktionsdaten,
                         [&](const QString&, const QString&, const QString&, qint32,
                             const QString& verk, qint32,
                             const QString& hb) { parties = verk + QLatin1Char('|') + hb; });
        // The callers abort on every Fehler.
        QObject::connect(&e, &clsEbay::Fehler, &e, [&e] { e.AbortDownload(); });
        e.GetAuktionsdaten(QStringLiteral("4711000001"));
        ASSERT_TRUE(log.waitFor(QStringLiteral("Finished")));
        QCoreApplication::processEvents();
        const std::string events = withoutBytes(log.events);
        switch (c.end) {
        case End::Lost:
            EXPECT_EQ(events, "start|Fehler 10054|Finished True");
            EXPECT_EQ(log.lastError.toStdString(),
                      "Eine vorhandene Verbindung wurde vom Remotehost geschlossen.");
            EXPECT_TRUE(parties.isEmpty());
            EXPECT_FALSE(e.bgeladen());
            break;
        case End::Page:
            EXPECT_EQ(events, wholePage);
            EXPECT_EQ(parties.toStdString(), "vera_verkauf|hans_bieter");
            EXPECT_TRUE(e.bgeladen());
            break;
        case End::AsBefore:
            // What came is all there is; the parser reads it as it always did,
            // and the part before the seller's line gives the bidder for both.
            EXPECT_EQ(events, wholePage);
            EXPECT_EQ(parties.toStdString(), "hans_bieter|hans_bieter");
            break;
        }
        // Also holds for the lost replies: bytes are reported as they come, and whether the reply
        // is complete is decided only at its end.
        EXPECT_GT(log.count(QStringLiteral("bytesloaded")), 0);
    }
}
