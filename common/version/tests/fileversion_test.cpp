/*
 * Checks that fileVersion finds the version stamp in a program file, first in this test program
 * itself and then in small files made up byte by byte. It also pins down the difference between a
 * file without a stamp, which gives an empty text, and one that cannot be read, which gives
 * nullopt.
 */
#include "common/version/FileVersion.h"

#include "testsupport/TempSuite.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

const QString kOwnVersion = QStringLiteral("%1.%2.0.%3")
                                .arg(VELMORA_VERSION_MAJOR)
                                .arg(VELMORA_VERSION_MINOR)
                                .arg(VELMORA_VERSION_PATCH);

} // namespace

TEST(FileVersion, ReadsTheStampOfABuiltProgram)
{
    EXPECT_EQ(version::fileVersion(QCoreApplication::applicationFilePath()), kOwnVersion);
}

TEST(FileVersion, FindsTheStampAnywhereAndSkipsFalseMarkers)
{
    test::TempSuite suite;
    const QByteArray marker = version::stampMarker();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    // A stamp that straddles the reader's 1 MiB chunks must still be found.
    QByteArray straddling(1024 * 1024 - 10, 'x');
    // The marker is 20 bytes long, so its first ten end the first chunk and the other ten open the
    // second.
    straddling += marker + "3.1.0.7" + QByteArray(1, '\0') + "tail";
    const Case cases[] = {
        {"plain", "abc" + marker + "1.2.3.4" + QByteArray(1, '\0'), QStringLiteral("1.2.3.4")},
        {"false marker first",
         marker + QByteArray(1, '\0') + marker + "9.x" + QByteArray(1, '\0') + marker +
             "2.0.0.8" + QByteArray(1, '\0'),
         QStringLiteral("2.0.0.8")},
        {"three parts are no stamp", marker + "1.2.3" + QByteArray(1, '\0'), QString()},
        {"no stamp", QByteArray("just bytes"), QString()},
        {"empty", QByteArray(), QString()},
        {"straddling", straddling, QStringLiteral("3.1.0.7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = suite.writeFile(QStringLiteral("prog"), c.bytes);
        EXPECT_EQ(version::fileVersion(path), c.expected);
    }
    EXPECT_EQ(version::fileVersion(suite.programDir() + QStringLiteral("/missing")), std::nullopt);
}
