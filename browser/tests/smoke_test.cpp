/*
 * Runs two SURFANO_EXE processes against a DDE server inside the test: configuration, runtime
 * directory and listening server are set up before either process starts, commands from both
 * gather in one list, and a changed item value then makes them exit.
 */
#include "platform/dde/DdeServer.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

using namespace velmora::test;

// Two browsers run at once offscreen beside a launcher stand-in: each
// announces itself, and both close when the launcher asks its browsers to.
TEST(SurfanoSmoke, TwoBrowsersAnnounceThemselvesAndCloseOnRequest)
{
    ProgramHome home;
    ASSERT_TRUE(
        home.writeConfig("[Main]\r\nDatabase=bin/velmora.mdb\r\n[User]\r\nUsername=hansi\r\n"));
    ScopedRuntimeDir runtime(home.path());
    velmora::dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQS"));
    ASSERT_TRUE(launcher.listen()) << launcher.errorString().toStdString();
    QStringList commands;
    QObject::connect(&launcher, &velmora::dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { commands << c; });

    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(home.environment());
        p->start(QStringLiteral(SURFANO_EXE), {QStringLiteral("about:blank")});
        // This proves only that the process launched; its announcement is awaited after the loop.
        ASSERT_TRUE(p->waitForStarted(60000));
    }
    // Two web engines starting take their time on a busy machine.
    EXPECT_TRUE(waitFor([&] { return commands.size() == 2; }, 60000))
        << first.readAllStandardError().toStdString();
    // Both entries are equal, so it does not matter which browser announced itself first.
    EXPECT_EQ(commands, (QStringList{QStringLiteral("QS"), QStringLiteral("QS")}));

    // Setting another value first makes "Close" a change whatever the item held before.
    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("Close"));
    for (QProcess* p : {&first, &second}) {
        // A timeout here does not end the test, so the loop still reaches the kill below and
        // checks the second browser.
        EXPECT_TRUE(waitFor([&] { return p->state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}
