/*
 * Runs the settings window frmOptions against a temporary suite folder with its own config.ini and
 * database. A typical test writes settings, loads them into globals() and launcherGlobals() with
 * fnGetPfadeFaktorFromINI(), sets the tool paths in memory and then builds the window, which fills
 * its controls on construction. It works the controls and checks the ini file, the settings store,
 * the user table and the globals. The window answers through hooks for the database and the yes/no
 * question, and through signals that the fixture's listen() records. Both global objects outlive a
 * single test, so they are reset before and after each one.
 */
#include "common/data/Globals.h"
#include "common/data/UserData.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"
#include "controls/button/ZuvaroButtons.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/options/frmOptions.h"
#include "launcher/settings/modini.h"
#include "platform/profile/Profile.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/CallStackRows.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 0, 30));

struct Options : ::testing::Test
{
    test::TempSuite suite;
    test::FakeClock clock{kNow};
    // Takes the yes/no questions as well as the critical messages, in the order they come, so an
    // empty list means that the window neither asked nor complained.
    QStringList messages;
    // Declared after suite, so it is destroyed while the suite that holds its file still exists.
    db::Database database;
    int rereads = 0;
    // The reply to the next question. It is read when the question comes, so a test can change it
    // with the window already open.
    bool answer = true;

    void SetUp() override
    {
        QString error;
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_TRUE(db::openSharedDatabase(database, suite.programDir() + QStringLiteral("/v.db"),
                                           QStringLiteral("durmelka"), &error))
            << error.toStdString();
        // The reset has to come before installTools(), which writes into the fresh
        // launcherGlobals().
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        support::setCheckInet(false);
        installTools();
    }
    void TearDown() override
    {
        // Takes back the button factory that the tests with styled buttons install, so later tests
        // get plain buttons again.
        widgets::setStyledButtonFactory({}, {});
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }

    // Replaces the whole table behind the window's back. A window that is already open shows the
    // change after readcmbnew().
    void setUsers(const QStringList& names)
    {
        database.exec(QStringLiteral("DELETE FROM tabUser"));
        for (const QString& n : names)
            save_UserStandard(database, n);
    }
    QStringList users() { return read_AllUserStandard(database); }
    void installTools()
    {
        LauncherGlobals& l = launcherGlobals();
        // A path here makes the tool count as installed; tests put "no" into one of them
        // afterwards to make that tool missing.
        for (QString* t : {&l.sToolLotrava, &l.sToolRezumo, &l.sToolKivento, &l.sToolMorbeku})
            *t = QStringLiteral("/suite/tool");
    }
    void writeConfig(const char* text) { suite.writeFile(QStringLiteral("bin/config.ini"), text); }
    // The lambdas capture the fixture, so a window built with them must not outlive the test.
    frmOptions::Hooks hooks()
    {
        frmOptions::Hooks h;
        h.askYesNo = [this](const QString& t) {
            messages << t;
            return answer;
        };
        h.database = [this] { return &database; };
        return h;
    }
    // Records the window's messages and re-reads the settings when it asks.
    void listen(frmOptions& w)
    {
        QObject::connect(&w, &frmOptions::critical, &w,
                         [this](const QString& t) { messages << t; });
        // Plays the launcher's part in applying: the window asks by signal, and this reload brings
        // the written values back into the globals.
        QObject::connect(&w, &frmOptions::rereadSettings, &w, [this] {
            ++rereads;
            fnGetPfadeFaktorFromINI();
        });
    }
    QString ini(const char* section, const char* key)
    {
        return profile::getString(suite.configIni(), QString::fromLatin1(section),
                                  QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // The counterpart of ini() for values kept with SaveSet(), with the same mark for a missing
    // value.
    QString reg(const char* section, const char* value)
    {
        return support::GetSet(QString(), QString::fromLatin1(section), QString::fromLatin1(value),
                               QStringLiteral("<none>"))
            .toString();
    }
};

} // namespace

TEST_F(Options, LoadsTheLauncherSettingsIntoItsControls)
{
    // Bewertung belongs to RowQR and Morbeku to RowQM. Morbeku has an interval but no enabled key,
    // so its list shows entry 2 while the switch stays off and the list is greyed.
    writeConfig("[User]\nUsername=anna\n[Timer]\nBewertung=5\nBewertungenabled=True\n"
                "Morbeku=2\n[Main]\nSound=False\nPlattform=ebay.at\n");
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                     QStringLiteral("1"));
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Server"),
                     QStringLiteral("proxy.lan"));
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Port"),
                     QStringLiteral("3128"));
    fnGetPfadeFaktorFromINI();
    installTools();
    // Has to follow installTools(), which would overwrite it with a path. This tool belongs to
    // RowQK.
    launcherGlobals().sToolKivento = QStringLiteral("no");
    setUsers({QStringLiteral("anna"), QStringLiteral("bert")});
    frmOptions w(hooks());
    listen(w);

    EXPECT_EQ(w.userList()->count(), 2);
    EXPECT_EQ(w.userList()->currentText(), QStringLiteral("anna"));
    // The stored number is the list index itself: Bewertung=5 selects entry 5, "  8 Std.".
    EXPECT_EQ(w.rowInterval(frmOptions::RowQR)->currentIndex(), 5);
    EXPECT_EQ(w.rowInterval(frmOptions::RowQR)->currentText(), QStringLiteral("  8 Std."));
    EXPECT_TRUE(w.rowSwitch(frmOptions::RowQR)->Value());
    EXPECT_EQ(w.rowSwitch(frmOptions::RowQR)->Caption(), QStringLiteral("Aktiviert"));
    EXPECT_TRUE(w.rowInterval(frmOptions::RowQR)->isEnabled());
    EXPECT_EQ(w.rowInterval(frmOptions::RowQM)->currentIndex(), 2);
    EXPECT_FALSE(w.rowInterval(frmOptions::RowQM)->isEnabled());
    EXPECT_EQ(w.rowSwitch(frmOptions::RowQM)->Caption(), QStringLiteral("Deaktiviert"));
    // The seller tool is not installed: its switch is gone, the label greyed.
    EXPECT_TRUE(w.rowSwitch(frmOptions::RowQK)->isHidden());
    // The label stays in place and is only greyed. The switch is asked with isHidden() because the
    // window is not shown here, and isVisible() would be false for each control.
    EXPECT_FALSE(w.rowLabel(frmOptions::RowQK)->isEnabled());
    EXPECT_FALSE(w.soundSwitch()->Value());
    // No key was written for this switch or for the update switch below, so both show their
    // default, on.
    EXPECT_TRUE(w.timeSwitch()->Value());
    EXPECT_TRUE(w.proxyBox()->isChecked());
    EXPECT_TRUE(w.proxyServer()->isEnabled());
    EXPECT_EQ(w.proxyServer()->text(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(w.proxyPort()->text(), QStringLiteral("3128"));
    EXPECT_TRUE(w.updateSwitch()->Value());
    EXPECT_EQ(w.platformList()->currentText(), QStringLiteral("ebay.at"));
    EXPECT_EQ(w.platformList()->itemText(0), QStringLiteral("ebay.de"));
    EXPECT_TRUE(w.applyButton()->isEnabled());
    // Filling the controls must not look like a change by the user: no row may carry its reset
    // flag after loading.
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(w.resetFlag(frmOptions::Row(row)));
    EXPECT_EQ(frmOptions::intervalTexts().at(2), QStringLiteral("  1 Std."));
}

TEST_F(Options, ApplyingWritesEveryKeyAndTheLauncherReadsThemBack)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    frmOptions w(hooks());
    listen(w);
    // Watcher is the key for RowQL. Its switch is off without a stored value, so one click turns
    // it on; this comes before the interval is chosen, since a row that is off is not re-timed.
    QTest::mouseClick(w.rowSwitch(frmOptions::RowQL), Qt::LeftButton);
    w.chooseInterval(frmOptions::RowQL, 6);
    w.chooseInterval(frmOptions::RowQR, 3); // switch off: no re-timing
    QTest::mouseClick(w.rowSwitch(frmOptions::RowQM), Qt::LeftButton);
    QTest::mouseClick(w.rowSwitch(frmOptions::RowQM), Qt::LeftButton); // on and off again
    QTest::mouseClick(w.soundSwitch(), Qt::LeftButton);
    w.platformList()->setCurrentIndex(1);
    // click() is used because it emits clicked() as a user's click would, which setChecked() does
    // not.
    w.proxyBox()->click();
    w.proxyServer()->setText(QStringLiteral("proxy.lan"));
    w.proxyPort()->setText(QStringLiteral("8080"));
    QTest::mouseClick(w.updateSwitch(), Qt::LeftButton);

    ASSERT_TRUE(w.uebernehmen());
    // Only the platform changed. The name is still anna, so no message about a changed user
    // appears.
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Die Auktionsplattform wurde geändert. Bitte Starten Sie die (Quor) "
                            "Anwendungen neu um die Einstellung zu übernehmen.")});
    // Of the three rows touched, only the one that ends up switched on gets a new time. RowQM went
    // on and off again, and RowQR changed its interval while off.
    EXPECT_EQ(ini("Timer", "Watchertime"), QStringLiteral("12.12.2026 10:00:30"));
    EXPECT_EQ(ini("Timer", "Morbekutime"), QStringLiteral("<none>"));
    EXPECT_EQ(ini("Timer", "Bewertungtime"), QStringLiteral("<none>"));
    EXPECT_EQ(ini("Timer", "Watcher"), QStringLiteral("6"));
    EXPECT_EQ(ini("Timer", "Watcherenabled"), QStringLiteral("True"));
    // The interval is written even though the row is off; only its time key stays away.
    EXPECT_EQ(ini("Timer", "Bewertung"), QStringLiteral("3"));
    EXPECT_EQ(ini("Timer", "Morbekuenabled"), QStringLiteral("False"));
    EXPECT_EQ(ini("Main", "Sound"), QStringLiteral("False"));
    EXPECT_EQ(ini("Main", "checkInet"), QStringLiteral("True"));
    EXPECT_EQ(ini("Main", "Plattform"), QStringLiteral("ebay.at"));
    EXPECT_EQ(reg("PROXY", "Proxy"), QStringLiteral("1"));
    EXPECT_EQ(reg("PROXY", "Server"), QStringLiteral("proxy.lan"));
    EXPECT_EQ(reg("PROXY", "Port"), QStringLiteral("8080"));
    EXPECT_EQ(reg("Update", "Update"), QStringLiteral("0"));
    // The test did not put anna into the table; applying stored the name there.
    EXPECT_EQ(users(), QStringList{QStringLiteral("anna")});
    EXPECT_EQ(rereads, 1);

    // References to the live objects, so they show what the reload after applying brought in.
    const Globals& g = globals();
    const LauncherGlobals& l = launcherGlobals();
    EXPECT_TRUE(l.bEnabledQL);
    EXPECT_EQ(l.lTimerQL, 6);
    // The time went through the ini file as text and came back equal, which works because kNow has
    // no fraction of a second.
    EXPECT_EQ(l.dTimeQL, kNow);
    EXPECT_FALSE(l.bSound);
    EXPECT_EQ(g.sPlattform, QStringLiteral("ebay.at"));
    EXPECT_TRUE(g.sLinkArtikel.contains(QStringLiteral("ebay.at")));
    EXPECT_EQ(l.lProxy, 1);
    EXPECT_EQ(l.sProxyPort, QStringLiteral("8080"));
    EXPECT_EQ(l.sUpdate, QStringLiteral("0"));

    // Unticked: only the switch is written, server and port stay.
    w.proxyBox()->click();
    ASSERT_TRUE(w.uebernehmen());
    EXPECT_EQ(reg("PROXY", "Proxy"), QStringLiteral("0"));
    EXPECT_EQ(reg("PROXY", "Port"), QStringLiteral("8080"));
}

TEST_F(Options, TheApplyButtonFollowsItsOwnRules)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    frmOptions w(hooks());
    listen(w);
    // Applying greys the button, which was enabled when the window opened.
    w.cmdueb_Click();
    EXPECT_FALSE(w.applyButton()->isEnabled());
    // These three changes, update switch, proxy box and platform, leave the button greyed.
    QTest::mouseClick(w.updateSwitch(), Qt::LeftButton);
    w.proxyBox()->click();
    w.platformList()->setCurrentIndex(1);
    EXPECT_FALSE(w.applyButton()->isEnabled());
    QTest::mouseClick(w.timeSwitch(), Qt::LeftButton);
    EXPECT_TRUE(w.applyButton()->isEnabled());
    w.cmdueb_Click();
    // RowQM is switched off here, and choosing an interval still enables the button.
    w.chooseInterval(frmOptions::RowQM, 1);
    EXPECT_TRUE(w.applyButton()->isEnabled());
}

TEST_F(Options, FirstStartKeepsTheWindowOpenUntilANameIsApplied)
{
    installTools();
    // This test loads no settings, so the platform is set by hand; the messages expected below
    // concern the name alone.
    globals().sPlattform = QStringLiteral("ebay.de");
    frmOptions w(hooks());
    listen(w);
    w.show();
    // With no name typed and none in memory, OK gives two messages, keeps the window open and
    // writes no user.
    w.cmdOK_Click(); // empty text, no member
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Bitte geben Sie Ihren StandardUser (Ebaynamen) ein"),
                           QStringLiteral("Bitte geben Sie Ihren Ebaynamen ein.!")}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ini("User", "Username"), QStringLiteral("<none>"));
    messages.clear();
    w.userList()->setEditText(QStringLiteral("   "));
    w.cmdueb_Click(); // blanks are no name either
    // value(0) gives an empty string for an empty list, so a missing message fails the check
    // instead of reading past the end.
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Bitte geben Sie Ihren StandardUser (Ebaynamen) ein"));
    EXPECT_EQ(ini("User", "Username"), QStringLiteral("<none>"));
    // The window refuses to close in any way while no standard user is known, not just through OK.
    w.close();
    EXPECT_TRUE(w.isVisible());

    messages.clear();
    w.userList()->setEditText(QStringLiteral("neu_name"));
    w.cmdOK_Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Der Standarduser wurde geändert. Bitte Starten Sie die (Quor) "
                            "Anwendungen neu um die Einstellung zu übernehmen.")});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ini("User", "Username"), QStringLiteral("neu_name"));
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("neu_name"));
    // RowQM was not switched on, so no time was written for it, and its time in memory lies
    // fifteen minutes back: 10:00:30 becomes 09:45:30.
    EXPECT_EQ(launcherGlobals().dTimeQM, kNow.addSecs(-15 * 60));
}

TEST_F(Options, ANameWithALineBreakIsRefusedBeforeAnyChangeIsAnnounced)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    frmOptions w(hooks());
    listen(w);
    w.show();
    // A line break would end the Username line in config.ini, and the rest, such as Database=x,
    // would stand there as a key of its own. The other two names have the break at an edge, where
    // trimming alone would hide it.
    for (const char* name : {"bob\nDatabase=x", "bob\r", "\nbob"}) {
        SCOPED_TRACE(name);
        messages.clear();
        w.userList()->setEditText(QString::fromLatin1(name));
        EXPECT_FALSE(w.uebernehmen());
        // Exactly one message: the refusal comes before the notice about a changed user could
        // appear.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(
            QStringLiteral("Der Ebayname darf keinen Zeilenumbruch enthalten.")));
        EXPECT_EQ(ini("User", "Username"), QStringLiteral("anna"));
        // Sound is written by each successful apply, so its absence shows that the refusal came
        // before the first write.
        EXPECT_EQ(ini("Main", "Sound"), QStringLiteral("<none>"));
        EXPECT_EQ(globals().sStandardUser, QStringLiteral("anna"));
    }
    w.close();
}

TEST_F(Options, AProxyPortThatIsNoPortIsRefusedAndNothingIsWritten)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    frmOptions w(hooks());
    listen(w);
    w.show();
    // The port is checked while this box is ticked; other tests apply with it unticked and no port
    // given.
    w.proxyBox()->click();
    const QString refusal =
        QStringLiteral("Bitte geben Sie als Proxy-Port eine ganze Zahl von 1 bis 65535 ein.");
    // Covers an empty field, a blank, a sign, a trailing letter and the two values just outside
    // the range, 0 and 65536.
    for (const char* port : {"", "0", "65536", "80a", "-1", " "}) {
        SCOPED_TRACE(port);
        messages.clear();
        w.proxyPort()->setText(QString::fromLatin1(port));
        EXPECT_FALSE(w.uebernehmen());
        EXPECT_EQ(messages, QStringList{refusal});
        // Not even the proxy switch is stored, so the check stands ahead of the writes to both
        // stores.
        EXPECT_EQ(reg("PROXY", "Proxy"), QStringLiteral("<none>"));
        EXPECT_EQ(ini("Main", "Sound"), QStringLiteral("<none>"));
    }
    // The field still holds the blank from the last round, so OK is refused and the window stays.
    w.cmdOK_Click();
    EXPECT_TRUE(w.isVisible());
    // The upper limit itself is accepted, and OK then closes the window.
    w.proxyPort()->setText(QStringLiteral("65535"));
    w.cmdOK_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(reg("PROXY", "Port"), QStringLiteral("65535"));
}

TEST_F(Options, DeletingANameMovesTheFirstRemainingOneIntoMemory)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    setUsers({QStringLiteral("anna"), QStringLiteral("bert"), QStringLiteral("carl")});
    frmOptions w(hooks());
    listen(w);
    // A name of blanks ends the deletion before the question, so no message is recorded.
    w.userList()->setEditText(QStringLiteral("  "));
    w.cmddelete_Click();
    EXPECT_TRUE(messages.isEmpty());
    w.userList()->setEditText(QStringLiteral("anna"));
    answer = false;
    w.cmddelete_Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Sind Sie sicher das der StandardUser: anna aus der Datenbank entfernt "
                            "werden soll?")});
    EXPECT_EQ(users().size(), 3);
    answer = true;
    // Greys the apply button first, so that finding it enabled after the deletion proves that the
    // deletion did it.
    w.cmdueb_Click();
    w.cmddelete_Click();
    EXPECT_EQ(users(), (QStringList{QStringLiteral("bert"), QStringLiteral("carl")}));
    EXPECT_EQ(w.userList()->currentText(), QStringLiteral("bert"));
    // Deleting moves the new name into memory at once, while the ini file keeps anna until the
    // user applies.
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("bert"));
    EXPECT_TRUE(w.applyButton()->isEnabled());
    EXPECT_EQ(ini("User", "Username"), QStringLiteral("anna"));

    // The last name gone: the list is empty, the member in memory stays.
    setUsers({QStringLiteral("bert")});
    // setUsers() wrote to the table directly, so the open window has to refill its list before
    // bert is deleted.
    w.readcmbnew();
    w.userList()->setEditText(QStringLiteral("bert"));
    w.cmddelete_Click();
    EXPECT_EQ(w.userList()->count(), 0);
    EXPECT_EQ(w.userList()->currentText(), QString());
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("bert"));
}

// Each procedure a path of the window runs through stands once in the error
// report's call-stack rows, its helpers' steps included.
TEST_F(Options, EachProcedureOfAPathStandsOnceInTheCallStack)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    setUsers({QStringLiteral("anna"), QStringLiteral("bert")});
    frmOptions w(hooks());
    listen(w);
    const struct
    {
        const char* name;
        std::function<void()> run;
        // The signatures that must appear exactly once in the rows recorded for run. Deleting also
        // refills the list, so readcmbnew() is expected in its case as well.
        std::vector<const char*> once;
    } cases[] = {
        {"apply", [&] { w.uebernehmen(); }, {"[frmOptions] Public Sub uebernehmen()"}},
        {"fill the name list", [&] { w.readcmbnew(); }, {"[frmOptions] Public Sub readcmbnew()"}},
        {"delete a name",
         [&] {
             // The last case really removes bert, since answer is true by default; the cases share
             // one window and run in this order.
             w.userList()->setEditText(QStringLiteral("bert"));
             w.cmddelete_Click();
         },
         {"[frmOptions] Private Sub cmdDelete_Click()", "[frmOptions] Public Sub readcmbnew()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = test::callStackRowsOf(c.run);
        for (const char* signature : c.once)
            EXPECT_EQ(test::timesListed(rows, signature), 1)
                << signature << "\n"
                << rows.join(QLatin1Char('\n')).toStdString();
    }
}

// Where the desktop lays out "Nein" before "Ja", Return in the launcher's
// own box still deletes the name. The question comes without an icon.
TEST_F(Options, ReturnInTheDeleteQuestionDeletesWhereNoComesFirst)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    setUsers({QStringLiteral("anna"), QStringLiteral("bert")});
    frmOptions::Hooks h = hooks();
    // Puts the real message box in place of the recording hook, so the question does not appear in
    // messages.
    h.askYesNo = &frmOptions::questionBox;
    frmOptions w(h);
    listen(w);
    w.show();
    // Key presses need an active window; the wait gives up after 60 seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    w.userList()->setEditText(QStringLiteral("anna"));
    // cmddelete_Click() does not return until the box is answered, so the call is handed to the
    // helper, which presses Return while the box is open.
    const auto boxes = test::answerWithReturn([&] { w.cmddelete_Click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sind Sie sicher das der StandardUser: anna aus der "
                                            "Datenbank entfernt werden soll?"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    EXPECT_EQ(users(), QStringList{QStringLiteral("bert")});
}

// The window closes while the delete question waits: the answer that comes
// afterwards deletes nothing.
TEST_F(Options, AnAnswerAfterTheWindowClosedDeletesNothing)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    setUsers({QStringLiteral("anna"), QStringLiteral("bert")});
    frmOptions::Hooks h = hooks();
    // The hook must exist before the window does, so it reaches the window through this pointer,
    // which is set right after construction.
    frmOptions* window = nullptr;
    h.askYesNo = [&](const QString&) {
        // Closes the window in the middle of cmddelete_Click() and then still answers yes, so the
        // window has to look at its own state again once the question returns.
        window->close();
        return true;
    };
    frmOptions w(h);
    window = &w;
    w.show();
    // Being exposed is enough here, as the test sends no keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    w.userList()->setEditText(QStringLiteral("anna"));
    w.cmddelete_Click();
    EXPECT_EQ(users(), (QStringList{QStringLiteral("anna"), QStringLiteral("bert")}));
}

// The window opens with the focus on the first switch, which leaves Escape to
// the window: it closes as from the name field.
TEST_F(Options, EscapeClosesTheWindowFromTheFirstSwitch)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    frmOptions w(hooks());
    listen(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    // Without this the key could go to another control, and the test would pass without trying the
    // switch.
    ASSERT_EQ(QApplication::focusWidget(), w.rowSwitch(frmOptions::RowQR));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

// OK is the window's default button: Return in a field, a switch, a check box
// or a closed list applies and closes the window, with plain buttons and with
// the program's own.
TEST_F(Options, ReturnAppliesAndClosesAsOk)
{
    struct Case
    {
        const char* focus;
        // Each round builds a new window, so a row holds a way to find the control, not the
        // control. The lambdas name QWidget* as their result because the getters return narrower
        // types, and a function pointer needs an exact match.
        QWidget* (*control)(const frmOptions&);
        Qt::Key key;
        // The Enter key on the keypad arrives with its own modifier, which the test has to supply
        // to look like the real key.
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"first switch",
         [](const frmOptions& w) -> QWidget* { return w.rowSwitch(frmOptions::RowQR); },
         Qt::Key_Return, Qt::NoModifier},
        {"name field", [](const frmOptions& w) -> QWidget* { return w.userList(); }, Qt::Key_Return,
         Qt::NoModifier},
        {"name field, keypad", [](const frmOptions& w) -> QWidget* { return w.userList(); },
         Qt::Key_Enter, Qt::KeypadModifier},
        {"proxy server", [](const frmOptions& w) -> QWidget* { return w.proxyServer(); },
         Qt::Key_Return, Qt::NoModifier},
        {"proxy port", [](const frmOptions& w) -> QWidget* { return w.proxyPort(); },
         Qt::Key_Return, Qt::NoModifier},
        {"proxy check box", [](const frmOptions& w) -> QWidget* { return w.proxyBox(); },
         Qt::Key_Return, Qt::NoModifier},
        {"closed interval list",
         [](const frmOptions& w) -> QWidget* { return w.rowInterval(frmOptions::RowQR); },
         Qt::Key_Return, Qt::NoModifier},
        {"closed platform list", [](const frmOptions& w) -> QWidget* { return w.platformList(); },
         Qt::Key_Return, Qt::NoModifier},
    };
    // Plain buttons come first: once the program's own buttons are installed they stay until
    // TearDown.
    for (const bool styled : {false, true}) {
        if (styled)
            controls::installZuvaroButtons();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.focus) + (styled ? ", styled buttons" : ", plain buttons"));
            // The row is switched on so that its interval list is enabled and can take the focus.
            writeConfig("[User]\nUsername=anna\n[Timer]\nBewertungenabled=True\n");
            // A ticked proxy enables the server and port fields for the focus, and 3128 lets the
            // port check pass when Return applies.
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                             QStringLiteral("1"));
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Port"),
                             QStringLiteral("3128"));
            fnGetPfadeFaktorFromINI();
            installTools();
            rereads = 0;
            frmOptions w(hooks());
            listen(w);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
            // Makes a change whose result can be found in the file afterwards. The focus is set
            // after it, so that the click cannot move the focus away from the control under test.
            QTest::mouseClick(w.soundSwitch(), Qt::LeftButton);
            QWidget* control = c.control(w);
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control);
            QTest::keyClick(control, c.key, c.modifiers);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(rereads, 1);
            EXPECT_EQ(ini("Main", "Sound"), QStringLiteral("False"));
            // Return must reach OK without also toggling the check box that has the focus.
            EXPECT_TRUE(w.proxyBox()->isChecked());
            EXPECT_TRUE(messages.isEmpty());
        }
    }
}

// Return on a focused button presses that button, not OK.
TEST_F(Options, ReturnOnAFocusedButtonPressesIt)
{
    struct Case
    {
        const char* button;
        QWidget* (*control)(const frmOptions&);
        int logs;      // the check log opened
        int clocks;    // a clock synchronisation started
        int questions; // the delete question asked
        int rereads;   // applied
        // Whether the window is still visible after the key press.
        bool open;
    };
    // No result type is named here, since these getters already return QWidget*.
    const Case cases[] = {
        {"Protokoll anzeigen", [](const frmOptions& w) { return w.logButton(); }, 1, 0, 0, 0, true},
        {"Zeit jetzt aktualisieren", [](const frmOptions& w) { return w.clockButton(); }, 0, 1, 0,
         0, true},
        {"the delete cross", [](const frmOptions& w) { return w.deleteButton(); }, 0, 0, 1, 0,
         true},
        {"Übernehmen", [](const frmOptions& w) { return w.applyButton(); }, 0, 0, 0, 1, true},
        {"Schließen", [](const frmOptions& w) { return w.closeButton(); }, 0, 0, 0, 0, false},
        {"OK", [](const frmOptions& w) { return w.okButton(); }, 0, 0, 0, 1, false},
    };
    controls::installZuvaroButtons();
    for (const Case& c : cases) {
        for (const bool keypad : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (keypad ? ", keypad Enter" : ", Return"));
            writeConfig("[User]\nUsername=anna\n");
            fnGetPfadeFaktorFromINI();
            installTools();
            setUsers({QStringLiteral("anna"), QStringLiteral("bert")});
            // The delete question is answered with no, so both names must still be in the table at
            // the end of each round.
            answer = false;
            messages.clear();
            rereads = 0;
            // Declared before the window, since the slots connected below hold references to them.
            int logs = 0, clocks = 0;
            frmOptions w(hooks());
            listen(w);
            QObject::connect(&w, &frmOptions::showCheckLog, &w, [&] { ++logs; });
            QObject::connect(&w, &frmOptions::checkEbayTime, &w, [&] { ++clocks; });
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
            QWidget* button = c.control(w);
            button->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), button);
            if (keypad)
                QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(button, Qt::Key_Return);
            EXPECT_EQ(logs, c.logs);
            EXPECT_EQ(clocks, c.clocks);
            // messages also takes critical texts, so this shows at the same time that no button
            // led to a refusal.
            EXPECT_EQ(int(messages.size()), c.questions)
                << messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(rereads, c.rereads);
            EXPECT_EQ(w.isVisible(), c.open);
            EXPECT_EQ(users(), (QStringList{QStringLiteral("anna"), QStringLiteral("bert")}));
        }
    }
}

TEST_F(Options, TheClockButtonAsksForTheConfirmation)
{
    writeConfig("[User]\nUsername=anna\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    int syncs = 0;
    frmOptions w(hooks());
    listen(w);
    QObject::connect(&w, &frmOptions::checkEbayTime, &w, [&] { ++syncs; });
    // The click raises checkEbayTime once and sets bZeitMeldung, the mark in memory that a
    // confirmation is wanted.
    w.cmdebaytime_Click();
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(launcherGlobals().bZeitMeldung);
}

TEST_F(Options, ScreenshotOnRequest)
{
    // Takes a picture only when the variable names a folder; otherwise the test counts as skipped,
    // not as failed.
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder";
    writeConfig("[User]\nUsername=anna\n[Timer]\nWatcherenabled=True\n");
    fnGetPfadeFaktorFromINI();
    installTools();
    // With Watcher on and this tool missing, the picture shows a row that is active, rows that are
    // off and one without its switch.
    launcherGlobals().sToolMorbeku = QStringLiteral("no");
    setUsers({QStringLiteral("anna")});
    frmOptions w(hooks());
    listen(w);
    // grab() renders the window without showing it. The folder has to exist, as save() creates
    // none.
    w.grab().save(dir + QStringLiteral("/options.png"));
}
