#include <QDir>
#include <QFile>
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

// Without the launcher the program starts offscreen on a fresh database, a
// second start ends at once without a word, and the first ends when told to.
TEST(TikoraSmoke, StartsWithoutTheLauncherRefusesASecondAndQuits)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("bin"));
    QFile ini(home.path() + QStringLiteral("/bin/config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nDatabase=bin/velmora.mdb\n[User]\nUsername=hansi\n");
    ini.close();

    QProcess first;
    first.setProcessEnvironment(environment(home));
    first.start(QStringLiteral(TIKORA_EXE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_FALSE(first.waitForFinished(2000))
        << "exited early: " << first.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/bin/velmora.mdb")));

    QProcess second;
    second.setProcessEnvironment(environment(home));
    second.start(QStringLiteral(TIKORA_EXE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
}

} // namespace
