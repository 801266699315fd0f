/*
 * Drives the launcher's bar window end to end: menus, tool starts, information pages, commands
 * from another process, the start order, options, the tray and the splash. Apart from the splash
 * test, the tests build a real LauncherApp from the fixture's hooks, call load() and then act on
 * the bar through its signals, slots and logic object. The hooks stand in for the database and the
 * message boxes, whose texts land in one list in the order they were raised. Settings live in
 * process-wide globals, so a test changes them before it builds the app, and the fixture resets
 * them before and after.
 */
#include "common/data/Globals.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"
#include "controls/button/ZuvaroButtons.h"
#include "controls/sidebar/LaminoBar.h"
#include "launcher/app/LauncherApp.h"
#include "launcher/bar/frmBrowser.h"
#include "launcher/bar/frmSplash.h"
#include "launcher/bar/frmmain.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/options/frmOptions.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// Shared ground for the bar tests. Each app is a local of the test body and so is gone before
// TearDown() resets the globals and before the members its hooks write to are destroyed.
struct BarWindow : ::testing::Test
{
    test::TempSuite suite;
    QTemporaryDir runtime;
    // Read while the fixture is constructed, before SetUp() points the variable at the temporary
    // folder.
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Texts of critical and information boxes alike, in the order raised; some tests add markers
    // of their own to check the sequence.
    QStringList boxes;
    // Path of a stub script. Its exec replaces the shell by sleep under the same process id, so a
    // signal to that id ends the sleep itself and leaves no child behind.
    QString tool;

    void SetUp() override
    {
        // The bar serves the suite's one DDE service: keep it to this test.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // Reset first, then the few settings the tests need: the assignments below would be lost
        // if the order were turned round.
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        // With a member name set, load() raises no message asking for one; the tests about that
        // message clear it again.
        globals().sStandardUser = QStringLiteral("anna");
        launcherGlobals().bTime = false;
        launcherGlobals().bMini = false;
        // A tool that runs until it is told to end.
        tool = suite.writeFile(QStringLiteral("tools/Lotrava"), "#!/bin/sh\nexec sleep 30\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        // TearDown() also runs after a failed ASSERT has left the test body, so a button factory
        // set by a test does not reach the next one.
        widgets::setStyledButtonFactory({}, {});
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }
    // The tools of the four checks installed: the options show their switches.
    void installCheckTools()
    {
        // The four paths name the same script; what matters to the options is that a tool is
        // there, not which one.
        LauncherGlobals& l = launcherGlobals();
        for (QString* t : {&l.sToolRezumo, &l.sToolMorbeku, &l.sToolLotrava, &l.sToolKivento})
            *t = tool;
    }
    // Hooks for a start without user or database. A test changes its own copy before it constructs
    // the app.
    LauncherApp::Hooks hooks()
    {
        LauncherApp::Hooks h;
        h.dock = false;
        // The start then does not wait in the options dialog. The test that sets this to true must
        // have something ready to close the dialog.
        h.showOptionsModal = false;
        h.openDatabase = [] { return true; };
        h.critical = [this](const QString& t) { boxes << t; };
        h.information = [this](const QString& t) { boxes << t; };
        return h;
    }
};

} // namespace

TEST_F(BarWindow, LoadsItsThreeMenusFromTheInventory)
{
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Center"));
    EXPECT_EQ(bar.width(), 81);
    faltari::LaminoBar* side = bar.sidebar();
    EXPECT_EQ(side->MenusMax(), 3);
    // No tool of the first menu installed: the bar opens on the second.
    EXPECT_EQ(side->MenuCur(), 2);
    // Menus and items count from 1, and the getters that follow read whichever menu and item were
    // last made current.
    side->setMenuCur(1);
    EXPECT_EQ(side->MenuCaption(), QStringLiteral("Kauf/Verkauf"));
    EXPECT_EQ(side->MenuItemsMax(), 8);
    side->setMenuItemCur(2);
    EXPECT_EQ(side->MenuItemCaption(), QStringLiteral("Beobachten"));
    // No tool path is set in this test, and the key of the entry says so with its ending.
    EXPECT_EQ(side->MenuItemKey(), QStringLiteral("QLnone"));
    side->setMenuCur(3);
    EXPECT_EQ(side->MenuCaption(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(side->MenuItemsMax(), 6);
    EXPECT_FALSE(bar.messageButton()->isEnabled());
    // A notice enables the message button.
    app.poster().AddCenterMessage(QStringLiteral("Fehler"), 99, {}, {});
    EXPECT_TRUE(bar.messageButton()->isEnabled());
    app.messageCentre().window()->close();
}

TEST_F(BarWindow, AClickStartsTheToolAndTheCloseWaitsForIt)
{
    launcherGlobals().sToolLotrava = tool;
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    // One installed tool in the first menu is enough to open the bar there; without any it opens
    // on menu 2, as the test above shows.
    EXPECT_EQ(bar.sidebar()->MenuCur(), 1);
    // The signal is raised by hand in place of a mouse click: menu 1, item 2 is the watching tool,
    // whose task is then filed under "QL".
    emit bar.sidebar()->MenuItemClick(1, 2);
    const qint64 task = app.logic().task(QStringLiteral("QL"));
    // Must stop the test when no task was started: a kill() with process id 0 would send the
    // signal to the test's own process group.
    ASSERT_NE(task, 0);
    EXPECT_TRUE(app.logic().IsTaskActive(task));

    // Set up before the first close, so that the count of 1 at the end also proves that the
    // refused close did not report an unload.
    QSignalSpy unloaded(&bar, &frmmain::unloaded);
    bar.close();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(boxes, QStringList{QStringLiteral(
                         "Folgende Anwendungen werden noch ausgeführt:\r- Auktionsbeobachtung\rDie "
                         "Anwendung(en) müssen erst beendet werden!")});
    ::kill(pid_t(task), SIGTERM);
    // The end of the process is noticed with a delay. Closing before the task counts as inactive
    // would be refused again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.logic().IsTaskActive(task); }, 30000));
    bar.close();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(BarWindow, AMissingToolShowsItsInformationPage)
{
    // Just this page is written. The second click below asks for the page of Lotrava, which has
    // none, and so reaches the substitute text.
    suite.writeFile(QStringLiteral("Help/Rezumo.html"),
                    "<html><head><title>Rezumo</title></head><body>Info</body></html>");
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    app.logic().LaminoBar1_MenuItemClick(1, 1);
    frmBrowser* page = bar.informationWindow();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Information zur Rezumo"));
    EXPECT_TRUE(page->StartingAddress.endsWith(QStringLiteral("/Help/Rezumo.html")));
    // The web view came with the page, from its module.
    EXPECT_STREQ(page->view()->metaObject()->className(), "QWebEngineView");
    // Read through the property system, since view() hands out a more general type than the web
    // view; the cast below is needed for the same reason.
    EXPECT_EQ(page->view()->property("url").toUrl(), QUrl::fromLocalFile(page->StartingAddress));

    // A page that is not there: a German message, not the engine's error page.
    auto* web = qobject_cast<QWebEngineView*>(page->view());
    ASSERT_TRUE(web);
    // Connected before the click that starts the load, or a quick finish could be missed.
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    app.logic().LaminoBar1_MenuItemClick(1, 2);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Information zur Auktionsbeobachtung"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 30000));
    EXPECT_TRUE(loaded.first().value(0).toBool()) << qPrintable(web->url().toString().left(80));
    // One question at a time; an answer may come after the test has ended.
    const auto text = std::make_shared<QString>();
    const auto asked = std::make_shared<bool>(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // toPlainText() answers later, through the event loop. The flag keeps one request in
            // flight, the answer clears it, and the poll asks again until the text holds the
            // sentence. Both values are shared with the callback, so a late answer still has
            // somewhere to write.
            if (!*asked) {
                *asked = true;
                web->page()->toPlainText([text, asked](const QString& t) {
                    *text = t;
                    *asked = false;
                });
            }
            return text->contains(QStringLiteral("Die Informationsseite ist nicht vorhanden."));
        },
        30000))
        << qPrintable(*text);
    EXPECT_TRUE(text->contains(QStringLiteral("/Help/Lotrava.html")));
    page->close();
    EXPECT_TRUE(bar.isVisible());
    // The bar's close unloads the page, not only hides it: its web page must
    // not outlive the web engine's profile, which goes with the application.
    bar.close();
    // The window goes through the event loop and not within close(), so its pointer is polled
    // until it is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.informationWindow(); }, 30000));
}

TEST_F(BarWindow, CommandsFromAnotherProcessRunInTheirOrder)
{
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.dde().isListening());
    QProcess peer;
    // The child inherits the environment, and with it the runtime folder set in SetUp(); that is
    // how it meets this test's service and no other.
    peer.start(QStringLiteral(DDE_PEER),
               {QStringLiteral("QuorVelmora"), QStringLiteral("Talk"), QStringLiteral("60000")});
    ASSERT_TRUE(peer.waitForStarted(60000));
    QByteArray out;
    // Output is gathered in one buffer and never cut, so a line that came early still counts, and
    // the whole exchange can be examined at the end.
    const auto waitFor = [&](const QByteArray& line) {
        return QTest::qWaitFor(
            [&] {
                out += peer.readAllStandardOutput();
                return out.contains(line);
            },
            60000);
    };
    ASSERT_TRUE(waitFor("connected"));
    peer.write("link TextServer\nlink txtQP\n");
    ASSERT_TRUE(waitFor("linked txtQP"));
    // A burst: every command runs, one per tick, in the order sent.
    peer.write("exec QSQL%3A\nexec QP\nexec QL-PA\nexec QR-Close\nexec unbekannt\n");
    ASSERT_TRUE(waitFor("executed 5 1"));
    // The peer's own report does not show that the commands have taken effect, since they run one
    // per tick; the effects are waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return globals().bPause; }, 60000));
    // The space and line end belong to the match: they tell the emptied item from "changed txtQP
    // nix".
    ASSERT_TRUE(waitFor("changed txtQP \n"));
    const QList<QByteArray> lines = out.split('\n');
    QList<QByteArray> changes;
    for (const QByteArray& l : lines)
        if (l.startsWith("changed "))
            changes << l;
    // Both items pass through "nix" before their new value. The pair of TextServer stands wholly
    // before that of txtQP, which shows that the first command was done before the second. Values
    // travel percent-encoded: QS%3A here is the QS: read below.
    EXPECT_EQ(changes, (QList<QByteArray>{"changed TextServer nix", "changed TextServer QS%3A",
                                          "changed txtQP nix", "changed txtQP "}));
    EXPECT_EQ(app.dde().item(QStringLiteral("TextServer")), QStringLiteral("QS:"));
    peer.closeWriteChannel();
    peer.waitForFinished(30000);
}

// The bar is painted before the database opens; the messages come in their
// order, and without a database the bar goes again with no further message.
TEST_F(BarWindow, TheBarIsOnScreenBeforeTheDatabaseOpens)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        // Cleared in both passes: the message about the missing name must follow a database that
        // opens, and must stay away when it does not.
        globals().sStandardUser.clear();
        boxes.clear();
        // The hook has to exist before the app it looks at. It holds this pointer by reference and
        // reads it during load(), by which time it is set.
        LauncherApp* seen = nullptr;
        bool onScreen = false;
        LauncherApp::Hooks h = hooks();
        h.openDatabase = [&] {
            // isVisible() alone says that show() was called; isExposed() says that the window
            // system really shows the window. The handle is null until a native window exists,
            // hence the check before it.
            onScreen = seen && seen->bar().isVisible() && seen->bar().windowHandle() &&
                       seen->bar().windowHandle()->isExposed();
            boxes << QStringLiteral("database");
            return opens;
        };
        LauncherApp app(h);
        seen = &app;
        EXPECT_EQ(app.load(), opens);
        EXPECT_TRUE(onScreen);
        EXPECT_EQ(app.bar().isVisible(), opens);
        const QStringList expected =
            opens ? QStringList{QStringLiteral("database"),
                                QStringLiteral("Bitte geben Sie unter Optionen Ihren Ebaynamen ein.!")}
                  : QStringList{QStringLiteral("database")};
        EXPECT_EQ(boxes, expected);
    }
}

// Started without a member name, the box answered, the options open with the
// keyboard in the name field: the name typed at once, and Return, take it.
TEST_F(BarWindow, WithoutAMemberNameTheOptionsTakeTheNameTypedAtOnce)
{
    globals().sStandardUser.clear();
    globals().sPlattform = QStringLiteral("ebay.de");
    installCheckTools();
    controls::installZuvaroButtons(); // the program's own
    LauncherApp::Hooks h = hooks();
    h.showOptionsModal = true;
    QString typed;
    bool closedByReturn = false;
    // The user, once the options have the keyboard; the start waits for them.
    QTimer user;
    // Past this time the handler goes on even if the dialog is not the active window, so that the
    // test fails with a message and does not hang in load().
    QDeadlineTimer deadline(60000);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* options = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        if (!options || (QApplication::activeWindow() != options && !deadline.hasExpired()))
            return;
        // Stopped before keys are sent, so that no later tick types the name a second time.
        user.stop();
        EXPECT_EQ(QApplication::activeWindow(), options) << "the options never took the keyboard";
        // The keys go to whatever has the focus, not to the name field directly; a wrong first
        // focus therefore shows as a missing name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("neu_name"));
        typed = options->userList()->currentText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByReturn = !options->isVisible();
        // Left open, the start would wait for good.
        if (!closedByReturn)
            options->done(QDialog::Rejected);
    });
    // Started before load(), which does not return while the modal dialog is open; the ticks
    // arrive through the dialog's own event loop.
    user.start(5);
    LauncherApp app(h);
    ASSERT_TRUE(app.load());
    EXPECT_EQ(typed, QStringLiteral("neu_name"));
    EXPECT_TRUE(closedByReturn);
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("neu_name"));
    EXPECT_EQ(boxes,
              (QStringList{QStringLiteral("Bitte geben Sie unter Optionen Ihren Ebaynamen ein.!"),
                           QStringLiteral("Der Standarduser wurde geändert. Bitte Starten Sie "
                                          "die (Quor) Anwendungen neu um die Einstellung zu "
                                          "übernehmen.")}));
}

// Opened from the bar's menu, the options keep their first focus on the first
// switch.
TEST_F(BarWindow, OptionsFromTheMenuKeepTheirFirstFocus)
{
    globals().sPlattform = QStringLiteral("ebay.de");
    installCheckTools();
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    app.logic().LaminoBar1_MenuItemClick(3, 1);
    frmOptions* options = nullptr;
    // The dialog is looked up among the top-level widgets, and the visibility check passes over
    // one that exists but is not shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<frmOptions*>(w); o && o->isVisible())
            options = o;
    ASSERT_TRUE(options);
    // Qt reports no focus widget for the application until one of its windows is active, so the
    // comparison must wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(options, 60000));
    EXPECT_EQ(QApplication::focusWidget(),
              static_cast<QWidget*>(options->rowSwitch(frmOptions::RowQR)));
    options->close();
}

// Without a tray the bar has no way back, so it stays; with one it goes there
// after its start, and a later start of the program brings it back.
TEST_F(BarWindow, StartsInTheTrayOnlyWhereTheDesktopHasOne)
{
    launcherGlobals().bMini = true;
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray);
        LauncherApp::Hooks h = hooks();
        // Replaces the question to the desktop, so both passes give the same result on machines
        // with and without a tray.
        h.trayAvailable = [tray] { return tray; };
        LauncherApp app(h);
        ASSERT_TRUE(app.load());
        frmmain& bar = app.bar();
        // The start's ten ticks, without waiting for the timer.
        for (int tick = 0; tick < 10; ++tick)
            bar.Timer1_Timer();
        EXPECT_EQ(bar.trayIcon()->isVisible(), tray);
        EXPECT_EQ(bar.isVisible(), !tray);
        // Hiding by hand follows the same rule as the start: without a tray the click leaves the
        // bar on screen.
        bar.cmdHide_Click();
        EXPECT_EQ(bar.isVisible(), !tray);
        bar.bringForward();
        EXPECT_TRUE(bar.isVisible());
        EXPECT_FALSE(bar.trayIcon()->isVisible());
        bar.close();
    }
}

// The longest captions ("Zuzarazirudid", "Einstellungen") fit the bar's width.
TEST_F(BarWindow, EveryCaptionFitsTheBar)
{
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    // Tall enough for the longest menu, whose items must all be displayed for their captions to be
    // measured.
    bar.resize(bar.width(), 760);
    faltari::LaminoBar* side = bar.sidebar();
    for (int menu = 1; menu <= 3; ++menu) {
        side->setMenuCur(menu);
        // Positions are taken at rest; during the slide from one menu to the next they would be
        // passing values.
        side->finishAnimation();
        side->repaint();
        for (int item = 1; item <= side->MenuItemsMax(); ++item) {
            const faltari::LaminoBar::ItemView v = side->itemView(menu, item);
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(menu).arg(item).toStdString());
            ASSERT_TRUE(v.displayed);
            // The left edge shows the fit: a centred caption of 91 pixels in a bar of 81 would
            // start at -5.
            EXPECT_GE(v.caption.x(), 0);
        }
    }
    // Guards the check itself: captions that fit because the bar grew wider would prove nothing.
    EXPECT_EQ(bar.width(), 81);
}

TEST_F(BarWindow, ScreenshotOnRequest)
{
    // Without the variable the test counts as skipped, so ordinary runs write no pictures.
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder";
    controls::installZuvaroButtons();
    launcherGlobals().sToolLotrava = tool;
    launcherGlobals().sToolTikora = tool;
    launcherGlobals().sToolHolvento = tool;
    LauncherApp app(hooks());
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    bar.resize(bar.width(), 760);
    for (int menu = 1; menu <= 3; ++menu) {
        bar.sidebar()->setMenuCur(menu);
        bar.sidebar()->finishAnimation();
        bar.grab().save(dir + QStringLiteral("/bar%1.png").arg(menu));
    }
    // Pairs of picture key and message text, one for each kind of notice to be seen in the centre.
    const char* kinds[][2] = {{"QRmessage", "Sie haben 3 neue Bewertungen bekommen."},
                              {"QMmessage", "Unerwünschter Bieter"},
                              {"QKmessage", "Verkäufer hat neue Auktionen"},
                              {"QTmessage", "Auktion endet bald"},
                              {"ERmessage", "Fehler"},
                              {"TMmessage", "Uhrzeit abgeglichen"}};
    // Gives the notices keys of their own, T_#_1 to T_#_6.
    int n = 0;
    for (const auto& [key, text] : kinds)
        app.messageCentre().funAddMessage(QString::fromUtf8(text),
                                          bar.pictures().pGetPicture(QString::fromLatin1(key)),
                                          QStringLiteral("T_#_%1").arg(++n), false);
    app.messageCentre().window()->grab().save(dir + QStringLiteral("/centre.png"));
    app.messageCentre().window()->close();
    widgets::setStyledButtonFactory({}, {});
}

// The splash has a fixed border: its designed size, which no resize changes.
TEST(Splash, KeepsItsDesignedSize)
{
    frmSplash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, 60000));
    // The expected size goes through the same px() conversion as design measures do, so no pixel
    // count is fixed here.
    const QSize designed(widgets::px(7380), widgets::px(1965));
    EXPECT_EQ(splash.size(), designed);
    EXPECT_EQ(splash.minimumSize(), designed);
    EXPECT_EQ(splash.maximumSize(), designed);
    // Qt holds a resize within the minimum and maximum size; as both equal the designed size,
    // doubling it has no effect.
    splash.resize(designed * 2);
    EXPECT_EQ(splash.size(), designed);
    splash.hide();
}
