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

// The program starts offscreen; a second start hands over to the first and ends
// without a window; the first ends cleanly when told to.
TEST(PresidoSmoke, StartsHandsASecondStartOverAndQuits)
{
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(environment(home));
    first.start(QStringLiteral(PRESIDO_EXE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_FALSE(first.waitForFinished(1500))
        << "exited early: " << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment(home));
    second.start(QStringLiteral(PRESIDO_EXE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
}
