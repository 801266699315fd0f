#include "common/data/tests/ListDb.h"

#include "common/data/CategoryImport.h"
#include "common/errors/ErrorReporter.h"
#include "common/data/Globals.h"
#include "platform/profile/Profile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;

namespace {

// Answers the import's question with answerYes and keeps what it was shown. It holds a reference
// to the database, which therefore has to outlive it.
class AnsweringUi : public CategoryImportUi
{
public:
    explicit AnsweringUi(db::Database& db) : m_db(db) {}
    bool askYesNo(const QString& question) override
    {
        questions.append(question);
        return answerYes;
    }
    void showWarning(const QString& text) override { warnings.append(text); }
    void showInformation(const QString& text) override { infos.append(text); }
    void setCaption(const QString& caption) override
    {
        ++captions;
        lastCaption = caption;
        // The first caption is exempt, because it may come before the pause is switched on. From
        // the second on, one caption shown without bPause turns the result false for good.
        pausedWhileShown = pausedWhileShown && (captions == 1 || globals().bPause);
    }
    // The import runs synchronously here, so outcome is filled before the splash call returns.
    void runSplashModal() override { outcome = Read_Kategorien(m_db, *this); }
    void closeSplash() override { ++closed; }

    bool answerYes = true;
    QStringList questions, warnings, infos;
    int captions = 0;
    QString lastCaption;
    bool pausedWhileShown = true;
    int closed = 0;
    CategoryImportOutcome outcome;

private:
    db::Database& m_db;
};

class CategoryImportTest : public ::testing::Test
{
protected:
    void SetUp() override { useSite(kPlattformDe); }
    // Site and name column are set together, since Read_Kategorien called directly works with the
    // globals as they stand.
    void useSite(const QString& site)
    {
        globals().sPlattform = site;
        globals().sKategorieSpalte = categoryNameColumn(site);
    }
    QString writeCategories(const QString& site, const QByteArray& content)
    {
        // The file name is the site without its dots: ebay.ch would give bin/fgtebaych.dat.
        QString stem = site;
        stem.remove(QLatin1Char('.'));
        return data.suite().writeFile(QStringLiteral("bin/fgt") + stem + QStringLiteral(".dat"),
                                      content);
    }
    QStringList rows()
    {
        // In SQL, joining a Null to a text makes the whole result Null, so ifnull spells it out.
        // The order by rowid shows new rows in the order they were inserted.
        return data.column(QStringLiteral(
            "SELECT Kategorie || '|' || ifnull(bezeichnung, 'NULL') || '|' || "
            "ifnull(ebayat, 'NULL') || '|' || Haupt FROM TabKategorien ORDER BY rowid"));
    }

    // This has to stay above ui, whose initializer already takes the database from it.
    test::ListDb data;
    AnsweringUi ui{data.db()};
};

} // namespace

TEST_F(CategoryImportTest, FiveThousandLines)
{
    QByteArray content;
    for (int i = 1; i <= 5000; ++i)
        content += QByteArray::number(i) + "-#-Kategorie " + QByteArray::number(i) + " \xe4-#-" +
                   (i % 100 == 1 ? "1" : "0") + "\r\n";
    const QString file = writeCategories(kPlattformDe, content);
    globals().bPause = true; // paused by the watcher before: off afterwards all the same

    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Imported);
    EXPECT_EQ(ui.outcome.lines, 5000);
    // One caption at the start and one for each of the 5000 lines.
    EXPECT_EQ(ui.captions, 5001);
    EXPECT_EQ(ui.lastCaption, QStringLiteral("Kategorien werden aktualisiert...5000"));
    // A key must not close the splash while an import shows its captions, with or without a line
    // count; the starting caption lets it close.
    EXPECT_FALSE(splashClosesOnKey(ui.lastCaption));
    EXPECT_FALSE(splashClosesOnKey(kKategorienCaption));
    EXPECT_TRUE(splashClosesOnKey(QStringLiteral("Velmora wird gestartet...")));
    EXPECT_TRUE(ui.pausedWhileShown);
    EXPECT_FALSE(globals().bPause);
    EXPECT_EQ(ui.closed, 1);
    EXPECT_TRUE(ui.warnings.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    EXPECT_EQ(data.count(QStringLiteral("SELECT count(*) FROM TabKategorien")), 5000);
    EXPECT_EQ(data.count(QStringLiteral("SELECT count(DISTINCT Kategorie) FROM TabKategorien")),
              5000);
    // One line in a hundred is a main category, which makes 50 of 5000.
    EXPECT_EQ(data.count(QStringLiteral("SELECT sum(Haupt) FROM TabKategorien")), 50);
    EXPECT_EQ(data.column(QStringLiteral("SELECT bezeichnung FROM TabKategorien "
                                         "WHERE Kategorie = 4711")),
              QStringList{QStringLiteral("Kategorie 4711 ä")});
}

TEST_F(CategoryImportTest, NoKeepsTheFileAndTheNextImportAsksAgain)
{
    const QString file = writeCategories(kPlattformDe, "1-#-A-#-1\n");
    ui.answerYes = false;
    // The result is true although the user declines: it says that there was a file to offer, and
    // the outcome tells what became of it.
    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Declined);
    EXPECT_EQ(ui.captions, 0);
    EXPECT_EQ(ui.closed, 1);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(rows().isEmpty());

    ui.answerYes = true;
    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    // One question from each of the two runs: a refusal is not remembered.
    EXPECT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(ui.questions[0],
              QStringLiteral("Die neuen Kategorien werden nun eingelesen. Dies kann je nach Menge "
                             "der neuen Kategorien einige Zeit in Anspruch nehmen. Möchten Sie "
                             "nun die neuen Kategorien einlesen?"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|A|NULL|1")});
}

TEST_F(CategoryImportTest, SiteWithoutCategoriesIsTold)
{
    writeCategories(kPlattformDe, "1-#-A-#-1\n");
    // Without a file the import is not started: the user gets an information text and no question,
    // and the call returns false.
    EXPECT_FALSE(startCategoryImport(QStringLiteral("ebay.ch"), ui));
    EXPECT_EQ(ui.infos,
              QStringList{QStringLiteral("Es stehen für die Plattform: ebay.ch keine Kategorien zu "
                                         "Aktualisierung zur Verfügung!")});
    EXPECT_FALSE(startCategoryImport(kPlattformAt, ui)); // no file for this one
    EXPECT_EQ(ui.infos.size(), 2);
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(CategoryImportTest, ErrorStopsKeepsTheFileAndAMendedFileFinishes)
{
    // The third line is empty. It splits into a single field and so raises error 9, which the
    // warning shows after its carriage return.
    const QString file = writeCategories(kPlattformDe, "1-#-A-#-1\n2-#-B-#-0\n\n4-#-D-#-0\n");
    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Stopped);
    // The failing line is counted too, so the number names the line at which the import stopped.
    EXPECT_EQ(ui.outcome.lines, 3);
    EXPECT_EQ(ui.lastCaption, QStringLiteral("Kategorien werden aktualisiert...3"));
    ASSERT_EQ(ui.warnings.size(), 1);
    EXPECT_TRUE(ui.warnings[0].startsWith(
        QStringLiteral("Beim Aktualisieren der Kategorien ist ein Fehler aufgetreten:\r9: ")));
    EXPECT_FALSE(globals().bPause);
    EXPECT_EQ(ui.closed, 1);
    EXPECT_TRUE(QFile::exists(file));
    // The two rows before the failure stay in the table: the import is not rolled back.
    EXPECT_EQ(rows(), (QStringList{"1|A|NULL|1", "2|B|NULL|0"}));

    // The mended file: lines already there are passed over, the rest goes in.
    writeCategories(kPlattformDe, "1-#-A-#-1\n2-#-B-#-0\n3-#-C-#-0\n4-#-D-#-0\n");
    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Imported);
    EXPECT_EQ(ui.outcome.lines, 4);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows(), (QStringList{"1|A|NULL|1", "2|B|NULL|0", "3|C|NULL|0", "4|D|NULL|0"}));
}

TEST_F(CategoryImportTest, UpdatesTheFirstRowAndFillsTheOtherSitesColumn)
{
    // The table may hold a number twice. Of the two rows for 10 the first alone is renamed and
    // flagged, and "Zweite" stays as it was. The row for 30 has no name yet and gets one along
    // with its flag.
    data.run(QStringLiteral("INSERT INTO TabKategorien (Kategorie, Haupt, bezeichnung) VALUES "
                            "(10, 0, 'Alt'), (10, 0, 'Zweite'), (20, 1, 'Bleibt'), "
                            "(30, 0, NULL)"));
    writeCategories(kPlattformDe, "10-#-Neu-#-1\n20-#-Bleibt-#-0\n30-#-Leer war-#-1\n");
    ASSERT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Imported);
    // Same name: nothing written, not even a changed main flag.
    EXPECT_EQ(rows(), (QStringList{"10|Neu|NULL|1", "10|Zweite|NULL|0", "20|Bleibt|NULL|1",
                                   "30|Leer war|NULL|1"}));

    // The options button takes the chosen site over: its file, its column.
    writeCategories(kPlattformAt, "20-#-Bleibt (AT)-#-1\n40-#-Nur AT-#-0\n");
    ASSERT_TRUE(startCategoryImport(kPlattformAt, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Imported);
    // The second site writes its own column: 20 keeps its "bezeichnung" and gains an "ebayat",
    // while 40 is new and has no name for the first site.
    EXPECT_EQ(rows(), (QStringList{"10|Neu|NULL|1", "10|Zweite|NULL|0", "20|Bleibt|Bleibt (AT)|1",
                                   "30|Leer war|NULL|1", "40|NULL|Nur AT|0"}));
    EXPECT_EQ(globals().sPlattform, kPlattformAt);
    // The chosen site is also written to the settings file, so it outlasts the globals.
    EXPECT_EQ(profile::getString(data.suite().configIni(), QStringLiteral("Main"),
                                 QStringLiteral("Plattform")),
              kPlattformAt);
}

TEST_F(CategoryImportTest, NameColumnMustBeOneTheTableHas)
{
    const QString file = writeCategories(kPlattformDe, "1-#-A-#-1\n");
    // This text is no column name but would change the meaning of a statement it was pasted into.
    // Read_Kategorien is called directly, because startCategoryImport would replace it with the
    // column of its site.
    globals().sKategorieSpalte = QStringLiteral("bezeichnung = 'x', Haupt");
    ui.outcome = Read_Kategorien(data.db(), ui);
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Stopped);
    // It stops at the first line with one warning, before a row is written.
    EXPECT_EQ(ui.outcome.lines, 1);
    EXPECT_EQ(ui.warnings.size(), 1);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(CategoryImportTest, EmptyFileIsConsumed)
{
    // A file without lines counts as a finished import of 0 lines, and so it is removed like a
    // full one.
    const QString file = writeCategories(kPlattformDe, "");
    EXPECT_TRUE(startCategoryImport(kPlattformDe, ui));
    EXPECT_EQ(ui.outcome.result, CategoryImportResult::Imported);
    EXPECT_EQ(ui.outcome.lines, 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(CategoryImportTest, AFileThatFailsIsReportedByTheButtonAtItsCallingLine)
{
    const QString file = writeCategories(kPlattformDe, "1-#-A-#-1\n");
    // Gone while the question waits, so that opening it fails.
    struct VanishingUi : AnsweringUi
    {
        using AnsweringUi::AnsweringUi;
        QString path;
        // The file has to exist when startCategoryImport looks for it and be gone when it is
        // opened; the question lies between the two.
        bool askYesNo(const QString& question) override
        {
            QFile::remove(path);
            return AnsweringUi::askYesNo(question);
        }
    } vanishing{data.db()};
    vanishing.path = file;
    QList<errors::ErrorInfo> reported;
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) -> short {
        reported << e;
        return errors::Leave;
    });
    // The error leaves startCategoryImport and reaches the guard, which passes it to the prompt
    // once with the module, procedure and line of the button.
    errors::guard([&] { startCategoryImport(kPlattformDe, vanishing); });
    // The old prompt is back before the assertions, since a failing ASSERT leaves the test while
    // the lambda still refers to a local list.
    errors::setPrompt(old);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].number, 53);
    EXPECT_EQ(reported[0].module, QStringLiteral("frmOptions"));
    EXPECT_EQ(reported[0].procedure, QStringLiteral("cmdKategorien_Click"));
    EXPECT_EQ(reported[0].line, 50130);
}
