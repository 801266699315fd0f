/*
 * Drives the updater's windows and message boxes and checks what the user would see. The main
 * window is tested together with an UpdateRun: Form_Load takes the start argument, a click on the
 * start button fetches the index from a fake server, and Form_Unload saves the proxy settings.
 * RecordingPorts stands between the run and the user, recording questions and giving prepared
 * answers. The status window, the splash and the boxes are tested on their own. Captions are also
 * checked for being cut off.
 */
#include "updater/core/Translator.h"
#include "updater/core/UpdateRun.h"
#include "updater/tests/UpdaterTestSupport.h"
#include "updater/ui/UpdaterUi.h"
#include "updater/ui/frmSplash.h"
#include "updater/ui/frmStatus.h"
#include "updater/ui/frmmain.h"

#include "platform/profile/Profile.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;
using velmora::test::FakeMarketplace;

namespace {

// Saves a picture only when RENUVIK_SHOTS names a folder. The result of save() is ignored, so a
// picture that cannot be written does not fail a test.
void saveShot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("RENUVIK_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

TEST(UpdaterWindow, ShowsTheEvaluatedTableAndOffer)
{
    velmora::test::TempSuite suite;
    FakeMarketplace fake;
    suite.writeFile(QStringLiteral("Velmora"), programWithVersion(QStringLiteral("2.0.0.7")));
    const QString tikora = suite.writeFile(QStringLiteral("Tikora"), programWithVersion(QStringLiteral("1.2.0.0")));
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Tikora"), tikora);
    QByteArray index;
    for (int n = 0; n < 10; ++n) {
        const QByteArray label = n == 0 ? "NEU" : n == 9 ? "Tikora" : "Tool";
        const QByteArray newest = n == 9 ? "001003000" : "002000007";
        index += label + "--!--" + newest + "--!--http://x/a.zip--!--1500--!--x--!--000000000--!--http://x/a.zip--!--1500\r\n";
    }
    fake.setDefaultReply("HTTP/1.0 200 OK\r\n\r\n" + index);

    RecordingPorts ports;
    // The offer is declined, so the test can look at the window as it stands after the comparison,
    // with no download behind it.
    ports.answerQuestion = false;
    // The run is handed the ports and the window is handed the run. Declared in this order, they
    // are destroyed in reverse, and none outlives what it was given.
    UpdateRun run(ports, suite.programDir());
    frmmain window(run);
    // The window has to be shown, because isVisible() on the row labels below is false as long as
    // their window is hidden.
    window.show();
    ASSERT_TRUE(run.Form_Load({QStringLiteral("0.0.0-!-velmora-!-http://127.0.0.1/quorupdate/-!-127.0.0.1:%1-!-Velmora")
                                   .arg(fake.port())}));
    EXPECT_FALSE(window.txtProxyServer()->isEnabled());
    QTest::mouseClick(window.cmdStart(), Qt::LeftButton);
    // The question comes after the index has been fetched and evaluated, so waiting for it ensures
    // that the table is filled.
    ASSERT_TRUE(waitUntil([&] { return !ports.matching(QStringLiteral("question")).isEmpty(); }));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.row(0).labName->text(), QStringLiteral("Programm"));
    EXPECT_EQ(window.row(0).lblversionpc->text(), QStringLiteral("2.0.7"));
    EXPECT_EQ(window.row(0).lblvergleich->text(), QStringLiteral("="));
    EXPECT_TRUE(window.row(9).labName->isVisible());
    EXPECT_EQ(window.row(9).lblinternetversion->text(), QStringLiteral("1.3.0"));
    EXPECT_EQ(window.row(9).lblvergleich->text(), QStringLiteral("<"));
    EXPECT_FALSE(window.row(3).labName->isVisible()); // not installed
    EXPECT_EQ(window.lblstatus()->text(), QStringLiteral("Neues Update verfügbar"));
    // One file of 1500 KB: just row 9 counts, since row 0 is up to date.
    EXPECT_EQ(window.lblanzahl()->text(), QStringLiteral("1"));
    EXPECT_EQ(window.lblkb()->text(), QStringLiteral("1.500 KB"));
    EXPECT_FALSE(window.cmdStart()->isEnabled());
    // An empty result means that no caption was found cut off.
    EXPECT_EQ(velmora::test::clippedCaptions(window), "");
    EXPECT_EQ(velmora::test::cutTitle(window), "");
    saveShot(window, "offer");
}

TEST(UpdaterWindow, ProxyBoxAndEnglishCaptions)
{
    velmora::test::TempSuite suite;
    // The bare [x] header at the end keeps the section with the window title from being the last
    // one in the file.
    suite.writeFile(QStringLiteral("bin/languageupd.ini"),
                    "[Proxyserver verwenden]\r\nEN=Use proxy server\r\n[Beenden]\r\nEN=Quit\r\n"
                    "[Quor Internet Update]\r\nEN=Quor Internet Update (EN)\r\n[x]\r\n");
    profile::setString(suite.configIni(), QStringLiteral("Lang"), QStringLiteral("Sprache"), QStringLiteral("1"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("1"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Server"), QStringLiteral("proxy.example"));
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Port"), QStringLiteral("3128"));

    // The run needs its ports before the window exists, and the window needs the run. The pointer
    // closes this circle afterwards and has to be set before Form_Load, which has the captions
    // translated through it.
    struct Ports : RecordingPorts
    {
        frmmain* window = nullptr;
        void translateWindow(Translator& t) override { window->subTranslateForm(t); }
    } ports;
    UpdateRun run(ports, suite.programDir());
    frmmain window(run);
    ports.window = &window;
    ASSERT_TRUE(run.Form_Load({QStringLiteral("1.0.0-!-k-!-http://h/-!-h-!-Velmora")}));
    EXPECT_EQ(window.chkUseProxy()->text(), QStringLiteral("Use proxy server"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quor Internet Update (EN)"));
    // The saved 1 means Checked and the saved 2 PartiallyChecked. Qt numbers these two the other
    // way round, so a plain cast between box value and check state would swap them.
    EXPECT_EQ(window.chkUseProxy()->checkState(), Qt::Checked);
    EXPECT_TRUE(window.txtProxyServer()->isEnabled());
    EXPECT_EQ(window.txtProxyPort()->text(), QStringLiteral("3128"));

    // Unchecking locks the fields and reaches the run at once, without waiting for the window to
    // close.
    window.chkUseProxy()->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(window.txtProxyPort()->isEnabled());
    EXPECT_EQ(run.proxy().box, 0);
    window.chkUseProxy()->setCheckState(Qt::PartiallyChecked);
    window.txtProxyPort()->setText(QStringLiteral("8080"));
    // Unloading writes the current state of the box and the fields to the registry, replacing the
    // 1 and 3128 set at the start.
    run.Form_Unload();
    EXPECT_EQ(readRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy")), QStringLiteral("2"));
    EXPECT_EQ(readRegistry(QStringLiteral("PROXY"), QStringLiteral("Port")), QStringLiteral("8080"));
    // Untranslated captions were logged.
    QFile log(suite.programDir() + QStringLiteral("/fnGetLangString.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[Versionsinformationen]\nDE=Versionsinformationen\n"));
}

TEST(UpdaterWindow, StatusWindowUnpacksAndCloses)
{
    velmora::test::TempSuite suite;
    const QString zip = suite.programDir() + QStringLiteral("/update/u.zip");
    // The folder for the archive is created before makeZip writes into it.
    QDir().mkpath(suite.programDir() + QStringLiteral("/update"));
    ASSERT_TRUE(makeZip(zip, {{QStringLiteral("bin\\languageupd.ini"), QByteArray(4096, 'l')}}));
    frmStatus status(zip, suite.programDir(), suite.programDir() + QStringLiteral("/Vorlagen"));
    // Showing the dialog starts the unpacking, and exec() returns once the dialog has closed
    // itself. Nothing here presses a button, so Accepted comes from the finished unpacking.
    EXPECT_EQ(status.exec(), QDialog::Accepted);
    // The label shows the entry name as stored, with its backslash, while the file on disk lies in
    // a real bin folder.
    EXPECT_EQ(status.labName()->text(), QStringLiteral("bin\\languageupd.ini"));
    EXPECT_EQ(status.prbStatus()->value(), 100);
    EXPECT_TRUE(QFile::exists(suite.programDir() + QStringLiteral("/bin/languageupd.ini")));
}

TEST(UpdaterWindow, SplashAndStatusCaptionsFit)
{
    frmSplash splash([] {});
    // The cancel button is made visible so that its caption is part of the check.
    splash.cmdAbbrechen()->setVisible(true);
    splash.show();
    // The layout is measured only after the window has really appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, 60000));
    EXPECT_EQ(velmora::test::clippedCaptions(splash), "");
    saveShot(splash, "splash");

    // Not shown: showing starts the unpacking.
    frmStatus status{QString(), QString(), QString()};
    // A long name with an umlaut stands in for the entry being unpacked, to test the label's
    // width.
    status.labName()->setText(QStringLiteral("Vorlagen\\Verkaufsbestätigung.dat"));
    // A window that was never shown has not been fitted to its contents, so this is done by hand
    // before measuring.
    status.adjustSize();
    saveShot(status, "status");
    EXPECT_EQ(velmora::test::clippedCaptions(status), "");
    EXPECT_EQ(velmora::test::cutTitle(status), "");
}

// Each box offers its two answers, and where the desktop lays out "Nein"
// before "Ja" and "Abbrechen" before "OK", Return still takes Yes and OK.
TEST(UpdaterBoxes, ReturnTakesYesAndOkWhereTheNegativeComesFirst)
{
    velmora::test::TempSuite suite;
    UpdaterUi ui;
    // One box to test: ask opens it and returns true for the affirmative answer. The buttons are
    // kept in a multiset, which ignores their order on the desktop but still notices a missing or
    // doubled one.
    struct Case
    {
        QString text;
        std::function<bool()> ask;
        std::multiset<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton pressed;
    };
    const std::multiset<QMessageBox::StandardButton> yesNo{QMessageBox::Yes, QMessageBox::No};
    const QString offer = QStringLiteral("Eine neue Version ist verfügbar (1 Datei/en, 1.500 KB), "
                                         "möchten Sie das Update downloaden?");
    const QString install = QStringLiteral(
        "Soll das Update jetzt installiert werden?\nDie Updatedatei befindet sich im "
        "Anwendungspfad im Unterverzeichnis Update.");
    const Case cases[] = {
        {offer, [&] { return ui.question(QStringLiteral("Update verfügbar"), offer); }, yesNo,
         QMessageBox::Yes},
        {install, [&] { return ui.question(QStringLiteral("Update Installieren"), install); },
         yesNo, QMessageBox::Yes},
        {UpdateRun::timeoutText(),
         [&] { return ui.okCancel(UpdateRun::timeoutText()); },
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts as false, so a box that never gave its answer cannot pass the last check.
        bool answer = false;
        const auto boxes = velmora::test::answerWithReturn([&] { answer = c.ask(); });
        // Must stop the test on failure, because boxes[0] is read right after it. A second box
        // would also be an error.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].buttons(), c.buttons);
        // Names the button that Return really pressed; the answer below then shows that the box
        // turned it into true.
        EXPECT_EQ(boxes[0].pressed, c.pressed);
        EXPECT_TRUE(answer);
    }
}
