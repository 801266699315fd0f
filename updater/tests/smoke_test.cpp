#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

using namespace velmora::test;

// Without an argument the program ends at once; with one it opens its window
// and waits for the user until it is told to end.
TEST(UpdaterSmoke, EndsWithoutArgumentAndOpensWithOne)
{
    ProgramHome home;
    QProcess bare;
    EXPECT_TRUE(endsByItself(bare, QStringLiteral(RENUVIK_EXE), home.environment()));

    QProcess window;
    ASSERT_TRUE(startsAndShows(
        window, QStringLiteral(RENUVIK_EXE), home.environment(),
        {QStringLiteral(
            "0.0.0-!-velmora-!-http://127.0.0.1:9/quorupdate/-!-127.0.0.1:9-!-Velmora")}));
    EXPECT_TRUE(terminates(window));
}
