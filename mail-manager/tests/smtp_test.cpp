/*
 * Drives the SMTP relay through whole conversations with local servers and checks what each side
 * sent. ScriptedServer plays back prepared replies, HostileServer reacts through callbacks to
 * misbehave on purpose, and SmtpPeer takes real messages that can be read back. The SmtpDialogue
 * tests fill in the relay's fields and call SendMail themselves, while the SmtpPeerTest tests go
 * through Send_SMTP, which takes the account from the global settings(). A send that breaks off
 * returns false and, wherever the state is checked, leaves the relay in state 11.
 */
#include "mail-manager/core/Mime.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/SmtpRelay.h"
#include "mail-manager/tests/SmtpPeers.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

using namespace velmora::postelo;
using velmora::postelo::test::HostileServer;
using velmora::postelo::test::ScriptedServer;
using velmora::postelo::test::SmtpPeer;
using Reply = ScriptedServer::Reply;

namespace {

// Builds the common script in which each text is one reply, sent in one piece after one command.
// Tests that need split or joined replies write their Reply values out in full.
QList<Reply> replies(std::initializer_list<const char*> texts)
{
    QList<Reply> out;
    for (const char* t : texts)
        out << Reply{{QByteArray(t)}, 1};
    return out;
}

// Answers the dialogue up to DATA as a willing server does (HELO, MAIL, RCPT).
void answerUpToData(QTcpSocket& client, const QByteArray& line)
{
    if (line.startsWith("HELO") || line.startsWith("MAIL") || line.startsWith("RCPT"))
        client.write("250 ok\r\n");
}

class SmtpDialogue : public ::testing::Test
{
protected:
    SmtpDialogue()
    {
        // The part before the @ also serves as the name in the greeting, so the tests expect "HELO
        // ich".
        relay.MailSenderEMail = QStringLiteral("ich@example.org");
        relay.MailRecipientEMail = QStringLiteral("du@example.org");
        relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
        relay.SMTPServer = QStringLiteral("127.0.0.1");
        // The relay keeps its own reply limit: only a case about the limit sets a short one.
    }
    // Points the relay at the server, sends, and then lets the server catch up, so that a test can
    // compare server.received straight away.
    bool send(ScriptedServer& server, bool testOnly = false)
    {
        relay.SMTPPort = server.port();
        const bool ok = relay.SendMail(testOnly);
        // The last bytes reach the server after the send has returned.
        QDeadlineTimer deadline(60000);
        // Waits only after a success. A failed send ends without QUIT, so waiting for it would use
        // up the full minute.
        while (ok && !server.received.endsWith("QUIT\r\n") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ok;
    }
    // A fixed time makes the DATE header predictable: 10:00 in Berlin in December is written with
    // +0100.
    velmora::test::FakeClock clock{QDateTime(QDate(2026, 12, 2), QTime(10, 0), QTimeZone("Europe/Berlin"))};
    ctlSMTPRelay relay;
};

TEST_F(SmtpDialogue, HeloWithASplitGreeting)
{
    // The greeting arrives in three pieces, the first cutting the code 220 in two. The relay must
    // not judge a reply before its line is complete.
    ScriptedServer server({"22", "0 mx.example", ".org ready\r\n"},
                          replies({"250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n"}));
    relay.SMTPDebugmode = true;
    EXPECT_TRUE(send(server));
    // The 6 is the length of "DATA" with its line end, so the part compared includes that command
    // and stops before the message.
    EXPECT_EQ(server.received.left(server.received.indexOf("DATA\r\n") + 6),
              QByteArray("HELO ich\r\nMAIL FROM: <ich@example.org>\r\nRCPT TO: <du@example.org>\r\nDATA\r\n"));
    EXPECT_TRUE(server.received.endsWith("\r\n.\r\nQUIT\r\n"));
    // The "subject:" line at the start of MailBody is moved into the headers. Its own space after
    // the colon is kept, which is why two spaces stand before Test.
    EXPECT_TRUE(server.data.startsWith("DATE: Wed, 02 Dec 2026 10:00:00 +0100\r\nFROM: <ich@example.org>\r\n"
                                       "TO: <du@example.org>\r\nX-Mailer: Quor Velmora 2005\r\nSubject:  Test\r\n"));
    // With debug mode on, the log alternates the name of each step with the server's reply to it.
    EXPECT_EQ(relay.SMTPDebugOutput(),
              QStringLiteral("Start\r\n220 mx.example.org ready\r\nHelo\r\n250 hello\r\nMailFrom Auth\r\n250 ok\r\n"
                             "RCPT TO\r\n250 ok\r\nDATA1\r\n354 go\r\nSEND BODY\r\n250 queued\r\nQUIT\r\n"));
}

TEST_F(SmtpDialogue, EhloWithMultiLineReplyAndAuthLogin)
{
    // A user name switches the opening from HELO to EHLO with a login, and the name sent is then
    // the part before the @ of this user, konto, instead of the sender's.
    relay.SMTPAuthUser = QStringLiteral("konto@example.org");
    relay.SMTPAuthPass = QStringLiteral("geheim");
    // In a reply of several lines a hyphen follows the code on each line but the last. The relay
    // has to wait for "250 HELP", even though one of the pieces ends in the middle of the AUTH
    // line.
    ScriptedServer server({"220 hi\r\n"},
                          {Reply{{"250-mx greets\r\n250-AUTH", " LOGIN PLAIN\r\n250-SIZE 100\r\n", "250 HELP\r\n"}, 1},
                           Reply{{"334 VXNlcm5hbWU6\r\n"}, 1}, Reply{{"334 UGFzc3dvcmQ6\r\n"}, 1},
                           Reply{{"235 ok\r\n"}, 1}, Reply{{"250 ok\r\n"}, 1}, Reply{{"250 ok\r\n"}, 1},
                           Reply{{"354 go\r\n"}, 1}, Reply{{"250 queued\r\n"}, 1}});
    EXPECT_TRUE(send(server));
    EXPECT_TRUE(server.received.startsWith("EHLO konto\r\nAUTH LOGIN\r\na29udG9AZXhhbXBsZS5vcmc=\r\n"
                                           "Z2VoZWlt\r\nMAIL FROM: <ich@example.org>\r\n"))
        << server.received.constData();
}

// Each case scripts willing answers up to one refusal. The command that was refused must be the
// last thing the server got, with no QUIT after it.
TEST_F(SmtpDialogue, RefusalsAtEachStepEndTheSend)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> greeting;
        QList<const char*> answers;
        QByteArray lastSent;
    };
    const Case cases[] = {
        {"greeting 554", {"554 go away\r\n"}, {}, QByteArray()},
        {"greeting 421", {"421 busy\r\n"}, {}, QByteArray()},
        {"HELO 501", {"220 hi\r\n"}, {"501 no\r\n"}, "HELO ich\r\n"},
        {"MAIL FROM 550", {"220 hi\r\n"}, {"250 ok\r\n", "550 no\r\n"}, "MAIL FROM: <ich@example.org>\r\n"},
        {"RCPT 550", {"220 hi\r\n"}, {"250 ok\r\n", "250 ok\r\n", "550 unknown\r\n"}, "RCPT TO: <du@example.org>\r\n"},
        {"DATA 554", {"220 hi\r\n"}, {"250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "554 no\r\n"}, "DATA\r\n"},
        {"text 552", {"220 hi\r\n"}, {"250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "552 too big\r\n"}, ".\r\n"},
        {"garbage", {"220 hi\r\n"}, {"hello?\r\n"}, "HELO ich\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Reply> r;
        for (const char* a : c.answers)
            r << Reply{{QByteArray(a)}, 1};
        ScriptedServer server(c.greeting, r);
        // Set anew for each case, so that a round does not depend on what the send before it left
        // in the relay.
        relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
        EXPECT_FALSE(send(server));
        EXPECT_EQ(relay.state(), 11);
        EXPECT_TRUE(server.received.endsWith(c.lastSent)) << server.received.constData();
        EXPECT_FALSE(server.received.contains("QUIT"));
    }
}

TEST_F(SmtpDialogue, RefusedPasswordEndsBeforeMailFrom)
{
    relay.SMTPAuthUser = QStringLiteral("konto");
    relay.SMTPAuthPass = QStringLiteral("falsch");
    // The four replies answer EHLO, AUTH LOGIN, the user name and the password, in that order;
    // only the last is a refusal.
    ScriptedServer server({"220 hi\r\n"}, replies({"250 hi\r\n", "334 x\r\n", "334 y\r\n", "535 5.7.8 bad\r\n"}));
    EXPECT_FALSE(send(server));
    EXPECT_FALSE(server.received.contains("MAIL FROM"));
}

// The server answers both RCPT commands in one packet, and only after it has received the second.
// The relay therefore has to send the second without waiting for the first reply, and must then
// take the two answers together as one step; going on once for each would send DATA twice.
TEST_F(SmtpDialogue, CopyAddressWithJoinedRepliesGoesOnOnce)
{
    relay.MailSenderEMailCC = QStringLiteral("ich@example.org");
    ScriptedServer server({"220 hi\r\n"},
                          {Reply{{"250 hi\r\n"}, 1}, Reply{{"250 ok\r\n"}, 1},
                           Reply{{"250 first\r\n250 second\r\n"}, 2}, Reply{{"354 go\r\n"}, 1},
                           Reply{{"250 queued\r\n"}, 1}});
    EXPECT_TRUE(send(server));
    EXPECT_TRUE(server.received.contains(
        "RCPT TO: <du@example.org>\r\nRCPT TO: <ich@example.org>\r\nDATA\r\n"));
    EXPECT_EQ(server.received.count("DATA\r\n"), 1);
}

// In test mode the send succeeds once the recipients are accepted, and QUIT follows without DATA,
// so no message is delivered. The reply 251 counts as acceptance like 250.
TEST_F(SmtpDialogue, TestModeStopsAfterTheRecipients)
{
    ScriptedServer server({"220 hi\r\n"}, replies({"250 hi\r\n", "250 ok\r\n", "251 forwarded\r\n"}));
    EXPECT_TRUE(send(server, true));
    EXPECT_EQ(server.received,
              QByteArray("HELO ich\r\nMAIL FROM: <ich@example.org>\r\nRCPT TO: <du@example.org>\r\nQUIT\r\n"));
}

TEST_F(SmtpDialogue, ASilentServerTimesOut)
{
    const int ownLimit = relay.timeoutMs();
    relay.setTimeoutMs(300);
    {
        // An empty script: the connection is accepted but no greeting ever comes.
        ScriptedServer server({}, {});
        EXPECT_FALSE(send(server));
    }
    // The greeting comes under the relay's own limit, so that however slow the
    // machine it is answered; only the wait for the answer to HELO is short.
    relay.setTimeoutMs(ownLimit);
    HostileServer server;
    server.onConnect = [&](QTcpSocket& client) {
        // Shortened only once the connection stands, so from here on the relay waits 300 ms for an
        // answer that does not come.
        relay.setTimeoutMs(300);
        client.write("220 hi\r\n");
    };
    relay.SMTPPort = server.port();
    EXPECT_FALSE(relay.SendMail(false));
    EXPECT_EQ(relay.state(), 11);
    // The HELO line may reach the server's side only after SendMail has returned, so the event
    // loop is given time before the lines are compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.lines.isEmpty(); }, 60000));
    EXPECT_EQ(server.lines, QList<QByteArray>{"HELO ich"});
}

TEST_F(SmtpDialogue, NoServerFailsAtOnce)
{
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused.
    relay.SMTPPort = 1;
    EXPECT_FALSE(relay.SendMail(false));
}

class SmtpPeerTest : public ::testing::Test
{
protected:
    // The account is written into the process-wide settings and has to be cleared for the tests
    // that follow.
    ~SmtpPeerTest() override { settings() = Settings(); }
    // Send_SMTP reads server and login from the settings, so this has to run before it. With auth
    // false the name and password are still filled in, but Auth is 0.
    void account(quint16 port, bool auth)
    {
        Settings& s = settings();
        s.SMTPServer = QStringLiteral("127.0.0.1");
        s.SMTPPort = port;
        s.Auth = auth ? 1 : 0;
        s.Konto = QStringLiteral("konto");
        s.Kennwort = QStringLiteral("Geheim€1");
    }
};

TEST_F(SmtpPeerTest, RealServerReceivesSubjectBodyUmlautsAndCopy)
{
    // The settings hold the password with a euro sign, the server expects U+0080 in its place. In
    // Windows-1252 the euro sign is the byte 0x80, and a server reading bytes one to one sees that
    // character, so the login works only if the relay encodes the password that way.
    SmtpPeer peer(QStringLiteral("konto"), QStringLiteral("Geheim\u00801"));
    ASSERT_TRUE(peer.started());
    account(peer.port(), true);
    ctlSMTPRelay relay;
    // The line with a single dot would end the message early if it were sent as it is. The
    // accents, the euro sign and the fraction test the character encoding on the way.
    const QString body = QStringLiteral("Hallo Zoë,\r\ndie Kaffeemühle kostet 20 € (½ Preis).\r\n.\r\nGruß");
    EXPECT_TRUE(Send_SMTP(relay, QStringLiteral("Händler <ich@example.org>"), QStringLiteral("kunde@example.org"),
                          QStringLiteral("subject: Ihr Kauf: Mühle\r\n") + body + QStringLiteral("\r\n\r\n"),
                          QStringLiteral("ich@example.org")));
    ASSERT_EQ(peer.count(), 1);
    // The envelope lists the sender first and then the recipients; the copy to the sender comes as
    // a second recipient. The display name Händler is left out here and appears in the From header
    // instead.
    EXPECT_EQ(peer.envelope(1).mid(0, 3), (QStringList{QStringLiteral("ich@example.org"), QStringLiteral("kunde@example.org"),
                                                       QStringLiteral("ich@example.org")}));
    const test::Parsed p = test::parseWithPython(peer.message(1));
    // The leading space is the one after "subject:" in the text handed over; the relay keeps it.
    EXPECT_EQ(p.subject, QStringLiteral(" Ihr Kauf: Mühle"));
    QString expected = body + QStringLiteral("\r\n\r\n");
    // Both sides are brought to plain line feeds, so that the comparison does not depend on how
    // the parser returns line ends. The two empty lines at the end still have to match.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(QString(p.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), expected);
    EXPECT_TRUE(p.from.contains(QStringLiteral("Händler")));
}

TEST_F(SmtpPeerTest, StartTlsProtectsThePasswordAndAnUntrustedServerGetsNone)
{
    SmtpPeer peer(QStringLiteral("konto"), QStringLiteral("Geheim\u00801"), true);
    ASSERT_TRUE(peer.started());
    account(peer.port(), true);
    {
        // The test's own certificate is no authority of the system's.
        ctlSMTPRelay relay;
        // The server's certificate is unknown to this relay, so the send must stop before a
        // message is handed over; the peer's count stays 0.
        EXPECT_FALSE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                               QStringLiteral("subject: x\r\ny"), QString()));
        EXPECT_EQ(peer.count(), 0);
    }
    ctlSMTPRelay relay;
    // A second relay is told to accept the peer's certificate. Apart from this line the conditions
    // are the same, so the certificate alone makes the difference.
    relay.addCaCertificates(QSslCertificate::fromPath(peer.certificatePath()));
    EXPECT_TRUE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                          QStringLiteral("subject: über TLS\r\nInhalt"), QString()));
    EXPECT_TRUE(relay.usedTls());
    ASSERT_EQ(peer.count(), 1);
    // With a single recipient the third entry describes the session: encrypted, and logged in as
    // konto.
    EXPECT_EQ(peer.envelope(1).value(2), QStringLiteral("TLS konto"));
}

TEST_F(SmtpPeerTest, BadAddressThrowsAndWrongPasswordFails)
{
    SmtpPeer peer(QStringLiteral("konto"), QStringLiteral("richtig"));
    ASSERT_TRUE(peer.started());
    account(peer.port(), true);
    ctlSMTPRelay relay;
    // The closing bracket is missing, so no address can be taken from the text. That is reported
    // by an exception, whereas a refused login further down only returns false.
    EXPECT_THROW(Send_SMTP(relay, QStringLiteral("Name <ich@example.org"), QStringLiteral("du@example.org"),
                           QStringLiteral("subject: x\r\ny"), QString()),
                 std::exception);
    EXPECT_FALSE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                           QStringLiteral("subject: x\r\ny"), QString()));
    EXPECT_EQ(peer.count(), 0);
}

// A server that hangs up is no error of the relay's own: the send returns false and the log simply
// stops after the last step, with no ERROR line. The cases cut the connection before, early in and
// at the very end of the dialogue.
TEST_F(SmtpDialogue, TheServerClosingEndsTheSendWithoutAnErrorLine)
{
    struct Case
    {
        const char* name;
        const char* closeAfter; // the command after which the server hangs up; null: at once
        // Ends with the step during which the connection was lost, so it also shows how far the
        // send got.
        QString log;
    };
    const Case cases[] = {
        {"before the greeting", nullptr, QStringLiteral("Start\r\n")},
        {"after HELO", "HELO", QStringLiteral("Start\r\n220 hi\r\nHelo\r\n")},
        {"after the text", ".",
         QStringLiteral("Start\r\n220 hi\r\nHelo\r\n250 ok\r\nMailFrom Auth\r\n250 ok\r\nRCPT TO\r\n250 ok\r\n"
                        "DATA1\r\n354 go\r\nSEND BODY\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server;
        server.onConnect = [&](QTcpSocket& client) {
            if (!c.closeAfter)
                client.disconnectFromHost();
            else
                client.write("220 hi\r\n");
        };
        server.onLine = [&](QTcpSocket& client, const QByteArray& line) {
            if (line.startsWith(c.closeAfter)) {
                client.disconnectFromHost();
                return;
            }
            // Covers HELO, MAIL and RCPT; DATA needs a 354 and is answered separately below.
            answerUpToData(client, line);
            if (line == "DATA")
                client.write("354 go\r\n");
        };
        relay.SMTPDebugmode = true;
        relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
        relay.SMTPPort = server.port();
        EXPECT_FALSE(relay.SendMail(false));
        EXPECT_EQ(relay.state(), 11);
        EXPECT_EQ(relay.SMTPDebugOutput(), c.log);
    }
}

TEST_F(SmtpDialogue, ASendEndsInTimeWhateverTheServerKeepsAnswering)
{
    struct Case
    {
        const char* name;
        const char* trigger; // the command after which the server starts repeating
        QByteArray repeated; // a reply the dialogue passes over in that state
    };
    const Case cases[] = {
        {"250 to DATA", "DATA", "250 ok\r\n"},
        {"greetings to HELO", "HELO", "220 hi again\r\n"},
        {"334 to MAIL FROM", "MAIL", "334 x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The send limit is what ends the send here, and it is short; should the
        // machine be too slow to reach the trigger within it, the case runs again
        // with a longer one. The reply limit stays the relay's own.
        for (int limit = 800;; limit *= 4) {
            // Limits the send as a whole, unlike setTimeoutMs, which limits the wait for one
            // reply. A server that keeps answering can only be stopped by a limit on the whole.
            relay.setSendLimitMs(limit);
            HostileServer server;
            QTimer ticker;
            QTcpSocket* connection = nullptr;
            server.onConnect = [&](QTcpSocket& client) {
                connection = &client;
                client.write("220 hi\r\n");
            };
            server.onLine = [&](QTcpSocket& client, const QByteArray& line) {
                if (line.startsWith(c.trigger)) {
                    // The client is given as context object, so Qt drops the connection when the
                    // socket is destroyed and the lambda is not called with a dangling reference.
                    QObject::connect(&ticker, &QTimer::timeout, &client,
                                     [&client, &c] { client.write(c.repeated); });
                    ticker.start(100);
                    return;
                }
                answerUpToData(client, line);
            };
            // Without an end of its own the send would never return: the server
            // hangs up a minute past the limit.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            bool hungUp = false;
            // Stops the ticker and cuts the connection, so that a send without an end of its own
            // turns into a failed check instead of a test that hangs. hungUp records that this was
            // needed.
            QObject::connect(&watchdog, &QTimer::timeout, &server, [&] {
                hungUp = true;
                ticker.stop();
                if (connection)
                    connection->abort();
            });
            watchdog.start(limit + 60000);
            relay.SMTPPort = server.port();
            relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
            const bool ok = relay.SendMail(false);
            ticker.stop();
            // True if the trigger is the last command the server saw, which also shows that the
            // repeated replies did not carry the dialogue any further.
            const bool reached =
                !server.lines.isEmpty() && server.lines.last().startsWith(c.trigger);
            // The limits tried are 800, 3200, 12800 and 51200 ms. The last is above 30000, so that
            // round is judged whatever happened and the loop ends after four at most.
            if (!reached && limit < 30000)
                continue;
            EXPECT_FALSE(ok);
            EXPECT_EQ(relay.state(), 11);
            EXPECT_FALSE(hungUp) << "the send ended only when the server hung up";
            EXPECT_TRUE(reached);
            break;
        }
    }
}

// Two limits are at work, one for a single line and one for the whole reply. A line of 60 KB
// passes and one of 70 KB does not, with or without a line end; 1.1 MB of short lines is too much
// although each line is small.
TEST_F(SmtpDialogue, OversizedRepliesEndTheSend)
{
    struct Case
    {
        const char* name;
        QByteArray ehloReply;
        bool sent;
    };
    QByteArray manyLines;
    // Each line has 99 bytes, so 11378 of them are needed to pass 1126400 bytes.
    for (int i = 0; manyLines.size() <= 1100 * 1024; ++i)
        manyLines += "250-" + QByteArray(92, 'x') + QByteArray::number(i % 10) + "\r\n";
    QByteArray someLines;
    // Each line has 98 bytes, giving 9405 lines or 921690 bytes. Together with the 60 KB line and
    // the closing one the reply has 983144 bytes and is still accepted.
    for (int i = 0; someLines.size() <= 900 * 1024; ++i)
        someLines += "250-" + QByteArray(92, 'y') + "\r\n";
    const Case cases[] = {
        {"a line without end past 64 KB", QByteArray(70 * 1024, 'a'), false},
        {"a line of 70 KB", "250 " + QByteArray(70 * 1024, 'b') + "\r\n", false},
        {"1.1 MB of continuation lines", manyLines + "250 ok\r\n", false},
        {"a line of 60 KB and 900 KB of lines", "250-" + QByteArray(60 * 1024, 'c') + "\r\n" + someLines + "250 ok\r\n", true},
    };
    relay.SMTPAuthUser = QStringLiteral("konto");
    relay.SMTPAuthPass = QStringLiteral("geheim");
    // Long enough that only the size ends a send.
    relay.setTimeoutMs(600000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server;
        server.onConnect = [](QTcpSocket& client) { client.write("220 hi\r\n"); };
        server.onLine = [&](QTcpSocket& client, const QByteArray& line) {
            if (line.startsWith("EHLO"))
                client.write(c.ehloReply);
            else if (line == "AUTH LOGIN" || line == "a29udG8=")
                client.write("334 x\r\n");
            else if (line == "Z2VoZWlt")
                client.write("235 ok\r\n");
            else if (line == "DATA")
                client.write("354 go\r\n");
            else if (line == ".")
                client.write("250 queued\r\n");
            else
                answerUpToData(client, line);
        };
        relay.SMTPDebugmode = true;
        relay.SMTPPort = server.port();
        relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
        EXPECT_EQ(relay.SendMail(false), c.sent);
        // The message about the length is the last log entry exactly in the cases that are not
        // sent.
        EXPECT_EQ(relay.SMTPDebugOutput().endsWith(QStringLiteral("ERRORDie Antwort des Servers ist zu lang\r\n")), !c.sent);
        if (!c.sent) {
            // An oversized reply to EHLO must end the dialogue at that point, before any login
            // data goes out.
            EXPECT_FALSE(server.lines.contains("AUTH LOGIN"));
        }
    }
}

// SendMail itself refuses a line break in any of the three address fields, since the rest of the
// address would reach the server as a command of its own. Even a single CR at the end is refused
// here; trimming is left to Send_SMTP.
TEST_F(SmtpDialogue, AnAddressWithALineBreakIsNeverSent)
{
    struct Case
    {
        const char* name;
        // A pointer to member, so that the table can say which of the relay's address fields a
        // case fills.
        QString ctlSMTPRelay::*field;
        QString address;
    };
    const Case cases[] = {
        {"recipient CR LF", &ctlSMTPRelay::MailRecipientEMail, QStringLiteral("kunde@example.org\r\nRCPT TO: <evil@example.net>")},
        {"recipient LF", &ctlSMTPRelay::MailRecipientEMail, QStringLiteral("kunde@example.org\nRCPT TO: <evil@example.net>")},
        {"copy CR", &ctlSMTPRelay::MailSenderEMailCC, QStringLiteral("ich@example.org\r")},
        {"sender", &ctlSMTPRelay::MailSenderEMail, QStringLiteral("ich@example.org\r\nRSET")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({"220 hi\r\n"}, replies({"250 hi\r\n", "250 ok\r\n", "250 ok\r\n"}));
        // Kept and put back after the refused send, because the relay is shared by all cases and
        // the second send needs valid addresses.
        const QString good = relay.*c.field;
        relay.*c.field = c.address;
        relay.SMTPPort = server.port();
        EXPECT_FALSE(relay.SendMail(true));
        // The relay's next send comes after anything the refused one could have
        // sent: its connection is the server's first and its lines are all there is.
        relay.*c.field = good;
        EXPECT_TRUE(send(server, true));
        EXPECT_EQ(server.connections, 1);
        EXPECT_EQ(server.received, QByteArray("HELO ich\r\nMAIL FROM: <ich@example.org>\r\n"
                                              "RCPT TO: <du@example.org>\r\nQUIT\r\n"));
    }
}

// Send_SMTP trims blanks and line breaks at the ends of an address, also inside the angle
// brackets, and throws AddressRefused for a line break that remains. The message names the field
// concerned: recipient, copy or sender.
TEST_F(SmtpPeerTest, PastedAddressesAreTrimmedAndALineBreakInsideIsRefused)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    account(peer.port(), false);
    struct Case
    {
        const char* name;
        QString sender;
        QString recipient;
        QString copy;
        QString refusal; // empty: sent
    };
    const QString notSent = QStringLiteral("\rDie Email wurde nicht versendet.");
    const Case cases[] = {
        {"recipient with CR LF and a command", QStringLiteral("ich@example.org"),
         QStringLiteral("kunde@example.org\r\nRCPT TO: evil@example.net"), QString(),
         QStringLiteral("Die Adresse des Empfängers enthält einen Zeilenumbruch.") + notSent},
        {"a command with its own brackets", QStringLiteral("ich@example.org"),
         QStringLiteral("kunde@example.org\r\nRCPT TO: <evil@example.net>"), QString(),
         QStringLiteral("Die Adresse des Empfängers enthält einen Zeilenumbruch.") + notSent},
        {"named recipient with LF", QStringLiteral("ich@example.org"),
         QStringLiteral("Kunde <kunde@example.org\nRCPT TO: evil@example.net>"), QString(),
         QStringLiteral("Die Adresse des Empfängers enthält einen Zeilenumbruch.") + notSent},
        {"copy with CR", QStringLiteral("ich@example.org"), QStringLiteral("kunde@example.org"),
         QStringLiteral("ich@example.org\revil@example.net"),
         QStringLiteral("Die Adresse für die Kopie enthält einen Zeilenumbruch.") + notSent},
        {"sender", QStringLiteral("Ich <ich@example.org\r\nRCPT TO: evil@example.net>"),
         QStringLiteral("kunde@example.org"), QString(),
         QStringLiteral("Die Adresse des Absenders enthält einen Zeilenumbruch.") + notSent},
        {"pasted with trailing line breaks", QStringLiteral("Ich <ich@example.org\r\n>"),
         QStringLiteral("kunde@example.org\r\n"), QStringLiteral(" ich@example.org\n"), QString()},
    };
    // Number of messages the peer should hold so far. It grows only with an accepted case, so a
    // refused one that still got through would show up in the comparison.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctlSMTPRelay relay;
        const QString msg = QStringLiteral("subject: Test\r\nHallo");
        if (!c.refusal.isEmpty()) {
            // Caught by hand instead of with EXPECT_THROW, because the text of the exception is
            // compared as well. Reaching ADD_FAILURE means the call returned without refusing.
            try {
                Send_SMTP(relay, c.sender, c.recipient, msg, c.copy);
                ADD_FAILURE() << "sent";
            } catch (const AddressRefused& e) {
                EXPECT_EQ(e.description(), c.refusal);
            }
            EXPECT_EQ(peer.count(), sent);
            continue;
        }
        EXPECT_TRUE(Send_SMTP(relay, c.sender, c.recipient, msg, c.copy));
        ASSERT_EQ(peer.count(), ++sent);
        // The envelope holds the bare addresses, with neither display name nor the pasted line
        // breaks.
        EXPECT_EQ(peer.envelope(sent).mid(0, 3), (QStringList{QStringLiteral("ich@example.org"),
                                                              QStringLiteral("kunde@example.org"),
                                                              QStringLiteral("ich@example.org")}));
    }
}

} // namespace
