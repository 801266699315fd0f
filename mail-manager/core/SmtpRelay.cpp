/*
 * Sends a mail by SMTP as a state machine driven by socket events. Send_SMTP splits and checks the
 * addresses, copies them and the account settings into the relay and calls SendMail, which
 * connects and runs a local event loop. Incoming bytes are gathered into whole replies by
 * onReadyRead, and handleReply picks the next command from the reply code and m_state. State 11
 * means that no dialogue is running; finish and quitAndFinish both set it and emit finished, which
 * ends the loop.
 */
#include "mail-manager/core/SmtpRelay.h"

#include "mail-manager/core/Mime.h"
#include "mail-manager/core/Settings.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace velmora::postelo {

namespace {

// An address without "@" is returned whole.
QString localPart(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.left(at);
}

QByteArray wire(const QString& text)
{
    return text.toUtf8();
}

// Far above what any server sends; a peer past them is broken or hostile, and
// holding its text whole would only fill the memory.
constexpr qsizetype kMaxLine = 64 * 1024;
// Counts the lines of one multi-line reply together and starts again at 0 with the next reply.
constexpr qsizetype kMaxReply = 1024 * 1024;

} // namespace

// The socket and both timers are children of the relay and are destroyed with it. m_timer limits
// the wait for a single reply, m_limit the whole send. The handlers look for state 11 because
// closing the socket can raise further signals after the result has been settled.
ctlSMTPRelay::ctlSMTPRelay(QObject* parent)
    : QObject(parent)
    , m_socket(new QSslSocket(this))
    , m_timer(new QTimer(this))
    , m_limit(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        log(QStringLiteral("TIMEOUT"));
        finish(false);
    });
    // Replies the dialogue passes over restart the reply limit; this one they do not.
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        if (m_state == 11)
            return;
        log(QStringLiteral("TIMEOUT"));
        finish(false);
    });
    connect(m_socket, &QSslSocket::readyRead, this, &ctlSMTPRelay::onReadyRead);
    // m_result is still false while the dialogue runs, so a connection that ends early counts as a
    // failed send.
    connect(m_socket, &QSslSocket::disconnected, this, [this] {
        if (m_state != 11)
            finish(m_result);
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (m_state == 11)
            return;
        // The server closing the connection is no error: no log line, the result stays.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            finish(m_result);
            return;
        }
        log(QStringLiteral("ERROR") + m_socket->errorString());
        finish(false);
    });
    // Bytes received before encryption are dropped, so that nothing sent in clear is taken for a
    // reply of the encrypted session. m_tls is set before the new hello, which keeps handleReply
    // from asking for STARTTLS a second time.
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        m_tls = true;
        m_buffer.clear();
        // The session starts anew over the encrypted connection.
        sendHello();
    });
}

ctlSMTPRelay::~ctlSMTPRelay() = default;

QString ctlSMTPRelay::SMTPDebugOutput() const
{
    QString out;
    for (const QString& l : m_log)
        out += l + QStringLiteral("\r\n");
    return out;
}

// The list grows with each call and takes effect with the next SendMail, which builds the socket's
// configuration from it.
void ctlSMTPRelay::addCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCa += certificates;
}

void ctlSMTPRelay::log(const QString& line)
{
    if (SMTPDebugmode)
        m_log << line;
}

// A user or password that is missing or only blanks means a send without login, which also selects
// HELO instead of EHLO.
bool ctlSMTPRelay::withAuth() const
{
    return !SMTPAuthUser.trimmed().isEmpty() && !SMTPAuthPass.trimmed().isEmpty();
}

// Each command starts the reply limit afresh; handleReply stops it when the answer is complete.
void ctlSMTPRelay::send(const QByteArray& line)
{
    m_socket->write(line);
    m_timer->start(m_timeoutMs);
}

// EHLO makes the server list its extensions, which is where a STARTTLS offer is found. The offer
// is forgotten first, since it must come from the reply to this hello.
void ctlSMTPRelay::sendHello()
{
    m_state = 2;
    m_starttlsOffered = false;
    if (withAuth()) {
        log(QStringLiteral("Ehlo"));
        send("EHLO " + wire(localPart(SMTPAuthUser)) + "\r\n");
    } else {
        log(QStringLiteral("Helo"));
        send("HELO " + wire(localPart(MailSenderEMail)) + "\r\n");
    }
}

// The state becomes 11 before abort(), because abort can emit disconnected at once; the handler
// would otherwise call finish again from inside this call.
void ctlSMTPRelay::finish(bool ok)
{
    m_timer->stop();
    m_limit->stop();
    m_result = ok;
    m_state = 11;
    m_socket->abort();
    emit finished(ok);
}

void ctlSMTPRelay::quitAndFinish()
{
    // QUIT goes out before the connection closes; its answer is not awaited.
    m_socket->write("QUIT\r\n");
    // Unlike abort(), this closes only after the waiting bytes have been written, so QUIT is not
    // lost.
    m_socket->disconnectFromHost();
    m_timer->stop();
    m_limit->stop();
    m_result = true;
    m_state = 11;
    emit finished(true);
}

// Blocks its caller in a local event loop, while other events of the program go on being handled.
// It rewrites MailSenderName, MailRecipientName and MailBody into their encoded form, so they must
// be set anew before every send, as Send_SMTP does; a second call with the old values would encode
// them twice.
bool ctlSMTPRelay::SendMail(bool Testonly)
{
    m_socket->abort();
    m_buffer.clear();
    m_reply.clear();
    m_replyBytes = 0;
    m_result = false;
    m_testOnly = Testonly;
    m_tls = false;
    // Tested before any connection is made, because these texts go unchanged into MAIL FROM and
    // RCPT TO.
    for (const QString* address : {&MailSenderEMail, &MailRecipientEMail, &MailSenderEMailCC}) {
        if (hasLineBreak(*address)) {
            m_state = 11;
            return false;
        }
    }
    MailSenderName = headerName(MailSenderName, true, int(kFromField.size()));
    MailRecipientName = headerName(MailRecipientName, false, int(kToField.size()));
    MailBody = BuildMessage(MailBody);
    if (SMTPDebugmode) {
        m_log.clear();
        m_log << QStringLiteral("Start");
    }
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!m_extraCa.isEmpty())
        conf.addCaCertificates(m_extraCa);
    // With VerifyPeer a certificate that fails the check ends the handshake with an error, so no
    // login follows. The name compared with the certificate is the configured server name.
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(conf);
    m_socket->setPeerVerifyName(SMTPServer);

    // Set before connecting, since the error handler ignores whatever arrives in state 11.
    m_state = 1;
    QEventLoop loop;
    connect(this, &ctlSMTPRelay::finished, &loop, &QEventLoop::quit);
    m_timer->start(m_timeoutMs);
    m_limit->start(m_sendLimitMs);
    m_socket->connectToHost(SMTPServer, quint16(SMTPPort));
    // A connection that fails at once has already emitted finished. The loop was not running then
    // and the quit had no effect, so entering it now would wait forever.
    if (m_state != 11)
        loop.exec();
    return m_result;
}

// One call may bring part of a line or several replies. Unfinished text stays in m_buffer for the
// next call, and m_reply collects the lines of a reply until its last one arrives.
void ctlSMTPRelay::onReadyRead()
{
    m_buffer += m_socket->readAll();
    // Whole lines only; a reply ends with the line whose code is followed by a blank.
    for (;;) {
        // Looked at in each round because handling the previous reply may have ended the send
        // while lines are still in the buffer.
        if (m_state == 11)
            return;
        const qsizetype eol = m_buffer.indexOf('\n');
        const qsizetype lineSize = eol < 0 ? m_buffer.size() : eol + 1;
        // A line without its end yet is already held to the line limit, so a peer that never sends
        // a line feed cannot fill the buffer.
        if (lineSize > kMaxLine || m_replyBytes + (eol < 0 ? 0 : lineSize) > kMaxReply) {
            log(QStringLiteral("ERRORDie Antwort des Servers ist zu lang"));
            m_buffer.clear();
            m_reply.clear();
            finish(false);
            return;
        }
        if (eol < 0)
            return;
        QByteArray line = m_buffer.left(eol + 1);
        m_buffer.remove(0, eol + 1);
        m_replyBytes += line.size();
        const QString text = QString::fromUtf8(line);
        m_reply += text;
        QString bare = text;
        while (bare.endsWith(QLatin1Char('\n')) || bare.endsWith(QLatin1Char('\r')))
            bare.chop(1);
        // In "250-STARTTLS" the hyphen in fourth place announces more lines, and the keyword
        // starts at the fifth character.
        if (bare.size() > 3 && bare.at(3) == QLatin1Char('-')) {
            if (bare.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
                m_starttlsOffered = true;
            continue;
        }
        // The offer may also stand in the last line, as in "250 STARTTLS".
        if (bare.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
            m_starttlsOffered = true;
        const QString reply = m_reply;
        m_reply.clear();
        m_replyBytes = 0;
        bool ok = false;
        const int code = bare.left(3).toInt(&ok);
        log(reply.trimmed());
        // toInt also takes a sign, so "+25" would pass as a number without the digit test. An
        // empty line fails at ok before at(0) is reached. Either way the code becomes 0, which
        // ends the send below.
        handleReply(ok && bare.left(3).at(0).isDigit() ? code : 0, reply);
    }
}

// The state names the step whose answer is awaited: 1 greeting, 2 hello, 3 AUTH LOGIN, 4 user, 5
// password, 6 MAIL FROM, 7 RCPT TO, 8 DATA, 9 mail text, 12 STARTTLS, 13 the TLS handshake. The
// reply timer is stopped first, so every branch that goes on waiting must start it again, directly
// or through send().
void ctlSMTPRelay::handleReply(int code, const QString&)
{
    m_timer->stop();
    const int s = m_state;
    // Must stand before the general 220 case, which would pass this answer over. State 13 lasts
    // until the encrypted signal starts a new hello.
    if (code == 220 && s == 12) {
        log(QStringLiteral("STARTTLS"));
        m_state = 13;
        m_timer->start(m_timeoutMs);
        m_socket->startClientEncryption();
        return;
    }
    if (code == 220 && s != 13) {
        if (s != 1) {
            m_timer->start(m_timeoutMs);
            return; // a greeting only opens the dialogue
        }
        sendHello();
        return;
    }
    if (code == 250 && s == 2) {
        // An offered STARTTLS is taken up before AUTH LOGIN, so that user and password follow only
        // after the handshake.
        if (withAuth() && m_starttlsOffered && !m_tls) {
            m_state = 12;
            send("STARTTLS\r\n");
            return;
        }
        if (withAuth()) {
            m_state = 3;
            log(QStringLiteral("AUTH LOGIN"));
            send("AUTH LOGIN\r\n");
        } else {
            m_state = 6;
            log(QStringLiteral("MailFrom Auth"));
            send("MAIL FROM: <" + wire(MailSenderEMail) + ">\r\n");
        }
        return;
    }
    // The server asks twice with 334: in state 3 the user is sent and the state becomes 4, then
    // the password and 5.
    if (code == 334 && (s == 3 || s == 4)) {
        m_state = s + 1;
        log(s == 3 ? QStringLiteral("AUTH USER") : QStringLiteral("AUTH PASS"));
        send(Base64Encode(s == 3 ? SMTPAuthUser : SMTPAuthPass, 0).toLatin1() + "\r\n");
        return;
    }
    if (code == 235 && s == 5) {
        m_state = 6;
        log(QStringLiteral("Mailfrom"));
        send("MAIL FROM: <" + wire(MailSenderEMail) + ">\r\n");
        return;
    }
    if (code == 250 && s == 6) {
        m_state = 7;
        log(QStringLiteral("RCPT TO"));
        QByteArray out = "RCPT TO: <" + wire(MailRecipientEMail) + ">\r\n";
        // With a copy address both commands go out together. The first acceptance moves on to
        // DATA, so the answer to the second arrives in state 8, where a 250 is passed over and a
        // code from 400 up ends the send.
        if (!MailSenderEMailCC.isEmpty())
            out += "RCPT TO: <" + wire(MailSenderEMailCC) + ">\r\n";
        send(out);
        return;
    }
    if ((code == 250 || code == 251) && s == 7) {
        // A test ends once a recipient has been accepted, so no mail text is sent.
        if (m_testOnly) {
            quitAndFinish();
            return;
        }
        m_state = 8;
        log(code == 250 ? QStringLiteral("DATA1") : QStringLiteral("DATA2"));
        send("DATA\r\n");
        return;
    }
    if (code == 354 && s == 8) {
        m_state = 9;
        log(QStringLiteral("SEND BODY"));
        send(dataText(Clock::instance().now(), MailSenderName, MailSenderEMail, MailRecipientName,
                      MailRecipientEMail, MailBody));
        return;
    }
    if (code == 250 && s == 9) {
        m_state = 10;
        log(QStringLiteral("QUIT"));
        quitAndFinish();
        return;
    }
    // Stands after the expected pairs and applies in every state: a refusal at any step ends the
    // send as failed.
    if (code >= 400) {
        log(QStringLiteral("CLOSE1"));
        finish(false);
        return;
    }
    // A reply the state does not expect but the table lists elsewhere is passed over.
    static const int known[] = {220, 235, 250, 251, 334, 354};
    // Waiting goes on with a fresh reply limit. Any other code, such as 221 or the 0 of an
    // unreadable line, falls through to the failure below.
    for (int k : known)
        if (code == k) {
            m_timer->start(m_timeoutMs);
            return;
        }
    log(QStringLiteral("CLOSE2"));
    finish(false);
}

AddressRefused::AddressRefused(const QString& text)
    : errors::Error(5, text)
{
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Nothing is written to the relay until all addresses have passed, so a refused call leaves its
// properties as they were.
bool Send_SMTP(ctlSMTPRelay& relay, const QString& Sender, const QString& Recv, const QString& Msg,
               const QString& Kopie, bool debugmode, bool Testonly)
{
    VELMORA_PROC("modMail", "Public Function Send_SMTP(ByVal Sender As String, ByVal Recv As String, ByVal Msg As String, Kopie As String, Optional debugmode As Boolean = False, Optional Testonly As Boolean = False) As Boolean");
    Q_UNUSED(debugmode);
    QString senderName, senderAddress, recvName, recvAddress;
    if (!splitAddress(Sender, senderName, senderAddress) || !splitAddress(Recv, recvName, recvAddress))
        throw errors::Error(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    // A pasted address brings its line break along; one inside (in the address
    // or in front of a "<" that follows it) would start a command of its own.
    senderAddress = senderAddress.trimmed();
    recvAddress = recvAddress.trimmed();
    const QString copy = Kopie.trimmed();
    const struct
    {
        bool broken;
        const char16_t* text;
    } checks[] = {
        {hasLineBreak(recvName) || hasLineBreak(recvAddress), u"Die Adresse des Empfängers enthält einen Zeilenumbruch."},
        {hasLineBreak(copy), u"Die Adresse für die Kopie enthält einen Zeilenumbruch."},
        {hasLineBreak(senderName) || hasLineBreak(senderAddress), u"Die Adresse des Absenders enthält einen Zeilenumbruch."},
    };
    // The first broken entry in the order recipient, copy, sender decides the message.
    for (const auto& c : checks)
        if (c.broken)
            throw AddressRefused(QString::fromUtf16(c.text) + QStringLiteral("\rDie Email wurde nicht versendet."));
    const Settings& s = settings();
    relay.SMTPDebugmode = false;
    relay.MailRecipientName = recvName;
    relay.MailRecipientEMail = recvAddress;
    relay.MailSenderName = senderName;
    relay.MailSenderEMail = senderAddress;
    relay.MailSenderEMailCC = copy;
    relay.MailBody = Msg;
    relay.SMTPPort = s.SMTPPort;
    relay.SMTPServer = s.SMTPServer;
    // The login data is cleared in the other case because the relay may have been used before;
    // values left over would make withAuth() true and start a login.
    if (s.Auth == 1) {
        relay.SMTPAuthPass = s.Kennwort;
        relay.SMTPAuthUser = s.Konto;
    } else {
        relay.SMTPAuthPass.clear();
        relay.SMTPAuthUser.clear();
    }
    return relay.SendMail(Testonly);
}

} // namespace velmora::postelo
