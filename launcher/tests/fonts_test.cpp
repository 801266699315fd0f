/*
 * Builds the launcher's windows with typical texts and hands them to a font sweep, which checks
 * that no text is cut off. The fixture prepares what the windows read: a temporary suite, a
 * database, a stopped clock and the global settings. The test then lists one case per window
 * state, each a name and a function that builds the window on demand, and passes the list to
 * sweepFonts. These functions refer to the fixture and to locals of the test, so the sweep has to
 * run before the test returns.
 */
#include "common/data/Globals.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/suite/AddressTemplates.h"
#include "common/widgets/frmAbout.h"
#include "controls/button/ZuvaroButtons.h"
#include "controls/sidebar/LaminoBar.h"
#include "launcher/bar/BarLogic.h"
#include "launcher/bar/frmBrowser.h"
#include "launcher/bar/frmSplash.h"
#include "launcher/bar/frmmain.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/checklog/frmHistorie.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/options/frmOptions.h"
#include "launcher/reminders/frmUhr.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FontSweep.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

namespace velmora::launcher {

namespace {

// Both the fake clock and the end times of the reminder windows start from this moment, so the
// remaining times shown are the same in every run.
const QDateTime kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

// The bar asks nothing of the world while it only shows itself.
class QuietServices : public BarServices
{
public:
    // Reports success without starting anything, so the bar can be shown on a machine that has
    // none of the tools.
    qint64 startProgram(const QString&, const QStringList&, int*, QString*) override { return 0; }
    bool isTaskActive(qint64) override { return false; }
    bool hasPicture(const QString&) override { return true; }
    bool openDefaultBrowser(const QString&) override { return true; }
    bool removePending(const QString&) override { return true; }
};

// The bar window as a start leaves it, with menu `menu` open.
class ShownBar : public frmmain
{
public:
    ShownBar(BarLogic& logic, int menu) : frmmain(logic, {false, [] { return true; }})
    {
        // The steps of a start in their order: loading begins, the bar shows, loading ends. The
        // menu is chosen after that.
        beginLoad();
        showNow();
        loadDone();
        sidebar()->setMenuCur(menu);
        // A change of menu slides. Ending the slide at once lets the sweep see the entries in
        // their final place.
        sidebar()->finishAnimation();
    }
};

// Members are destroyed in reverse order, so the database goes before the temporary suite whose
// directory holds its file.
struct Fonts : ::testing::Test
{
    test::TempSuite suite;
    test::FakeClock clock{kNow};
    db::Database database;
    QuietServices services;

    void SetUp() override
    {
        controls::installZuvaroButtons();
        // The globals outlive a single test. They are reset before the values below are set, and
        // again in TearDown, so that nothing leaks in or out.
        data::globals() = data::Globals();
        launcherGlobals() = LauncherGlobals();
        data::globals().sStandardUser = QStringLiteral("anna");
        QString error;
        // A fatal failure in SetUp makes googletest skip the test body, so no window is built
        // without its database; TearDown still runs.
        ASSERT_TRUE(db::openSharedDatabase(database, suite.programDir() + QStringLiteral("/v.db"),
                                           QStringLiteral("durmelka"), &error))
            << error.toStdString();
        // Two tools installed, the others not: both kinds of item show.
        launcherGlobals().sToolLotrava = QStringLiteral("/suite/Lotrava");
        launcherGlobals().sToolRezumo = QStringLiteral("/suite/Rezumo");
        // Not installed: its row in the options shows "Deaktiviert" in place of the switch.
        launcherGlobals().sToolKivento = QStringLiteral("no");
        data::globals().sPlattform = suite::germanSiteDomain();
        // Gives the history window one short and one long line to show.
        WriteCheckLog(QStringLiteral("Auktionsüberprüfung gestartet"));
        WriteCheckLog(QStringLiteral(
            "Die Verkäufer konnten nicht überprüft werden. (Keine Internetverbindung)"));
    }
    void TearDown() override
    {
        data::globals() = data::Globals();
        launcherGlobals() = LauncherGlobals();
    }
};

// Hands the window on as a plain QWidget, so that builders of different window classes give the
// same type. Ownership passes to the caller; deleting through QWidget is correct because its
// destructor is virtual.
template <typename W>
std::unique_ptr<QWidget> widget(std::unique_ptr<W> w)
{
    return std::unique_ptr<QWidget>(std::move(w));
}

} // namespace

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    // The bar cases hold a reference to this object, so it has to outlive the sweep at the end of
    // the test.
    BarLogic logic(services);
    // At the foot of the screen's work area, as beside a bar that is not docked.
    const frmQuorMessage::Hooks centre{{}, [] { return QPoint(0, 0); }, {}};
    std::vector<test::WindowCase> cases;
    // The menu number is captured by value, since the loop variable is gone by the time the sweep
    // builds the window.
    for (int menu = 1; menu <= 3; ++menu)
        cases.push_back({"frmmain, menu " + std::to_string(menu),
                         [&logic, menu] { return widget(std::make_unique<ShownBar>(logic, menu)); }});
    cases.push_back({"frmSplash", [] { return widget(std::make_unique<frmSplash>()); }});
    // Caption and address are filled in first, so that both are there when startnavi() is called.
    cases.push_back({"frmBrowser", [] {
                         auto w = std::make_unique<frmBrowser>();
                         w->sCaption = QStringLiteral("Lotrava Informationen");
                         w->StartingAddress = QStringLiteral("/nowhere/Lotrava.html");
                         w->startnavi();
                         return widget(std::move(w));
                     }});
    // Any question is answered with no at once, so no dialog can hold up the sweep. The database
    // hook reaches into the fixture, which lives longer than the window.
    cases.push_back({"frmOptions", [this] {
                         frmOptions::Hooks hooks;
                         hooks.askYesNo = [](const QString&) { return false; };
                         hooks.database = [this] { return &database; };
                         return widget(std::make_unique<frmOptions>(hooks));
                     }});
    cases.push_back({"frmHistorie", [] {
                         auto w = std::make_unique<frmHistorie>();
                         w->init();
                         return widget(std::move(w));
                     }});
    cases.push_back({"frmUhr", [] {
                         auto w = std::make_unique<frmUhr>();
                         w->setWindowTitle(QStringLiteral("Erinnerung - Alte Taschenuhr"));
                         w->setBezeichnung(
                             QStringLiteral("Alte Taschenuhr aus Silber, sehr gut erhalten"));
                         // 1 day, 2 hours, 3 minutes and 4 seconds ahead, that is 21.11.2005
                         // 21:53:14: each unit of the countdown has a value of its own other than
                         // zero.
                         w->dEndet = kNow.addSecs(86400 + 2 * 3600 + 3 * 60 + 4);
                         // Called by hand, so the countdown is filled in without waiting for a
                         // tick of the timer.
                         w->Timer1_Timer();
                         return widget(std::move(w));
                     }});
    cases.push_back({"frmUhr, last minute", [] {
                         auto w = std::make_unique<frmUhr>();
                         w->setBezeichnung(QStringLiteral("Briefmarken"));
                         // With 59 seconds left, days, hours and minutes are all zero, the
                         // opposite of the case before.
                         w->dEndet = kNow.addSecs(59);
                         w->Timer1_Timer();
                         return widget(std::move(w));
                     }});
    cases.push_back({"frmQuorMessage, one notice", [centre] {
                         auto w = std::make_unique<frmQuorMessage>(centre);
                         w->funAddMessage(QStringLiteral("Die Auktion \"Alte Taschenuhr\" endet "
                                                         "in 10 Minuten."),
                                          QPixmap(), QStringLiteral("A"), true);
                         return widget(std::move(w));
                     }});
    // Seven notices, each with its own tag from "1" to "7", to bring the window into its scrolling
    // state. The hooks are captured by value, so this builder does not depend on the local they
    // came from.
    cases.push_back({"frmQuorMessage, scrolling", [centre] {
                         auto w = std::make_unique<frmQuorMessage>(centre);
                         for (int i = 1; i <= 7; ++i)
                             w->funAddMessage(
                                 QStringLiteral("Neue Bewertung %1 für anna: positiv").arg(i),
                                 QPixmap(), QString::number(i), true);
                         return widget(std::move(w));
                     }});
    cases.push_back({"frmAbout", [] { return widget(std::make_unique<widgets::frmAbout>()); }});
    // Only here are the windows built; until now the list held nothing but names and builders.
    test::sweepFonts(cases);
}

} // namespace velmora::launcher
