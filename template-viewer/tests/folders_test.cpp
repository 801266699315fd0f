/*
 * Checks path splitting, folder listings, the list of starting places and the start settings. The
 * listing test builds its folders under the suite's program folder and compares names in order.
 * The places test depends on the machine's mounted volumes, so it fixes the first three entries
 * and checks the rest by their shape. The settings test looks at the shared global() state and
 * calls readStartSettings again after writing the ini files.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/core/TemplateFolders.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::glintavo;

TEST(PathNames, LastComponentAndJoin)
{
    struct Case
    {
        const char* path;
        const char* sep;
        const char* expected;
    };
    // The roots show two outcomes of dropping the trailing separator: "/" becomes empty and is
    // given back whole, while "C:\" leaves "C:".
    const Case cases[] = {
        {"/home/anna/Vorlagen", "/", "Vorlagen"},
        {"/home/anna/Vorlagen/", "/", "Vorlagen"},
        {"/", "/", "/"},
        {"Vorlagen", "/", "Vorlagen"},
        {"C:\\Vorlagen\\Auto\\", "\\", "Auto"},
        {"C:\\", "\\", "C:"},
        {"", "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFile(QString::fromUtf8(c.path), QString::fromUtf8(c.sep)),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(GetFile("/a/b.html"), "b.html");
    EXPECT_EQ(FullPath("/a/b", "c.html"), "/a/b/c.html");
    EXPECT_EQ(FullPath("/a/b/", "c.html"), "/a/b/c.html");
    EXPECT_EQ(FullPath("/", "c.html"), "/c.html");
}

TEST(Folders, ListsSubfoldersThenTemplatesInNameOrder)
{
    velmora::test::TempSuite suite;
    const QString root = suite.programDir() + QStringLiteral("/Vorlagen");
    // IMAGES and Galerie-images both end in the hidden word, whatever its case; ImagesSammlung
    // merely begins with it and stays.
    for (const char* d : {"b-Autos", "A-Mode", "IMAGES", "Galerie-images", "ImagesSammlung"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    for (const char* f : {"zelt.html", "Auto.HTM", "bild.jpg", "notiz.txt", "b.htmx", "a.html"})
        suite.writeFile(QStringLiteral("Vorlagen/") + QLatin1String(f), "x");

    FolderContent content;
    ListFailure failure;
    ASSERT_TRUE(listFolder(root, content, failure));
    QStringList shown;
    // listFolder gives hidden folders as well, so the filter is applied here, as a caller has to.
    for (const QString& s : content.subfolders)
        if (!isHiddenFolder(s))
            shown << GetFile(s);
    EXPECT_EQ(shown, QStringList({"A-Mode", "b-Autos", "ImagesSammlung"}));
    EXPECT_EQ(content.files, QStringList({"a.html", "Auto.HTM", "zelt.html"}));
}

TEST(Folders, UnreadableFoldersFailWithNumberAndText)
{
    velmora::test::TempSuite suite;
    FolderContent content;
    ListFailure failure;
    EXPECT_FALSE(listFolder(suite.programDir() + QStringLiteral("/fehlt"), content, failure));
    EXPECT_EQ(failure.number, 76);
    // An empty path takes the same branch as a missing folder, hence the same number.
    EXPECT_FALSE(listFolder(QString(), content, failure));
    EXPECT_EQ(failure.number, 76);
    EXPECT_EQ(accessMessage({76, QStringLiteral("Pfad nicht gefunden")}),
              QStringLiteral("Beim Zugriff auf das Laufwerk/Verzeichnis ist ein Fehler aufgetreten!"
                             "\rError 76: Pfad nicht gefunden"));
}

TEST(Folders, PlacesStartWithTemplatesDesktopAndDocuments)
{
    const QList<Place> list = places(QStringLiteral("/srv/vorlagen"));
    // Stops the test before the fixed indices below are used; the fourth entry stands for at least
    // one volume.
    ASSERT_GE(list.size(), 4);
    EXPECT_EQ(list[0].key, "/srv/vorlagen");
    EXPECT_EQ(list[0].text, "Quor Velmora 2005 Vorlagen");
    EXPECT_EQ(list[0].image, "!default");
    EXPECT_EQ(list[1].text, "Desktop");
    EXPECT_EQ(list[1].image, "!desktop");
    EXPECT_EQ(list[2].text, "Eigene Dateien");
    EXPECT_EQ(list[2].image, "!mydocs");
    bool rootListed = false;
    for (qsizetype i = 3; i < list.size(); ++i) {
        EXPECT_EQ(list[i].image, "!drive");
        EXPECT_TRUE(list[i].key.endsWith('/'));
        // The text begins with the root path with or without a bracketed volume name, so this
        // holds for named and unnamed volumes.
        EXPECT_TRUE(list[i].text.startsWith(list[i].key));
        rootListed = rootListed || list[i].key == "/";
    }
    EXPECT_TRUE(rootListed);
}

TEST(StartSettings, FoldersAndSwitchesWithTheirDefaults)
{
    velmora::test::TempSuite suite;
    Folders f = readStartSettings();
    EXPECT_EQ(f.sVorlagen, suite.programDir() + "/Vorlagen");
    EXPECT_EQ(f.sVorlagenEditor, suite.programDir() + "/VorlagenEditor");
    EXPECT_TRUE(QDir(f.sVorlagen).exists());
    EXPECT_EQ(global().gsIniDatei, suite.binDir() + "/Glintavo.ini");
    EXPECT_TRUE(global().gbVorschauErsetzen);
    EXPECT_TRUE(global().gbSpeichernErsetzen);

    // Speichern=2 is expected to read as off, just like 0, and the editor folder to keep its
    // trailing slash.
    suite.writeFile("bin/config.ini", "[Main]\nVorlagen=/srv/v\nVorlagenEditor=/srv/e/\n");
    suite.writeFile("bin/Glintavo.ini", "[Ersetzen]\nVorschau=0\nSpeichern=2\n");
    f = readStartSettings();
    EXPECT_EQ(f.sVorlagen, "/srv/v");
    EXPECT_EQ(f.sVorlagenEditor, "/srv/e/");
    EXPECT_FALSE(global().gbVorschauErsetzen);
    EXPECT_FALSE(global().gbSpeichernErsetzen);
    // A configured template folder is not created, while the default one has to exist after the
    // first read.
    EXPECT_FALSE(QDir("/srv/v").exists());

    ensureDefaultPage();
    QFile page(defaultPagePath());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<title>Quor Velmora 2005 Defaultseite</title>"));
}
