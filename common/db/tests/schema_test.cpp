#include "DbSettings.h"
#include "Schema.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace velmora::db;

namespace {

const QString kPw = QStringLiteral("durmelka");

// A file as an installation supplies it: base tables, optionally a version row.
void makeSuppliedFile(const QString& path, std::optional<qint64> stored, bool versionTable = true)
{
    Database db;
    OpenOptions o;
    o.create = true;
    o.initialise = createBaseSchema;
    ASSERT_TRUE(db.open(path, kPw, o));
    if (versionTable)
        db.exec(QStringLiteral("CREATE TABLE Version (MF_Info INTEGER)"));
    if (stored) {
        Statement s = db.prepare(QStringLiteral("INSERT INTO Version (MF_Info) VALUES (?)"));
        s.bind(1, static_cast<long long>(*stored));
        s.exec();
    }
}

qint64 storedVersion(Database& db)
{
    Statement s = db.prepare(QStringLiteral("SELECT MF_Info FROM Version"));
    return s.step() ? s.number(0) : -1;
}

QString schemaText(Database& db)
{
    Statement s = db.prepare(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master"));
    s.step();
    return s.text(0);
}

const char* const kAllTables[] = {
    "TabAuktionenWatcher", "TabTikora",   "TabSeller",        "TabSellerArtikel",
    "TabMorbeku",          "TabMorbekuEigene", "tabUser",     "Bewertungeneigen",
    "BewertungenTemp",     "UebersichtBewertung", "TabKategorien", "Kunden",
    "Auktionen",           "Version",     "Tabkateigene",     "TabAuktioneneigene"};

} // namespace

TEST(DbSchemaTest, NewFileIsCompleteAndEncrypted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.db"));
    Database db;
    QString error;
    ASSERT_TRUE(openSharedDatabase(db, path, kPw, &error)) << error.toStdString();
    for (const char* t : kAllTables)
        EXPECT_TRUE(db.tableExists(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(db.columnExists(QStringLiteral("TabAuktionenWatcher"), QStringLiteral("Höchstbieter")));
    EXPECT_TRUE(db.columnExists(QStringLiteral("Auktionen"), QStringLiteral("AuktionsID")));
    EXPECT_TRUE(db.columnExists(QStringLiteral("TabKategorien"), QStringLiteral("ebayat")));
    EXPECT_EQ(storedVersion(db), launcherVersion());
    db.close();

    // AutoNumber columns count on their own.
    ASSERT_TRUE(openSharedDatabase(db, path, kPw));
    db.exec(QStringLiteral("INSERT INTO TabAuktioneneigene (Artikelnummer) VALUES ('1');"
                           "INSERT INTO Tabkateigene (bezeichnung) VALUES ('x')"));
    Statement s = db.prepare(QStringLiteral(
        "SELECT (SELECT tabid FROM TabAuktioneneigene), (SELECT Kategorie FROM Tabkateigene)"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.number(0), 1);
    EXPECT_EQ(s.number(1), 1);
    s.reset();
    db.close();

    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (cli.isEmpty())
        GTEST_SKIP() << "sqlcipher command-line program not installed";
    QProcess p;
    p.start(cli, {path});
    ASSERT_TRUE(p.waitForStarted());
    p.write("PRAGMA key = 'durmelka';\n.tables\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : kAllTables)
        EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << t << "\n" << out.toStdString();
}

struct UpgradeCase
{
    const char* name;
    bool versionTable;
    std::optional<qint64> stored;
    const char* groups;
};

class DbUpgradeMatrix : public ::testing::TestWithParam<UpgradeCase>
{
};

TEST_P(DbUpgradeMatrix, RunsTheGroupsOfTheStoredVersionOnce)
{
    const UpgradeCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.db"));
    makeSuppliedFile(path, c.stored, c.versionTable);

    const UpgradeResult r = DBUpgrade(path, kPw);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.groups, QString::fromLatin1(c.groups));

    Database db;
    ASSERT_TRUE(db.open(path, kPw));
    const QString groups = QString::fromLatin1(c.groups);
    EXPECT_EQ(db.columnExists(QStringLiteral("Kunden"), QStringLiteral("Standarduser")),
              groups.contains(QLatin1Char('A')));
    EXPECT_EQ(db.columnExists(QStringLiteral("Auktionen"), QStringLiteral("ebayName")),
              groups.contains(QLatin1Char('B')));
    EXPECT_EQ(db.tableExists(QStringLiteral("Tabkateigene")), groups.contains(QLatin1Char('C')));
    EXPECT_EQ(db.tableExists(QStringLiteral("TabAuktioneneigene")), groups.contains(QLatin1Char('D')));
    EXPECT_EQ(db.columnExists(QStringLiteral("TabMorbekuEigene"), QStringLiteral("Eigene")),
              groups.contains(QLatin1Char('E')));
    EXPECT_EQ(db.columnExists(QStringLiteral("TabKategorien"), QStringLiteral("ebayat")),
              groups.contains(QLatin1Char('F')));
    EXPECT_EQ(storedVersion(db), launcherVersion());
    const QString before = schemaText(db);
    db.close();

    // A second run finds nothing to do and changes nothing.
    const UpgradeResult again = DBUpgrade(path, kPw);
    EXPECT_EQ(again.groups, QString());
    ASSERT_TRUE(db.open(path, kPw));
    EXPECT_EQ(schemaText(db), before);
    EXPECT_EQ(storedVersion(db), launcherVersion());
}

INSTANTIATE_TEST_SUITE_P(
    StoredVersions, DbUpgradeMatrix,
    ::testing::Values(UpgradeCase{"NoVersionTable", false, std::nullopt, "ABCDEF"},
                      UpgradeCase{"NoRow", true, std::nullopt, "ABCDEF"},
                      UpgradeCase{"Zero", true, 0, "ABCDEF"},
                      UpgradeCase{"One", true, 1, "EF"},
                      UpgradeCase{"V1_2_0", true, versionNumber(1, 2, 0), "EF"},
                      UpgradeCase{"V1_2_1", true, versionNumber(1, 2, 1), "F"},
                      UpgradeCase{"V1_2_3", true, versionNumber(1, 2, 3), "F"},
                      UpgradeCase{"V1_2_4", true, versionNumber(1, 2, 4), ""},
                      UpgradeCase{"Current", true, launcherVersion(), ""},
                      UpgradeCase{"Newer", true, versionNumber(9, 0, 0), ""}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

TEST(DbSchemaTest, FailedStepKeepsItsVersionAndRunsAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.db"));
    makeSuppliedFile(path, std::nullopt);
    {
        Database db;
        ASSERT_TRUE(db.open(path, kPw));
        db.exec(QStringLiteral("DROP TABLE TabMorbekuEigene"));
    }
    UpgradeResult r = DBUpgrade(path, kPw);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.groups, QStringLiteral("ABCD"));
    EXPECT_EQ(r.storedAfter, versionNumber(1, 2, 0));
    {
        Database db;
        ASSERT_TRUE(db.open(path, kPw));
        EXPECT_EQ(storedVersion(db), versionNumber(1, 2, 0));
        EXPECT_FALSE(db.columnExists(QStringLiteral("TabKategorien"), QStringLiteral("ebayat")));
        db.exec(QStringLiteral("CREATE TABLE TabMorbekuEigene (Artikelnummer TEXT, StandardUser TEXT)"));
    }
    r = DBUpgrade(path, kPw);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.groups, QStringLiteral("EF"));
    EXPECT_EQ(r.storedAfter, launcherVersion());
}

TEST(DbSchemaTest, UpgradeOfAMissingFileChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.db"));
    const UpgradeResult r = DBUpgrade(path, kPw);
    EXPECT_EQ(r.groups, QString());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_NO_THROW(DBUpgrade(QString(), kPw));
}
