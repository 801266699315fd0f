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

// Without an argument the program ends at once; with one it opens its window
// and waits for the user until it is told to end.
TEST(UpdaterSmoke, EndsWithoutArgumentAndOpensWithOne)
{
    QTemporaryDir home;
    QProcess bare;
    bare.setProcessEnvironment(environment(home));
    bare.start(QStringLiteral(RENUVIK_EXE), {});
    ASSERT_TRUE(bare.waitForFinished(10000));
    EXPECT_EQ(bare.exitCode(), 0);

    QProcess window;
    window.setProcessEnvironment(environment(home));
    window.start(QStringLiteral(RENUVIK_EXE),
                 {QStringLiteral("0.0.0-!-velmora-!-http://127.0.0.1:9/quorupdate/-!-127.0.0.1:9-!-Velmora")});
    ASSERT_TRUE(window.waitForStarted(10000));
    EXPECT_FALSE(window.waitForFinished(1500))
        << "exited early: " << window.readAllStandardError().toStdString();
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(10000));
}
