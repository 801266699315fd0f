/*
 * Drives whole updater runs against a loopback server, with recorded answers in place of windows.
 * Loading reads the argument, the proxy settings and the installed versions. A silent run then
 * checks on its own, while the others wait for the start button. The index leads to a question,
 * the downloads, a second question, the installation and the restart of the calling program. Work
 * goes on in the event loop, so tests wait for the quit call or a status text before they read the
 * recorded calls, whose texts and order are the main evidence.
 */
#include "updater/core/Unpack.h"
#include "updater/core/UpdateRun.h"
#include "updater/tests/UpdaterTestSupport.h"

#include "platform/profile/Profile.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"
#include "testsupport/Tinyproxy.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;
using velmora::test::FakeMarketplace;

namespace {

// A program folder with Velmora 2.0.7 and Lotrava 1.4.2 installed and an
// update server on a loopback port.
class UpdateRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        suite.writeFile(QStringLiteral("Velmora"), programWithVersion(QStringLiteral("2.0.0.7")));
        const QString lotrava =
            suite.writeFile(QStringLiteral("Lotrava"), programWithVersion(QStringLiteral("1.4.0.2")));
        writeRegistry(QStringLiteral("Tools"), QStringLiteral("Lotrava"), lotrava);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(fake.port()); }
    // Version 0.0.0 makes the run look up the installed versions itself. The silent prefix is
    // joined directly to the argument, and the port must appear in the base address and in the
    // host field.
    QStringList args(bool silent = false) const
    {
        return {(silent ? QStringLiteral("-silent") : QString()) + QStringLiteral("0.0.0-!-velmora-!-") +
                base() + QStringLiteral("/quorupdate/-!-127.0.0.1:%1-!-Velmora").arg(fake.port())};
    }
    // Both addresses and sizes are the same and the threshold is zero, so a test need not care
    // which of the two downloads the evaluation picks.
    QByteArray indexLine(const char* label, const char* newest, const QString& url, int kb) const
    {
        return QByteArray(label) + "--!--" + newest + "--!--" + url.toUtf8() + "--!--" +
               QByteArray::number(kb) + "--!--x--!--000000000--!--" + url.toUtf8() + "--!--" +
               QByteArray::number(kb);
    }
    // The reply has no length, so its end is the closing of the connection. The path is fixed to
    // the product name in args(), and another product needs a reply of its own.
    void serveIndex(const QByteArray& body)
    {
        fake.setReply("/quorupdate/velmora.dat", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    }
    void serveFile(const QByteArray& path, const QByteArray& bytes)
    {
        fake.setReply(path, FakeMarketplace::httpOk(bytes, "application/octet-stream"));
    }
    // Builds the archive on disk, reads it back and deletes it, so that the program folder holds
    // no extra file when the run starts. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QByteArray zipBytes(const QList<ZipEntry>& entries)
    {
        const QString path = suite.programDir() + QStringLiteral("/made.zip");
        EXPECT_TRUE(makeZip(path, entries));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.remove();
        return bytes;
    }
    bool waitQuit() { return waitUntil([&] { return ports.quitCalled; }); }
    // Recorded form of the restart: program, a bar, then the arguments. A program started without
    // arguments ends with the bare bar.
    QString restartCall() const
    {
        return QStringLiteral("start ") + suite.programDir() + QStringLiteral("/Velmora|-update");
    }

    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    // A run calls these ports later from the event loop, so they must outlive it. The runs are
    // locals or temporaries of the tests and are gone before the fixture's members.
    RecordingPorts ports;
};

} // namespace

TEST_F(UpdateRunTest, OfferDownloadInstallAndRestart)
{
    const QByteArray lotravaZip = zipBytes({{QStringLiteral("Lotrava"), "new lotrava", 0100755}});
    // The stored name uses a backslash. It has to end up as the file Angebot.htm inside the folder
    // Vorlagen, not as one odd file name.
    const QByteArray mainZip = zipBytes({{QStringLiteral("Vorlagen\\Angebot.htm"), "<html>"}});
    serveFile("/files/lotrava.zip", lotravaZip);
    serveFile("/files/main.zip", mainZip);
    // Rounds up to whole KB, so 1 byte gives 1, 1024 give 1 and 1025 give 2. Rounding down would
    // give 0 for an archive below 1 KB.
    const auto kb = [](const QByteArray& b) { return int((b.size() + 1023) / 1024); };
    serveIndex(indexLine("NEU", "002000008", base() + QStringLiteral("/files/main.zip"), kb(mainZip)) + "\r\n" +
               indexLine("Lotrava", "001005000", base() + QStringLiteral("/files/lotrava.zip"), kb(lotravaZip)) +
               "\r\n");
    // The ports merely record the call. This hook does the real unpacking, so that the files can
    // be checked afterwards.
    ports.onUnpack = [&](const QString& zip) {
        subUnzipFiles(zip, suite.programDir(), suite.programDir() + QStringLiteral("/Vorlagen"));
    };
    QStringList counts;

    UpdateRun run(ports, suite.programDir());
    // The view holds just the latest text, so "1 von 2" is gone by the end of the run. Repeats are
    // dropped because viewChanged also comes for other changes.
    QObject::connect(&run, &UpdateRun::viewChanged, [&] {
        if (counts.isEmpty() || counts.last() != run.view().count)
            counts << run.view().count;
    });
    ASSERT_TRUE(run.Form_Load(args()));
    EXPECT_EQ(run.versions().value(0), QStringLiteral("2.0.7"));
    EXPECT_EQ(run.versions().value(1), QStringLiteral("1.4.2"));
    run.cmdStart_Click();
    // The button must be locked as soon as the click returns, before the event loop has delivered
    // an answer.
    EXPECT_FALSE(run.view().startEnabled);
    ASSERT_TRUE(waitQuit()) << ports.calls.join(QLatin1Char('\n')).toStdString();

    // The index request, byte for byte.
    ASSERT_GE(fake.requests().size(), 1);
    // The request line carries the full address although no proxy is set, and the version is
    // HTTP/1.0.
    EXPECT_EQ(fake.requests()[0], "GET " + base().toUtf8() +
                                      "/quorupdate/velmora.dat HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");

    const QStringList questions = ports.matching(QStringLiteral("question"));
    // The first question covers the download and gives the rounded sizes added up, the second
    // covers the installation. RecordingPorts says yes to both by default.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], QStringLiteral("question Update verfügbar|Eine neue Version ist verfügbar (2 Datei/en, %1 KB), "
                                           "möchten Sie das Update downloaden?")
                                .arg(kb(mainZip) + kb(lotravaZip)));
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("question Update Installieren|Soll das Update jetzt installiert werden?\n")));
    EXPECT_TRUE(counts.contains(QStringLiteral("1 von 2")));
    EXPECT_TRUE(counts.contains(QStringLiteral("2 von 2")));
    EXPECT_EQ(run.view().rows[1].sign, QStringLiteral("<"));
    EXPECT_TRUE(run.view().rowBold[1]);
    EXPECT_FALSE(run.view().rowRed[1]);

    // Installed last line first, then the caller restarted.
    const QString update = suite.programDir() + QStringLiteral("/update/");
    EXPECT_EQ(ports.matching(QStringLiteral("unpack")),
              (QStringList{QStringLiteral("unpack ") + update + QStringLiteral("lotrava.zip"),
                           QStringLiteral("unpack ") + update + QStringLiteral("main.zip")}));
    // The program file written in SetUp must have been replaced by the one from the archive.
    QFile lotrava(suite.programDir() + QStringLiteral("/Lotrava"));
    ASSERT_TRUE(lotrava.open(QIODevice::ReadOnly));
    EXPECT_EQ(lotrava.readAll(), QByteArray("new lotrava"));
    EXPECT_TRUE(QFile::exists(suite.programDir() + QStringLiteral("/Vorlagen/Angebot.htm")));
    // Unpacked archives start nothing, so the restart of the caller is the single start.
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});
    EXPECT_TRUE(ports.matching(QStringLiteral("message")).isEmpty()) << ports.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UpdateRunTest, AFailedDownloadIsReportedAndTheRestGoesOn)
{
    // 2048 bytes agree with the 2 KB in the index, so this download succeeds although the one
    // before it fails.
    serveFile("/files/setup.exe", QByteArray(2048, 'e'));
    fake.setReply("/files/gone.zip", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    serveIndex(indexLine("NEU", "002000008", base() + QStringLiteral("/files/gone.zip"), 4) + "\r\n" +
               indexLine("Lotrava", "001005000", base() + QStringLiteral("/files/setup.exe"), 2));
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load(args()));
    run.cmdStart_Click();
    ASSERT_TRUE(waitQuit());

    const QString update = suite.programDir() + QStringLiteral("/update/");
    // The missing file is reported twice: when its download fails, and again during installation,
    // which still goes through it and finds nothing on disk.
    EXPECT_EQ(ports.matching(QStringLiteral("message")),
              (QStringList{QStringLiteral("message critical||Fehler beim Download, Bitte versuchen Sie es später noch einmal."),
                           QStringLiteral("message plain||Die Datei ") + update +
                               QStringLiteral("gone.zip wurde auf Ihrem System nicht gefunden!")}));
    // The downloaded program is started; the caller then is not.
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{QStringLiteral("start ") + update + QStringLiteral("setup.exe|")});
    EXPECT_FALSE(QFile::exists(update + QStringLiteral("gone.zip")));
}

TEST_F(UpdateRunTest, UnknownTypeAndDeclinedInstallStillRestart)
{
    // The type check is case-sensitive: "setup.exe" is started in the test above, but ".EXE" is an
    // unknown type. Nothing was started for it, so the caller is restarted.
    serveFile("/files/readme.EXE", QByteArray(1024, 'r'));
    serveIndex(indexLine("NEU", "002000008", base() + QStringLiteral("/files/readme.EXE"), 1));
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load(args()));
    run.cmdStart_Click();
    ASSERT_TRUE(waitQuit());
    EXPECT_EQ(ports.matching(QStringLiteral("message")),
              QStringList{QStringLiteral("message plain||Unbekannter Dateityp: \n") + suite.programDir() +
                          QStringLiteral("/update/readme.EXE")});
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});

    RecordingPorts decline;
    // Yes to the download, no to the installation. A second set of ports keeps these calls apart
    // from those of the first run.
    decline.questionAnswers = {true, false};
    UpdateRun again(decline, suite.programDir());
    ASSERT_TRUE(again.Form_Load(args()));
    again.cmdStart_Click();
    ASSERT_TRUE(waitUntil([&] { return decline.quitCalled; }));
    EXPECT_TRUE(decline.matching(QStringLiteral("message")).isEmpty());
    EXPECT_EQ(decline.matching(QStringLiteral("start")), QStringList{restartCall()});
}

TEST_F(UpdateRunTest, SilentRunWithoutUpdateRestartsTheCaller)
{
    // 002000007 equals the installed 2.0.7, so there is nothing to offer.
    serveIndex(indexLine("NEU", "002000007", base() + QStringLiteral("/x.zip"), 1) + "\r\n");
    UpdateRun run(ports, suite.programDir());
    // No start click follows: in silent mode Form_Load begins the check itself, and the run also
    // quits without help.
    ASSERT_TRUE(run.Form_Load(args(true)));
    ASSERT_TRUE(waitQuit());
    EXPECT_EQ(run.view().status, QStringLiteral("Kein Update verfügbar"));
    EXPECT_EQ(run.view().rows[0].sign, QStringLiteral("="));
    EXPECT_TRUE(ports.matching(QStringLiteral("question")).isEmpty());
    EXPECT_EQ(ports.matching(QStringLiteral("closeSplash")).size(), 1);
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});
}

TEST_F(UpdateRunTest, TimeOutRetryDirectThenCancel)
{
    fake.setMode(FakeMarketplace::Mode::NeverAnswer);
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load(args(true)));
    ASSERT_TRUE(fake.waitForRequests(1));
    // The test calls the ticks by hand. Ten must not show the skip button, and the eleventh,
    // called after this loop, must show it once.
    for (int i = 0; i < 10; ++i)
        run.Timer1_Timer();
    EXPECT_TRUE(ports.matching(QStringLiteral("showSkip")).isEmpty());
    run.Timer1_Timer();
    EXPECT_EQ(ports.matching(QStringLiteral("showSkip")).size(), 1);

    // Ticks that arrive while the question is open do not ask again.
    ports.answerOkCancel = true;
    // Calls a tick from inside the open question, as a running timer could. Without a guard the
    // question would open again within itself.
    ports.onOkCancel = [&] { run.Timer1_Timer(); };
    // Eleven ticks are done and 49 follow, so the question comes at the 60th. OK sets the counter
    // back to 0 and sends a second request, which the server must see.
    for (int i = 11; i < 60; ++i)
        run.Timer1_Timer();
    EXPECT_EQ(ports.matching(QStringLiteral("okCancel")), QStringList{QStringLiteral("okCancel ") + UpdateRun::timeoutText()});
    EXPECT_EQ(run.timeOut(), 0);
    ASSERT_TRUE(fake.waitForRequests(2));
    EXPECT_FALSE(ports.quitCalled);

    ports.onOkCancel = {};
    ports.answerOkCancel = false;
    // Counting starts again from 0, so another 60 ticks lead to the question. This time it is
    // cancelled, which quits and restarts the caller.
    for (int i = 0; i < 60; ++i)
        run.Timer1_Timer();
    EXPECT_TRUE(ports.quitCalled);
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});
}

TEST_F(UpdateRunTest, SkipButtonEndsAtTheNextTick)
{
    fake.setMode(FakeMarketplace::Mode::NeverAnswer);
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load(args(true)));
    run.cmdAbbrechen_Click();
    run.Timer1_Timer();
    // No waiting here: the quit must have been requested by the time the tick returns, even though
    // the server never answers.
    EXPECT_TRUE(ports.quitCalled);
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});
}

TEST_F(UpdateRunTest, GreyedBoxSendsTheIndexThroughTheProxyOnly)
{
    velmora::test::Tinyproxy proxy;
    ASSERT_TRUE(proxy.waitReady());
    // Value 2 is the greyed state of the box: the index goes through the proxy, the files go
    // directly. Server and port must be stored before Form_Load reads them.
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("2"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Port"), QString::number(proxy.port()));
    serveFile("/files/main.zip", zipBytes({{QStringLiteral("a.txt"), "a"}}));
    serveIndex(indexLine("NEU", "002000008", base() + QStringLiteral("/files/main.zip"), 1));
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load(args()));
    EXPECT_EQ(run.proxy().box, 2);
    run.cmdStart_Click();
    ASSERT_TRUE(waitQuit());
    const QByteArray log = proxy.log();
    EXPECT_TRUE(log.contains("/quorupdate/velmora.dat")) << log.constData();
    EXPECT_FALSE(log.contains("/files/main.zip")) << log.constData();
    // The server sees both requests, one passed on by the proxy and one direct. The second has a
    // bare path and HTTP/1.1, which shows that it came from the download and not through the
    // proxy.
    ASSERT_EQ(fake.requests().size(), 2);
    EXPECT_TRUE(fake.requests()[1].startsWith("GET /files/main.zip HTTP/1.1"));
}

TEST_F(UpdateRunTest, BadProxyInSilentModeEndsWithoutRestart)
{
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("1"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Server"), QStringLiteral("proxy"));
    // "80a" is not a number, so loading fails with one message. Even in silent mode the caller is
    // not restarted, and no connection is opened.
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Port"), QStringLiteral("80a"));
    UpdateRun run(ports, suite.programDir());
    EXPECT_FALSE(run.Form_Load(args(true)));
    EXPECT_EQ(ports.matching(QStringLiteral("message")),
              QStringList{QStringLiteral("message critical|kein gültiger Proxy angegeben|"
                                         "Bitte einen Proxy mit Port angeben oder das Feld Proxy abhaken!")});
    EXPECT_TRUE(ports.matching(QStringLiteral("start")).isEmpty());
    EXPECT_EQ(fake.connectionCount(), 0);
}

TEST_F(UpdateRunTest, LoadFailures)
{
    // The prefix alone leaves an empty argument, which ends loading without a message.
    EXPECT_FALSE(UpdateRun(ports, suite.programDir()).Form_Load({QStringLiteral("-silent")}));
    EXPECT_TRUE(ports.calls.isEmpty());

    // Three fields are too few. The parser's error number 9 appears in the message.
    EXPECT_FALSE(UpdateRun(ports, suite.programDir()).Form_Load({QStringLiteral("1.0.0-!-k-!-b")}));
    EXPECT_EQ(ports.calls, QStringList{QStringLiteral("message critical|Fehlermeldung|Fehler:9\nfrmmain\n\n"
                                                      "Renuvik\nIndex außerhalb des gültigen Bereichs")});
    // The cases share the same ports, so the record is emptied before the next one is compared as
    // a whole.
    ports.calls.clear();

    // The box value must be a number. Text ends in the type mismatch message.
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("x"));
    EXPECT_FALSE(UpdateRun(ports, suite.programDir()).Form_Load(args()));
    EXPECT_EQ(ports.calls, QStringList{QStringLiteral("message critical||Laufzeitfehler '13':\n\nTypen unverträglich")});
    ports.calls.clear();

    // The proxy value has to be valid again, or loading would stop at the previous error and not
    // reach the version check. There the registered tool points to a file that does not exist.
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("0"));
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Rezumo"), suite.programDir() + QStringLiteral("/gone"));
    EXPECT_FALSE(UpdateRun(ports, suite.programDir()).Form_Load(args()));
    ASSERT_EQ(ports.calls.size(), 1);
    EXPECT_TRUE(ports.calls[0].startsWith(QStringLiteral("message warning||Bei der Versionsüberprüfung ist ein Fehler aufgetreten!\n")));
}

TEST_F(UpdateRunTest, ExplicitVersionAndEnglishTexts)
{
    // The section name is the German text itself, written as UTF-8 bytes, and the key EN holds its
    // translation. The language setting below switches the run to English.
    suite.writeFile(QStringLiteral("bin/languageupd.ini"),
                    "[Kein Update verf\xc3\xbcgbar]\r\nEN=No update available\r\n[x]\r\n");
    profile::setString(suite.configIni(), QStringLiteral("Lang"), QStringLiteral("Sprache"), QStringLiteral("1"));
    serveIndex(indexLine("Presido", "001004000", base() + QStringLiteral("/p.zip"), 1) + "\r\n");
    UpdateRun run(ports, suite.programDir());
    ASSERT_TRUE(run.Form_Load({QStringLiteral("1.4.0-!-presido-!-") + base() + QStringLiteral("/quorupdate/-!-127.0.0.1:%1-!-Velmora").arg(fake.port())}));
    // A version other than 0.0.0 is taken as given, so the list holds this single entry and the
    // installed programs are not looked up.
    EXPECT_EQ(run.versions(), QStringList{QStringLiteral("1.4.0")});
    // The second field names the index file, here presido.dat, which serveIndex does not provide.
    // The reply must be in place before the click sends the request. 001004000 equals 1.4.0, so
    // there is no update.
    fake.setReply("/quorupdate/presido.dat", "HTTP/1.0 200 OK\r\n\r\n" + indexLine("Presido", "001004000", base() + QStringLiteral("/p.zip"), 1));
    run.cmdStart_Click();
    ASSERT_TRUE(waitUntil([&] { return run.view().status == QStringLiteral("No update available"); }));
    EXPECT_FALSE(ports.quitCalled); // not silent: the window waits for "Beenden"
    run.cmdEnde_Click();
    EXPECT_TRUE(ports.quitCalled);
    EXPECT_EQ(ports.matching(QStringLiteral("start")), QStringList{restartCall()});
}

TEST_F(UpdateRunTest, AnIndexAnswerOverOneMegabyteEndsTheCheckWithTheTimeOutQuestion)
{
    const QByteArray head = "HTTP/1.0 200 OK\r\n\r\n" + indexLine("NEU", "002000007", base() + QStringLiteral("/x.zip"), 1);
    // Padded with empty lines, which the evaluation skips.
    const auto answer = [&](qsizetype size) {
        QByteArray a = head;
        while (a.size() + 2 <= size)
            a += "\r\n";
        if (a.size() < size)
            a += ' ';
        return a;
    };
    struct Case
    {
        const char* name;
        qsizetype size;
        FakeMarketplace::Mode mode;
        bool refused;
    };
    // An answer of exactly the limit is still evaluated, and one more byte is refused. In the last
    // case the connection stays open, so the refusal must come from the byte count and cannot wait
    // for the end.
    const Case cases[] = {
        {"exactly the limit", IndexRequest::kMaxAnswer, FakeMarketplace::Mode::Answer, false},
        {"one byte over", IndexRequest::kMaxAnswer + 1, FakeMarketplace::Mode::Answer, true},
        {"never closed", 8 * IndexRequest::kMaxAnswer, FakeMarketplace::Mode::AnswerNoClose, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New ports for each case. Their default answer to the time-out question is cancel, which
        // is what the refused cases rely on.
        RecordingPorts asked;
        fake.setMode(c.mode);
        fake.setReply("/quorupdate/velmora.dat", answer(c.size));
        UpdateRun run(asked, suite.programDir());
        ASSERT_TRUE(run.Form_Load(args()));
        run.cmdStart_Click();
        if (c.refused) {
            // Cancel ends the run as after the time-out.
            ASSERT_TRUE(waitUntil([&] { return asked.quitCalled; }));
            EXPECT_EQ(asked.matching(QStringLiteral("okCancel")),
                      QStringList{QStringLiteral("okCancel ") + UpdateRun::timeoutText()});
            // The status still shows the check in progress, so nothing of the oversized answer was
            // evaluated.
            EXPECT_EQ(run.view().status, QStringLiteral("Überprüfe auf Updates"));
            EXPECT_EQ(asked.matching(QStringLiteral("start")), QStringList{restartCall()});
        } else {
            // The index offers the installed 2.0.7, so an accepted answer ends in this status. The
            // run is not silent and must be ended by the button.
            ASSERT_TRUE(waitUntil([&] { return run.view().status == QStringLiteral("Kein Update verfügbar"); }));
            EXPECT_TRUE(asked.matching(QStringLiteral("okCancel")).isEmpty());
            run.cmdEnde_Click();
        }
    }
}
