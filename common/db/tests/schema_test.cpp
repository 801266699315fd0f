/*
 * Checks the schema that a new database file receives and the stepwise upgrade of older files.
 * makeSuppliedFile() builds a file with the base tables and a chosen version state, DBUpgrade()
 * works on its path, and the test then reopens the file to compare the reported groups with the
 * tables, columns and version found inside. Further tests hold each table against a written-out
 * column list and call the path-based table and column functions with good and bad arguments.
 * Connections are closed or go out of scope before DBUpgrade() gets the same path.
 */
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"

#include "testsupport/TempSuite.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

using namespace velmora::db;

namespace {

const QString kPw = QStringLiteral("durmelka");

// A file as an installation supplies it: base tables, optionally a version row.
void makeSuppliedFile(const QString& path, std::optional<qint64> stored, bool versionTable = true)
{
    // No Version table and an empty Version table are two different starting states, so they have
    // separate parameters. A stored number needs versionTable to be true, because the INSERT goes
    // into that table.
    Database db;
    OpenOptions o;
    o.create = true;
    // Just the base tables are created, without what the upgrade groups add; the matrix test
    // depends on those additions being absent.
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

// An empty table gives -1, which keeps it apart from a row that holds 0.
qint64 storedVersion(Database& db)
{
    Statement s = db.prepare(QStringLiteral("SELECT MF_Info FROM Version"));
    return s.step() ? s.number(0) : -1;
}

// Joins the CREATE text of the schema entries into one string, so comparing two of them reveals an
// added or altered table or column.
QString schemaText(Database& db)
{
    Statement s = db.prepare(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master"));
    s.step();
    return s.text(0);
}

// Holds base tables as well as those that come with an upgrade, such as Tabkateigene from group C
// and TabAuktioneneigene from group D.
const char* const kAllTables[] = {
    "TabAuktionenWatcher", "TabTikora",   "TabSeller",        "TabSellerArtikel",
    "TabMorbeku",          "TabMorbekuEigene", "tabUser",     "Bewertungeneigen",
    "BewertungenTemp",     "UebersichtBewertung", "TabKategorien", "Kunden",
    "Auktionen",           "Version",     "Tabkateigene",     "TabAuktioneneigene"};

} // namespace

// Starts from a path without a file, so a single call has to create the file, its base tables and
// the later additions, and to store the current version.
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
    // Base tables alone lack this column, which group F adds to older files.
    EXPECT_TRUE(db.columnExists(QStringLiteral("TabKategorien"), QStringLiteral("ebayat")));
    EXPECT_EQ(storedVersion(db), launcherVersion());
    db.close();

    // AutoNumber columns count on their own.
    ASSERT_TRUE(openSharedDatabase(db, path, kPw));
    // Both rows leave out the counting column, so it has to fill itself and start at 1.
    db.exec(QStringLiteral("INSERT INTO TabAuktioneneigene (Artikelnummer) VALUES ('1');"
                           "INSERT INTO Tabkateigene (bezeichnung) VALUES ('x')"));
    Statement s = db.prepare(QStringLiteral(
        "SELECT (SELECT tabid FROM TabAuktioneneigene), (SELECT Kategorie FROM Tabkateigene)"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.number(0), 1);
    EXPECT_EQ(s.number(1), 1);
    // A statement that stands on a row keeps its read open; the reset ends it before the
    // connection is closed.
    s.reset();
    db.close();

    // Looked up late on purpose of order: the checks above have run by the time a machine without
    // the program skips the rest.
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (cli.isEmpty())
        GTEST_SKIP() << "sqlcipher command-line program not installed";
    QProcess p;
    p.start(cli, {path});
    ASSERT_TRUE(p.waitForStarted(60000));
    p.write("PRAGMA key = 'durmelka';\n.tables\n");
    // End of input makes the program quit; otherwise the wait below would run into its limit.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : kAllTables)
        EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << t << "\n" << out.toStdString();
}

// One starting state of a file and the upgrade groups expected to run on it, a letter for each
// group in the order they run.
struct UpgradeCase
{
    const char* name;
    bool versionTable;
    // Empty means that no row is written, while 0 writes a row holding 0; both are expected to run
    // all groups.
    std::optional<qint64> stored;
    const char* groups;
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DbUpgradeMatrix : public ::testing::TestWithParam<UpgradeCase>
{
};

// Each group leaves one mark that is looked up afterwards, such as the column Standarduser for A.
// The file has base tables only, whatever version it claims, so a missing mark proves that the
// group was skipped. With 1.2.1 stored, "F" is expected: ebayat is there, while Standarduser and
// Eigene are not.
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
    // Holds for every row of the matrix, so a stored 9.0.0 is also replaced by the launcher's own
    // version.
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

// The rows stand on both sides of each limit. E still runs at 1.2.0 but not at 1.2.1, and F runs
// at 1.2.3 but not at 1.2.4. Groups A to D run when the version is absent or 0; a stored 1 is
// enough to skip them. The case names become part of the test names, where GoogleTest accepts
// letters, digits and underscores, hence V1_2_0.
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

// Drops a base table, upgrades, puts the table back and upgrades again, which shows that a failed
// step is made up for at the next start.
TEST(DbSchemaTest, FailedStepKeepsItsVersionAndRunsAgain)
{
    // A supplied file without one base table: the groups on it fail, every other
    // due group runs, and the version stops before the failed step.
    struct Case
    {
        const char* missingTable;
        const char* groups;
        // 0 stands for a version that was never written, so the file itself then has no row.
        qint64 storedAfter;
        const char* groupsNextStart;
    };
    // Without TabMorbekuEigene group E fails. F still runs, but the version stays at 1.2.0, so the
    // next start is due for E and F, and F meets a column it has already added. Without Kunden the
    // first group fails, nothing is stored and all six run again. Without TabKategorien the last
    // one fails, 1.2.3 is stored and F alone is left.
    const Case cases[] = {
        {"TabMorbekuEigene", "ABCDF", versionNumber(1, 2, 0), "EF"},
        {"Kunden", "BCDEF", 0, "ABCDEF"},
        {"TabKategorien", "ABCDE", versionNumber(1, 2, 3), "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingTable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.db"));
        makeSuppliedFile(path, std::nullopt);
        QString columns;
        {
            Database db;
            ASSERT_TRUE(db.open(path, kPw));
            // The CREATE text is saved before the drop, so the table can later return exactly as
            // it was.
            Statement s = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
            s.bind(1, QString::fromLatin1(c.missingTable));
            ASSERT_TRUE(s.step());
            columns = s.text(0);
            // SQLite refuses to drop a table while a statement on the same connection is still
            // reading.
            s.reset();
            db.exec(QStringLiteral("DROP TABLE ") + QString::fromLatin1(c.missingTable));
        }
        UpgradeResult r = DBUpgrade(path, kPw);
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(r.groups, QString::fromLatin1(c.groups));
        EXPECT_EQ(r.storedAfter, c.storedAfter);
        {
            Database db;
            ASSERT_TRUE(db.open(path, kPw));
            EXPECT_EQ(storedVersion(db), c.storedAfter ? c.storedAfter : -1); // -1: no row
            // Group D makes this table, and it runs in all three cases, even after A has failed.
            EXPECT_TRUE(db.tableExists(QStringLiteral("TabAuktioneneigene")));
            db.exec(columns); // the table comes back
        }
        r = DBUpgrade(path, kPw);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.groups, QString::fromLatin1(c.groupsNextStart));
        EXPECT_EQ(r.storedAfter, launcherVersion());
        Database db;
        ASSERT_TRUE(db.open(path, kPw));
        // These three columns belong to A, E and F, the groups that fail in one case or another;
        // after the second run each file must have them all.
        EXPECT_TRUE(db.columnExists(QStringLiteral("Kunden"), QStringLiteral("Standarduser")));
        EXPECT_TRUE(db.columnExists(QStringLiteral("TabMorbekuEigene"), QStringLiteral("Eigene")));
        EXPECT_TRUE(db.columnExists(QStringLiteral("TabKategorien"), QStringLiteral("ebayat")));
    }
}

// SQLite's default open would create the file, so the upgrade has to notice its absence first. An
// empty path must not throw either.
TEST(DbSchemaTest, UpgradeOfAMissingFileChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.db"));
    const UpgradeResult r = DBUpgrade(path, kPw);
    EXPECT_EQ(r.groups, QString());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_NO_THROW(DBUpgrade(QString(), kPw));
}

namespace {

// Column names in order and the declared type's first word, as PRAGMA table_info gives them.
QString columnsOf(Database& db, const QString& table)
{
    Statement s = db.prepare(QStringLiteral("PRAGMA table_info(\"") + table + QStringLiteral("\")"));
    QStringList out;
    // Field 1 is the column's name and field 2 its declared type. Cutting at the first blank
    // leaves TEXT(50) whole, as it contains none.
    while (s.step())
        out << s.text(1) + QLatin1Char(' ') + s.text(2).section(QLatin1Char(' '), 0, 0);
    return out.join(QLatin1Char(','));
}

} // namespace

// Compares name, type and position of the columns in a new file, so a missing, additional or moved
// column fails the test. A schema change has to be entered in the list here as well.
TEST(DbSchemaTest, EveryTableHasItsColumnsInOrder)
{
    // T text, L whole number, D date/time, B Boolean (-1 / 0), C AutoNumber.
    const QString T = QStringLiteral("TEXT"), L = QStringLiteral("INTEGER"),
                  D = QStringLiteral("DATETIME"), T50 = QStringLiteral("TEXT(50)");
    struct Table
    {
        const char* name;
        const char* columns; // "name type,..." with the letters above
    };
    const Table tables[] = {
        {"TabAuktionenWatcher",
         "tabid C,Artikelnummer T,Bezeichnung T,Preis T,Endet D,Höchstbieter T,Sofortkaufen T,"
         "Menge T,Bild T,FlagEigene B,FlagGeboten B,Gebote L,Verkauf T,StandardUser T,cat0 L,"
         "Cat1 L,cat2 L,Cat3 L,Cat4 L,lBewertungV L,lBewertungK L,bneu B,bBeendet B,bRedlist B,"
         "lIcon L,bchecked B,letzteAktu D,bebaycancel B,bKalender B,bTikora B"},
        {"TabTikora",
         "Artikelnummer T,Bezeichnung T,Endet D,Erinnerung1 D,Erinnerung2 D,Erinnerung3 D,"
         "Popup B,Message B,FlagE1 B,FlagE2 B,FlagE3 B,StandardUser T"},
        {"TabSeller", "Seller T,StandardUser T"},
        {"TabSellerArtikel", "Artikelnummer T,Seller T,StandardUser T"},
        {"TabMorbeku", "Morbeku T,StandardUser T"},
        {"TabMorbekuEigene", "Artikelnummer T,StandardUser T,Eigene T"},
        {"tabUser", "Usernamen T"},
        {"Bewertungeneigen",
         "Bewertungszahl L,Bewertungstext T,KV T,Datum D,Ebayuser T,Artikel T,Usereigen T"},
        {"BewertungenTemp",
         "Bewertungszahl L,Bewertungstext T,KV T,Datum D,Ebayuser T,Artikel T,Usereigen T"},
        {"UebersichtBewertung",
         "Pos1 L,Pos2 L,Pos3 L,Neu1 L,Neu2 L,Neu3 L,Neg1 L,Neg2 L,Neg3 L,Gesamt L,Profil L,"
         "Prozent T,Datum D,Ebayuser T"},
        {"TabKategorien", "Kategorie L,Haupt L,bezeichnung T,ebayat T50"},
        {"Kunden",
         "KundenNr T,Name T,Strasse T,Ort T,Land T,Email T,ebayName T,Kunde B,Lieferant B,"
         "Standarduser T"},
        {"Auktionen",
         "AuktionsNr T,KundenNr T,GruppenID T,Titel T,EndeDatum D,Status T,Preis T,Menge T,"
         "Betrag T,Versandkosten T,Versandversicherung T,Versandinfos T,Hinweise T,"
         "Zahlungshinweise T,Bemerkungen T,Mitteilungen T,Bezahlung T,EmailText T,Antwort B,"
         "Bestätigung B,Bezahlt B,Versendet B,Bewertet B,Bewerungabgegeben B,Abgeschlossen B,"
         "AntwortDatum D,BestätigungDatum D,BezahltDatum D,VersendetDatum D,BewertetDatum D,"
         "BewerungabgegebenDatum D,AbgeschlossenDatum D,Standarduser T,ebayName T,AuktionsID T"},
        {"Version", "MF_Info L"},
        {"Tabkateigene",
         "Kategorie C,bezeichnung T,Cat0 T,Cat1 T,Cat2 T,Cat3 T,Cat4 T,Standarduser T,Cat99 T"},
        {"TabAuktioneneigene",
         "Artikelnummer T,Bezeichnung T,Preis T,Endet D,Höchstbieter T,Sofortkaufen T,Menge T,"
         "Bild T,Gebote L,FlagEigene B,FlagGeboten B,Standarduser T,Verkauf T,Cat0 T,Cat1 T,"
         "Cat2 T,Cat3 T,Cat4 T,tabid C,lIcon L,letzteAktu D,bebaycancel B"},
    };
    QTemporaryDir dir;
    Database db;
    ASSERT_TRUE(openSharedDatabase(db, dir.filePath(QStringLiteral("s.db")), kPw));
    // Leaves out SQLite's internal tables. The count catches a table that the schema has and the
    // list lacks, which the loop alone would not notice.
    Statement count = db.prepare(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.number(0), qint64(std::size(tables)));
    count.reset();
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        QStringList expected;
        // Turns the short form into what columnsOf() returns: "ebayat T50" becomes "ebayat
        // TEXT(50)" and "tabid C" becomes "tabid INTEGER". The list is read as UTF-8 because of
        // names such as Höchstbieter.
        for (const QString& col : QString::fromUtf8(t.columns).split(QLatin1Char(','))) {
            const QString name = col.section(QLatin1Char(' '), 0, 0);
            const QString kind = col.section(QLatin1Char(' '), 1);
            const QString type = kind == QLatin1String("T")     ? T
                                 : kind == QLatin1String("T50") ? T50
                                 : kind == QLatin1String("D")   ? D
                                                                : L; // B, C and L are whole numbers
            expected << name + QLatin1Char(' ') + type;
        }
        EXPECT_EQ(columnsOf(db, QString::fromUtf8(t.name)), expected.join(QLatin1Char(',')));
    }
    // A new row's Booleans read False; AutoNumber columns count.
    db.exec(QStringLiteral("INSERT INTO TabAuktionenWatcher (Artikelnummer) VALUES ('1')"));
    Statement row = db.prepare(
        QStringLiteral("SELECT tabid, bneu, bTikora, FlagEigene, Gebote FROM TabAuktionenWatcher"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.number(0), 1);
    // Checked apart from the value, to show that the Boolean holds a real 0 and not a null.
    // Gebote, a plain whole number, has no default and stays null.
    EXPECT_FALSE(row.isNull(1));
    EXPECT_EQ(row.number(1), 0);
    EXPECT_EQ(row.number(2), 0);
    EXPECT_EQ(row.number(3), 0);
    EXPECT_TRUE(row.isNull(4));
}

// Calls the functions that take a path instead of an open connection. They are given no password,
// so they have to arrive at the one the file was made with by themselves.
TEST(DbSchemaTest, TableAndColumnStatementsOnAFile)
{
    velmora::test::TempSuite suite;
    const QString path = suite.programDir() + QStringLiteral("/t.db");
    makeSuppliedFile(path, std::nullopt, false);
    const QString missing = suite.programDir() + QStringLiteral("/none.db");

    EXPECT_TRUE(TableExists(path, QStringLiteral("TabMorbekuEigene")));
    // Table names match regardless of upper and lower case.
    EXPECT_TRUE(TableExists(path, QStringLiteral("tabmorbekueigene")));
    EXPECT_FALSE(TableExists(path, QStringLiteral("Version")));
    // The whole text counts as a name that no table has. TabSeller must survive the call, and its
    // columns are compared at the end.
    EXPECT_FALSE(TableExists(path, QStringLiteral("Version; DROP TABLE TabSeller")));
    EXPECT_FALSE(TableExists(missing, QStringLiteral("TabSeller")));
    // Asking about a table must not create the file.
    EXPECT_FALSE(QFileInfo::exists(missing));

    CreateTable(path, QStringLiteral("Version"), {QStringLiteral("MF_Info")}, {QStringLiteral("LONG")});
    EXPECT_TRUE(TableExists(path, QStringLiteral("Version")));
    // Lists empty or of different lengths, unknown types: nothing happens.
    CreateTable(path, QStringLiteral("Leer"), {}, {});
    CreateTable(path, QStringLiteral("Ungleich"), {QStringLiteral("a"), QStringLiteral("b")},
                {QStringLiteral("TEXT")});
    CreateTable(path, QStringLiteral("Fremd"), {QStringLiteral("a")}, {QStringLiteral("BLOB)")});
    // The type names are translated: COUNTER ends up as INTEGER, and TEXT (50) loses its blank, as
    // the column check below shows.
    CreateTable(path, QStringLiteral("Zwei"), {QStringLiteral("Nr"), QStringLiteral("Name")},
                {QStringLiteral("COUNTER"), QStringLiteral("TEXT (50)")});
    for (const char* t : {"Leer", "Ungleich", "Fremd"})
        EXPECT_FALSE(TableExists(path, QString::fromUtf8(t))) << t;
    EXPECT_TRUE(TableExists(path, QStringLiteral("Zwei")));

    // Added twice on purpose: the second call finds the column and leaves the table alone, so
    // Eigene appears once in the result.
    AddColumn(path, QStringLiteral("TabMorbekuEigene"), QStringLiteral("Eigene"), QStringLiteral("LONGTEXT"));
    AddColumn(path, QStringLiteral("TabMorbekuEigene"), QStringLiteral("Eigene"), QStringLiteral("LONGTEXT"));
    // A table that doesn't exist is not created by adding a column, and a type with trailing text
    // is refused as a whole.
    AddColumn(path, QStringLiteral("Fehlt"), QStringLiteral("x"), QStringLiteral("TEXT"));
    AddColumn(path, QStringLiteral("TabSeller"), QStringLiteral("x"), QStringLiteral("TEXT; DROP"));
    Database db;
    ASSERT_TRUE(db.open(path, kPw));
    EXPECT_EQ(columnsOf(db, QStringLiteral("TabMorbekuEigene")),
              QStringLiteral("Artikelnummer TEXT,StandardUser TEXT,Eigene TEXT"));
    EXPECT_EQ(columnsOf(db, QStringLiteral("TabSeller")), QStringLiteral("Seller TEXT,StandardUser TEXT"));
    EXPECT_EQ(columnsOf(db, QStringLiteral("Zwei")), QStringLiteral("Nr INTEGER,Name TEXT(50)"));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Fehlt")));
}
