// Sending 100 mails of 10 KB to a local SMTP server (aiosmtpd) through the
// mail manager's sender, against the same bytes sent by a bare socket client
// in the same run (target: at most 1.5x); and quoted-printable encoding of a
// 1 MB body against one scan of it (a pass over every character; target: 3x).
#include "mail-manager/core/Mime.h"
#include "mail-manager/core/SmtpRelay.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora::postelo;

namespace {

// One iteration sends this many mails, so a reported time is for 100 mails and not for one.
constexpr int kMails = 100;

// A Python child process that lives as long as this object. The constructor blocks until the child
// has printed its first line, or for 20 seconds at most.
struct Server
{
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;
    Server()
    {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VELMORA_SOURCE_DIR "/mail-manager/tests/smtp_server.py"), dir.path()});
        QByteArray out;
        const QDeadlineTimer deadline(20000);
        // The line may arrive in pieces, so output is gathered until a line break shows up. The
        // short wait lets the deadline be checked about five times a second.
        while (!deadline.hasExpired() && !out.contains('\n')) {
            process.waitForReadyRead(200);
            out += process.readAllStandardOutput();
        }
        // Skips the first five characters of the output and reads the rest as the port number.
        // Without any output the text is empty and the port becomes 0.
        port = quint16(out.mid(5).trimmed().toUInt());
    }
    ~Server()
    {
        // Gives the child end of file on its standard input. It then has 5 seconds to exit before
        // the destructor of QProcess kills it.
        process.closeWriteChannel();
        process.waitForFinished(5000);
    }
};

// Both send benchmarks call this before their timed loop, so the start of Python is not in their
// times.
Server& server()
{
    static Server s;
    return s;
}

QString body10k()
{
    QString b;
    // Counts characters, not encoded bytes, and appends whole lines: 139 lines of 74 characters
    // give 10286, the first multiple past 10240.
    while (b.size() < 10 * 1024)
        b += QStringLiteral("Vielen Dank für Ihren Einkauf, die Ware geht morgen auf die Reise. Grüße\r\n");
    return b;
}

void BM_SendWithRelay(benchmark::State& state)
{
    const quint16 port = server().port;
    const QString body = body10k();
    ctlSMTPRelay relay;
    for (auto _ : state) {
        for (int i = 0; i < kMails; ++i) {
            // Every field is set again for each mail, so no mail depends on what the last SendMail
            // left in the relay.
            relay.MailSenderName = QStringLiteral("Händler");
            relay.MailSenderEMail = QStringLiteral("ich@example.org");
            relay.MailRecipientName.clear();
            relay.MailRecipientEMail = QStringLiteral("du@example.org");
            relay.MailBody = QStringLiteral("subject: Ihr Kauf\r\n") + body;
            relay.SMTPServer = QStringLiteral("127.0.0.1");
            relay.SMTPPort = port;
            if (!relay.SendMail(false))
                state.SkipWithError("not sent");
        }
    }
}
BENCHMARK(BM_SendWithRelay)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reads one SMTP reply and compares the code of its last line. A hyphen as fourth character marks
// a line that is followed by another: "250-SIZE" is skipped, "250 OK" ends the reply. A line that
// takes more than 10 seconds gives false.
bool expect(QTcpSocket& s, const char* code)
{
    QByteArray line;
    for (;;) {
        while (!s.canReadLine())
            if (!s.waitForReadyRead(10000))
                return false;
        line = s.readLine();
        if (line.size() < 4 || line.at(3) != '-')
            break;
    }
    return line.startsWith(code);
}

void BM_SendWithBareSocket(benchmark::State& state)
{
    const quint16 port = server().port;
    // The same bytes the relay sends.
    const QString message = BuildMessage(QStringLiteral("subject: Ihr Kauf\r\n") + body10k());
    // Built once before the timed loop, so the floor holds the connection and the dialogue but no
    // encoding.
    const QByteArray data = dataText(QDateTime::currentDateTime(), headerName(QStringLiteral("Händler"), true),
                                     QStringLiteral("ich@example.org"), QString(),
                                     QStringLiteral("du@example.org"), message);
    for (auto _ : state) {
        for (int i = 0; i < kMails; ++i) {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), port);
            // Once ok is false, the later expect calls are skipped by the short circuit, so a
            // failed mail does not wait 10 seconds at every step.
            bool ok = s.waitForConnected(5000) && expect(s, "220");
            s.write("HELO ich\r\n");
            ok = ok && expect(s, "250");
            s.write("MAIL FROM: <ich@example.org>\r\n");
            ok = ok && expect(s, "250");
            s.write("RCPT TO: <du@example.org>\r\n");
            ok = ok && expect(s, "250");
            s.write("DATA\r\n");
            ok = ok && expect(s, "354");
            // Nothing else is written before the 250 is awaited, so data must already end with the
            // line holding a single dot.
            s.write(data);
            ok = ok && expect(s, "250");
            s.write("QUIT\r\n");
            s.disconnectFromHost();
            if (!ok)
                state.SkipWithError("not sent");
        }
    }
}
BENCHMARK(BM_SendWithBareSocket)->Unit(benchmark::kMillisecond)->Iterations(1);

QString megabyte()
{
    // The line has characters outside ASCII, an equals sign and blanks before the line break, all
    // of which quoted-printable has to treat specially.
    QString b;
    while (b.size() < 1024 * 1024)
        b += QStringLiteral("Preis: 20 € = zwanzig Euro, Größe ½ m; Lieferung frei Haus.   \r\n");
    return b;
}

void BM_EncodeBody1MB(benchmark::State& state)
{
    const QString text = megabyte();
    for (auto _ : state) {
        QString cs;
        benchmark::DoNotOptimize(EncodeBody_qp(text, cs));
    }
}
BENCHMARK(BM_EncodeBody1MB)->Unit(benchmark::kMillisecond);

void BM_OneScanOf1MB(benchmark::State& state)
{
    const QString text = megabyte();
    for (auto _ : state) {
        int breaks = 0;
        for (const QChar c : text)
            breaks += c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // Without this use of the count the compiler could drop the whole scan.
        benchmark::DoNotOptimize(breaks);
    }
}
BENCHMARK(BM_OneScanOf1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
