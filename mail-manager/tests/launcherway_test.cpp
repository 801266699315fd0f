#include "mail-manager/ui/UiPrompter.h"

#include "platform/dde/DdeServer.h"
#include "testsupport/ProgramRun.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace dde = velmora::dde;

// A launcher on a busy machine answers the link only after a while: the
// address still goes to the suite's browser, not to the desktop's.
TEST(LauncherWay, ABusyLauncherStillTakesTheCommand)
{
    QTemporaryDir runtime;
    velmora::test::ScopedRuntimeDir scope(runtime.path());
    QThread thread;
    auto* launcher = new dde::DdeServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher->addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
    ASSERT_TRUE(launcher->listen()) << launcher->errorString().toStdString();
    launcher->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, launcher, &QObject::deleteLater);
    QStringList commands;
    QObject::connect(launcher, &dde::DdeServer::executeRequested, launcher,
                     [&commands](quint64, const QString& c) { commands << c; },
                     Qt::DirectConnection);
    thread.start();
    // Busy for a second and a half before it reads the link request.
    QMetaObject::invokeMethod(launcher, [] { QThread::msleep(1500); });

    const bool sent = velmora::postelo::ui::sendToLauncher(QStringLiteral("QLQS:http://127.0.0.1/a"));
    thread.quit();
    thread.wait();
    EXPECT_TRUE(sent);
    EXPECT_EQ(commands, QStringList{QStringLiteral("QLQS:http://127.0.0.1/a")});
}
