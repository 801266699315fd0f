/*
 * Checks how versions are parsed and compared, and how the installed versions are collected.
 * Versions come in three forms: dotted text, the nine-digit numbers of the index with three digits
 * per part, and the four-part stamps of program files. The inventory tests write stamped files,
 * register the tools' paths in the registry and read the list that subGetVersionen builds from
 * both.
 */
#include "updater/core/Inventory.h"
#include "updater/core/UpdaterError.h"
#include "updater/core/Versions.h"
#include "updater/tests/UpdaterTestSupport.h"

#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;

TEST(UpdaterVersions, ComparePartByPartAsNumbers)
{
    // The second part decides, 4 against 5, although 1234 is greater than 0 in the third.
    EXPECT_LT(versionOfText(QStringLiteral("1.4.1234")), versionOfText(QStringLiteral("1.5.0")));
    // 1005000 is 001 005 000 when filled up to nine digits, which means 1.5.0.
    EXPECT_LT(versionOfText(QStringLiteral("1.4.1234")), versionOfIndexNumber(1005000));
    EXPECT_LT(versionOfText(QStringLiteral("2.0.7")), versionOfIndexNumber(indexNumber(QStringLiteral("002000008"))));
    EXPECT_EQ(versionOfText(QStringLiteral("2.0.7")), versionOfIndexNumber(indexNumber(QStringLiteral(" 002000007 "))));
    // Compared as text, "9" would sort after "10".
    EXPECT_LT(versionOfText(QStringLiteral("9.99.999")), versionOfText(QStringLiteral("10.0.0")));
    EXPECT_THROW(versionOfText(QStringLiteral("1.4")), UpdaterError);
}

TEST(UpdaterVersions, IndexFields)
{
    // Leading digits count and the rest is ignored, so a field without any gives 0. A number that
    // is too large throws instead.
    EXPECT_EQ(indexNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(indexNumber(QStringLiteral("12ab")), 12);
    EXPECT_THROW(indexNumber(QStringLiteral("99999999999")), UpdaterError);
    EXPECT_EQ(indexVersionText(QStringLiteral("002000008")), QStringLiteral("2.0.8"));
    EXPECT_EQ(indexVersionText(QStringLiteral("010203004")), QStringLiteral("10.203.4"));
    EXPECT_EQ(shortVersion(QStringLiteral("2.5.0.1")), QStringLiteral("2.5.1"));
    EXPECT_THROW(shortVersion(QStringLiteral("2.5.1")), UpdaterError);
}

TEST(UpdaterInventory, MainProgramAndToolsInIndexOrder)
{
    velmora::test::TempSuite suite;
    suite.writeFile(QStringLiteral("Velmora"), programWithVersion(QStringLiteral("2.0.0.7")));
    const QString lotrava =
        suite.writeFile(QStringLiteral("Lotrava"), programWithVersion(QStringLiteral("1.4.9.2")));
    const QString tikora =
        suite.writeFile(QStringLiteral("Tikora"), programWithVersion(QStringLiteral("3.1.0.0")));
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Lotrava"), lotrava);
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Tikora"), tikora);
    // The value "no" stands for a tool that is not installed and must not be taken for a path,
    // which would make the inventory fail.
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Morbeku"), QStringLiteral("no"));

    const QStringList v = subGetVersionen(suite.programDir());
    // The list has fourteen places however few programs are installed; the others hold 0.0.0.
    ASSERT_EQ(v.size(), 14);
    EXPECT_EQ(v[0], QStringLiteral("2.0.7"));
    EXPECT_EQ(v[1], QStringLiteral("1.4.2"));
    EXPECT_EQ(v[2], QStringLiteral("0.0.0"));
    EXPECT_EQ(v[9], QStringLiteral("3.1.0"));
    EXPECT_EQ(v[13], QStringLiteral("0.0.0"));
}

TEST(UpdaterInventory, MissingMainProgramIsNotInstalledButABadToolFails)
{
    velmora::test::TempSuite suite;
    // value(0) yields an empty string on an empty list, so a missing entry fails the comparison
    // instead of ending the program.
    EXPECT_EQ(subGetVersionen(suite.programDir()).value(0), QStringLiteral("0.0.0"));

    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Rezumo"),
                  suite.programDir() + QStringLiteral("/gone"));
    EXPECT_THROW(subGetVersionen(suite.programDir()), InventoryFailure);
    // This time the registered file exists but carries no version, which has to fail just like the
    // missing one.
    const QString unstamped = suite.writeFile(QStringLiteral("Rezumo"), "no stamp");
    writeRegistry(QStringLiteral("Tools"), QStringLiteral("Rezumo"), unstamped);
    EXPECT_THROW(subGetVersionen(suite.programDir()), InventoryFailure);
}
