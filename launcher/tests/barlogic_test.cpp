/*
 * Drives BarLogic without windows or real processes and compares what it did as ordered lines of
 * text. The fixture is itself the service object the bar calls, and it also listens to the bar's
 * signals; both write to one log, so their relative order can be checked. A test acts on the bar
 * and then calls take(), which returns the log and empties it, so each comparison covers only what
 * happened since the previous one. Tools count as installed when a path stands in the launcher
 * globals, which are reset before and after each test.
 */
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"
#include "launcher/bar/BarLogic.h"
#include "common/data/Globals.h"
#include "platform/profile/Profile.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

struct Bar : ::testing::Test, BarServices
{
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    QStringList log;    // everything the bar did, in order
    QSet<qint64> alive; // running tasks
    // Task numbers count up from 100, so the first start in a test yields 100 and the next 101.
    // Zero is kept for a failed start.
    qint64 nextTask = 100;
    bool failStart = false;
    bool browserOk = true;
    bool lastPending = false;
    // Declared after the log and the task members, because members are constructed in order and
    // the bar receives a reference to this object.
    BarLogic bar{*this};

    Bar() { record(); }
    void SetUp() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        // The placeholder stands twice so that a test can see both occurrences replaced.
        globals().sLinkArtikel =
            QStringLiteral("http://cgi.ebay.de/item=[#Artikel#]&x=[#Artikel#]");
    }
    void TearDown() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }
    void install(QString LauncherGlobals::*tool, const char* path)
    {
        // The tool is chosen by a pointer to member, so one helper serves every path field. Tests
        // write "no" there to take a tool away again.
        launcherGlobals().*tool = QString::fromLatin1(path);
    }
    qint64 startProgram(const QString& program, const QStringList& args, int* number,
                        QString* error) override
    {
        // Logged before the failure check, so a refused start shows up too. No argument and one
        // empty argument look the same here: both give "start /suite/Rezumo|".
        log << QStringLiteral("start ") + program + QLatin1Char('|') + args.join(QLatin1Char('|'));
        if (failStart) {
            *number = 2;
            *error = QStringLiteral("Datei nicht gefunden");
            return 0;
        }
        // A started task stays alive until the test removes it; alive.clear() plays the closing of
        // every tool at once.
        alive.insert(nextTask);
        return nextTask++;
    }
    bool isTaskActive(qint64 t) override { return alive.contains(t); }
    // One picture is reported missing, which is enough to exercise the fallback in the menu test.
    bool hasPicture(const QString& key) override { return key != QLatin1String("QGnone"); }
    bool openDefaultBrowser(const QString& a) override
    {
        log << QStringLiteral("browser ") + a;
        return browserOk;
    }
    bool removePending(const QString& tag) override
    {
        log << QStringLiteral("pending- ") + tag;
        return lastPending;
    }
    // What the bar says, in the log.
    void record()
    {
        // Bar and receiver live in the same thread, so the connections are direct: the line is in
        // the log before the emitting call goes on, in true order with the service calls.
        const auto on = [this](auto signal, auto write) {
            QObject::connect(&bar, signal, &bar, write);
        };
        on(&BarLogic::showInformationPage, [this](const QString& caption, const QString& path) {
            // The temporary program folder is cut off the front, so the expected text reads
            // "/Help/Morbeku.html" on any machine.
            log << QStringLiteral("page ") + caption + QLatin1Char('|') +
                       path.mid(suite.programDir().size());
        });
        on(&BarLogic::showOptions, [this] { log << QStringLiteral("options"); });
        on(&BarLogic::showAbout, [this] { log << QStringLiteral("about"); });
        on(&BarLogic::critical,
           [this](const QString& t) { log << QStringLiteral("critical ") + t; });
        on(&BarLogic::plainBox, [this](const QString& t) { log << QStringLiteral("box ") + t; });
        on(&BarLogic::warning, [this](const QString& t, const QString& title) {
            // The title is written ahead of the text, the reverse of the signal's argument order.
            log << QStringLiteral("warning ") + title + QLatin1Char('|') + t;
        });
        on(&BarLogic::setItem, [this](const QString& item, const QString& text) {
            log << item + QLatin1Char('=') + text;
        });
        on(&BarLogic::killAktion, [this] { log << QStringLiteral("killAktion"); });
        on(&BarLogic::timermainOn, [this] { log << QStringLiteral("timermain on"); });
        on(&BarLogic::startTikoraCopy, [this] { log << QStringLiteral("tmrTikora on"); });
        on(&BarLogic::unloadBar, [this] { log << QStringLiteral("unload"); });
        on(&BarLogic::showallartikel,
           [this](const QString& s) { log << QStringLiteral("showall ") + s; });
        on(&BarLogic::saveCollinData,
           [this](const QString& s) { log << QStringLiteral("collin ") + s; });
        on(&BarLogic::disableMessageButton, [this] { log << QStringLiteral("cmdmessage off"); });
        on(&BarLogic::detachDeskBar, [this] { log << QStringLiteral("detach"); });
        on(&BarLogic::abortAktion, [this] { log << QStringLiteral("abortAktion"); });
        on(&BarLogic::setTimermainInterval,
           [this](int ms) { log << QStringLiteral("interval %1").arg(ms); });
        on(&BarLogic::postNotice, [this](const QString& t, long kind) {
            log << QStringLiteral("notice %1 ").arg(kind) + t;
        });
        on(&BarLogic::closeAndCompactDatabase, [this] { log << QStringLiteral("db closed"); });
    }
    QStringList take()
    {
        // Tests that need a clean start call this and drop the result.
        QStringList out = log;
        log.clear();
        return out;
    }
};

} // namespace

TEST_F(Bar, MenusShowInstalledToolsAndGreyPicturesForTheOthers)
{
    QList<MenuRecord> records;
    QString title;
    // False while no tool has a path; the same call returns true below, once Lotrava is installed.
    EXPECT_FALSE(bar.buildMenu(1, records, title));
    EXPECT_EQ(title, QStringLiteral("Kauf/Verkauf"));
    ASSERT_EQ(records.size(), 8);
    EXPECT_EQ(records[0].chosenKey, QStringLiteral("QRnone"));
    EXPECT_EQ(records[7].caption, QStringLiteral("Browser"));

    install(&LauncherGlobals::sToolLotrava, "/suite/Lotrava");
    EXPECT_TRUE(bar.buildMenu(1, records, title));
    EXPECT_EQ(records[1].chosenKey, QStringLiteral("QL"));
    EXPECT_EQ(records[1].shownKey, QStringLiteral("QL"));
    // Items count from 1 while the list counts from 0, so records[1] carries item 2.
    EXPECT_EQ(records[1].item, 2);

    // Lotrava's path does not make the second menu report an installed tool.
    EXPECT_FALSE(bar.buildMenu(2, records, title));
    EXPECT_EQ(title, QStringLiteral("Verkauf"));
    ASSERT_EQ(records.size(), 6);
    // A greyed picture the list lacks falls back to "none".
    EXPECT_EQ(records[5].chosenKey, QStringLiteral("QGnone"));
    EXPECT_EQ(records[5].shownKey, QStringLiteral("none"));

    bar.buildMenu(3, records, title);
    EXPECT_EQ(title, QStringLiteral("Einstellungen"));
    QStringList captions;
    for (const auto& r : records)
        captions << r.caption;
    // The order matters as much as the texts, since a click names its entry by position: in this
    // menu 1 opens the options, 2 starts the update and 3 shows the about box.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Optionen"), QStringLiteral("Update"),
                                     QStringLiteral("Info"), QStringLiteral("Hilfe"),
                                     QStringLiteral("Forum"), QStringLiteral("Webseite")}));
}

TEST_F(Bar, AClickStartsATaskOrShowsTheInformationPage)
{
    install(&LauncherGlobals::sToolRezumo, "/suite/Rezumo");
    bar.LaminoBar1_MenuItemClick(1, 1);
    EXPECT_EQ(take(), QStringList{QStringLiteral("start /suite/Rezumo|")});
    EXPECT_EQ(bar.task(QStringLiteral("QR")), 100);
    // The tool behind this entry has no path, so its help page appears and nothing is started.
    bar.LaminoBar1_MenuItemClick(2, 4);
    EXPECT_EQ(take(), QStringList{QStringLiteral(
                          "page Information zur Bieterbeobachtung (Morbeku)|/Help/Morbeku.html")});
    // The first menu has eight entries and there is no fourth menu entry to act on here; both
    // clicks must pass without any effect.
    bar.LaminoBar1_MenuItemClick(1, 9);
    bar.LaminoBar1_MenuItemClick(4, 1);
    EXPECT_TRUE(take().isEmpty());
    failStart = true;
    // The box joins the number 2 and the text from startProgram as "2 : Datei nicht gefunden".
    // Only the last line is compared, because the attempted start is logged before it.
    bar.LaminoBar1_MenuItemClick(1, 1);
    EXPECT_EQ(take().last(), QStringLiteral("box 2 : Datei nicht gefunden"));
    // A failed start must not overwrite the number of the task started earlier.
    EXPECT_EQ(bar.task(QStringLiteral("QR")), 100);

    bar.LaminoBar1_MenuItemClick(3, 1);
    bar.LaminoBar1_MenuItemClick(3, 3);
    EXPECT_EQ(take(), (QStringList{QStringLiteral("options"), QStringLiteral("about")}));
}

TEST_F(Bar, TheUpdateEntryWaitsForRunningToolsThenHandsOverAndCloses)
{
    install(&LauncherGlobals::sToolRezumo, "/suite/Rezumo");
    install(&LauncherGlobals::sToolKivento, "/suite/Kivento");
    bar.LaminoBar1_MenuItemClick(1, 1);
    bar.LaminoBar1_MenuItemClick(1, 6);
    // Drops the two start lines, so that the next comparison sees only the update entry.
    take();
    // Each running tool adds a line of the form "- name" ended by a carriage return, and the
    // critical box below embeds this same text.
    EXPECT_EQ(bar.checkappsopen(), QStringLiteral("- Rezumo\r- Verkäuferbeoachtung\r"));
    bar.LaminoBar1_MenuItemClick(3, 2);
    EXPECT_EQ(take(), QStringList{QStringLiteral(
                          "critical Folgende Anwendungen werden noch ausgeführt:\r- Rezumo\r- "
                          "Verkäuferbeoachtung\rDie Anwendung(en) müssen erst beendet werden!")});
    // With both tools gone, the same click now goes through.
    alive.clear();
    bar.LaminoBar1_MenuItemClick(3, 2);
    const QStringList done = take();
    ASSERT_EQ(done.size(), 2);
    // Only the beginning of the updater's argument is compared; the rest of the request is left
    // open.
    EXPECT_TRUE(done[0].startsWith(QStringLiteral("start ") + suite.programDir() +
                                   QStringLiteral("/Renuvik|0.0.0-!-")));
    // The unload must come after the start, because a failed start has to leave the bar up.
    EXPECT_EQ(done[1], QStringLiteral("unload"));
}

TEST_F(Bar, AnUpdaterThatCannotStartLeavesTheBarUpWithAMessage)
{
    failStart = true;
    bar.LaminoBar1_MenuItemClick(3, 2);
    const QStringList done = take();
    // Exactly two lines, the attempt and the message, prove that no unload followed.
    ASSERT_EQ(done.size(), 2);
    EXPECT_TRUE(done[0].startsWith(QStringLiteral("start ")));
    EXPECT_EQ(done[1],
              QStringLiteral("critical Das Update-Programm konnte nicht gestartet werden."));
}

TEST_F(Bar, OpenLinkChoosesTheSuitesBrowserOrTheDefaultOne)
{
    install(&LauncherGlobals::sToolSurfano, "/suite/Surfano");
    // Both conditions are needed for the suite's browser: the switch is on and the tool has a
    // path. The end of this test takes the path away with the switch still on.
    launcherGlobals().bSurfano = true;
    bar.OpenLink(QStringLiteral("http://a.example/1"));
    EXPECT_EQ(take(), QStringList{QStringLiteral("start /suite/Surfano|http://a.example/1")});
    // The address went along as the program argument, so nothing may be left waiting in the slot.
    EXPECT_EQ(bar.slot(QStringLiteral("sDDEQS")), QString());
    // The second argument forces the default browser although the suite's own is switched on and
    // installed.
    bar.OpenLink(QStringLiteral("http://a.example/2"), true);
    EXPECT_EQ(take(), QStringList{QStringLiteral("browser http://a.example/2")});
    // The user's own click on the browser entry: an empty address after it.
    bar.LaminoBar1_MenuItemClick(1, 8);
    EXPECT_EQ(take(), QStringList{QStringLiteral("start /suite/Surfano|")});

    launcherGlobals().bSurfano = false;
    // The attempt is logged first and its failure then leads to the warning.
    browserOk = false;
    bar.OpenLink(QStringLiteral("/suite/Help/hilfe.htm"));
    EXPECT_EQ(take(), (QStringList{QStringLiteral("browser /suite/Help/hilfe.htm"),
                                   QStringLiteral("warning Browser nicht gefunden...|Der "
                                                  "StandardBrowser kann nicht geöffnet werden")}));

    // Surfano not installed: its page, and the address waits.
    launcherGlobals().bSurfano = true;
    launcherGlobals().sToolSurfano = QStringLiteral("no");
    bar.OpenLink(QStringLiteral("http://a.example/3"));
    EXPECT_EQ(take(),
              QStringList{QStringLiteral("page Information zum Surfano|/Help/Browser.html")});
    // The address survives the information page and stays in the slot for the browser to collect.
    EXPECT_EQ(bar.slot(QStringLiteral("sDDEQS")), QStringLiteral("http://a.example/3"));
}

TEST_F(Bar, TheCommandTable)
{
    install(&LauncherGlobals::sToolRezumo, "/suite/Rezumo");
    install(&LauncherGlobals::sToolTikora, "/suite/Tikora");
    // The rows run in order on one bar and build on each other. "QLQB:/bilder/a.jpg" finds no
    // installed tool, shows the page and keeps the path; the next "QB" delivers it, and the second
    // "QB" finds the slot empty. "QSQH:123" and "QH" work the same way.
    struct Case
    {
        const char* command;
        QStringList did;
    } cases[] = {
        {"QR", {QStringLiteral("txtQR=nix"), QStringLiteral("txtQR=")}},
        {"QLQR:anna", {QStringLiteral("start /suite/Rezumo|")}},
        {"QLQR:bert", {QStringLiteral("txtQR=nix"), QStringLiteral("txtQR=bert")}},
        {"QLQB:/bilder/a.jpg",
         {QStringLiteral("page Information zum Bastrino|/Help/Bastrino.html")}},
        {"QB", {QStringLiteral("txtQB=nix"), QStringLiteral("txtQB=/bilder/a.jpg")}},
        {"QB", {QStringLiteral("txtQB=nix"), QStringLiteral("txtQB=")}},
        {"QSQH:123", {QStringLiteral("page Information zum Holvento|/Help/Holvento.html")}},
        {"QH", {QStringLiteral("txtQH=nix"), QStringLiteral("txtQH=123")}},
        {"QLQT:5", {QStringLiteral("tmrTikora on")}},
        {"QT", {QStringLiteral("start /suite/Tikora|")}},
        {"QN", {QStringLiteral("page Information zum Dorvimo|/Help/Dorvimo.html")}},
        {"QL", {QStringLiteral("TextServer=nix"), QStringLiteral("TextServer=")}},
        {"QLX", {}},
        {"ql", {}},
        {"QSQL:", {QStringLiteral("TextServer=nix"), QStringLiteral("TextServer=QS:")}},
        {"QL-PA", {}},
        {"QL-PE", {QStringLiteral("timermain on")}},
        {"QL-Close", {}},
        {"QH-Close", {}},
        {"QS", {}},
        {"QP", {QStringLiteral("txtQP=nix"), QStringLiteral("txtQP=")}},
    };
    // A delivery appears as two writes, "nix" and then the text, so the item changes even when the
    // same text is sent twice. Rows with an empty list must leave no trace in the log, among them
    // the unknown "QLX" and the lower-case "ql".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (QLatin1String(c.command) == QLatin1String("QLQR:bert")) {
            // The row before started Rezumo, so this text goes straight to the running tool and no
            // second start appears.
            ASSERT_TRUE(bar.IsTaskActive(bar.task(QStringLiteral("QR"))));
        }
        if (QLatin1String(c.command) == QLatin1String("QL-PE")) {
            // The preceding "QL-PA" left no line in the log, so its effect is checked here, before
            // "QL-PE" lifts the pause again.
            EXPECT_TRUE(globals().bPause);
        }
        bar.runCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(take(), c.did);
    }
    EXPECT_FALSE(globals().bPause);
    // The first hand-over waits for the rating analysis to announce itself.
    EXPECT_TRUE(bar.bQRaktiv());
    bar.runCommand(QStringLiteral("QR-Close"));
    EXPECT_FALSE(bar.bQRaktiv());
    // Pausing while a check runs aborts it.
    launcherGlobals().bAktion = true;
    // In the table the same command did nothing visible; with bAktion set it also stops the check.
    bar.runCommand(QStringLiteral("QL-PA"));
    EXPECT_EQ(take(), QStringList{QStringLiteral("killAktion")});
    // The countdown clock not installed: its copy is not armed.
    launcherGlobals().sToolTikora = QStringLiteral("no");
    bar.runCommand(QStringLiteral("QLQT:5"));
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(Bar, EveryCommandOfABurstRunsInItsTurn)
{
    // The calls only queue their commands, which is why the log is still empty after the third.
    bar.Form_LinkExecute(QStringLiteral("QSQL:"));
    bar.Form_LinkExecute(QStringLiteral("QP"));
    bar.Form_LinkExecute(QStringLiteral("QL"));
    EXPECT_TRUE(take().isEmpty());
    // The timer handler is called by hand until the queue is empty, so the test needs no event
    // loop.
    while (bar.commandPending())
        bar.Tmrexecute_Timer();
    // The QP pair between the two TextServer pairs shows that the commands keep their order and
    // that none replaces another.
    EXPECT_EQ(take(),
              (QStringList{QStringLiteral("TextServer=nix"), QStringLiteral("TextServer=QS:"),
                           QStringLiteral("txtQP=nix"), QStringLiteral("txtQP="),
                           QStringLiteral("TextServer=nix"), QStringLiteral("TextServer=")}));
}

TEST_F(Bar, ClickBackPerCodeAndButton)
{
    // Links then go through openDefaultBrowser and appear as "browser" lines.
    launcherGlobals().bSurfano = false;
    // A tag is a code, the separator "_#_" and a value: "QM_#_123" with button 1 puts 123 into
    // both placeholders of the link. With button 2 it only removes the pending notice, and
    // "QK_#_anna" loses its "showall" line. An ER tag opens the page for the unregistered member
    // but not for the plain "Fehler". In each row the removal of the pending notice is logged
    // first.
    struct Case
    {
        const char* tag;
        int button;
        QStringList did;
    } cases[] = {
        {"QM_#_123",
         1,
         {QStringLiteral("pending- QM_#_123"),
          QStringLiteral("browser http://cgi.ebay.de/item=123&x=123")}},
        {"QT_#_77",
         4,
         {QStringLiteral("pending- QT_#_77"),
          QStringLiteral("browser http://cgi.ebay.de/item=77&x=77")}},
        {"QK_#_anna",
         1,
         {QStringLiteral("pending- QK_#_anna"), QStringLiteral("showall anna"),
          QStringLiteral("collin anna")}},
        {"QK_#_anna", 2, {QStringLiteral("pending- QK_#_anna"), QStringLiteral("collin anna")}},
        {"QM_#_123", 2, {QStringLiteral("pending- QM_#_123")}},
        {"ER_#_ bert ist kein registriertes Mitglied bei Ebay",
         1,
         {QStringLiteral("pending- ER_#_ bert ist kein registriertes Mitglied bei Ebay"),
          QStringLiteral("page Information zur Verkäuferbeobachtung|/Help/Kivento.html")}},
        {"ER_#_Fehler", 1, {QStringLiteral("pending- ER_#_Fehler")}},
        {"TM_#_", 1, {QStringLiteral("pending- TM_#_")}},
        {"QR_#_",
         1,
         {QStringLiteral("pending- QR_#_"),
          QStringLiteral("page Information zur Rezumo|/Help/Rezumo.html")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        bar.subBackMessage(QString::fromUtf8(c.tag), c.button);
        EXPECT_EQ(take(), c.did);
    }
    // Rezumo is not installed, so the last row showed its page and left "Open" waiting in the
    // slot.
    EXPECT_EQ(bar.slot(QStringLiteral("sDDEQR")), QStringLiteral("Open"));
    // This announcement collects the waiting "Open"; its lines are dropped.
    bar.runCommand(QStringLiteral("QR"));
    take();
    bar.runCommand(QStringLiteral("QR")); // announced: now running
    take();
    // removePending now returns true, which adds the line that switches the message button off. As
    // the tool has announced itself, "Open" is delivered directly and no page appears.
    lastPending = true;
    bar.subBackMessage(QStringLiteral("QR_#_"), 1);
    EXPECT_EQ(take(),
              (QStringList{QStringLiteral("pending- QR_#_"), QStringLiteral("txtQR=nix"),
                           QStringLiteral("txtQR=Open"), QStringLiteral("cmdmessage off")}));
}

TEST_F(Bar, CloseIsRefusedWhileToolsRunPostponedDuringACheckElseSaved)
{
    install(&LauncherGlobals::sToolRezumo, "/suite/Rezumo");
    bar.LaminoBar1_MenuItemClick(1, 1);
    take();
    // The running task is enough to refuse the close, and the box is the only thing logged:
    // nothing has been detached or saved yet.
    EXPECT_EQ(bar.Form_QueryUnload(), BarLogic::Close::Refused);
    EXPECT_EQ(take(), QStringList{QStringLiteral(
                          "critical Folgende Anwendungen werden noch ausgeführt:\r- Rezumo\rDie "
                          "Anwendung(en) müssen erst beendet werden!")});
    alive.clear();

    // With no tool left, a running check is the next obstacle. The close is put off, not refused:
    // bBeenden remembers the wish and the check is told to abort.
    launcherGlobals().bAktion = true;
    EXPECT_EQ(bar.Form_QueryUnload(), BarLogic::Close::Postponed);
    EXPECT_TRUE(launcherGlobals().bBeenden);
    // The whole sequence is compared, from the "Close" sent to txtQS through the short timer
    // interval to the notice for the user.
    EXPECT_EQ(take(), (QStringList{QStringLiteral("txtQS=nix"), QStringLiteral("txtQS=Close"),
                                   QStringLiteral("detach"), QStringLiteral("interval 1"),
                                   QStringLiteral("abortAktion"),
                                   QStringLiteral("notice 99 Im Hintergrund läuft noch eine "
                                                  "Aktualisierung. Die Aktualisierung wird "
                                                  "schnellstens beendet. Bitte einen Augenblick "
                                                  "Geduld.")}));

    // Cleared by hand, as if the aborted check had ended, so that the next attempt can go through.
    launcherGlobals().bAktion = false;
    launcherGlobals().dTimeQM = QDateTime(QDate(2026, 12, 12), QTime(11, 15, 0));
    // Midnight is chosen on purpose for one of the two times: it is saved as the bare date
    // "13.12.2026", whereas 11:15 keeps its time as "12.12.2026 11:15:00". Code that reads these
    // values back has to accept both forms.
    launcherGlobals().dTimeQL = QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0));
    EXPECT_EQ(bar.Form_QueryUnload(), BarLogic::Close::Proceed);
    // Closing the database has to be the last thing the bar does.
    EXPECT_EQ(take().last(), QStringLiteral("db closed"));
    const QString ini = suite.configIni();
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Timer"), QStringLiteral("Morbekutime")),
              QStringLiteral("12.12.2026 11:15:00"));
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Timer"), QStringLiteral("Watchertime")),
              QStringLiteral("13.12.2026"));
    // The end of the session passes over a running tool.
    bar.LaminoBar1_MenuItemClick(1, 1);
    take();
    // The ordinary close is still refused with the tool running, which shows that the result below
    // comes from the argument alone.
    EXPECT_EQ(bar.Form_QueryUnload(), BarLogic::Close::Refused);
    take();
    EXPECT_EQ(bar.Form_QueryUnload(true), BarLogic::Close::Proceed);
    EXPECT_EQ(take().last(), QStringLiteral("db closed"));
    alive.clear();
    // The database never opened: neither closed nor compacted.
    globals().bDBFehler = true;
    EXPECT_EQ(bar.Form_QueryUnload(), BarLogic::Close::Proceed);
    // The close proceeds all the same; just the final database step is absent.
    EXPECT_NE(take().last(), QStringLiteral("db closed"));
}
