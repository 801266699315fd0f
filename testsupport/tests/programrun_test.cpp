/*
 * Tries the helpers that start and watch programs on small system commands such as true, false, sh
 * and sleep, so each outcome is known beforehand. The tests cover how a program ends, what it
 * prints, whether it holds an instance name, and the runtime folder variable.
 */
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora::test;

TEST(ProgramRun, TellsAProgramThatStaysFromOneThatEnds)
{
    ProgramHome home;
    const QProcessEnvironment env = home.environment();
    EXPECT_EQ(env.value(QStringLiteral("VELMORA_HOME")), home.path());
    EXPECT_EQ(env.value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("offscreen"));

    QProcess ok, fails, brief, silent, shows;
    EXPECT_TRUE(endsByItself(ok, QStringLiteral("true"), env));
    EXPECT_FALSE(endsByItself(fails, QStringLiteral("false"), env));
    EXPECT_FALSE(startsAndShows(brief, QStringLiteral("true"), env));
    // Staying alive is not enough: this program runs on but prints a different word from the one
    // accepted below. The exec puts sleep in the shell's place, so terminates() acts on the
    // sleeping process itself.
    EXPECT_FALSE(
        startsAndShows(silent, QStringLiteral("sh"), env,
                       {QStringLiteral("-c"), QStringLiteral("echo other; exec sleep 60")}));
    EXPECT_TRUE(terminates(silent));
    ASSERT_TRUE(
        startsAndShows(shows, QStringLiteral("sh"), env,
                       {QStringLiteral("-c"), QStringLiteral("echo shown x; exec sleep 60")}));
    EXPECT_TRUE(terminates(shows));
}

// Only the running instance of the name passes: a program that never takes
// the name fails when the time is up, one that has ended fails at once.
TEST(ProgramRun, AnswersLaterStartsOnlyAsTheRunningInstance)
{
    ProgramHome home;
    ScopedRuntimeDir runtime(home.path());
    const QProcessEnvironment env = home.environment();
    QProcess silent, ended;
    silent.setProcessEnvironment(env);
    silent.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(silent.waitForStarted(60000));
    // The short limit keeps the test quick, since sleep would run on for 60 seconds without taking
    // the name.
    EXPECT_FALSE(answersLaterStarts(silent, QStringLiteral("Lotrava"), 300));
    EXPECT_TRUE(terminates(silent));
    ASSERT_TRUE(endsByItself(ended, QStringLiteral("true"), env));
    EXPECT_FALSE(answersLaterStarts(ended, QStringLiteral("Lotrava")));
}

TEST(ProgramRun, RuntimeFolderComesBack)
{
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    // Asked separately because qgetenv returns an empty array both for an unset and for an empty
    // variable.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    {
        ScopedRuntimeDir runtime(QStringLiteral("/tmp/elsewhere"));
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/tmp/elsewhere"));
    }
    EXPECT_EQ(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), wasSet);
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), before);
}

} // namespace
