/*
 * Checks how the updater's command line becomes the values a run works with. The text is first
 * split into a silent flag and the remaining argument, the argument is cut at "-!-" into fields,
 * and the last field names the program to start again, which is then looked up on disk. The steps
 * are tested apart as plain functions, and the lookup alone needs a real folder.
 */
#include "updater/core/UpdateArgument.h"
#include "updater/core/UpdaterError.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;

TEST(UpdaterArgument, SilentPrefixIsExactAndCaseSensitive)
{
    struct Case
    {
        QStringList args;
        bool silent;
        QString argument;
    };
    // "-silent" is cut off without a separator behind it, so "-silent0.0.0-!-..." leaves
    // "0.0.0-!-...". Upper case does not count as the prefix and stays in the argument.
    const Case cases[] = {
        {{QStringLiteral("-silent0.0.0-!-velmora-!-http://h/q/-!-h-!-Velmora")}, true,
         QStringLiteral("0.0.0-!-velmora-!-http://h/q/-!-h-!-Velmora")},
        {{QStringLiteral("-silent")}, true, QString()},
        {{QStringLiteral("-SILENT1.0.0")}, false, QStringLiteral("-SILENT1.0.0")},
        {{QStringLiteral("1.4.0-!-x-!-y-!-z-!-w")}, false, QStringLiteral("1.4.0-!-x-!-y-!-z-!-w")},
        {{}, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = splitCommandLine(c.args);
        EXPECT_EQ(line.silent, c.silent);
        EXPECT_EQ(line.argument, c.argument);
    }
    EXPECT_FALSE(isUsableArgument(QString()));
    EXPECT_FALSE(isUsableArgument(QStringLiteral("-SILENT")));
    EXPECT_TRUE(isUsableArgument(QStringLiteral("1.0")));
}

TEST(UpdaterArgument, FieldsAndHost)
{
    // The index address is the third field, then the second, then ".dat". A host without a port
    // gets 80.
    const UpdateArgument a = parseArgument(QStringLiteral(
        "0.0.0-!-velmora-!-http://update.example/quorupdate/-!-update.example-!-Velmora"));
    EXPECT_EQ(a.version, QStringLiteral("0.0.0"));
    EXPECT_EQ(a.indexUrl(), QStringLiteral("http://update.example/quorupdate/velmora.dat"));
    EXPECT_EQ(a.hostName(), QStringLiteral("update.example"));
    EXPECT_EQ(a.hostPort(), 80);
    EXPECT_EQ(a.restartProgram, QStringLiteral("Velmora"));

    const UpdateArgument local =
        parseArgument(QStringLiteral("1.0.0-!-k-!-http://127.0.0.1:8080/-!-127.0.0.1:8080-!-x"));
    EXPECT_EQ(local.hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(local.hostPort(), 8080);

    // With four fields the restart program is missing. A run shows this error number in its
    // message.
    try {
        parseArgument(QStringLiteral("1.0.0-!-k-!-base-!-host"));
        FAIL() << "four fields must fail";
    } catch (const UpdaterError& e) {
        EXPECT_EQ(e.number, 9);
    }
}

TEST(UpdaterArgument, RestartProgramFromCurrentFolderElseProgramFolder)
{
    velmora::test::TempSuite suite;
    const QString beside = suite.writeFile(QStringLiteral("Velmora"), "x");
    EXPECT_EQ(restartProgramFile(QStringLiteral("Velmora"), suite.programDir()), beside);
    EXPECT_EQ(restartProgramFile(beside, QStringLiteral("/nowhere")), beside);
    EXPECT_EQ(restartProgramFile(QStringLiteral("Missing"), suite.programDir()), QString());
    // The program folder does hold a file of this name, but a path that misses is not cut down to
    // its file name.
    EXPECT_EQ(restartProgramFile(suite.programDir() + QStringLiteral("/sub/Velmora"),
                                 suite.programDir()),
              QString());
    EXPECT_EQ(restartProgramFile(QString(), suite.programDir()), QString());
}
