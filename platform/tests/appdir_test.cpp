/*
 * Checks the program and binary folders, the latter made again when missing, and the lookup of
 * files by names in another case.
 */
#include "platform/appdir/AppDir.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora;

TEST(AppDir, ProgramFolderAndCaseInsensitiveLookup)
{
    test::TempSuite suite;
    EXPECT_EQ(appdir::programDir(), suite.programDir());
    QDir(suite.binDir()).removeRecursively();
    EXPECT_EQ(appdir::binDir(), suite.binDir());
    EXPECT_TRUE(QFileInfo(suite.binDir()).isDir());

    // The programs spell the same file "config.INI" and "config.ini".
    EXPECT_EQ(appdir::configIni(), suite.binDir() + QStringLiteral("/config.ini"));
    // The folder was removed with its contents above, so configIni() first gave its default
    // spelling; now it takes the one on disk.
    suite.writeFile(QStringLiteral("bin/config.INI"), "[Main]\n");
    EXPECT_EQ(appdir::configIni(), suite.binDir() + QStringLiteral("/config.INI"));
    EXPECT_EQ(appdir::findFile(suite.programDir(), QStringLiteral("BIN")), suite.binDir());
}
