#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program starts offscreen and ends cleanly when told to quit.
TEST(LauncherSmoke, StartsAndQuits)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_HOME"), home.path());
    env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), home.path() + QStringLiteral("/reg"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_EXE), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    EXPECT_FALSE(p.waitForFinished(1500)) << "exited early: " << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}
