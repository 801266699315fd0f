#include "testsupport/ProgramRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace velmora::test;

// Without the launcher the program starts offscreen on a fresh database, a
// second start ends at once without a word, and the first ends when told to.
TEST(TikoraSmoke, StartsWithoutTheLauncherRefusesASecondAndQuits)
{
    ProgramHome home;
    ASSERT_TRUE(home.writeConfig("[Main]\nDatabase=bin/velmora.mdb\n[User]\nUsername=hansi\n"));

    ScopedRuntimeDir runtime(home.path());
    QProcess first;
    ASSERT_TRUE(startsAndShows(first, QStringLiteral(TIKORA_EXE), home.environment()));
    // Its database and its name are in place once it answers, whatever time has passed.
    ASSERT_TRUE(answersLaterStarts(first, QStringLiteral("Tikora")));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/bin/velmora.mdb")));

    QProcess second;
    EXPECT_TRUE(endsByItself(second, QStringLiteral(TIKORA_EXE), home.environment()));

    EXPECT_TRUE(terminates(first));
}

} // namespace
