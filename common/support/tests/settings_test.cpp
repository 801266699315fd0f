/*
 * Checks how settings are written to the registry store, how they are read back, and how the
 * update server's address is put together from them. The tests build a TempSuite before they touch
 * any setting and work on the store it provides. Values go in through SaveSet and come back
 * through GetSet; where the stored form itself matters, the registry functions are called
 * directly, so that a mistake shared by both sides cannot hide. The error tests swap process-wide
 * state, the store's environment variable or the error prompt, and put it back before they end.
 */
#include "common/support/modSettingManager.h"
#include "common/support/Publisher.h"
#include "common/support/UpdateServer.h"

#include "common/errors/ErrorReporter.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <gtest/gtest.h>

using namespace velmora;
using registry::Hive;
using support::GetSet;
using support::SaveSet;

namespace {
// The key behind section Tools when the app name is empty. An app name such as X adds its own
// level, giving SOFTWARE\QUOR GMBH\X\Tools.
const QString kTools = QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools");

// Counts files and folders alike. A store folder that does not exist lists nothing either and so
// counts as empty.
bool storeIsEmpty(const test::TempSuite& suite)
{
    return QDir(suite.registryDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty();
}
} // namespace

TEST(GetSet, StoredValuesAgainstTheDefault)
{
    test::TempSuite suite;
    // Writes past SaveSet, which would turn the number 5 into text before storing it. A failed
    // assertion in here leaves only the lambda; the test itself goes on.
    const auto put = [](const char* name, const QVariant& v) {
        ASSERT_TRUE(registry::write(Hive::LocalMachine, kTools, QString::fromLatin1(name), v));
    };
    put("Empty", QString());
    put("Zero", QStringLiteral("0"));
    put("Number", qint64(5));
    put("Binary", QByteArray("abc"));
    put("Nul", QString(QStringLiteral("/opt/a") + QChar(0) + QStringLiteral("rest")));
    put("42", QStringLiteral("by number"));
    put("Lotrava", QStringLiteral("/opt/velmora/Lotrava"));

    // The default "no" stands in for a value that is missing, empty or not text, while "0" is a
    // real value and is kept. A text ends at its first zero character, so "/opt/a", NUL, "rest"
    // reads as "/opt/a". The number 42 finds the value named "42", and LOTRAVA finds Lotrava, as
    // names match whatever their case.
    const struct
    {
        QVariant key;
        QString expected;
    } cases[] = {
        {QStringLiteral("Missing"), QStringLiteral("no")},
        {QStringLiteral("Empty"), QStringLiteral("no")},
        {QStringLiteral("Number"), QStringLiteral("no")}, // not text
        {QStringLiteral("Binary"), QStringLiteral("no")}, // not text
        {QStringLiteral("Zero"), QStringLiteral("0")},
        {QStringLiteral("Nul"), QStringLiteral("/opt/a")},
        {42, QStringLiteral("by number")},
        {QStringLiteral("LOTRAVA"), QStringLiteral("/opt/velmora/Lotrava")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        const QVariant v = GetSet(QString(), QStringLiteral("Tools"), c.key, QStringLiteral("no"));
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString(), c.expected);
    }
}

TEST(GetSet, DefaultComesBackAsPassedAndReadingCreatesNothing)
{
    test::TempSuite suite;
    // The default keeps its own type: the int -99 comes back as an int, not as the text "-99".
    // Without a default the answer is an invalid QVariant.
    const QVariant never = GetSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"), -99);
    EXPECT_EQ(never.typeId(), QMetaType::Int);
    EXPECT_EQ(never.toInt(), -99);
    EXPECT_FALSE(GetSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Server")).isValid());
    EXPECT_EQ(GetSet(QStringLiteral("X"), QStringLiteral("Tools"), QStringLiteral("Rezumo"),
                     QStringLiteral("no")),
              QStringLiteral("no"));
    EXPECT_TRUE(storeIsEmpty(suite));

    // Once stored, the same setting comes back as text, even though both the saved 1 and the
    // default are ints.
    ASSERT_TRUE(SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"), 1));
    const QVariant saved = GetSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"), -99);
    EXPECT_EQ(saved.typeId(), QMetaType::QString);
    EXPECT_EQ(saved.toString(), QStringLiteral("1"));
}

TEST(SaveSet, AppNameAddsOneKeyLevel)
{
    test::TempSuite suite;
    ASSERT_TRUE(SaveSet(QStringLiteral("X"), QStringLiteral("Tools"), QStringLiteral("Lotrava"),
                        QStringLiteral("/opt/x")));
    EXPECT_EQ(registry::read(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\X\\Tools"),
                             QStringLiteral("Lotrava")),
              QVariant(QStringLiteral("/opt/x")));
    // The two keys are separate: saving under X neither creates the plain Tools key nor shows up
    // when it is read.
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, kTools));
    EXPECT_EQ(GetSet(QStringLiteral("X"), QStringLiteral("Tools"), QStringLiteral("Lotrava"),
                     QStringLiteral("no")),
              QStringLiteral("/opt/x"));
    EXPECT_EQ(
        GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Lotrava"), QStringLiteral("no")),
        QStringLiteral("no"));
}

TEST(SaveSet, ValuesAreStoredAsTheirText)
{
    test::TempSuite suite;
    ASSERT_TRUE(SaveSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), 0));
    // Saved under the number 7 and read back under the text "7": both name the same value.
    ASSERT_TRUE(SaveSet(QString(), QStringLiteral("PROXY"), 7, QStringLiteral("8080")));
    EXPECT_EQ(registry::read(Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\Update"),
                             QStringLiteral("Update")),
              QVariant(QStringLiteral("0")));
    EXPECT_EQ(GetSet(QString(), QStringLiteral("PROXY"), QStringLiteral("7"), QString()),
              QStringLiteral("8080"));
    // Overwriting with an empty text reads as the default again.
    ASSERT_TRUE(SaveSet(QString(), QStringLiteral("PROXY"), 7, QString()));
    EXPECT_EQ(GetSet(QString(), QStringLiteral("PROXY"), 7, QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(SaveSet, ReportsAStoreItCannotWrite)
{
    test::TempSuite suite;
    // Leaves a 1 in the working store, so the last check can tell whether the failed save of 0 got
    // through to it.
    ASSERT_TRUE(SaveSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), 1));
    // The store folder lies under a plain file, so nothing can be created there.
    const QString blocker = suite.writeFile(QStringLiteral("blocker"), "x");
    // Kept to point back at the suite's store. The checks up to the restoring call are EXPECTs,
    // which let the test run on to it even when they fail.
    const QByteArray old = qgetenv("VELMORA_REGISTRY_DIR");
    qputenv("VELMORA_REGISTRY_DIR", (blocker + QStringLiteral("/registry")).toLocal8Bit());
    EXPECT_FALSE(SaveSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), 0));
    // Reading from a store that cannot exist raises no error; it gives the default.
    EXPECT_EQ(
        GetSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), QStringLiteral("1")),
        QStringLiteral("1"));
    qputenv("VELMORA_REGISTRY_DIR", old);
    // The default is now "x", so a "1" can only come from the store.
    EXPECT_EQ(
        GetSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), QStringLiteral("x")),
        QStringLiteral("1"));
}

TEST(GetSet, KeyWithoutTextFormIsReportedUnderItsProcedure)
{
    test::TempSuite suite;
    std::vector<errors::ErrorInfo> reports;
    // Collects each report instead of asking the user and answers Leave, upon which guard gives up
    // the call and returns false.
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
        reports.push_back(e);
        return short(errors::Leave);
    });
    bool finished = errors::guard([] {
        GetSet(QString(), QStringLiteral("Tools"), QVariant(QSize(1, 2)), QStringLiteral("no"));
    });
    EXPECT_FALSE(finished);
    // Here the key is plain text and the value is what has no text form, so the report must name
    // SaveSet.
    finished = errors::guard([] {
        SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Lotrava"),
                QVariant(QSize(1, 2)));
    });
    EXPECT_FALSE(finished);
    // The prompt refers to the local reports, so it is taken out before the next assertion can end
    // the test early.
    errors::setPrompt(old);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 13);
    EXPECT_EQ(reports[0].module, QStringLiteral("modSettingManager"));
    EXPECT_EQ(reports[0].procedure, QStringLiteral("GetSet"));
    EXPECT_EQ(reports[1].procedure, QStringLiteral("SaveSet"));
    // The failed save must not leave even an empty key behind.
    EXPECT_TRUE(storeIsEmpty(suite));
}

TEST(UpdateServer, PublisherHostUnlessTheRegistryNamesAnother)
{
    velmora::test::TempSuite suite;
    // The address grows in steps: the publisher's host while nothing is stored, then the stored
    // host alone, then host and port joined by a colon.
    EXPECT_EQ(velmora::support::updateServerAuthority(), velmora::publisher::updateHost());
    velmora::support::SaveSet(QString(), QStringLiteral("Server"), QStringLiteral("UpdateHost"),
                              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(velmora::support::updateServerAuthority(), QStringLiteral("127.0.0.1"));
    velmora::support::SaveSet(QString(), QStringLiteral("Server"), QStringLiteral("UpdatePort"),
                              QStringLiteral("8080"));
    EXPECT_EQ(velmora::support::updateServerAuthority(), QStringLiteral("127.0.0.1:8080"));
}
