/*
 * Checks how the launcher's settings travel from config.ini and the stored registry values into
 * globals() and launcherGlobals(). Most tests write a file, mark every tool as installed, call
 * fnGetPfadeFaktorFromINI() and compare both structures. The tools come before the read because a
 * tool marked "no" forces its check off, whatever the file says. The remaining tests cover the due
 * times and lead times behind the option indexes and the reading of the tool inventory. The clock
 * is fixed, so times that default to now can be compared exactly.
 */
#include "common/data/Globals.h"
#include "common/data/ReminderTable.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/settings/ToolInventory.h"
#include "launcher/settings/modini.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// A missing due time reads as the current time, so this value turns up as the expected default.
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 0, 30));

// The suite folder and the clock are members, so they exist before SetUp runs and are still there
// during TearDown.
class LauncherSettings : public ::testing::Test
{
protected:
    // Both structures are shared by the whole process, so values of one test would otherwise show
    // up in the next. The online switch starts as false so that a true seen later must come from
    // the settings.
    void SetUp() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        support::setCheckInet(false);
    }
    void TearDown() override
    {
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }

    void writeConfig(const char* text) { suite.writeFile(QStringLiteral("bin/config.ini"), text); }
    // Goes through the inventory's member pointers, so a tool added there is covered without a
    // change here. The path only has to differ from "no"; nothing is looked up on disk here.
    void installAllTools()
    {
        for (const ToolEntry& t : toolInventory())
            launcherGlobals().*t.member =
                QStringLiteral("/opt/suite/") + QString::fromLatin1(t.value);
    }

    test::TempSuite suite;
    test::FakeClock clock{kNow};
};

// The values mix the accepted spellings: True, -1 and 1 for a switch that is on, dates with and
// without a time, days without a leading zero, and a number with a decimal comma.
const char* kFullConfig = R"([Main]
Database=/daten/velmora.mdb
Sound=False
Time=False
checkInet=False
Surfano=False
Plattform=ebay.at
Mini=False
[User]
Username=anna_k
[Timer]
Morbeku=1
Seller=4
Bewertung=5
Watcher=6
Morbekutime=01.01.2027 08:00:00
Sellertime=02.01.2027
Bewertungtime=3.1.2027 9:15
Watchertime=04.01.2027 23:59:59
Morbekuenabled=True
Sellerenabled=-1
Bewertungenabled=True
Watcherenabled=1
[Tikora]
StandardE1=4
StandardE2=3
StandardE3=2,5
FlagE1=False
FlagE2=True
FlagE3=True
Popup=False
Message=False
)";

} // namespace

TEST_F(LauncherSettings, EmptyFileGivesTheDefaults)
{
    writeConfig("");
    installAllTools();
    fnGetPfadeFaktorFromINI();
    const Globals& g = globals();
    const LauncherGlobals& l = launcherGlobals();
    EXPECT_EQ(g.sDatabase, QString());
    EXPECT_EQ(g.sStandardUser, QString());
    // A missing interval reads as index 0, not as an error.
    for (qint32 v : {l.lTimerQM, l.lTimerQK, l.lTimerQR, l.lTimerQL})
        EXPECT_EQ(v, 0);
    for (const QDateTime& d : {l.dTimeQM, l.dTimeQK, l.dTimeQR, l.dTimeQL})
        EXPECT_EQ(d, kNow);
    for (bool b : {l.bEnabledQM, l.bEnabledQK, l.bEnabledQR, l.bEnabledQL})
        EXPECT_FALSE(b);
    for (bool b :
         {l.bSound, l.bTime, g.bCheckInet, l.bSurfano, l.bMini, g.FlagE1, g.Popup, g.Message})
        EXPECT_TRUE(b);
    // The three flags do not share a default: FlagE1 is on when its key is missing, the other two
    // are off.
    EXPECT_FALSE(g.FlagE2);
    EXPECT_FALSE(g.FlagE3);
    EXPECT_EQ(g.StandardE1, 0);
    EXPECT_EQ(g.StandardE2, 1);
    EXPECT_EQ(g.StandardE3, 2);
    EXPECT_EQ(g.sPlattform, QStringLiteral("ebay.de"));
    // This column name has no key in the file; it follows from the site. ebay.de gives
    // bezeichnung, ebay.at gives ebayat.
    EXPECT_EQ(g.sKategorieSpalte, QStringLiteral("bezeichnung"));
    EXPECT_EQ(l.lProxy, 0);
    EXPECT_EQ(l.sProxyServer, QString());
    EXPECT_TRUE(g.sLinkArtikel.contains(QStringLiteral("http://cgi.ebay.de/ws/")));
    EXPECT_TRUE(support::checkInet()) << "the online test takes the switch from the settings";
}

// A missing file must behave like an empty one, so no default may depend on the file being there.
TEST_F(LauncherSettings, NoFileAtAllGivesTheDefaults)
{
    installAllTools();
    fnGetPfadeFaktorFromINI();
    EXPECT_EQ(globals().sDatabase, QString());
    EXPECT_EQ(launcherGlobals().dTimeQL, kNow);
    EXPECT_TRUE(launcherGlobals().bMini);
}

TEST_F(LauncherSettings, FullFileEveryKeyAndConversion)
{
    writeConfig(kFullConfig);
    // The proxy values are not kept in config.ini but in the registry store, and the same call
    // reads them.
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                                 QStringLiteral("1")));
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Server"),
                                 QStringLiteral("proxy.lan")));
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Port"),
                                 QStringLiteral("3128")));
    installAllTools();
    // Set against the file's checkInet=False, so that the false expected below can only come from
    // the read.
    support::setCheckInet(true);
    fnGetPfadeFaktorFromINI();
    const Globals& g = globals();
    const LauncherGlobals& l = launcherGlobals();
    EXPECT_EQ(g.sDatabase, QStringLiteral("/daten/velmora.mdb"));
    EXPECT_EQ(g.sStandardUser, QStringLiteral("anna_k"));
    EXPECT_EQ(l.lTimerQM, 1);
    EXPECT_EQ(l.lTimerQK, 4);
    EXPECT_EQ(l.lTimerQR, 5);
    EXPECT_EQ(l.lTimerQL, 6);
    EXPECT_EQ(l.dTimeQM, QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    // A date without a time means midnight. The next one, 3.1.2027 9:15, shows that single digits
    // are accepted for day, month and hour.
    EXPECT_EQ(l.dTimeQK, QDateTime(QDate(2027, 1, 2), QTime(0, 0)));
    EXPECT_EQ(l.dTimeQR, QDateTime(QDate(2027, 1, 3), QTime(9, 15)));
    EXPECT_EQ(l.dTimeQL, QDateTime(QDate(2027, 1, 4), QTime(23, 59, 59)));
    for (bool b : {l.bEnabledQM, l.bEnabledQK, l.bEnabledQR, l.bEnabledQL})
        EXPECT_TRUE(b);
    for (bool b :
         {l.bSound, l.bTime, g.bCheckInet, l.bSurfano, l.bMini, g.FlagE1, g.Popup, g.Message})
        EXPECT_FALSE(b);
    EXPECT_FALSE(support::checkInet());
    EXPECT_TRUE(g.FlagE2);
    EXPECT_TRUE(g.FlagE3);
    EXPECT_EQ(g.StandardE1, 4);
    EXPECT_EQ(g.StandardE2, 3);
    // The comma is read as the decimal sign, so 2,5 is 2.5 before it is rounded.
    EXPECT_EQ(g.StandardE3, 2) << "halves round to even";
    EXPECT_EQ(g.sPlattform, QStringLiteral("ebay.at"));
    EXPECT_EQ(g.sKategorieSpalte, QStringLiteral("ebayat"));
    EXPECT_EQ(l.lProxy, 1);
    EXPECT_EQ(l.sProxyServer, QStringLiteral("proxy.lan"));
    EXPECT_EQ(l.sProxyPort, QStringLiteral("3128"));
    for (const QString& t : {g.sLinkArtikel, g.sLinkVerkaeufer}) {
        // The site has to be replaced throughout a template; one leftover ebay.de would send part
        // of the links to the wrong site.
        EXPECT_FALSE(t.contains(QStringLiteral("ebay.de"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral(".ebay.at/ws/eBayISAPI.dll?"))) << t.toStdString();
    }

    // A second run rebuilds the templates rather than replacing twice.
    const QString first = g.sLinkVerkaeufer;
    // The variable first is a copy while g refers to the live structure, so the comparison below
    // sees the rebuilt template.
    fnGetPfadeFaktorFromINI();
    EXPECT_EQ(g.sLinkVerkaeufer, first);
}

TEST_F(LauncherSettings, ChecksOfToolsNotInstalledAreForcedOff)
{
    writeConfig(kFullConfig);
    // Pairs each tool with the one check that depends on it; the names do not show which belongs
    // to which.
    struct Case
    {
        QString LauncherGlobals::*tool;
        bool LauncherGlobals::*check;
    } cases[] = {
        {&LauncherGlobals::sToolRezumo, &LauncherGlobals::bEnabledQR},
        {&LauncherGlobals::sToolKivento, &LauncherGlobals::bEnabledQK},
        {&LauncherGlobals::sToolMorbeku, &LauncherGlobals::bEnabledQM},
        {&LauncherGlobals::sToolLotrava, &LauncherGlobals::bEnabledQL},
    };
    for (const Case& c : cases) {
        // Repeated for each case, because the "no" of the case before would otherwise keep a
        // second check off.
        installAllTools();
        launcherGlobals().*c.tool = QStringLiteral("no");
        fnGetPfadeFaktorFromINI();
        // The file switches all four checks on, so 3 left on means that the missing tool took only
        // its own check with it.
        int on = 0;
        for (const Case& other : cases)
            on += (launcherGlobals().*other.check) ? 1 : 0;
        EXPECT_FALSE(launcherGlobals().*c.check);
        EXPECT_EQ(on, 3);
    }
    // The stored switch is left as it was.
    EXPECT_EQ(suite::readText(suite::configFile(), QStringLiteral("Timer"),
                              QStringLiteral("Watcherenabled"), QString()),
              QStringLiteral("1"));
}

TEST_F(LauncherSettings, AValueThatDoesNotConvertEndsTheRunAtItsKey)
{
    // The value ja is not a switch. Database and Seller are read before it, and the missing
    // Sellertime already becomes the current time, so those three are expected to be set.
    writeConfig(
        "[Main]\nDatabase=neu.mdb\nPlattform=ebay.at\n[Timer]\nSeller=3\nSellerenabled=ja\n");
    installAllTools();
    Globals& g = globals();
    LauncherGlobals& l = launcherGlobals();
    // Neither value could come from a completed read: a missing Sound gives true, and the file
    // names ebay.at. If both survive, the read stopped before them.
    l.bSound = false;
    g.sPlattform = QStringLiteral("alt");
    // Stays 0 if nothing is thrown, so the comparison with 13 also fails when the bad value is
    // accepted.
    int number = 0;
    try {
        fnGetPfadeFaktorFromINI();
    } catch (const errors::Error& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 13);
    EXPECT_EQ(g.sDatabase, QStringLiteral("neu.mdb"));
    EXPECT_EQ(l.lTimerQK, 3);
    EXPECT_EQ(l.dTimeQK, kNow);
    EXPECT_FALSE(l.bSound) << "keys after the failing one keep their values";
    EXPECT_EQ(g.sPlattform, QStringLiteral("alt"));
    EXPECT_TRUE(g.sLinkArtikel.contains(QStringLiteral("cgi.ebay.de")))
        << "templates not yet moved to the site";
}

TEST_F(LauncherSettings, DueTimesOfTheIntervalIndexes)
{
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    // Indexes 0 to 6 stand for 15 and 30 minutes and 1, 3, 5, 8 and 12 hours. Anything outside
    // that range falls back to one hour, as -2, -1 and 7 show.
    struct Case
    {
        qint32 index;
        QTime due;
    } cases[] = {
        {-1, QTime(11, 0)}, {0, QTime(10, 15)}, {1, QTime(10, 30)}, {2, QTime(11, 0)},
        {3, QTime(13, 0)},  {4, QTime(15, 0)},  {5, QTime(18, 0)},  {6, QTime(22, 0)},
        {7, QTime(11, 0)},  {-2, QTime(11, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(setTimerproof(c.index), QDateTime(QDate(2026, 12, 12), c.due));
    }
    // Seconds are kept, and the day rolls over.
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 50, 17)));
    // Index 6 adds twelve hours: 23:50:17 on 31 December becomes 11:50:17 on 1 January.
    EXPECT_EQ(setTimerproof(6), QDateTime(QDate(2027, 1, 1), QTime(11, 50, 17)));
}

// The lead time depends on the index alone, so no fixture is needed. Here -1 gives 0 minutes, not
// an hour as it does for the due times.
TEST(LauncherReminders, LeadTimes)
{
    const std::pair<qint32, qint32> cases[] = {{0, 60}, {1, 30}, {2, 15}, {3, 10},
                                               {4, 5},  {5, 0},  {-1, 0}};
    for (const auto& [index, minutes] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(setErinnerung(index), minutes);
    }
}

TEST_F(LauncherSettings, InventoryReadsMissingAndEmptyValuesAsNo)
{
    const QString path = QStringLiteral("/opt/suite/Lotrava");
    ASSERT_TRUE(
        support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Lotrava"), path));
    ASSERT_TRUE(
        support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"), QString()));
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Pelmiro"),
                                 QStringLiteral("No")));
    // Four states are read: a path, an empty value, a stored "No" and no value at all. Only the
    // empty and the missing one become "no"; "No" keeps its capital and so is a different string.
    readToolInventory();
    const LauncherGlobals& l = launcherGlobals();
    EXPECT_EQ(l.sToolLotrava, path);
    EXPECT_EQ(l.sToolTikora, QStringLiteral("no"));
    EXPECT_EQ(l.sToolPelmiro, QStringLiteral("No"));
    EXPECT_EQ(l.sToolBastrino, QStringLiteral("no"));
    // The count has to be raised by hand when a tool joins the inventory.
    EXPECT_EQ(toolInventory().size(), 14u);
}
