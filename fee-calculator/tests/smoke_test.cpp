#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

using namespace velmora::test;

// The program starts offscreen; a second start hands over to the first and ends
// without a window; the first ends cleanly when told to.
TEST(PresidoSmoke, StartsHandsASecondStartOverAndQuits)
{
    ProgramHome home;
    QProcess first;
    ASSERT_TRUE(startsAndStays(first, QStringLiteral(PRESIDO_EXE), home.environment()));

    QProcess second;
    EXPECT_TRUE(endsByItself(second, QStringLiteral(PRESIDO_EXE), home.environment()));
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(terminates(first));
}
