/*
 * Follows the launcher's start from the claim of the single instance to the running bar. The first
 * tests call Main() with recording ports and check which steps it takes and in what order:
 * refusal, hand-over to the updater, notice page, bar. The later ones build a real LauncherApp
 * with some hooks replaced and check that its parts reach each other and where the message centre
 * stands. The last one opens the real windows of StartupUi. All share a temporary suite folder and
 * the global settings, which the fixture resets around each test.
 */
#include "common/data/Globals.h"
#include "common/db/modData.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modSettingManager.h"
#include "launcher/app/LauncherApp.h"
#include "launcher/bar/frmmain.h"
#include "launcher/checks/CheckWindow.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "launcher/startup/StartupPorts.h"
#include "launcher/startup/StartupUi.h"
#include "launcher/startup/modGlobal.h"
#include "platform/instance/SingleInstance.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// A marker put into settings before a start. If it is still there afterwards, the start never got
// as far as reading them.
const QString kUnread = QStringLiteral("(unread)");

// Writes the calls into one list in the order they come, so a test compares the steps and their
// sequence in a single check. Nothing is started or shown.
class RecordingPorts : public StartupPorts
{
public:
    void critical(const QString& text) override { calls << QStringLiteral("critical: ") + text; }
    bool startProgram(const QString& program, const QString& argument, const QString& workingDir,
                      QString* error) override
    {
        calls << QStringLiteral("start: ") + program + QLatin1Char('|') + argument +
                     QLatin1Char('|') + workingDir;
        // The error text is optional for the caller, so it is written only on failure and only
        // when a place for it was given.
        if (!programStarts && error)
            *error = QStringLiteral("No such file or directory");
        return programStarts;
    }
    void showInformationPage(const QString& caption, const QString& path) override
    {
        calls << QStringLiteral("page: ") + caption + QLatin1Char('|') + path;
    }
    void loadBar() override { calls << QStringLiteral("bar"); }

    QStringList calls;
    // Set to false to play a missing updater; the call is recorded in either case.
    bool programStarts = true;
};

class Startup : public ::testing::Test
{
protected:
    // The two markers cover different stages: sUpdate is read for the hand-over decision,
    // sToolLotrava with the tools, after that decision.
    void SetUp() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        launcherGlobals().sUpdate = kUnread;
        launcherGlobals().sToolLotrava = kUnread;
    }
    // Runs before the members are destroyed, so the database is closed while the suite folder
    // still exists.
    void TearDown() override
    {
        db::CloseDB();
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }
    // The instance object lives only for this call. Its claim on the name ends with it, so a test
    // can start several times in a row; a refusal needs another object that stays alive.
    StartResult start(const QStringList& arguments)
    {
        instance::SingleInstance self(instanceName);
        return Main(arguments, ports, self);
    }
    void setUpdate(const QString& value)
    {
        ASSERT_TRUE(
            support::SaveSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), value));
    }
    // The fallback text tells a key that is not there from one that holds "no".
    QString hinweis() const
    {
        return suite::readText(suite::configFile(), QStringLiteral("Main"),
                               QStringLiteral("Hinweis"), QStringLiteral("(missing)"));
    }

    test::TempSuite suite;
    RecordingPorts ports;
    // A random name keeps the test apart from a running launcher and from tests running at the
    // same time.
    QString instanceName =
        QStringLiteral("VelmoraTest-") + QUuid::createUuid().toString(QUuid::Id128);
};

// The call as RecordingPorts writes it: program, argument and working directory split by bars. The
// updater takes one argument with its fields joined by -!-, and the working directory after the
// last bar is empty.
QString updaterCall(const QString& programDir)
{
    return QStringLiteral("start: ") + programDir +
           QStringLiteral(
               "/Renuvik|-silent0.0.0-!-velmora-!-http://update.velmora.example/quorupdate/"
               "-!-update.velmora.example-!-Velmora|");
}

} // namespace

TEST_F(Startup, ASecondStartShowsTheMessageAndReadsNothing)
{
    instance::SingleInstance first(instanceName);
    // The name is claimed by check(), not by creating the object, so this call is what makes the
    // start below the second one.
    ASSERT_EQ(first.check(), instance::SingleInstance::Check::First);
    suite.writeFile(QStringLiteral("bin/config.ini"), "[Main]\nHinweis=neu.htm\n");
    EXPECT_EQ(start({}), StartResult::Refused);
    EXPECT_EQ(ports.calls,
              QStringList{QStringLiteral("critical: Anwendung ist bereits gestartet!")});
    EXPECT_EQ(launcherGlobals().sUpdate, kUnread);
    EXPECT_EQ(launcherGlobals().sToolLotrava, kUnread);
    // Showing the page would have changed the key to "no"; the old value shows that the refusal
    // came before the notice.
    EXPECT_EQ(hinweis(), QStringLiteral("neu.htm"));
}

TEST_F(Startup, UpdateHandOverByArgumentsAndSwitch)
{
    // The hand-over takes place unless the stored value is something other than 1 or the only
    // argument is exactly -update. A different case or a second argument does not count, and " 1"
    // is not trimmed. The case without a value has to stay first, since nothing removes a value
    // once a later case has stored it.
    struct Case
    {
        const char* update; // nullptr: no value stored
        QStringList arguments;
        bool handedOver;
    } cases[] = {
        {nullptr, {}, true},
        {"1", {}, true},
        {"1", {QStringLiteral("-update")}, false},
        {"1", {QStringLiteral("-UPDATE")}, true},
        {"1", {QStringLiteral("-update"), QStringLiteral("x")}, true},
        {"1", {QStringLiteral("-silent")}, true},
        {"", {}, true}, // empty reads as the default
        {"0", {}, false},
        {"ja", {}, false},
        {" 1", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QString::fromLatin1(c.update ? c.update : "(none)"),
                              c.arguments.join(QLatin1Char(' ')))
                         .toStdString());
        if (c.update)
            setUpdate(QString::fromLatin1(c.update));
        // Put back for each case, because a start that went through has replaced the marker with
        // "no".
        launcherGlobals().sToolLotrava = kUnread;
        ports.calls.clear();
        const StartResult r = start(c.arguments);
        if (c.handedOver) {
            EXPECT_EQ(r, StartResult::HandedToUpdater);
            EXPECT_EQ(ports.calls, QStringList{updaterCall(suite.programDir())});
            EXPECT_EQ(launcherGlobals().sToolLotrava, kUnread) << "nothing else of the start runs";
        } else {
            EXPECT_EQ(r, StartResult::Started);
            EXPECT_EQ(ports.calls, QStringList{QStringLiteral("bar")});
            // No tool is stored in this test, so a completed read leaves "no" in place of the
            // marker.
            EXPECT_EQ(launcherGlobals().sToolLotrava, QStringLiteral("no"));
        }
    }
}

TEST_F(Startup, WithoutTheUpdaterTheStartGoesOn)
{
    // The failed start of the updater is still expected in the list; after it the start carries on
    // to the tools and the bar.
    ports.programStarts = false;
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"),
                                 QStringLiteral("/opt/suite/Tikora")));
    EXPECT_EQ(start({}), StartResult::Started);
    EXPECT_EQ(ports.calls, QStringList({updaterCall(suite.programDir()), QStringLiteral("bar")}));
    EXPECT_EQ(launcherGlobals().sToolTikora, QStringLiteral("/opt/suite/Tikora"));
    EXPECT_EQ(launcherGlobals().sToolMorbeku, QStringLiteral("no"));
}

TEST_F(Startup, TheNoticePageIsShownOnce)
{
    // With the hand-over switched on, the start would end before it came to the notice.
    setUpdate(QStringLiteral("0"));
    // Only the exact "no" means there is nothing to show. "No" is taken as a page name and leads
    // to /Help/No.
    struct Case
    {
        const char* stored;
        bool shown;
    } cases[] = {{"seite.htm", true}, {"no", false}, {"No", true}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // The case without a value writes an empty file, which also clears what the case before
        // left behind.
        suite.writeFile(QStringLiteral("bin/config.ini"),
                        c.stored ? "[Main]\nHinweis=" + QByteArray(c.stored) + "\n" : QByteArray());
        ports.calls.clear();
        start({});
        QStringList expected;
        if (c.shown)
            expected << QStringLiteral("page: Wichtiger Hinweis:|") + suite.programDir() +
                            QStringLiteral("/Help/") + QString::fromLatin1(c.stored);
        expected << QStringLiteral("bar");
        EXPECT_EQ(ports.calls, expected);
        // A page that was shown is marked by writing "no"; a missing key is not created.
        EXPECT_EQ(hinweis(), c.shown ? QStringLiteral("no")
                                     : QString::fromLatin1(c.stored ? c.stored : "(missing)"));
        if (c.shown) {
            ports.calls.clear();
            start({});
            EXPECT_EQ(ports.calls, QStringList{QStringLiteral("bar")})
                << "the next start shows nothing";
        }
    }
}

TEST_F(Startup, DatabaseOpeningReadsTheSettingsAndKeepsItsFailure)
{
    // Takes the place of the message box a failed opening would bring up, which would wait for a
    // click. The old handler is put back at the end, as it outlives the test.
    auto old = db::setMessageHandler([](const QString&) {});
    suite.writeFile(QStringLiteral("bin/config.ini"), "[User]\nUsername=anna\n");
    // Without a database path the opening fails, but the user name has been read all the same: the
    // settings come first and do not depend on the database.
    EXPECT_FALSE(InitDB());
    EXPECT_TRUE(globals().bDBFehler);
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("anna"));

    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\nDatabase=bin/velmora.mdb\n[User]\nUsername=bert\n");
    EXPECT_TRUE(InitDB());
    // The failure flag must not stick: a later opening that succeeds clears it.
    EXPECT_FALSE(globals().bDBFehler);
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("bert"));
    EXPECT_NE(db::sharedConnection(), nullptr);
    db::setMessageHandler(old);
}

TEST_F(Startup, TheBarLoadsWithItsDatabaseAndStartsTheScheduler)
{
    auto old = db::setMessageHandler([](const QString&) {});
    // The real hooks are kept except for the parts that would dock the bar, or open a dialog and
    // wait for an answer.
    LauncherApp::Hooks hooks = LauncherApp::programHooks();
    hooks.dock = false;
    hooks.showOptionsModal = false;
    hooks.critical = [](const QString&) {};
    {
        // The block destroys the failed launcher before the second one is built, so the scheduler
        // found through instance() below can only be the second one's.
        LauncherApp app(hooks);
        EXPECT_FALSE(app.load()) << "no database path";
        EXPECT_FALSE(app.bar().isVisible());
    }
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\nDatabase=bin/velmora.mdb\nTime=False\n[User]\nUsername=anna\n");
    LauncherApp app(hooks);
    ASSERT_TRUE(app.load());
    frmmain& bar = app.bar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 60000));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Center"));
    EXPECT_EQ(bar.width(), 81);
    EXPECT_TRUE(app.scheduler().timermain()->isActive());
    // The scheduler is also reachable through a static pointer, which has to lead to this
    // launcher's own object.
    EXPECT_EQ(CheckScheduler::instance(), &app.scheduler());
    db::setMessageHandler(old);
}

// What one part says reaches the part that does it: the check window's boxes,
// a click on a notice, the settled start, the scheduler's close after a run.
TEST_F(Startup, TheRunningPartsAreConnected)
{
    auto old = db::setMessageHandler([](const QString&) {});
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\nDatabase=bin/velmora.mdb\nTime=False\n[User]\nUsername=anna\n");
    // Declared before the launcher because the hooks write to it by reference, and so it is
    // destroyed after it.
    QStringList said;
    LauncherApp::Hooks hooks = LauncherApp::programHooks();
    hooks.dock = false;
    hooks.showOptionsModal = false;
    hooks.critical = [&](const QString& t) { said << QStringLiteral("critical ") + t; };
    hooks.information = [&](const QString& t) { said << QStringLiteral("information ") + t; };
    hooks.closeAndCompactDatabase = [&] { said << QStringLiteral("database closed"); };
    LauncherApp app(hooks);
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.checks());
    ASSERT_TRUE(app.reminders());

    // The signals are emitted directly, so no check has to run. A refused clock shares the
    // critical box with the ordinary errors.
    emit app.checks()->criticalBox(QStringLiteral("a"));
    emit app.checks()->informationBox(QStringLiteral("b"));
    emit app.checks()->clockRefused(QStringLiteral("c"));
    EXPECT_EQ(said, (QStringList{QStringLiteral("critical a"), QStringLiteral("information b"),
                                 QStringLiteral("critical c")}));

    // The last pending notice clicked: the message button goes off again.
    app.poster().AddCenterMessage(QStringLiteral("Fehler"), 99, {}, {});
    EXPECT_TRUE(app.bar().messageButton()->isEnabled());
    // Copied while the notice is still pending; the click below takes it out of the list.
    const QString tag = app.poster().pending().value(0).tag;
    emit app.messageCentre().backMessage(tag, 1);
    EXPECT_FALSE(app.poster().isPending(tag));
    EXPECT_FALSE(app.bar().messageButton()->isEnabled());
    app.messageCentre().window()->close();

    // The start's ticks are over: the countdown clock's copy runs where it is installed.
    launcherGlobals().sToolTikora = QStringLiteral("no");
    emit app.bar().startSettled();
    EXPECT_FALSE(app.reminders()->tmrTikora()->isActive());
    launcherGlobals().sToolTikora = suite.programDir() + QStringLiteral("/Tikora");
    emit app.bar().startSettled();
    EXPECT_TRUE(app.reminders()->tmrTikora()->isActive());

    // A close that waited for a run: the run's end unloads the bar, which
    // stops the checks and the DDE server.
    QSignalSpy unloaded(&app, &LauncherApp::unloaded);
    // Drops the three box texts, so the comparison below holds only what the unloading itself
    // does.
    said.clear();
    // This flag marks the waiting close. The tick is called by hand, which spares the test the
    // wait for the real interval.
    launcherGlobals().bBeenden = true;
    app.scheduler().timermain_Timer();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(app.bar().isVisible());
    EXPECT_EQ(said, QStringList{QStringLiteral("database closed")});
    EXPECT_FALSE(app.scheduler().timermain()->isActive());
    EXPECT_FALSE(app.dde().isListening());
    db::setMessageHandler(old);
}

// A notice that comes while the bar loads stands beside the docked bar, on a
// plain start and on the updater's restart alike, although the desktop has
// not taken note of the bar's strip (here it never does); so it does again
// when the bar comes back from the tray.
TEST_F(Startup, TheMessageCentreStandsBesideTheDockedBar)
{
    // Both ways lead past the updater to the bar: the switch is off, or it is on and the single
    // argument -update says that the updater has already run.
    struct Case
    {
        const char* update;
        QStringList arguments;
    } cases[] = {{"0", {}}, {"1", {QStringLiteral("-update")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.isEmpty() ? "plain start" : "restart by the updater");
        setUpdate(QString::fromLatin1(c.update));
        // Set by hand, because the openDatabase hook below replaces the opening and reads no
        // settings.
        globals().sStandardUser = QStringLiteral("anna");
        launcherGlobals().bMini = false;
        // The hook needs the launcher, but the launcher is built from the hooks. The pointer is
        // filled right after construction, before start() makes the hook run.
        LauncherApp* seen = nullptr;
        LauncherApp::Hooks hooks;
        hooks.showOptionsModal = false;
        hooks.critical = [](const QString&) {};
        hooks.trayAvailable = [] { return true; };
        // Posts its notice in the middle of loading, which is the moment the message centre has to
        // find its place beside a bar that is still coming up.
        hooks.openDatabase = [&] {
            seen->poster().AddCenterMessage(QStringLiteral("Keine Internetverbindung!"), 99, {},
                                            {});
            return true;
        };
        LauncherApp app(hooks);
        seen = &app;
        instance::SingleInstance self(instanceName);
        ASSERT_EQ(app.start(c.arguments, self), StartResult::Started);

        frmmain& bar = app.bar();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        ASSERT_EQ(bar.geometry().right(), screen.right()) << "docked at the right edge";
        // The right() of a QRect is the last column inside it, so two windows touch when right() +
        // 1 equals the neighbour's left(): a bar starting at 719 wants the message centre to end
        // at 718. Both bottoms have to meet the screen's.
        const auto beside = [&] {
            const frmQuorMessage* popup = app.messageCentre().window();
            if (!popup || !popup->isVisible())
                return ::testing::AssertionFailure() << "no message centre";
            const QRect r = popup->geometry();
            if (r.intersects(bar.geometry()) || r.right() + 1 != bar.geometry().left() ||
                r.bottom() != screen.bottom())
                return ::testing::AssertionFailure()
                       << "message centre " << qPrintable(QDebug::toString(r)) << ", bar "
                       << qPrintable(QDebug::toString(bar.geometry()));
            return ::testing::AssertionSuccess();
        };
        EXPECT_TRUE(beside());

        bar.cmdHide_Click();
        ASSERT_FALSE(bar.isVisible());
        // With the bar in the tray its strip is free, and the message centre moves out to the
        // screen's edge.
        EXPECT_EQ(app.messageCentre().window()->geometry().right(), screen.right());
        bar.restoreFromTray();
        // The ten ticks that dock it again, then the 20 ms placement, without waiting.
        for (int tick = 0; tick < 10; ++tick)
            bar.Timer1_Timer();
        bar.Timer3_Timer();
        EXPECT_TRUE(beside());
        app.messageCentre().window()->close();
    }
}

TEST_F(Startup, WindowsOfTheRunningProgram)
{
    StartupUi ui;
    // The refusal: a critical box with the program's title.
    QString shown;
    // Queued before the call because critical() does not return until the box is closed; the timer
    // fires in the box's own event loop, reads it and closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text() + QLatin1Char('|') + box->windowTitle() +
                (box->icon() == QMessageBox::Critical ? QStringLiteral("|critical") : QString());
        box->accept();
    });
    ui.critical(QStringLiteral("Anwendung ist bereits gestartet!"));
    EXPECT_EQ(shown, QStringLiteral("Anwendung ist bereits gestartet!|") +
                         QApplication::applicationName() + QStringLiteral("|critical"));

    // The notice page, modal until closed.
    const QString page = suite.writeFile(QStringLiteral("Help/seite.htm"),
                                         "<html><body><h1>Neue Version</h1></body></html>");
    QString pageText;
    // Works like the timer above: the page blocks its caller, so it is read and closed from within
    // its own loop.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        pageText =
            w->windowTitle() + QLatin1Char('|') + w->findChild<QTextBrowser*>()->toPlainText();
        // A picture of the page is saved only when VELMORA_SHOTS names a folder, and before the
        // window is closed.
        if (!qEnvironmentVariableIsEmpty("VELMORA_SHOTS"))
            w->grab().save(qEnvironmentVariable("VELMORA_SHOTS") + QStringLiteral("/hinweis.png"));
        w->close();
    });
    ui.showInformationPage(QStringLiteral("Wichtiger Hinweis:"), page);
    EXPECT_EQ(pageText, QStringLiteral("Wichtiger Hinweis:|Neue Version"));

    // Starting a program, and failing to.
    QString error;
    // The test puts no such program into the temporary folder, so the start has to fail and give a
    // reason.
    EXPECT_FALSE(ui.startProgram(suite.programDir() + QStringLiteral("/Renuvik"),
                                 QStringLiteral("-x"), QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The command true ignores its arguments and exits at once, so it leaves nothing running. It
    // has to be on the search path.
    EXPECT_TRUE(ui.startProgram(QStandardPaths::findExecutable(QStringLiteral("true")),
                                QStringLiteral("-silent"), QString(), &error));
}
