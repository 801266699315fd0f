/*
 * Downloads files from a loopback server and checks what is left on disk and what is reported. A
 * small helper starts one download, runs the event loop until it finishes and hands back the
 * collected signals, so the tests read like synchronous calls. The size from the index, in KB, is
 * passed with the request and decides with the HTTP result whether the file stays. Further tests
 * cover silence, an unusable address, the proxy route, oversized bodies and the memory bound.
 */
#include "updater/core/FileDownload.h"
#include "updater/tests/UpdaterTestSupport.h"

#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"
#include "testsupport/Tinyproxy.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;
using velmora::test::FakeMarketplace;

namespace {

struct Outcome
{
    bool started = false;
    // Stays empty until Finished arrives. An empty value equals neither true nor false, so a wait
    // that runs out fails a test whichever result it expects.
    std::optional<bool> ok;
    qint64 lastLoaded = -1;
};

Outcome run(FileDownload& d, const QString& url, const QString& dest, std::optional<double> kb)
{
    Outcome o;
    // Both signals are connected before Download starts, so even a result reported at once is
    // recorded.
    QObject::connect(&d, &FileDownload::Finished, [&](bool ok) { o.ok = ok; });
    QObject::connect(&d, &FileDownload::Progress, [&](qint64 loaded, qint64, qint64) { o.lastLoaded = loaded; });
    o.started = d.Download(url, dest, kb);
    if (o.started)
        waitUntil([&] { return o.ok.has_value(); }, 60000);
    return o;
}

QString url(const FakeMarketplace& fake, const char* path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(fake.port()).arg(QLatin1String(path));
}

} // namespace

TEST(UpdaterDownload, OnlyA2xxCompleteBodyOfTheIndexSizeStays)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    const QByteArray body(5 * 1024, 'z');
    fake.setReply("/ok.zip", FakeMarketplace::httpOk(body, "application/zip"));
    fake.setReply("/missing.zip", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
    fake.setReply("/moved.zip", "HTTP/1.1 302 Found\r\nLocation: /ok.zip\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    fake.setReply("/short.zip", "HTTP/1.1 200 OK\r\nContent-Length: 6000\r\nConnection: close\r\n\r\n" + body);
    fake.setReply("/noinfo.zip", "HTTP/1.0 200 OK\r\n\r\n" + body.left(3000));
    const QString dest = suite.programDir() + QStringLiteral("/update/file.zip");

    struct Case
    {
        const char* path;
        double kb;
        bool ok;
    };
    // The body has 5120 bytes, which is 5 KB. "/moved.zip" must be followed to "/ok.zip".
    // "/short.zip" announces 6000 bytes, which round up to the 6 KB given, but ends after 5120.
    // "/ok.zip" with 9 is complete over HTTP yet too small for the index. "/noinfo.zip" has no
    // length, so the closed connection ends it and nothing but the index value reveals that 3000
    // bytes are too few.
    const Case cases[] = {
        {"/ok.zip", 5, true},     {"/missing.zip", 0, false}, {"/moved.zip", 5, true},
        {"/short.zip", 6, false}, {"/ok.zip", 9, false},      {"/noinfo.zip", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An older file of the same name never passes for a failed download.
        suite.writeFile(QStringLiteral("update/file.zip"), "stale");
        FileDownload d;
        const Outcome o = run(d, url(fake, c.path), dest, c.kb);
        ASSERT_TRUE(o.started);
        ASSERT_EQ(o.ok, c.ok) << d.failure().toStdString();
        EXPECT_EQ(QFile::exists(dest), c.ok);
        // The ".part" file must be gone after success as well as after failure.
        EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".part")));
        if (c.ok) {
            QFile f(dest);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), body);
            // The last progress report has to reach the full 5120 bytes, also for the redirected
            // download.
            EXPECT_EQ(o.lastLoaded, body.size());
        }
    }
}

TEST(UpdaterDownload, SilentServerTimesOutAndBadAddressFailsAtOnce)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    fake.setMode(FakeMarketplace::Mode::NeverAnswer);
    const QString dest = suite.programDir() + QStringLiteral("/update/slow.zip");
    FileDownload d;
    // The short limit makes the download itself report failure. If run's own wait ended first, ok
    // would stay empty and the comparison with false would fail.
    d.setTransferTimeout(300);
    const Outcome o = run(d, url(fake, "/slow.zip"), dest, 1);
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.ok, false);
    EXPECT_FALSE(QFile::exists(dest));

    FileDownload bad;
    // The address is refused by the return value, before the event loop runs, so there is no
    // Finished to wait for.
    EXPECT_FALSE(bad.Download(QStringLiteral("no address"), dest));
}

TEST(UpdaterDownload, ThroughTinyproxyWhenAsked)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    fake.setReply("/p.zip", FakeMarketplace::httpOk(QByteArray(2048, 'p')));
    velmora::test::Tinyproxy proxy;
    ASSERT_TRUE(proxy.waitReady());
    FileDownload d;
    d.setUseProxy(true);
    d.setProxyServer(QStringLiteral("127.0.0.1"));
    d.setProxyPort(proxy.port());
    const QString dest = suite.programDir() + QStringLiteral("/update/p.zip");
    const Outcome o = run(d, url(fake, "/p.zip"), dest, 2);
    EXPECT_EQ(o.ok, true) << d.failure().toStdString();
    // A client puts the whole address into the request line when it talks to a proxy and just the
    // path when it talks to the server, so this text shows the route taken. It is polled because
    // the proxy may write its log later than the download ends.
    const QByteArray absolute = "GET " + url(fake, "/p.zip").toUtf8();
    EXPECT_TRUE(waitUntil([&] { return proxy.log().contains(absolute); })) << proxy.log().constData();
}

TEST(UpdaterDownload, ABodyPastTheIndexSizeIsStoppedAtOnce)
{
    velmora::test::TempSuite suite;
    const QByteArray huge(4 * 1024 * 1024, 'h');
    const QByteArray bare = "HTTP/1.0 200 OK\r\n\r\n";
    // With 5 KB given, the bound is 6 * 1024 = 6144 bytes: 6143 still pass and 6144 do not. The
    // reply that stays open has no end to wait for, so its refusal must come from counting the
    // bytes received.
    struct Case
    {
        const char* name;
        QByteArray reply;
        FakeMarketplace::Mode mode;
        bool ok;
    };
    // The index gives 5 KB: anything from 6 KB on cannot be that file.
    const Case cases[] = {
        {"announced too long", FakeMarketplace::httpOk(huge), FakeMarketplace::Mode::Answer, false},
        {"unannounced, never ending", bare + huge, FakeMarketplace::Mode::AnswerNoClose, false},
        {"unannounced, one byte too many", bare + QByteArray(6 * 1024, 'x'), FakeMarketplace::Mode::Answer, false},
        {"unannounced, last byte that fits", bare + QByteArray(6 * 1024 - 1, 'x'), FakeMarketplace::Mode::Answer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMarketplace fake;
        fake.setMode(c.mode);
        fake.setReply("/big.zip", c.reply);
        const QString dest = suite.programDir() + QStringLiteral("/update/big.zip");
        FileDownload d;
        const Outcome o = run(d, url(fake, "/big.zip"), dest, 5);
        ASSERT_TRUE(o.started);
        ASSERT_EQ(o.ok, c.ok) << d.failure().toStdString();
        // Stopped for its size, not by the silence limit.
        EXPECT_EQ(d.failure().contains(QStringLiteral("the index gives")), !c.ok)
            << d.failure().toStdString();
        // Also holds when the reply is refused before a progress report, since lastLoaded then
        // keeps its -1.
        EXPECT_LT(o.lastLoaded, 6 * 1024); // never more written than can match
        EXPECT_EQ(QFile::exists(dest), c.ok);
        EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".part")));
    }
}

TEST(UpdaterDownload, TheReplyStaysNearItsBufferWhileTheProgramIsBusy)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    const QByteArray body(16 * 1024 * 1024, 'b');
    fake.setReply("/large.zip", FakeMarketplace::httpOk(body, "application/zip"));
    const QString dest = suite.programDir() + QStringLiteral("/update/large.zip");
    FileDownload d;
    // Zero doubles as the mark that no piece has been seen yet, which limits the pause below to
    // the first one.
    qint64 largestPiece = 0;
    // Sleeping inside the slot blocks this thread's event loop, so data that arrives meanwhile has
    // to wait in the reply. The next piece then shows how much the reply took in.
    QObject::connect(&d, &FileDownload::Progress, [&](qint64, qint64, qint64 piece) {
        // The first piece finds the program busy while the server goes on sending.
        if (largestPiece == 0)
            QThread::msleep(300);
        largestPiece = qMax(largestPiece, piece);
    });
    // 16 * 1024 * 1024 bytes give exactly 16384 KB, so the size check passes and the piece size is
    // what remains to be tested.
    const Outcome o = run(d, url(fake, "/large.zip"), dest, body.size() / 1024);
    ASSERT_EQ(o.ok, true) << d.failure().toStdString();
    EXPECT_EQ(QFileInfo(dest).size(), body.size());
    // Qt's network thread may pass on about one buffer more while the first is
    // read; unbounded, the reply took in most of the body meanwhile.
    EXPECT_LE(largestPiece, 3 * FileDownload::kReadBuffer);
}
