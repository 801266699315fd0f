// The smoke test every program gets from velmora_add_program.
#include "platform/instance/SingleInstance.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TempSuite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral(VELMORA_PROGRAM_NAME);

} // namespace

// The program starts offscreen on an empty program folder, its event loop
// answers a later start's message, and it closes when told to.
TEST(VELMORA_PROGRAM_SMOKE_SUITE, StartsAnswersAndCloses)
{
    velmora::test::TempSuite suite;
    const QString run = suite.programDir() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkpath(run));
    QFile::setPermissions(run,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    velmora::test::ScopedRuntimeDir runtime(run);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELMORA_PROGRAM_EXE), {});
    ASSERT_TRUE(program.waitForStarted(60000));

    // A later start's message is answered only by a running event loop.
    velmora::instance::SingleInstance later(kName);
    bool answered = false;
    const QDeadlineTimer deadline(30000);
    while (!answered && !deadline.hasExpired() && program.state() == QProcess::Running) {
        // Once it listens, its answer may be slow in coming: wait for it as long as is left.
        answered = later.tellRunning(QString(), int(qMax<qint64>(deadline.remainingTime(), 1)));
        if (!answered)
            program.waitForFinished(100);
    }
    EXPECT_TRUE(answered) << "no answer; stderr: " << program.readAllStandardError().toStdString();

    EXPECT_TRUE(velmora::test::terminates(program));
}
