#include "testsupport/ProgramRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QProcessEnvironment environment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_HOME"), home.path());
    env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), home.path() + QStringLiteral("/reg"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    return env;
}

} // namespace

// The program starts offscreen, a second start ends at once without a word,
// and the first ends cleanly when told to.
TEST(WatcherSmoke, StartsRefusesASecondAndQuits)
{
    QTemporaryDir home;
    velmora::test::ScopedRuntimeDir runtime(home.path());
    QProcess first;
    first.setProcessEnvironment(environment(home));
    first.start(QStringLiteral(LOTRAVA_EXE), {});
    ASSERT_TRUE(first.waitForStarted(60000));
    // Running is not yet holding the name: a slow start may not have checked.
    // The answer is also the sign that the start went through without an end.
    ASSERT_TRUE(velmora::test::answersLaterStarts(first, QStringLiteral("Lotrava")));

    QProcess second;
    second.setProcessEnvironment(environment(home));
    second.start(QStringLiteral(LOTRAVA_EXE), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
}
