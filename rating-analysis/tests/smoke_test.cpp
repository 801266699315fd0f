/*
 * Starts the built program as real child processes and watches it from outside, through a DDE
 * server in the test and through process state and output.
 */
#include "platform/dde/DdeServer.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

using namespace velmora::test;

// Offscreen, beside a launcher stand-in: the program announces itself, a
// second start ends at once without a word, and the first quits when told.
TEST(RezumoSmoke, StartsAnnouncesItselfRefusesASecondAndQuits)
{
    ProgramHome home;
    ASSERT_TRUE(home.writeConfig(
        "[Main]\r\nDatabase=bin/velmora.mdb\r\ncheckInet=False\r\n[User]\r\nUsername=hansi\r\n"));
    // Set before the server is created, so that server and program meet in the same runtime
    // folder.
    ScopedRuntimeDir runtime(home.path());
    velmora::dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(launcher.listen()) << launcher.errorString().toStdString();
    QStringList commands;
    QObject::connect(&launcher, &velmora::dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { commands << c; });

    QProcess first;
    first.setProcessEnvironment(home.environment());
    first.start(QStringLiteral(REZUMO_EXE), {});
    ASSERT_TRUE(first.waitForStarted(60000));
    // The wait also ends when the program exits early, so a failed start shows its error output at
    // once and not after the full minute.
    waitFor([&] { return !commands.isEmpty() || first.state() != QProcess::Running; }, 60000);
    EXPECT_EQ(commands, QStringList{QStringLiteral("QR")})
        << first.readAllStandardError().toStdString();

    QProcess second;
    EXPECT_TRUE(endsByItself(second, QStringLiteral(REZUMO_EXE), home.environment()));
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    EXPECT_TRUE(terminates(first));
}
