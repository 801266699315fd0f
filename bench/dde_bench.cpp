// Round trip of the conversation: an execute request, the server's handler sets
// an item, the linked client sees the change. Run in one process and across two
// (this program started again with --serve as the server).
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace velmora::dde;

namespace {

const QString kTalk = QStringLiteral("Talk");
const QString kItem = QStringLiteral("txtQR");

// The process id keeps benchmark runs at the same time apart: tag "two" in process 4711 gives
// "bench-two-4711".
QString serviceName(const char* tag)
{
    return QStringLiteral("bench-%1-%2")
        .arg(QString::fromLatin1(tag))
        .arg(QCoreApplication::applicationPid());
}

// The server's side of the round trip: every command becomes the item's text.
void serveEcho(DdeServer& server)
{
    // Both callers run this before listen(), so the item exists when the first client asks for it.
    server.addItem(kItem, QStringLiteral("txtQR"));
    QObject::connect(
        &server, &DdeServer::executeRequested,
        [&server](quint64, const QString& command) { server.setItem(kItem, command); });
}

// Sleeps until an event arrives, handles it and tests again. There is no time limit: a condition
// that no event fulfils blocks for good.
template <class Pred> bool spinUntil(Pred pred)
{
    while (!pred())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

// Requests the link without waiting for the connection, then waits for the outcome of both. Either
// failure signal also ends the wait, with false as the result.
bool connectAndLink(DdeClient& client, const QString& service)
{
    bool linked = false, failed = false;
    QObject::connect(&client, &DdeClient::linked,
                     [&](const QString&, const QString&) { linked = true; });
    QObject::connect(&client, &DdeClient::linkFailed, [&] { failed = true; });
    QObject::connect(&client, &DdeClient::connectFailed, [&] { failed = true; });
    client.connectToServer(service, kTalk);
    client.link(kItem);
    spinUntil([&] { return linked || failed; });
    return linked;
}

void roundTrips(benchmark::State& state, DdeClient& client)
{
    const int size = int(state.range(0));
    QString seen;
    QObject::connect(&client, &DdeClient::itemChanged,
                     [&](const QString&, const QString& value) { seen = value; });
    qint64 n = 0;
    for (auto _ : state) {
        // Each command differs from the last, so the item changes every time.
        QString command = QString::number(++n);
        // Pads to a constant length however many digits the counter has: for size 8, the first
        // command is "1" and seven fillers, the twelfth "12" and six.
        command += QString(size - command.size(), QChar(0x00FC));
        client.execute(command);
        // The leading number tells this answer from the one before, so an older value can't end
        // the wait.
        spinUntil([&] { return seen.size() == command.size() && seen == command; });
    }
    state.SetBytesProcessed(state.iterations() * size * 2);
}

// Server and client share one thread, so the event loop in spinUntil drives both sides of the
// conversation.
void BM_DdeRoundTripInProcess(benchmark::State& state)
{
    DdeServer server(serviceName("in"), kTalk);
    serveEcho(server);
    if (!server.listen()) {
        state.SkipWithError("listen failed");
        return;
    }
    DdeClient client;
    if (!connectAndLink(client, server.service())) {
        state.SkipWithError("link failed");
        return;
    }
    roundTrips(state, client);
}
BENCHMARK(BM_DdeRoundTripInProcess)->Arg(8)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_DdeRoundTripTwoProcesses(benchmark::State& state)
{
    const QString service = serviceName("two");
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), service});
    // The child prints its line only after listen() succeeded, so the client never connects too
    // early. A child that fails to listen exits without output and ends up here too.
    if (!server.waitForReadyRead(5000)) {
        state.SkipWithError("server did not start");
        return;
    }
    {
        // The inner scope destroys the client before the server is told to stop.
        DdeClient client;
        if (connectAndLink(client, service))
            roundTrips(state, client);
        else
            state.SkipWithError("link failed");
    }
    // End of input is the child's signal to quit; it is killed if it hasn't gone after 3 seconds.
    server.closeWriteChannel();
    if (!server.waitForFinished(3000))
        server.kill();
    server.waitForFinished();
}
BENCHMARK(BM_DdeRoundTripTwoProcesses)->Arg(8)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The server process of the two-process run: ends when its input closes.
int serve(const QString& service)
{
    DdeServer server(service, kTalk);
    serveEcho(server);
    if (!server.listen())
        return 1;
    std::puts("ready");
    // Standard output is a pipe here and buffered, so without the flush the parent would wait in
    // vain for the line.
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof(buf)) <= 0) {
            // A closed input stays readable, so the notifier would keep firing until the loop
            // ends.
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before the benchmark library sees the arguments, so the child runs as a server only.
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0)
        return serve(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
