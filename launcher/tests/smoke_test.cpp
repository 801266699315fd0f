#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder with a database path, its own registry and runtime folder
// (no updater installed).
class Suite
{
public:
    Suite()
    {
        QDir().mkpath(m_home.path() + QStringLiteral("/bin"));
        QDir().mkpath(m_home.path() + QStringLiteral("/run"));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                          QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner);
        QFile ini(m_home.path() + QStringLiteral("/bin/config.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Main]\nDatabase=bin/velmora.mdb\nMini=False\n");
    }

    // Starts Velmora; it reports its first shown window on standard output.
    void start(QProcess& p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_HOME"), m_home.path());
        env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), m_home.path() + QStringLiteral("/reg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("VELMORA_REPORT_SHOWN"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELMORA_EXE), {});
    }

private:
    QTemporaryDir m_home;
};

// The first line the program writes, within a minute.
QByteArray firstLine(QProcess& p)
{
    for (int i = 0; i < 120 && !p.canReadLine(); ++i)
        p.waitForReadyRead(500);
    return p.readLine().trimmed();
}

void stop(QProcess& p)
{
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(60000));
}

} // namespace

// A fresh folder without the updater: the start goes on to the bar; a second
// start shows the refusal instead of a bar.
TEST(LauncherSmoke, StartsWithoutUpdaterAndRefusesASecondStart)
{
    Suite suite;
    QProcess first;
    suite.start(first);
    ASSERT_TRUE(first.waitForStarted(60000));
    EXPECT_EQ(firstLine(first), QByteArray("shown Center"));

    QProcess second;
    suite.start(second);
    ASSERT_TRUE(second.waitForStarted(60000));
    EXPECT_EQ(firstLine(second), QByteArray("shown Velmora")) << "the message box, not the bar";
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(second);
    stop(first);
    EXPECT_TRUE(first.readAllStandardError().contains("Renuvik could not be started"));
}
