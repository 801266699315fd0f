#include "mail-manager/core/Mime.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/SmtpRelay.h"
#include "mail-manager/tests/SmtpPeers.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QTimeZone>

using namespace velmora::postelo;
using velmora::postelo::test::ScriptedServer;
using velmora::postelo::test::SmtpPeer;
using Reply = ScriptedServer::Reply;

namespace {

QList<Reply> replies(std::initializer_list<const char*> texts)
{
    QList<Reply> out;
    for (const char* t : texts)
        out << Reply{{QByteArray(t)}, 1};
    return out;
}

class SmtpDialogue : public ::testing::Test
{
protected:
    SmtpDialogue()
    {
        relay.MailSenderEMail = QStringLiteral("ich@example.org");
        relay.MailRecipientEMail = QStringLiteral("du@example.org");
        relay.MailBody = QStringLiteral("subject: Test\r\nHallo");
        relay.SMTPServer = QStringLiteral("127.0.0.1");
        relay.setTimeoutMs(2000);
    }
    bool send(ScriptedServer& server, bool testOnly = false)
    {
        relay.SMTPPort = server.port();
        const bool ok = relay.SendMail(testOnly);
        // The last bytes reach the server after the send has returned.
        QDeadlineTimer deadline(1000);
        while (ok && !server.received.endsWith("QUIT\r\n") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ok;
    }
    velmora::test::FakeClock clock{QDateTime(QDate(2026, 12, 2), QTime(10, 0), QTimeZone("Europe/Berlin"))};
    ctlSMTPRelay relay;
};

TEST_F(SmtpDialogue, HeloWithASplitGreeting)
{
    ScriptedServer server({"22", "0 mx.example", ".org ready\r\n"},
                          replies({"250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n"}));
    relay.SMTPDebugmode = true;
    EXPECT_TRUE(send(server));
    EXPECT_EQ(server.received.left(server.received.indexOf("DATA\r\n") + 6),
              QByteArray("HELO ich\r\nMAIL FROM: <ich@example.org>\r\nRCPT TO: <du@example.org>\r\nDATA\r\n"));
    EXPECT_TRUE(server.received.endsWith("\r\n.\r\nQUIT\r\n"));
    EXPECT_TRUE(server.data.startsWith("DATE: Wed, 02 Dec 2026 10:00:00 +0100\r\nFROM: <ich@example.org>\r\n"
                                       "TO: <du@example.org>\r\nX-Mailer: Quor Velmora 2005\r\nSubject:  Test\r\n"));
    EXPECT_EQ(relay.SMTPDebugOutput(),
              QStringLiteral("Start\r\n220 mx.example.org ready\r\nHelo\r\n250 hello\r\nMailFrom Auth\r\n250 ok\r\n"
                             "RCPT TO\r\n250 ok\r\nDATA1\r\n354 go\r\nSEND BODY\r\n250 queued\r\nQUIT\r\n"));
}

TEST_F(SmtpDialogue, EhloWithMultiLineReplyAndAuthLogin)
{
    relay.SMTPAuthUser = QStringLiteral("konto@example.org");
    relay.SMTPAuthPass = QStringLiteral("geheim");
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
    ScriptedServer server({"220 hi\r\n"}, replies({"250 hi\r\n", "334 x\r\n", "334 y\r\n", "535 5.7.8 bad\r\n"}));
    EXPECT_FALSE(send(server));
    EXPECT_FALSE(server.received.contains("MAIL FROM"));
}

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

TEST_F(SmtpDialogue, TestModeStopsAfterTheRecipients)
{
    ScriptedServer server({"220 hi\r\n"}, replies({"250 hi\r\n", "250 ok\r\n", "251 forwarded\r\n"}));
    EXPECT_TRUE(send(server, true));
    EXPECT_EQ(server.received,
              QByteArray("HELO ich\r\nMAIL FROM: <ich@example.org>\r\nRCPT TO: <du@example.org>\r\nQUIT\r\n"));
}

TEST_F(SmtpDialogue, ASilentServerTimesOut)
{
    relay.setTimeoutMs(300);
    {
        ScriptedServer server({}, {});
        EXPECT_FALSE(send(server));
    }
    ScriptedServer server({"220 hi\r\n"}, {Reply{{}, 1}});
    EXPECT_FALSE(send(server));
    EXPECT_EQ(server.received, QByteArray("HELO ich\r\n"));
    EXPECT_EQ(relay.state(), 11);
}

TEST_F(SmtpDialogue, NoServerFailsAtOnce)
{
    relay.SMTPPort = 1;
    EXPECT_FALSE(relay.SendMail(false));
}

class SmtpPeerTest : public ::testing::Test
{
protected:
    ~SmtpPeerTest() override { settings() = Settings(); }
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
    SmtpPeer peer(QStringLiteral("konto"), QStringLiteral("Geheim\u00801"));
    ASSERT_TRUE(peer.started());
    account(peer.port(), true);
    ctlSMTPRelay relay;
    const QString body = QStringLiteral("Hallo Zoë,\r\ndie Kaffeemühle kostet 20 € (½ Preis).\r\n.\r\nGruß");
    EXPECT_TRUE(Send_SMTP(relay, QStringLiteral("Händler <ich@example.org>"), QStringLiteral("kunde@example.org"),
                          QStringLiteral("subject: Ihr Kauf: Mühle\r\n") + body + QStringLiteral("\r\n\r\n"),
                          QStringLiteral("ich@example.org")));
    ASSERT_EQ(peer.count(), 1);
    EXPECT_EQ(peer.envelope(1).mid(0, 3), (QStringList{QStringLiteral("ich@example.org"), QStringLiteral("kunde@example.org"),
                                                       QStringLiteral("ich@example.org")}));
    const test::Parsed p = test::parseWithPython(peer.message(1));
    EXPECT_EQ(p.subject, QStringLiteral(" Ihr Kauf: Mühle"));
    QString expected = body + QStringLiteral("\r\n\r\n");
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
        relay.setTimeoutMs(5000);
        EXPECT_FALSE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                               QStringLiteral("subject: x\r\ny"), QString()));
        EXPECT_EQ(peer.count(), 0);
    }
    ctlSMTPRelay relay;
    relay.addCaCertificates(QSslCertificate::fromPath(peer.certificatePath()));
    EXPECT_TRUE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                          QStringLiteral("subject: über TLS\r\nInhalt"), QString()));
    EXPECT_TRUE(relay.usedTls());
    ASSERT_EQ(peer.count(), 1);
    EXPECT_EQ(peer.envelope(1).value(2), QStringLiteral("TLS konto"));
}

TEST_F(SmtpPeerTest, BadAddressThrowsAndWrongPasswordFails)
{
    SmtpPeer peer(QStringLiteral("konto"), QStringLiteral("richtig"));
    ASSERT_TRUE(peer.started());
    account(peer.port(), true);
    ctlSMTPRelay relay;
    EXPECT_THROW(Send_SMTP(relay, QStringLiteral("Name <ich@example.org"), QStringLiteral("du@example.org"),
                           QStringLiteral("subject: x\r\ny"), QString()),
                 std::exception);
    EXPECT_FALSE(Send_SMTP(relay, QStringLiteral("ich@example.org"), QStringLiteral("du@example.org"),
                           QStringLiteral("subject: x\r\ny"), QString()));
    EXPECT_EQ(peer.count(), 0);
}

} // namespace
