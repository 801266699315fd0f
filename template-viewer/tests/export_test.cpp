/*
 * Checks the export steps on files in the suite's own folder: replacing placeholders in the
 * working copy, saving a page, listing the templates, and failing when the folder is missing.
 * Results are read back from disk, so content and encoding are compared byte for byte.
 */
#include "template-viewer/core/TemplateExport.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::glintavo;

namespace {

// The marker for an unreadable file keeps it apart from an empty one, which the check of the empty
// template list depends on.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Export, TempCopyIsReplacedWholeHeadIncludedInItsOwnEncoding)
{
    velmora::test::TempSuite suite;
    const QString temp = suite.programDir() + "/temp.html";
    suite.writeFile("temp.html", "altes");
    const Pairs pairs{{"#Titel#", "Kleid – neu"}, {"#Gruss#", "Grüße<br>Anna"}};

    // Pure ASCII reads as UTF-8, so the inserted dash and umlauts come out as UTF-8.
    const QByteArray utf8 =
        "<html><head><title>#Titel#</title></head><body>#Gruss# #Titel#</body></html>";
    const QByteArray out = writeReplacedTemp(temp, utf8, pairs);
    EXPECT_EQ(out, QString("<html><head><title>Kleid – neu</title></head><body>Grüße<br>Anna Kleid "
                           "– neu</body></html>")
                       .toUtf8());
    EXPECT_EQ(readAll(temp), out);

    // A page in Windows-1252 stays in it; "–" is 0x96 there.
    const QByteArray ansi = "<p>\xE4 #Titel#</p>";
    // The lone byte E4 before a space is not valid UTF-8, which sends the page down the
    // Windows-1252 path.
    EXPECT_EQ(writeReplacedTemp(temp, ansi, pairs), QByteArray("<p>\xE4 Kleid \x96 neu</p>"));
}

TEST(Export, ListFileNamesEveryTemplateOfTheFolder)
{
    velmora::test::TempSuite suite;
    const QString folder = suite.programDir() + "/VorlagenEditor";
    QDir().mkpath(folder);
    writeTemplateList(folder);
    EXPECT_EQ(readAll(folder + "/template.txt"), "");

    for (const char* f : {"Mode.HTML", "auto.htm", "notiz.txt", "bild.htm.bak", "Zelt.html"})
        suite.writeFile(QStringLiteral("VorlagenEditor/") + QLatin1String(f), "x");
    // The text file and the .bak copy drop out, and the order ignores case, so auto comes before
    // Mode.
    EXPECT_EQ(templateListLines(folder), QStringList({"auto:|:", "Mode:|:", "Zelt:|:"}));
    writeTemplateList(folder);
    EXPECT_EQ(readAll(folder + "/template.txt"), "auto:|:\r\nMode:|:\r\nZelt:|:\r\n");

    // The page lands under the given name; the list is written anew.
    saveInto(folder + "/", "Abend.html", "<b>x</b>");
    EXPECT_EQ(readAll(folder + "/Abend.html"), "<b>x</b>");
    writeTemplateList(folder);
    EXPECT_EQ(readAll(folder + "/template.txt"), "Abend:|:\r\nauto:|:\r\nMode:|:\r\nZelt:|:\r\n");
}

TEST(Export, MissingEditorFolderFailsAsAnError)
{
    velmora::test::TempSuite suite;
    const QString folder = suite.programDir() + "/fehlt";
    EXPECT_THROW(saveInto(folder, "a.html", "x"), velmora::errors::Error);
    EXPECT_THROW(writeTemplateList(folder), velmora::errors::Error);
    EXPECT_FALSE(QFile::exists(folder + "/template.txt"));
}
