/*
 * Runs the registry calls against stored files: lookups of missing keys, round trips by type, a
 * store that cannot be parsed, and writes by a second process. Each test makes its TempSuite
 * before the first registry call, so that no test counts on values another one left. OtherWriter
 * drives the registry_writer program over its standard streams and waits for every answer, which
 * puts the writes of the two processes in a fixed order. textAt turns a missing value into a
 * visible text, so that the last test can compare plain strings.
 */
#include "platform/registry/Registry.h"

#include "testsupport/TempSuite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora;
using registry::Hive;

TEST(Registry, MissingKeyReadsAsMissingAndCreatesNothing)
{
    test::TempSuite suite;
    EXPECT_FALSE(registry::read(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools"),
                                QStringLiteral("Lotrava")));
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, QStringLiteral("Software\\AppBar\\1.4\\Vemb")));
    // Looked at after a lookup in either hive: an empty directory shows that neither read nor
    // keyExists made a store file on the way.
    EXPECT_TRUE(QDir(suite.registryDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Registry, ValuesRoundTripByType)
{
    test::TempSuite suite;
    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools");
    QByteArray binary;
    // Each byte from 0 to 255 goes in once, so zero bytes, line breaks, quotes and backslashes
    // must come back from the text store unchanged.
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // Outer blanks, a line break, quotes, a backslash and a non-ASCII letter are what a line-based
    // store loses unless it escapes them.
    const QString text = QString::fromUtf8("  Pfad mit Ümlaut\nund \"Zeile\"\\ ");

    ASSERT_TRUE(registry::write(Hive::LocalMachine, key, QStringLiteral("Text"), text));
    ASSERT_TRUE(registry::write(Hive::LocalMachine, key, QStringLiteral("Number"), qint64(-42)));
    ASSERT_TRUE(registry::write(Hive::CurrentUser, QStringLiteral("Software\\AppBar\\1.4\\Vemb"),
                                QStringLiteral("Settings"), binary));

    // Key and value name differ in case from those written, so this holds only if lookups ignore
    // case; deleteValue is tried the same way below with TEXT.
    const auto t = registry::read(Hive::LocalMachine, QStringLiteral("software\\quor gmbh\\TOOLS"),
                                  QStringLiteral("text"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->typeId(), QMetaType::QString);
    EXPECT_EQ(t->toString(), text);
    const auto n = registry::read(Hive::LocalMachine, key, QStringLiteral("Number"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->toLongLong(), -42);
    const auto b = registry::read(Hive::CurrentUser, QStringLiteral("Software\\AppBar\\1.4\\Vemb"),
                                  QStringLiteral("Settings"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->typeId(), QMetaType::QByteArray);
    EXPECT_EQ(b->toByteArray(), binary);
    // The hives are apart.
    EXPECT_FALSE(registry::read(Hive::CurrentUser, key, QStringLiteral("Text")));

    ASSERT_TRUE(registry::deleteValue(Hive::LocalMachine, key, QStringLiteral("TEXT")));
    EXPECT_FALSE(registry::read(Hive::LocalMachine, key, QStringLiteral("Text")));
    EXPECT_TRUE(registry::read(Hive::LocalMachine, key, QStringLiteral("Number")));
    // Deletes the parent while the subkey Tools still holds Number, so the subkey has to go with
    // it.
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH")));
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, key));
}

TEST(Registry, InvalidStoreReadsAsEmpty)
{
    test::TempSuite suite;
    QFile f(registry::storeFile(Hive::LocalMachine));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section and its A line are well formed by themselves; the two lines before them spoil
    // the file as a whole, and A must then read as missing rather than be salvaged.
    f.write("this is not\nan ini file\n[Tools]\nA=sz:\"x\"\n");
    f.close();
    EXPECT_FALSE(registry::read(Hive::LocalMachine, QStringLiteral("Tools"), QStringLiteral("A")));
    // A write does not destroy what it cannot read.
    EXPECT_FALSE(registry::write(Hive::LocalMachine, QStringLiteral("Tools"), QStringLiteral("B"),
                                 QStringLiteral("y")));
}

namespace {

// A second program writing the same store, one value per request.
class OtherWriter
{
public:
    OtherWriter()
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/registry_writer"));
    }
    ~OtherWriter()
    {
        // The empty line makes the helper leave its loop, and closing the channel gives it an end
        // of input as well.
        m_process.write("\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
    }
    // Sends one request and blocks until its answer is in, so true means that the other process
    // has finished its write. No part may hold '|' or a line break: the helper splits at them and
    // ends when it does not find exactly three parts.
    bool write(const QString& key, const QString& name, const QString& text)
    {
        m_process.write((key + QLatin1Char('|') + name + QLatin1Char('|') + text + QLatin1Char('\n'))
                            .toUtf8());
        // The answer may arrive in pieces, so this waits for a whole line; 60 seconds without new
        // data count as a failure.
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return false;
        return m_process.readLine().trimmed() == "ok";
    }

private:
    QProcess m_process;
};

QString textAt(const QString& key, const QString& name)
{
    const auto v = registry::read(Hive::LocalMachine, key, name);
    return v ? v->toString() : QStringLiteral("<missing>");
}

} // namespace

// Reads keep what they read; each write of either program, even of a value of
// the same length straight after the last, is seen by the next read of both.
TEST(Registry, EachProgramSeesTheOtherProgramsWrites)
{
    test::TempSuite suite;
    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools");
    const QString name = QStringLiteral("Stand");
    OtherWriter other;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // For i = 7 the texts are a007 and b007, four characters each, so replacing one with the
        // other leaves the length of the store's text alone and a change cannot be told from size.
        const QString ours = QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString theirs = QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(registry::write(Hive::LocalMachine, key, name, ours));
        EXPECT_EQ(textAt(key, name), ours);
        ASSERT_TRUE(other.write(key, name, theirs));
        EXPECT_EQ(textAt(key, name), theirs);
        EXPECT_EQ(textAt(key, name), theirs); // now from what was kept
        // A value of the other program beside ours survives our next write.
        ASSERT_TRUE(other.write(key, QStringLiteral("Other"), theirs));
        ASSERT_TRUE(registry::write(Hive::LocalMachine, key, QStringLiteral("Ours"), ours));
        EXPECT_EQ(textAt(key, QStringLiteral("Other")), theirs);
        EXPECT_EQ(textAt(key, QStringLiteral("Ours")), ours);
    }
    // A store taken away, and one put back by hand, are seen too.
    ASSERT_TRUE(QFile::remove(registry::storeFile(Hive::LocalMachine)));
    // What was kept from the last read must not outlive the file it came from.
    EXPECT_EQ(textAt(key, name), QStringLiteral("<missing>"));
    QFile f(registry::storeFile(Hive::LocalMachine));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SOFTWARE\\QUOR GMBH\\Tools]\nStand=sz:\"hand\"\n");
    f.close();
    EXPECT_EQ(textAt(key, name), QStringLiteral("hand"));
}
