#include "platform/registry/Registry.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using registry::Hive;

TEST(Registry, MissingKeyReadsAsMissingAndCreatesNothing)
{
    test::TempSuite suite;
    EXPECT_FALSE(registry::read(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools"),
                                QStringLiteral("Lotrava")));
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, QStringLiteral("Software\\AppBar\\1.4\\Vemb")));
    EXPECT_TRUE(QDir(suite.registryDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Registry, ValuesRoundTripByType)
{
    test::TempSuite suite;
    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools");
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    const QString text = QString::fromUtf8("  Pfad mit Ümlaut\nund \"Zeile\"\\ ");

    ASSERT_TRUE(registry::write(Hive::LocalMachine, key, QStringLiteral("Text"), text));
    ASSERT_TRUE(registry::write(Hive::LocalMachine, key, QStringLiteral("Number"), qint64(-42)));
    ASSERT_TRUE(registry::write(Hive::CurrentUser, QStringLiteral("Software\\AppBar\\1.4\\Vemb"),
                                QStringLiteral("Settings"), binary));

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
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH")));
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, key));
}

TEST(Registry, InvalidStoreReadsAsEmpty)
{
    test::TempSuite suite;
    QFile f(registry::storeFile(Hive::LocalMachine));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not\nan ini file\n[Tools]\nA=sz:\"x\"\n");
    f.close();
    EXPECT_FALSE(registry::read(Hive::LocalMachine, QStringLiteral("Tools"), QStringLiteral("A")));
    // A write does not destroy what it cannot read.
    EXPECT_FALSE(registry::write(Hive::LocalMachine, QStringLiteral("Tools"), QStringLiteral("B"),
                                 QStringLiteral("y")));
}
