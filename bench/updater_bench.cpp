/*
 * Times the download and the unpacking of a 50 MB update, each beside a floor that does the same
 * work with bare Qt or libzip calls. One server answers the plain speed comparison; a second one
 * streams from its own thread, so that the growth of this process's memory can be put down to the
 * client. Both servers and the archive take their bytes from the same generator and are built
 * once. Each download ends by setting a flag that waitFor() watches while it runs the event loop;
 * the benchmark then checks the result itself.
 */
#include "updater/core/FileDownload.h"
#include "updater/core/Unpack.h"

#include "testsupport/FakeMarketplace.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <zip.h>

using namespace velmora;

namespace {

// 52428800 bytes. Half of it is a multiple of four, as payload() needs for its noise, and a tenth
// of it is a whole number, as archive() needs for its pieces.
constexpr qsizetype kSize = 50 * 1024 * 1024;

// Half noise, half text: roughly what an update's programs and pages give.
QByteArray payload(qsizetype size)
{
    // The bytes start out undefined; the two loops together write every one of them.
    QByteArray data(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so the results stay comparable.
    QRandomGenerator gen(42);
    for (qsizetype i = 0; i < size / 2; i += 4) {
        const quint32 v = gen.generate();
        memcpy(data.data() + i, &v, 4);
    }
    const QByteArray text = "<html><body>Angebot Vorlage Text </body></html>\n";
    for (qsizetype i = size / 2; i < size; ++i)
        data[i] = text[i % text.size()];
    return data;
}

// Holds one prepared answer for BM_DownloadUpdater and BM_DownloadBareQnam. Both touch server()
// before their loops, so building the 50 MB is not timed.
struct Server
{
    test::FakeMarketplace fake;
    QString url;
    Server()
    {
        fake.setReply("/update.zip", test::FakeMarketplace::httpOk(payload(kSize), "application/zip"));
        url = QStringLiteral("http://127.0.0.1:%1/update.zip").arg(fake.port());
    }
};

Server& server()
{
    static Server s;
    return s;
}

// Sleeps in the event loop as the program does: a polling loop would take the
// pinned CPU from the network and server threads it waits for.
void waitFor(const bool& done)
{
    // Gives up after 60 seconds without saying so, which is why the callers check their own result
    // afterwards.
    QDeadlineTimer deadline(60000);
    QTimer wake; // the deadline is checked at least this often
    wake.start(100);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Replies the download drops wait for their DeferredDelete events, which
    // nothing outside exec() sends.
    velmora::bench::deleteDropped();
}

// An update server on its own thread that sends one shared answer in 256 KB
// steps, each only when the socket has passed on the last, so the server side
// holds next to nothing and what grows is the client's.
class StreamingServer
{
public:
    explicit StreamingServer(const QByteArray& body)
        : m_answer("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n"
                   "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body)
    {
        // The server has to belong to the thread before it listens, so that its connections are
        // handled there. The thread must be running before the blocking call below, or that call
        // would never return.
        m_server.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_server,
            [this] {
                // The constructor waits for this step, so port() gives the real port as soon as
                // the object exists.
                m_server.listen(QHostAddress::LocalHost);
                QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { serve(); });
            },
            Qt::BlockingQueuedConnection);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void serve()
    {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // The state of one connection, shared by its handlers: -1 until the request has been
            // read, then the number of answer bytes handed to the socket.
            auto sent = std::make_shared<qsizetype>(-1);
            const auto more = [this, socket, sent] {
                constexpr qsizetype kStep = 256 * 1024;
                // Adds a step only while less than 256 KB wait in the socket, so its buffer stays
                // below 512 KB.
                while (*sent >= 0 && *sent < m_answer.size() && socket->bytesToWrite() < kStep) {
                    const qsizetype n = std::min(kStep, m_answer.size() - *sent);
                    socket->write(m_answer.constData() + *sent, n);
                    *sent += n;
                }
                // Closes only after the last byte has left the buffer. The answer announces
                // "Connection: close", and the bare client takes the disconnect as its end.
                if (*sent == m_answer.size() && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            // The blank line that ends a request's header starts the answer. The check for a
            // negative value keeps later data from starting it again.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, sent, more] {
                if (*sent < 0 && socket->readAll().contains("\r\n\r\n")) {
                    *sent = 0;
                    more();
                }
            });
            // Every time the socket has passed bytes on, the next step is topped up, so no timer
            // is needed.
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    const QByteArray m_answer;
    QThread m_thread;
    QTcpServer m_server;
};

// Left running to the end of the process: its thread outlives the application.
StreamingServer& streamingServer()
{
    static StreamingServer* s = new StreamingServer(payload(kSize));
    return *s;
}

// Finds one line of the process status and returns its number: "VmRSS:    51200 kB" gives 51200.
// An unreadable file or a missing field gives 0.
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so the content is read in one go.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// How far the peak resident size rose above the size at its start.
class PeakGrowth
{
public:
    PeakGrowth()
    {
        // Freed memory still resident would take in the growth unseen.
        malloc_trim(0);
        // "5" resets the peak to the present size.
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        // The write is buffered and reaches the kernel when refs is closed at the end of the
        // constructor, still before the work that is measured.
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        m_startKb = statusKb("VmRSS:");
    }
    // A peak of 61440 kB after a start at 51200 kB gives 10 MB.
    double mb() const { return double(statusKb("VmHWM:") - m_startKb) / 1024.0; }

private:
    qint64 m_startKb = 0;
};

// The updater's download of 50 MB from the streaming server; peak_MB is the
// largest rise of the peak resident size over one download.
void BM_DownloadUpdaterStreamed(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("update/update.zip"));
    const QString url = QStringLiteral("http://127.0.0.1:%1/update.zip").arg(streamingServer().port());
    // Returns an empty string on success. The blank added to the failure text keeps the result
    // from being empty even when there is no text, so a failure is still noticed.
    const auto download = [&] {
        updater::FileDownload d;
        bool done = false, ok = false;
        QObject::connect(&d, &updater::FileDownload::Finished, [&](bool r) {
            ok = r;
            done = true;
        });
        // The expected size is passed in KB, here 51200. Waiting makes sense only if the download
        // has started, since otherwise the flag might never be set.
        if (d.Download(url, dest, double(kSize) / 1024.0))
            waitFor(done);
        return ok ? QString() : d.failure() + QStringLiteral(" ");
    };
    // A process's first request also loads Qt's network plugins; that stays out.
    download();
    double peak = 0;
    for (auto _ : state) {
        // Created right before the download, so the growth belongs to this round alone; the
        // counter keeps the largest of all rounds.
        PeakGrowth growth;
        const QString failure = download();
        peak = std::max(peak, growth.mb());
        if (!failure.isEmpty())
            state.SkipWithError(qPrintable(failure));
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

// The floor: the same answer read from a bare socket; with the argument 1 the
// bytes are also written to a file, as a download must.
void BM_DownloadBareSocket(benchmark::State& state)
{
    const bool toFile = state.range(0) != 0;
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("update.zip"));
    // One buffer serves all rounds, so the floor holds only this much of the answer itself at a
    // time.
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    double peak = 0;
    for (auto _ : state) {
        PeakGrowth growth;
        // A fresh file each time, as the download writes one.
        QFile::remove(dest);
        QFile out(dest);
        if (toFile)
            out.open(QIODevice::WriteOnly);
        QTcpSocket socket;
        // Keeps a proxy set for the application from standing between this client and the local
        // server.
        socket.setProxy(QNetworkProxy::NoProxy);
        qint64 received = 0;
        bool done = false;
        QObject::connect(&socket, &QTcpSocket::connected, [&] {
            socket.write("GET /update.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        });
        // Reads until the socket has nothing more to give. A result of 0 or less ends the loop.
        const auto drain = [&] {
            qint64 n;
            while ((n = socket.read(chunk.data(), chunk.size())) > 0) {
                received += n;
                if (toFile)
                    out.write(chunk.constData(), n);
            }
        };
        QObject::connect(&socket, &QTcpSocket::readyRead, drain);
        // The last bytes may still be waiting when the connection closes, so they are read before
        // the flag is set.
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
            drain();
            done = true;
        });
        socket.connectToHost(QHostAddress::LocalHost, streamingServer().port());
        waitFor(done);
        peak = std::max(peak, growth.mb());
        // The count includes the header of the answer, which is not stripped, so a complete
        // download lies a little above kSize.
        if (received < kSize)
            state.SkipWithError("short read");
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_DownloadUpdater(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("update/update.zip"));
    server();
    for (auto _ : state) {
        updater::FileDownload d;
        bool done = false, ok = false;
        // The result is stored before the flag that ends the waiting, so ok is valid when
        // waitFor() returns because of it.
        QObject::connect(&d, &updater::FileDownload::Finished, [&](bool r) {
            ok = r;
            done = true;
        });
        if (!d.Download(server().url, dest, double(kSize) / 1024.0))
            state.SkipWithError("download did not start");
        waitFor(done);
        if (!ok)
            state.SkipWithError(qPrintable(d.failure()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_DownloadBareQnam(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("update.zip"));
    server();
    for (auto _ : state) {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QFile out(dest);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(server().url)));
        bool done = false;
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
        // Data that arrived with the end of the reply is written here before the flag is set.
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            out.write(reply->readAll());
            done = true;
        });
        waitFor(done);
        // Closing flushes the file's buffer; the size check below would otherwise miss the last
        // part.
        out.close();
        delete reply;
        if (QFileInfo(dest).size() != kSize)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

// Ten entries of 5 MB, deflated, one below the template folder.
QString archive()
{
    // Static like the path, because the folder and the archive in it are deleted together with
    // this object and both unpacking benchmarks need them.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("update.zip"));
        const QByteArray data = payload(kSize);
        zip_t* z = zip_open(QFile::encodeName(p).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        const qsizetype piece = kSize / 10;
        for (int i = 0; i < 10; ++i) {
            // The final 0 leaves the memory with the caller. libzip does not copy it, so data must
            // stay alive until zip_close has read it.
            zip_source_t* src = zip_source_buffer(z, data.constData() + i * piece, zip_uint64_t(piece), 0);
            // Entry 0 is named "Vorlagen\page0" with a backslash, the others "bin/file1" to
            // "bin/file9", so unpacking has to deal with both separators.
            const QByteArray name = (i == 0 ? QByteArray("Vorlagen\\page") : QByteArray("bin/file")) +
                                    QByteArray::number(i);
            zip_file_add(z, name.constData(), src, 0);
        }
        // The entries are only compressed and written here.
        zip_close(z);
        return p;
    }();
    return path;
}

void BM_UnpackUpdater(benchmark::State& state)
{
    const QString zip = archive();
    QTemporaryDir dir;
    for (auto _ : state) {
        const updater::UnpackResult r =
            updater::subUnzipFiles(zip, dir.path(), dir.filePath(QStringLiteral("Vorlagen")));
        // Every one of the ten entries must be written; later rounds write over the files of the
        // first.
        if (r.written != 10)
            state.SkipWithError("unpacking failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_UnpackBareLibzip(benchmark::State& state)
{
    const QString zip = archive();
    QTemporaryDir dir;
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (auto _ : state) {
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
            // Turns "Vorlagen\page0" into "Vorlagen/page0". On Linux the backslash would otherwise
            // become part of a file name.
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString path = dir.filePath(name);
            // fopen does not create folders, so the parent has to exist first.
            QDir().mkpath(QFileInfo(path).absolutePath());
            FILE* out = fopen(QFile::encodeName(path).constData(), "wb");
            zip_file_t* in = zip_fopen_index(z, zip_uint64_t(i), 0);
            zip_int64_t got;
            // zip_fread gives 0 at the end of an entry and a negative number on an error; both end
            // the loop.
            while ((got = zip_fread(in, buffer.get(), 1 << 20)) > 0)
                fwrite(buffer.get(), 1, size_t(got), out);
            zip_fclose(in);
            fclose(out);
        }
        // Closes the archive without writing, as nothing in it was changed.
        zip_discard(z);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

BENCHMARK(BM_DownloadUpdater)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DownloadBareQnam)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DownloadUpdaterStreamed)->Unit(benchmark::kMillisecond)->Iterations(3);
// Runs twice, first only reading and then also writing to a file, so the cost of the file can be
// told from that of the network.
BENCHMARK(BM_DownloadBareSocket)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackUpdater)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackBareLibzip)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
