/*
 * Tests the start check with real processes as well as with objects inside the test process. Start
 * runs the instance_peer program, collects its output and ends it by closing its input, while the
 * tests wait for the lines it prints. Where the test process itself is the first instance, its
 * event loop must run during the waits, or its socket would never answer the peer. Each test takes
 * a fresh name, so locks and sockets of different tests do not meet.
 */
#include "platform/dde/RuntimeDir.h"
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velmora::instance::SingleInstance;
using Check = SingleInstance::Check;

namespace {

QString uniqueName(const char* tag)
{
    // The process id keeps parallel test runs apart and the counter separates names within one
    // run: tag "two" in process 4711 gives "t-two-4711-1" on the first call.
    static int counter = 0;
    return QStringLiteral("t-%1-%2-%3")
        .arg(QString::fromLatin1(tag))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// One start of the test program; it ends with the object.
class Start
{
public:
    explicit Start(const QString& name, const QString& message = QString())
    {
        // Error output goes straight to the test's own, so standard output holds just the lines
        // waitLine() looks for.
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(QCoreApplication::applicationDirPath() + QStringLiteral("/instance_peer"),
                     {name, message});
    }
    ~Start()
    {
        // End of input makes a first instance quit its event loop and release its lock normally;
        // killing is the fallback after a minute.
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(60000))
            m_proc.kill();
        m_proc.waitForFinished(60000);
    }
    // Waits for the line, letting this process's events run meanwhile; the
    // first one also waits for the process to start.
    bool waitLine(const QByteArray& line, int ms = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                // Output is kept and never consumed, so a line cut in two by reads still matches,
                // and so does a line that came before this call.
                m_out += m_proc.readAllStandardOutput();
                return m_out.split('\n').contains(line);
            },
            ms);
    }
    int exitCode()
    {
        m_proc.waitForFinished(30000);
        return m_proc.exitCode();
    }
    void killHard()
    {
        // Waiting for the end matters: the lock counts as held for as long as its process runs.
        m_proc.kill(); // SIGKILL: no clean-up of lock or socket
        m_proc.waitForFinished(60000);
    }

private:
    QProcess m_proc;
    QByteArray m_out;
};

} // namespace

TEST(SingleInstance, SecondStartIsDetectedAndTold)
{
    const QString name = uniqueName("two");
    Start first(name);
    ASSERT_TRUE(first.waitLine("first"));

    Start second(name, QStringLiteral("bring forward"));
    EXPECT_TRUE(second.waitLine("running told=1"));
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_TRUE(first.waitLine("another bring forward"));

    // The same answer inside this process.
    SingleInstance here(name);
    EXPECT_EQ(here.check(), Check::AlreadyRunning);
    // Blocks without running this thread's event loop. That works because the first instance lives
    // in another process; one in this thread could not answer.
    EXPECT_TRUE(here.tellRunning(QStringLiteral("Grüße")));
    EXPECT_TRUE(first.waitLine(QStringLiteral("another Grüße").toUtf8()));
}

TEST(SingleInstance, KilledInstanceDoesNotBlockTheNextStart)
{
    const QString name = uniqueName("kill");
    {
        Start crashed(name);
        ASSERT_TRUE(crashed.waitLine("first"));
        crashed.killHard();
    }
    // Lock file and socket are left behind; the next start takes over both.
    SingleInstance next(name);
    ASSERT_EQ(next.check(), Check::First);
    QSignalSpy told(&next, &SingleInstance::anotherStart);
    Start later(name, QStringLiteral("hello"));
    EXPECT_TRUE(later.waitLine("running told=1"));
    // The signal may already have come while waitLine() ran events, and wait() alone would then
    // wait for a second one.
    ASSERT_TRUE(told.count() == 1 || told.wait(60000));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("hello"));
}

TEST(SingleInstance, EndedInstanceFreesTheNameAndBadNamesAreRefused)
{
    const QString name = uniqueName("end");
    {
        SingleInstance first(name);
        ASSERT_EQ(first.check(), Check::First);
        // Two objects in one process compete for the name just as two processes do. Leaving the
        // block destroys both and frees it.
        SingleInstance second(name);
        EXPECT_EQ(second.check(), Check::AlreadyRunning);
    }
    SingleInstance again(name);
    EXPECT_EQ(again.check(), Check::First);

    // An empty name, one that leaves the folder, and one made of permitted characters but starting
    // with a dot.
    for (const QString& bad : {QString(), QStringLiteral("../x"), QStringLiteral(".hidden")}) {
        SCOPED_TRACE(bad.toStdString());
        SingleInstance instance(bad);
        EXPECT_EQ(instance.check(), Check::Unavailable);
        EXPECT_FALSE(instance.errorString().isEmpty());
        EXPECT_FALSE(instance.tellRunning());
    }
    // Nobody to tell.
    SingleInstance alone(uniqueName("alone"));
    // No socket exists under this name, so connecting fails early and the long timeout is just an
    // upper limit.
    EXPECT_FALSE(alone.tellRunning(QString(), 60000));
}

TEST(SingleInstance, GarbageOnTheStartSocketIsDroppedLaterStartsAreStillTold)
{
    const QString name = uniqueName("junk");
    SingleInstance first(name);
    ASSERT_EQ(first.check(), Check::First);
    QSignalSpy told(&first, &SingleInstance::anotherStart);
    const QByteArray junk[] = {
        QByteArray::fromHex("7fffffff00"),                       // length beyond any message
        QByteArray::fromHex("0000000e020000000000000000000000000000"), // a reply, not a request
    };
    for (const QByteArray& bytes : junk) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        QLocalSocket raw;
        // Must match the path SingleInstance builds: folder, slash, name, ".instance".
        raw.connectToServer(velmora::privateRuntimeDir() + QLatin1Char('/') + name +
                            QStringLiteral(".instance"));
        ASSERT_TRUE(raw.waitForConnected(60000));
        raw.write(bytes);
        // qWaitFor also runs the events of `first`, which has to read the junk and abort the
        // connection from this same thread.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 60000));
    }
    EXPECT_EQ(told.count(), 0);
    Start later(name, QStringLiteral("Grüße"));
    EXPECT_TRUE(later.waitLine("running told=1"));
    ASSERT_TRUE(told.count() == 1 || told.wait(60000));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Grüße"));
}
