/*
 * Checks which table access may open the shared database connection. With none open, the watcher
 * read fails and returns an empty list, while the reminder read opens the database named in the
 * ini file. Once that has happened, the watcher read works on the same connection.
 */
#include "common/data/ReminderTable.h"
#include "common/data/WatcherTable.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"
#include "common/data/Globals.h"
#include "testsupport/TempSuite.h"
#include "common/db/modData.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace velmora::data {
namespace {

TEST(SharedConnection, DueReadOpensItOtherAccessNeedsIt)
{
    velmora::test::TempSuite suite;
    velmora::test::FakeClock clock;
    const QString dbPath = QDir(suite.programDir()).filePath(QStringLiteral("velmora.db"));
    QFile ini(suite.configIni());
    QDir().mkpath(QFileInfo(ini).absolutePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nDatabase=" + dbPath.toUtf8() + "\n");
    ini.close();
    globals().sStandardUser = QStringLiteral("hansi");
    useLauncherStandardUser();
    // The test has to start without a connection; one left open would let the first watcher read
    // succeed.
    db::CloseDB();

    WatcherTable watcher;
    // Reported (no prompt: the answer is leave), no list.
    EXPECT_TRUE(watcher.read_Auktionen().isEmpty());
    EXPECT_EQ(db::sharedConnection(), nullptr);

    ReminderTable reminders;
    EXPECT_TRUE(reminders.read_AuktionenTikora(1).isEmpty());
    ASSERT_NE(db::sharedConnection(), nullptr);
    EXPECT_TRUE(QFile::exists(dbPath));

    db::sharedConnection()->exec(QStringLiteral(
        "insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Endet, bBeendet, "
        "FlagGeboten, bchecked, bRedlist) values ('hansi', '1', '2005-11-21 10:00:00', 0, 0, 0, "
        "0)"));
    EXPECT_EQ(watcher.read_Auktionen().size(), 1);
    db::CloseDB();
    // The globals outlive the test, so they are reset to keep the user name set here from reaching
    // others.
    globals() = Globals();
}

} // namespace
} // namespace velmora::data
