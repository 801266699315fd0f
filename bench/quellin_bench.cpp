#include "marketplace-access/ReplyBuffer.h"
#include "marketplace-access/clsEbay.h"
#include "platform/registry/Registry.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>

namespace {

constexpr qint64 kPiece = 16 * 1024;

// Hands out its bytes 16 KB at a time, as a socket does.
class PieceDevice : public QIODevice
{
public:
    explicit PieceDevice(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    qint64 bytesAvailable() const override
    {
        return qMin(kPiece, m_data.size() - m_pos) + QIODevice::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 n = qMin(max, m_data.size() - m_pos);
        memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

QByteArray page(qint64 size)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
    QByteArray body;
    body.reserve(size);
    const QByteArray row = "<tr><td>Gr\xf6\xdf"
                           "e \x80 12,50 item=123456789</td></tr>\n";
    while (head.size() + body.size() < size)
        body += row;
    return QByteArray(head + body).left(size);
}

// One reply taken in piece by piece and decoded. Freeing the results is left
// out of the timing: returning large blocks to the system costs a TLB flush
// whose price depends on the machine's load, not on this code.
void receive(benchmark::State& state, const QByteArray& reply)
{
    state.PauseTiming();
    auto device = std::make_unique<PieceDevice>(reply);
    auto buffer = std::make_unique<velmora::quellin::ReplyBuffer>();
    QString text;
    state.ResumeTiming();
    while (buffer->readFrom(*device) > 0) {
    }
    text = buffer->takeText();
    benchmark::DoNotOptimize(text.constData());
    state.PauseTiming();
    text = QString();
    buffer.reset();
    device.reset();
    state.ResumeTiming();
}

// Receiving a reply in 16 KB pieces and turning it into text once the server closed.
void BM_ReceiveAndDecode(benchmark::State& state)
{
    const QByteArray reply = page(state.range(0) * 1024 * 1024);
    for (auto _ : state)
        receive(state, reply);
    state.SetBytesProcessed(state.iterations() * reply.size());
}
// The fastest of several runs is the figure least disturbed by other load.
double fastest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_ReceiveAndDecode)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// The same with the body in chunked transfer coding of 16 KB chunks.
void BM_ReceiveChunkedAndDecode(benchmark::State& state)
{
    const QByteArray plain = page(state.range(0) * 1024 * 1024);
    const qsizetype bodyStart = plain.indexOf("\r\n\r\n") + 4;
    QByteArray reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (qsizetype i = bodyStart; i < plain.size(); i += kPiece) {
        const QByteArray chunk = plain.mid(i, kPiece);
        reply += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    reply += "0\r\n\r\n";
    for (auto _ : state)
        receive(state, reply);
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ReceiveChunkedAndDecode)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// A whole request on loopback: connect, send, receive until the server closes, decode.
void BM_RequestOverLoopback(benchmark::State& state)
{
    QTemporaryDir registryDir;
    qputenv("VELMORA_REGISTRY_DIR", registryDir.path().toLocal8Bit());
    const QByteArray reply = page(state.range(0) * 1024 * 1024);
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &reply] {
            if (!s->readAll().contains("\r\n\r\n"))
                return;
            s->write(reply);
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    });
    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Server");
    using velmora::registry::Hive;
    velmora::registry::write(Hive::LocalMachine, key, QStringLiteral("RatingHost"),
                             QStringLiteral("127.0.0.1"));
    velmora::registry::write(Hive::LocalMachine, key, QStringLiteral("RatingPort"),
                             QString::number(server.serverPort()));
    for (auto _ : state) {
        velmora::quellin::clsEbay e;
        bool done = false;
        QObject::connect(&e, &velmora::quellin::clsEbay::Finished, [&] { done = true; });
        e.GetAllBewertungen(QStringLiteral("abc"), 1);
        QDeadlineTimer deadline(10000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The server's sockets drop themselves; their DeferredDelete events
        // go out here, as nothing outside exec() sends them otherwise.
        velmora::bench::deleteDropped();
        if (!done)
            state.SkipWithError("no reply");
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_RequestOverLoopback)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    // Keep freed blocks in the process so every size is measured with warm
    // memory; otherwise whether glibc hands a block back to the system (and the
    // next run pays page faults for it) flips between the two sizes compared.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
