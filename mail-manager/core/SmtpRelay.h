#pragma once

#include "common/errors/ErrorReporter.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTimer;

// The SMTP sender: one mail per SendMail over a socket driven by the event
// loop. Replies are read as whole lines, a multi-line reply counting once;
// every wait has a time limit and the whole send one more; a server that
// offers STARTTLS gets the password only over the checked encrypted connection.
namespace velmora::postelo {

class ctlSMTPRelay : public QObject
{
    Q_OBJECT
public:
    explicit ctlSMTPRelay(QObject* parent = nullptr);
    ~ctlSMTPRelay() override;

    QString MailSenderName;
    QString MailSenderEMail;
    QString MailSenderEMailCC;
    QString MailRecipientName;
    QString MailRecipientEMail;
    QString MailSubject;
    QString MailBody;
    QString SMTPServer;
    qint32 SMTPPort = 0;
    QString SMTPAuthUser;
    QString SMTPAuthPass;
    bool SMTPDebugmode = false;
    // The log lines, each followed by CR LF.
    QString SMTPDebugOutput() const;

    // How long one reply is waited for (60 s unless set).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // How long the whole send may take, whatever the server answers (180 s unless set).
    void setSendLimitMs(int ms) { m_sendLimitMs = ms; }
    int sendLimitMs() const { return m_sendLimitMs; }
    // Authorities the server's certificate is checked against besides the system's.
    void addCaCertificates(const QList<QSslCertificate>& certificates);

    // Sends the mail the properties describe (or, in test mode, stops after the
    // accepted recipients); returns when the dialogue is over, the event loop
    // running meanwhile. True when the server accepted the mail. An address
    // with a line break is refused before connecting (False).
    bool SendMail(bool Testonly);

    int state() const { return m_state; }
    bool usedTls() const { return m_tls; }

signals:
    void finished(bool ok);

private:
    void onReadyRead();
    void handleReply(int code, const QString& text);
    void send(const QByteArray& line);
    void finish(bool ok);
    void quitAndFinish();
    void log(const QString& line);
    bool withAuth() const;
    void sendHello();

    QSslSocket* m_socket;
    QTimer* m_timer;
    QTimer* m_limit;
    QByteArray m_buffer;
    QString m_reply;
    qsizetype m_replyBytes = 0;
    QStringList m_log;
    QList<QSslCertificate> m_extraCa;
    int m_state = 11;
    bool m_result = false;
    bool m_testOnly = false;
    bool m_tls = false;
    bool m_starttlsOffered = false;
    int m_timeoutMs = 60000;
    int m_sendLimitMs = 180000;
};

// The address a send refuses: the German text says which one holds a line break.
class AddressRefused : public errors::Error
{
public:
    explicit AddressRefused(const QString& text);
};

// True when the text holds a CR or LF, which would end a command line early.
bool hasLineBreak(const QString& text);

// Sends one mail with the account settings: Sender and Recv as "Name <address>"
// or a bare address, Msg with its first line "subject: ...", Kopie a copy
// address or "". Throws errors::Error 5 for an address with "<" but no ">",
// and AddressRefused for an address that keeps a line break once the blanks
// and line breaks around it are dropped.
bool Send_SMTP(ctlSMTPRelay& relay, const QString& Sender, const QString& Recv, const QString& Msg,
               const QString& Kopie, bool debugmode = false, bool Testonly = false);

} // namespace velmora::postelo
