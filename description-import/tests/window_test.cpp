/*
 * Runs the import's windows against a launcher and a marketplace that live in the test process.
 * The first two tests let frmBrowser link to a DDE server and follow an item number from the
 * launcher's item to the page request and the status strip; the others measure captions and
 * control positions. The marketplace and the application proxy outlast a single test, so requests
 * are counted from a starting mark and the proxy is reset at the end. The launcher has to listen
 * before makeconnection runs.
 */
#include "description-import/core/DescriptionImport.h"
#include "description-import/ui/frmBrowser.h"
#include "description-import/ui/frmartikelinput.h"
#include "description-import/tests/HolventoTesting.h"

#include "common/launcherlink/LauncherItems.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/support/modSettingManager.h"
#include "common/widgets/MenuAdapter.h"
#include "platform/dde/DdeServer.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/FormChecks.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace velmora;

using holvento::test::MessageBoxes;
using holvento::test::processMarket;
using holvento::test::proxyThrough;
using test::waitFor;

// The launcher hands over an item number; the page comes from the marketplace
// stand-in through the suite's proxy, its description becomes the local page
// the viewer shows, and closing says goodbye and removes the page.
TEST(HolventoWindow, HandedOverItemIsLoadedCutAndShown)
{
    test::TempSuite suite;
    QTemporaryDir runtime;
    test::ScopedRuntimeDir runtimeDir(runtime.path());
    suite.writeFile(QStringLiteral("anzeige.html"), "<html><body>Start</body></html>");

    test::FakeMarketplace& market = processMarket();
    market.setMode(test::FakeMarketplace::Mode::Answer);
    // The reply is windows-1252, where \xF6 is one byte; the escape ends at the n because n is no
    // hex digit. Kopf and Fuss stand outside the two description marks and must not reach the
    // local page.
    market.setDefaultReply(test::FakeMarketplace::httpOk(
        "<html><head><title>Kanne 4711</title></head><body><p>Kopf</p>"
        "<!-- Begin Description --><b>Eine sch\xF6ne Kanne</b><!-- End Description -->"
        "<p>Fuss</p></body></html>",
        "text/html; charset=windows-1252"));
    proxyThrough(market);
    const qsizetype before = market.requests().size();

    dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQH"));
    ASSERT_TRUE(launcher.listen());
    QStringList heard;
    QObject::connect(&launcher, &dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { heard << c; });

    // The window deletes itself on close, so it is made with new and watched through a QPointer;
    // after the close only that pointer may be asked.
    auto* window = new holvento::ui::frmBrowser;
    QPointer<holvento::ui::frmBrowser> alive(window);
    // Pages the viewer has done with, loaded or not.
    QList<QUrl> ended;
    QObject::connect(window->brwWebBrowser()->page(), &QWebEnginePage::loadingChanged, window,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             ended << info.url();
                     });
    window->resize(1000, 700);
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Holvento"));
    EXPECT_EQ(test::clippedCaptions(*window), "");
    EXPECT_EQ(window->menu().caption(QStringLiteral("keyauktionsnummer")),
              QStringLiteral("Auktionsnummer eingeben"));
    window->makeconnection(60000);
    ASSERT_TRUE(waitFor([&] { return heard == QStringList{QStringLiteral("QH")}; }));

    // The values are written only after QH has come, so they arrive as changes on a standing link,
    // not as the value found at the link.
    launcher.setItem(QStringLiteral("txtQH"), QStringLiteral("nix"));
    // The blanks must be stripped: the page is 4711.html and the request says item=4711.
    launcher.setItem(QStringLiteral("txtQH"), QStringLiteral(" 4711 "));
    const QString local = suite.programDir() + QStringLiteral("/4711.html");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(local); }))
        << "status: " << window->lblhttp()->text().toStdString();
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared raw. The ö is still the single byte F6, not the two bytes C3 B6 of
    // UTF-8, so the page is written in a one-byte encoding, with the cut text between fixed tags
    // and a CRLF at the end.
    EXPECT_EQ(file.readAll(), QByteArray("<html><Body><b>Eine sch\xF6ne Kanne</b></Body></html>\r\n"));
    EXPECT_TRUE(waitFor([&] { return window->lblhttp()->text() == QStringLiteral("Kanne 4711"); }));
    // The file exists before the viewer has finished loading it, so the viewer's address is
    // checked only once that load has ended.
    ASSERT_TRUE(waitFor([&] { return ended.contains(QUrl::fromLocalFile(local)); }))
        << "loads ended: " << QUrl::toStringList(ended).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->brwWebBrowser()->url(), QUrl::fromLocalFile(local));
    ASSERT_GT(market.requests().size(), before);
    EXPECT_TRUE(market.requests().at(before).contains("ViewItem%26item=4711%26rd=1"));

    // A link inside the description leads nowhere: its load ends where it began.
    const QUrl elsewhere(QStringLiteral("http://example.com/"));
    // The load passes through GuardedPage, which refuses the address; the refusal still reports an
    // end, and the viewer keeps the local page.
    window->brwWebBrowser()->load(elsewhere);
    ASSERT_TRUE(waitFor([&] { return ended.contains(elsewhere); }));
    EXPECT_EQ(window->brwWebBrowser()->url(), QUrl::fromLocalFile(local));
    if (qEnvironmentVariableIsSet("VELMORA_SCREENSHOTS"))
        window->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/holvento.png"));

    // The close event says goodbye and cleans up before close() returns, while the window itself
    // is deleted later from the event loop; hence the separate wait for the pointer.
    window->close();
    EXPECT_TRUE(waitFor([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.value(1), QStringLiteral("QH-Close"));
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(waitFor([&] { return alive.isNull(); }, 60000));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Started from the bar, the import links to an item that holds what the
// launcher put there at its start, or a number written while the import was
// still starting. The start text is nothing to import: no message, no load.
// The number is loaded.
TEST(HolventoWindow, ValueAtTheLinkIsLoadedUnlessItIsTheStartText)
{
    test::TempSuite suite;
    QTemporaryDir runtime;
    test::ScopedRuntimeDir runtimeDir(runtime.path());
    suite.writeFile(QStringLiteral("anzeige.html"), "<html><body>Start</body></html>");
    test::FakeMarketplace& market = processMarket();
    // The load stays running while the test looks at its start.
    market.setMode(test::FakeMarketplace::Mode::NeverAnswer);
    proxyThrough(market);
    MessageBoxes boxes;

    struct Case
    {
        const char* before; // written into the item before the link, nullptr: untouched
        bool loads;
    };
    for (const Case c : {Case{nullptr, false}, Case{"4711", true}}) {
        SCOPED_TRACE(c.before ? c.before : "start text");
        const qsizetype before = market.requests().size();
        dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
        // Each item begins with the launcher's own start text, which is what the first case finds
        // at the link.
        for (const auto& [item, text] : link::launcherItems())
            launcher.addItem(item, text);
        ASSERT_TRUE(launcher.listen());
        if (c.before) {
            launcher.setItem(QStringLiteral("txtQH"), QStringLiteral("nix"));
            launcher.setItem(QStringLiteral("txtQH"), QString::fromLatin1(c.before));
        }
        // The launcher answers "QH" with nothing waiting for the import.
        QObject::connect(&launcher, &dde::DdeServer::executeRequested,
                         [&](quint64, const QString& cmd) {
                             if (cmd != QLatin1String("QH"))
                                 return;
                             launcher.setItem(QStringLiteral("txtQH"), QStringLiteral("nix"));
                             launcher.setItem(QStringLiteral("txtQH"), QString());
                         });

        auto* window = new holvento::ui::frmBrowser;
        QPointer<holvento::ui::frmBrowser> alive(window);
        bool answered = false;
        // The window connected its own handler in its constructor, and Qt calls directly connected
        // slots in the order of connection. When answered turns true, the import has already dealt
        // with the empty answer and the value before it, so the checks for no load do not pass
        // merely by being early.
        QObject::connect(&window->launcherLink(), &link::LauncherLink::itemChanged,
                         [&](const QString& v, bool atLink) {
                             answered = answered || (!atLink && v.isEmpty());
                         });
        window->show();
        window->makeconnection(60000);
        ASSERT_TRUE(waitFor([&] { return answered; }));
        // requestedUrl names the address asked for even when no page has arrived, so an unwanted
        // load would show here.
        const auto asked = [&] { return window->WebBrowser1()->requestedUrl().toString(); };
        if (c.loads) {
            // The empty answer came after the number and has not cleared it.
            EXPECT_EQ(window->import().sArtikel(), QStringLiteral("4711"));
            EXPECT_EQ(window->lblhttp()->text(), QStringLiteral("4711 wird geladen.........."));
            ASSERT_TRUE(market.waitForRequests(int(before) + 1));
            EXPECT_TRUE(market.requests().at(before).contains("item=4711%26rd=1"))
                << market.requests().at(before).toStdString();
        } else {
            EXPECT_EQ(window->import().sArtikel(), QString());
            EXPECT_EQ(window->lblhttp()->text(), QString());
            EXPECT_EQ(asked(), QString());
        }
        EXPECT_EQ(boxes.texts.join(QStringLiteral(" | ")).toStdString(), "");
        window->close();
        // The window's link reports into answered, a local of this pass, so the window must be
        // gone before the pass ends.
        EXPECT_TRUE(waitFor([&] { return alive.isNull(); }, 60000));
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Seen on screen: openbox cut the item dialog's caption to
// "Auktions- / … ikelnummer". The dialog is as wide as its caption needs and
// its controls keep their places to one another, centred.
// In a larger desktop font the window's fixed close button keeps its design
// font and shows its caption whole.
TEST(HolventoWindow, CloseButtonCaptionStaysWholeInALargerDesktopFont)
{
    test::TempSuite suite;
    QTemporaryDir runtime;
    test::ScopedRuntimeDir runtimeDir(runtime.path());
    suite.writeFile(QStringLiteral("anzeige.html"), "<html><body>Start</body></html>");
    for (const QFont& font : test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        const test::DesktopFont desktop(font);
        // This window is on the stack and is not closed here, because closing would make it delete
        // itself. The font is set before it so that it is built under that font.
        holvento::ui::frmBrowser window;
        window.resize(1000, 700);
        window.show();
        EXPECT_EQ(test::clippedCaptions(window), "");
    }
}

TEST(HolventoWindow, ItemDialogShowsItsCaptionWhole)
{
    holvento::test::QuietPorts ports;
    holvento::DescriptionImport import(ports, QDir::tempPath());
    holvento::ui::frmartikelinput dialog(import, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Auktions- / Artikelnummer"));
    EXPECT_EQ(test::cutTitle(dialog), "");
    EXPECT_TRUE(test::onlyCloseBox(dialog));
    EXPECT_EQ(dialog.height(), 106);
    const QRect box = dialog.txtAuktion()->geometry();
    EXPECT_EQ(box.size(), QSize(253, 20));
    EXPECT_EQ(box.y(), 40);
    // The label's design rectangle of 780, 60, 2370, 540 twips is 52, 4, 158, 36 pixels at 15
    // twips each; 52 is the text box's design x of 8 plus 44.
    EXPECT_EQ(dialog.Label1()->geometry(), QRect(box.x() + 44, 4, 158, 36));
    EXPECT_EQ(dialog.cmdOK()->geometry(), QRect(box.x() + 4, 72, 81, 25));
    EXPECT_EQ(dialog.Zuvaro1()->geometry(), QRect(box.x() + 172, 72, 81, 25));
    // 8 is the box's x in the 271 wide design. In a dialog 391 wide the box stands at 68: 60
    // pixels are added on the left and 391 - 271 - 60 = 60 on the right. An odd surplus leaves a
    // difference of one, which is allowed.
    const int addedLeft = box.x() - 8;
    EXPECT_LE(std::abs(addedLeft - (dialog.width() - 271 - addedLeft)), 1);
    dialog.show();
    EXPECT_EQ(test::clippedCaptions(dialog), "");
}
