#include "mail-manager/ui/UiPrompter.h"

#include "platform/dde/DdeServer.h"
#include "testsupport/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ostream>

namespace dde = velmora::dde;
using velmora::postelo::ui::LinkWait;
using velmora::postelo::ui::sendToLauncher;

namespace velmora::postelo::ui {
void PrintTo(LinkWait w, std::ostream* os)
{
    *os << (w == LinkWait::Linked ? "Linked" : w == LinkWait::Failed ? "Failed" : "TimedOut");
}
} // namespace velmora::postelo::ui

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

    LinkWait ended = LinkWait::Failed;
    const bool sent = sendToLauncher(QStringLiteral("QLQS:http://127.0.0.1/a"), &ended);
    thread.quit();
    thread.wait();
    EXPECT_TRUE(sent);
    EXPECT_EQ(ended, LinkWait::Linked);
    EXPECT_EQ(commands, QStringList{QStringLiteral("QLQS:http://127.0.0.1/a")});
}

// A launcher that is not running, whether it ended or was killed and left its
// socket behind, is given up as soon as the link fails: the address goes to the
// desktop without the wait a busy launcher gets.
TEST(LauncherWay, NoRunningLauncherEndsTheWaitAtOnce)
{
    for (const bool socketLeft : {false, true}) {
        SCOPED_TRACE(socketLeft ? "socket left behind" : "no socket");
        QTemporaryDir runtime;
        velmora::test::ScopedRuntimeDir scope(runtime.path());
        if (socketLeft) {
            QString error;
            const QByteArray path = QFile::encodeName(
                dde::DdeServer::socketPathFor(QStringLiteral("QuorVelmora"), &error));
            ASSERT_FALSE(path.isEmpty()) << error.toStdString();
            // Bound and closed without listening: nobody answers on it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
            std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
            const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
            ::close(fd);
            ASSERT_EQ(bound, 0);
        }
        LinkWait ended = LinkWait::Linked;
        EXPECT_FALSE(sendToLauncher(QStringLiteral("QLQS:http://127.0.0.1/a"), &ended));
        EXPECT_EQ(ended, LinkWait::Failed);
    }
}
