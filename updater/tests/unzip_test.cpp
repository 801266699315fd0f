/*
 * Checks unpacking of update archives: which entry names are accepted, which folder an entry lands
 * in and what is reported back. relativeEntryPath and targetFolderFor are tested directly, and
 * subUnzipFiles is run on real archives inside a TempSuite. The results are then compared with
 * what is on disk, so a wrong count and a misplaced file both show up.
 */
#include "updater/core/Unpack.h"
#include "updater/core/ZipArchive.h"
#include "updater/tests/UpdaterTestSupport.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;

namespace {

// An unreadable or absent file gives empty bytes, so comparing with non-empty contents also proves
// that the file exists.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists files as sorted paths relative to dir, since the iterator promises no order. Hidden and
// System widen the search to dot files and to links whose target does not exist, which would
// otherwise go unnoticed.
QStringList filesBelow(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

TEST(UpdaterUnzip, EntryPaths)
{
    struct Case
    {
        const char* name;
        std::optional<QString> path;
    };
    // Backslashes count as separators and come out as slashes. A harmless "." part is kept as it
    // is, while paths that climb out, start at a root or carry a drive letter give no path, and
    // neither does an empty name.
    const Case cases[] = {
        {"bin/languageupd.ini", QStringLiteral("bin/languageupd.ini")},
        {"Vorlagen\\Angebot.htm", QStringLiteral("Vorlagen/Angebot.htm")},
        {"a/./b", QStringLiteral("a/./b")},
        {"../evil", std::nullopt},
        {"a/../../evil", std::nullopt},
        {"..\\..\\evil", std::nullopt},
        {"/etc/evil", std::nullopt},
        {"\\evil", std::nullopt},
        {"C:\\evil", std::nullopt},
        {"c:evil", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relativeEntryPath(QString::fromLatin1(c.name)), c.path);
    }
}

// A hostile archive next to good entries: only the good ones land, all inside.
TEST(UpdaterUnzip, HostileEntriesAreRefusedAndNothingLeavesTheTarget)
{
    velmora::test::TempSuite suite;
    const QString root = suite.programDir();
    const QString target = root + QStringLiteral("/prog");
    QDir().mkpath(target);
    const QString archive = root + QStringLiteral("/hostile.zip");
    // Five entries must be refused: three that climb out of the target, one with an absolute path,
    // and one whose Unix mode 0120777 marks it as a symbolic link. The last two are good, and one
    // of them needs its backslash turned into a folder.
    ASSERT_TRUE(makeZip(archive, {
                                     {QStringLiteral("../outside.txt"), "x"},
                                     {QStringLiteral("..\\outside2.txt"), "x"},
                                     {QStringLiteral("sub\\..\\..\\outside3.txt"), "x"},
                                     {root + QStringLiteral("/absolute.txt"), "x"},
                                     {QStringLiteral("link"), QByteArray("/etc/passwd"), 0120777},
                                     {QStringLiteral("bin\\languageupd.ini"), "[a]"},
                                     {QStringLiteral("ok.txt"), "fine"},
                                 }));
    const UnpackResult r = subUnzipFiles(archive, target, target + QStringLiteral("/Vorlagen"));
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.refused.size(), 5);
    // The listing starts at root, one level above the target, because that is where the climbing
    // and absolute entries would land. The archive itself is therefore in the list.
    EXPECT_EQ(filesBelow(root), (QStringList{QStringLiteral("hostile.zip"),
                                             QStringLiteral("prog/bin/languageupd.ini"),
                                             QStringLiteral("prog/ok.txt")}));
}

TEST(UpdaterUnzip, TemplatesGoBesideTheTemplateFolderOthersBelowTheProgram)
{
    velmora::test::TempSuite suite;
    const QString prog = suite.programDir() + QStringLiteral("/prog");
    const QString templates = suite.programDir() + QStringLiteral("/data/Vorlagen");
    // A program is already in place, so unpacking has to replace an existing file.
    const QString old = suite.writeFile(QStringLiteral("prog/Lotrava"), "old program");
    const QString archive = suite.programDir() + QStringLiteral("/u.zip");
    // Made by the zip program, as the update server's archives are.
    suite.writeFile(QStringLiteral("src/Lotrava"), "new program");
    // The zip program stores the permissions, and the execute bit set here is what the
    // isExecutable() check further down relies on.
    QFile::setPermissions(suite.programDir() + QStringLiteral("/src/Lotrava"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    suite.writeFile(QStringLiteral("src/Vorlagen/Angebot.htm"), "<html>");
    QProcess zip;
    // Running inside src with "." stores the names relative to it, as Lotrava and
    // Vorlagen/Angebot.htm, without a src/ prefix.
    zip.setWorkingDirectory(suite.programDir() + QStringLiteral("/src"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);

    QStringList seen;
    // The callback gets the entry name and its percentage; seen collects them as texts such as
    // "Lotrava 100".
    const UnpackResult r = subUnzipFiles(archive, prog, templates, [&](const QString& name, int percent) {
        seen << name + QLatin1Char(' ') + QString::number(percent);
    });
    EXPECT_EQ(r.refused, QStringList());
    EXPECT_EQ(contents(old), QByteArray("new program"));
    EXPECT_TRUE(QFileInfo(old).isExecutable());
    EXPECT_EQ(contents(suite.programDir() + QStringLiteral("/data/Vorlagen/Angebot.htm")), QByteArray("<html>"));
    EXPECT_TRUE(seen.contains(QStringLiteral("Lotrava 100")));
    // The entry name brings its own Vorlagen part, so the target is the parent of the template
    // folder: C:/Suite plus Vorlagen/Angebot.htm.
    EXPECT_EQ(targetFolderFor(QStringLiteral("Vorlagen\\Angebot.htm"), prog, QStringLiteral("C:/Suite/Vorlagen")),
              QStringLiteral("C:/Suite"));
    // The match on the first folder is case-sensitive, so a lower-case vorlagen goes below the
    // program like other files.
    EXPECT_EQ(targetFolderFor(QStringLiteral("vorlagen\\Angebot.htm"), prog, templates), prog);
}

TEST(UpdaterUnzip, NotAnArchive)
{
    velmora::test::TempSuite suite;
    const QString bogus = suite.writeFile(QStringLiteral("bogus.zip"), "not a zip");
    // A file that is no archive is reported through opened and does not throw.
    const UnpackResult r = subUnzipFiles(bogus, suite.programDir(), suite.programDir());
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.written, 0);
}
