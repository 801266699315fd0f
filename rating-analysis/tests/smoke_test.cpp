#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

void writeConfig(const QTemporaryDir& home)
{
    QDir(home.path()).mkpath(QStringLiteral("bin"));
    QFile ini(home.filePath(QStringLiteral("bin/config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\r\nDatabase=bin/velmora.mdb\r\ncheckInet=False\r\n[User]\r\nUsername=hansi\r\n");
}

} // namespace

// Offscreen, beside a launcher stand-in: the program announces itself, a
// second start ends at once without a word, and the first quits when told.
TEST(RezumoSmoke, StartsAnnouncesItselfRefusesASecondAndQuits)
{
    QTemporaryDir home;
    writeConfig(home);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    velmora::dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(launcher.listen()) << launcher.errorString().toStdString();
    QStringList commands;
    QObject::connect(&launcher, &velmora::dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { commands << c; });

    QProcess first;
    first.setProcessEnvironment(environment(home));
    first.start(QStringLiteral(REZUMO_EXE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QDeadlineTimer deadline(15000);
    while (commands.isEmpty() && !deadline.hasExpired() && first.state() == QProcess::Running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(commands, QStringList{QStringLiteral("QR")})
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment(home));
    second.start(QStringLiteral(REZUMO_EXE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}
