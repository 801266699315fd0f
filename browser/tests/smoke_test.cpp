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

bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

// Two browsers run at once offscreen beside a launcher stand-in: each
// announces itself, and both close when the launcher asks its browsers to.
TEST(SurfanoSmoke, TwoBrowsersAnnounceThemselvesAndCloseOnRequest)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("bin"));
    QFile ini(home.filePath(QStringLiteral("bin/config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\r\nDatabase=bin/velmora.mdb\r\n[User]\r\nUsername=hansi\r\n");
    ini.close();
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    velmora::dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQS"));
    ASSERT_TRUE(launcher.listen()) << launcher.errorString().toStdString();
    QStringList commands;
    QObject::connect(&launcher, &velmora::dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { commands << c; });

    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(environment(home));
        p->start(QStringLiteral(SURFANO_EXE), {QStringLiteral("about:blank")});
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    EXPECT_TRUE(waitFor([&] { return commands.size() == 2; }))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(commands, (QStringList{QStringLiteral("QS"), QStringLiteral("QS")}));

    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("Close"));
    for (QProcess* p : {&first, &second}) {
        EXPECT_TRUE(waitFor([&] { return p->state() == QProcess::NotRunning; }));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}
