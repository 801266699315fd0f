/*
 * Runs the tool registration program as a child process on a temporary suite folder and checks
 * what it leaves in the settings. The folder is prepared first, with program files and preset
 * entries; then the program runs, and its results are read back through the settings store and the
 * suite's ini file. A second run on the same folder shows that a database path set in between is
 * kept.
 */
#include "common/support/modSettingManager.h"
#include "launcher/settings/ToolInventory.h"
#include "platform/profile/Profile.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The default "(missing)" keeps an entry that was not written apart from one registered as "no".
QString tool(const char* name)
{
    return support::GetSet(QString(), QStringLiteral("Tools"), QString::fromLatin1(name),
                           QStringLiteral("(missing)"))
        .toString();
}

// Returns the program's exit code, or -1 if it did not start, crashed or ran longer than 30
// seconds, so a comparison with 0 covers those cases too.
int registerTools(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_REGISTER_TOOLS), {folder});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// The install registers what it installed: suite programs by path, the rest "no";
// outside programs keep a path the user gave them; a fresh folder gets a database path.
TEST(RegisterTools, InstalledProgramsAndTheRest)
{
    test::TempSuite suite;
    const QString lotrava = suite.writeFile(QStringLiteral("Lotrava"), "#!/bin/sh\n");
    // The owner's execute bit is what sets this file apart from Presido below, which exists but
    // cannot be run.
    QFile::setPermissions(lotrava, QFile::permissions(lotrava) | QFileDevice::ExeOwner);
    suite.writeFile(QStringLiteral("Presido"), "not executable");
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Bastrino"),
                                 QStringLiteral("/opt/bastrino/run")));
    // Unlike Bastrino's path, this one must give way to "no", because the folder holds no Tikora
    // file.
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"),
                                 QStringLiteral("/old/place/Tikora")));

    ASSERT_EQ(registerTools(suite.programDir()), 0);
    EXPECT_EQ(tool("Lotrava"), lotrava);
    EXPECT_EQ(tool("Zuzarazirudid"), QStringLiteral("no"));
    EXPECT_EQ(tool("Tikora"), QStringLiteral("no")) << "no longer installed";
    EXPECT_EQ(tool("Bastrino"), QStringLiteral("/opt/bastrino/run"));
    EXPECT_EQ(tool("Pelmiro"), QStringLiteral("no"));
    // Counts the inventory entries that have a value at all; "no" counts as registered.
    int registered = 0;
    for (const launcher::ToolEntry& t : launcher::toolInventory())
        registered += tool(t.value) != QStringLiteral("(missing)") ? 1 : 0;
    EXPECT_EQ(registered, 14);
    EXPECT_EQ(
        profile::getString(suite.configIni(), QStringLiteral("Main"), QStringLiteral("Database")),
        QStringLiteral("bin/velmora.mdb"));

    // A set database path stays.
    profile::setString(suite.configIni(), QStringLiteral("Main"), QStringLiteral("Database"),
                       QStringLiteral("/daten/x.mdb"));
    ASSERT_EQ(registerTools(suite.programDir()), 0);
    EXPECT_EQ(
        profile::getString(suite.configIni(), QStringLiteral("Main"), QStringLiteral("Database")),
        QStringLiteral("/daten/x.mdb"));
}
