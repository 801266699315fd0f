/*
 * Checks that a temporary suite points the environment at its folders while it lives and undoes
 * this when destroyed.
 */
#include "testsupport/TempSuite.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(TempSuite, SetsAndRestoresTheEnvironment)
{
    const QByteArray before = qgetenv("VELMORA_HOME");
    // Outlives the suite, whose folder is looked for afterwards.
    QString dir;
    {
        velmora::test::TempSuite suite;
        dir = suite.programDir();
        EXPECT_EQ(qEnvironmentVariable("VELMORA_HOME"), dir);
        EXPECT_EQ(qEnvironmentVariable("VELMORA_REGISTRY_DIR"), suite.registryDir());
        EXPECT_TRUE(QFileInfo(suite.binDir()).isDir());
    }
    EXPECT_EQ(qgetenv("VELMORA_HOME"), before);
    EXPECT_FALSE(QFileInfo::exists(dir));
}
