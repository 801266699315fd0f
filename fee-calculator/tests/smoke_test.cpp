#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

using namespace velmora::test;

// The program starts offscreen; a second start hands over to the first and ends
// without a window; the first ends cleanly when told to.
TEST(PresidoSmoke, StartsHandsASecondStartOverAndQuits)
{
    ProgramHome home;
    ScopedRuntimeDir runtime(home.path());
    QProcess first;
    ASSERT_TRUE(startsAndShows(first, QStringLiteral(PRESIDO_EXE), home.environment()));
    // Running is not yet holding the name: a slow start may not have checked.
    ASSERT_TRUE(answersLaterStarts(first, QStringLiteral("Presido")));

    QProcess second;
    EXPECT_TRUE(endsByItself(second, QStringLiteral(PRESIDO_EXE), home.environment()));
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(terminates(first));
}
