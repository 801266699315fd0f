// A client in a process of its own for the two-process tests. Commands arrive
// on standard input, one a line: "link ITEM", "unlink ITEM", "exec TEXT"; TEXT
// and the values it prints are percent-encoded UTF-8. It prints what happens, one
// event a line, and ends when its input closes.
// With "--serve SERVICE" it is a server instead: topic "Talk", item txtQR, every
// command becomes the item's text; it prints "serving" once it listens.
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringDecoder>

#include <cstdio>
#include <unistd.h>

using velmora::dde::DdeClient;
using velmora::dde::DdeServer;

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray pct(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

// QString::fromUtf8 would drop a leading byte-order mark.
QString unpct(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return dec(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QSocketNotifier stdinReady(STDIN_FILENO, QSocketNotifier::Read);
    if (args.size() == 3 && args.at(1) == QStringLiteral("--serve")) {
        DdeServer server(args.at(2), QStringLiteral("Talk"));
        server.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
        QObject::connect(&server, &DdeServer::executeRequested,
                         [&server](quint64, const QString& command) {
                             server.setItem(QStringLiteral("txtQR"), command);
                         });
        if (!server.listen()) {
            say("listenFailed " + pct(server.errorString()));
            return 1;
        }
        QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof(buf)) <= 0) {
                stdinReady.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        say("serving");
        return app.exec();
    }
    if (args.size() < 4)
        return 2;
    DdeClient client;
    QObject::connect(&client, &DdeClient::connected, [] { say("connected"); });
    QObject::connect(&client, &DdeClient::connectFailed,
                     [](const QString& e) { say("connectFailed " + pct(e)); });
    QObject::connect(&client, &DdeClient::disconnected, [] { say("disconnected"); });
    QObject::connect(&client, &DdeClient::linked, [](const QString& item, const QString& value) {
        say("linked " + item.toUtf8() + ' ' + pct(value));
    });
    QObject::connect(&client, &DdeClient::linkFailed, [](const QString& item, const QString&) {
        say("linkFailed " + item.toUtf8());
    });
    QObject::connect(&client, &DdeClient::itemChanged,
                     [](const QString& item, const QString& value) {
                         say("changed " + item.toUtf8() + ' ' + pct(value));
                     });
    QObject::connect(&client, &DdeClient::executeFinished, [](quint32 id, bool ok) {
        say("executed " + QByteArray::number(id) + (ok ? " 1" : " 0"));
    });
    client.connectToServer(args.at(1), args.at(2), args.at(3).toInt());

    QByteArray input;
    QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
        char buf[65536];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof(buf));
        if (n <= 0) {
            stdinReady.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input.append(buf, n);
        qsizetype nl;
        while ((nl = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(nl);
            input.remove(0, nl + 1);
            const qsizetype sp = line.indexOf(' ');
            const QByteArray verb = line.left(sp);
            const QByteArray rest = sp < 0 ? QByteArray() : line.mid(sp + 1);
            if (verb == "link")
                client.link(QString::fromUtf8(rest));
            else if (verb == "unlink")
                client.unlink(QString::fromUtf8(rest));
            else if (verb == "exec")
                say("sent " + QByteArray::number(client.execute(unpct(rest))));
        }
    });
    return app.exec();
}
