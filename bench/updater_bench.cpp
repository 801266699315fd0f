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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <zip.h>

using namespace velmora;

namespace {

constexpr qsizetype kSize = 50 * 1024 * 1024;

// Half noise, half text: roughly what an update's programs and pages give.
QByteArray payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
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

void waitFor(const bool& done)
{
    QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_DownloadUpdater(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("update/update.zip"));
    server();
    for (auto _ : state) {
        updater::FileDownload d;
        bool done = false, ok = false;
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
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            out.write(reply->readAll());
            done = true;
        });
        waitFor(done);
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
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("update.zip"));
        const QByteArray data = payload(kSize);
        zip_t* z = zip_open(QFile::encodeName(p).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        const qsizetype piece = kSize / 10;
        for (int i = 0; i < 10; ++i) {
            zip_source_t* src = zip_source_buffer(z, data.constData() + i * piece, zip_uint64_t(piece), 0);
            const QByteArray name = (i == 0 ? QByteArray("Vorlagen\\page") : QByteArray("bin/file")) +
                                    QByteArray::number(i);
            zip_file_add(z, name.constData(), src, 0);
        }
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
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString path = dir.filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            FILE* out = fopen(QFile::encodeName(path).constData(), "wb");
            zip_file_t* in = zip_fopen_index(z, zip_uint64_t(i), 0);
            zip_int64_t got;
            while ((got = zip_fread(in, buffer.get(), 1 << 20)) > 0)
                fwrite(buffer.get(), 1, size_t(got), out);
            zip_fclose(in);
            fclose(out);
        }
        zip_discard(z);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

BENCHMARK(BM_DownloadUpdater)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DownloadBareQnam)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackUpdater)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackBareLibzip)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
