/*
 * Creates the tables and indexes of the shared database, brings older files up to a target version
 * and offers small table helpers that take a file path. A new file first gets createBaseSchema(),
 * which builds the tables as they stand at version 0, and then upgradeSchema(), which runs the
 * lettered groups of kSteps and records progress in table Version. Groups test what is there
 * before they change it, so they can be repeated. The path helpers swallow database errors,
 * whereas DBUpgrade() throws when an existing file does not open.
 */
#include "common/db/Schema.h"

#include "common/db/DbSettings.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

namespace velmora::db {

namespace {

// SQLite forms of the engine's column types. Text compares without regard to
// case; Booleans hold -1 / 0 and read False when unset.
const QString kText = QStringLiteral("TEXT COLLATE NOCASE");
// SQLite does not enforce the length: a value longer than 50 characters is stored whole.
const QString kText50 = QStringLiteral("TEXT(50) COLLATE NOCASE");
const QString kMemo = QStringLiteral("TEXT COLLATE NOCASE");
const QString kLong = QStringLiteral("INTEGER");
const QString kDate = QStringLiteral("DATETIME");
// The default also reaches rows that exist already when ADD COLUMN adds such a column: they read 0
// instead of Null.
const QString kBit = QStringLiteral("INTEGER DEFAULT 0");
// Makes the column an alias of the rowid; with AUTOINCREMENT a number is not given out again after
// its row is deleted.
const QString kCounter = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");

struct Column
{
    QString name;
    QString type;
};
using Columns = std::vector<Column>;

// Doubles embedded quotes, so that a"b becomes "a""b" and stays one identifier. Names cannot be
// bound as parameters, and those passed to TableExists(), AddColumn() and CreateTable() reach
// statement text through here.
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Identifiers here come from the constant tables of this file only.
void createTable(Database& db, const QString& table, const Columns& columns)
{
    if (columns.empty() || db.tableExists(table))
        return;
    QStringList defs;
    for (const Column& c : columns)
        defs << quoted(c.name) + QLatin1Char(' ') + c.type;
    db.exec(QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (") +
            defs.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// Adds the column unless the table has it, which lets an upgrade group run again after an earlier
// failure. The table itself must exist, because ALTER TABLE cannot create it.
void addColumn(Database& db, const QString& table, const Column& column)
{
    if (db.columnExists(table, column.name))
        return;
    db.exec(QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD COLUMN ") +
            quoted(column.name) + QLatin1Char(' ') + column.type);
}

// A table the upgrade creates: made whole when missing (SQLite cannot add an
// AutoNumber column later), completed column by column when present.
void createOrComplete(Database& db, const QString& table, const Columns& columns)
{
    if (!db.tableExists(table)) {
        createTable(db, table, columns);
        return;
    }
    // New columns go to the end of the table, so the column order of a completed table can differ
    // from that of one made whole; read by name, not by position. A counter column that is missing
    // stays missing.
    for (const Column& c : columns)
        if (c.type != kCounter)
            addColumn(db, table, c);
}

const Columns& watcherColumns()
{
    static const Columns c = {
        {QStringLiteral("tabid"), kCounter},
        {QStringLiteral("Artikelnummer"), kText},
        {QStringLiteral("Bezeichnung"), kText},
        {QStringLiteral("Preis"), kText},
        {QStringLiteral("Endet"), kDate},
        {QStringLiteral("Höchstbieter"), kText},
        {QStringLiteral("Sofortkaufen"), kText},
        {QStringLiteral("Menge"), kText},
        {QStringLiteral("Bild"), kText},
        {QStringLiteral("FlagEigene"), kBit},
        {QStringLiteral("FlagGeboten"), kBit},
        {QStringLiteral("Gebote"), kLong},
        {QStringLiteral("Verkauf"), kText},
        {QStringLiteral("StandardUser"), kText},
        {QStringLiteral("cat0"), kLong},
        {QStringLiteral("Cat1"), kLong},
        {QStringLiteral("cat2"), kLong},
        {QStringLiteral("Cat3"), kLong},
        {QStringLiteral("Cat4"), kLong},
        {QStringLiteral("lBewertungV"), kLong},
        {QStringLiteral("lBewertungK"), kLong},
        {QStringLiteral("bneu"), kBit},
        {QStringLiteral("bBeendet"), kBit},
        {QStringLiteral("bRedlist"), kBit},
        {QStringLiteral("lIcon"), kLong},
        {QStringLiteral("bchecked"), kBit},
        {QStringLiteral("letzteAktu"), kDate},
        {QStringLiteral("bebaycancel"), kBit},
        {QStringLiteral("bKalender"), kBit},
        {QStringLiteral("bTikora"), kBit},
    };
    return c;
}

Columns ratingColumns()
{
    return {{QStringLiteral("Bewertungszahl"), kLong}, {QStringLiteral("Bewertungstext"), kText},
            {QStringLiteral("KV"), kText},             {QStringLiteral("Datum"), kDate},
            {QStringLiteral("Ebayuser"), kText},       {QStringLiteral("Artikel"), kText},
            {QStringLiteral("Usereigen"), kText}};
}

Columns auktionenBaseColumns()
{
    Columns c = {{QStringLiteral("AuktionsNr"), kText}, {QStringLiteral("KundenNr"), kText},
                 {QStringLiteral("GruppenID"), kText},  {QStringLiteral("Titel"), kText},
                 {QStringLiteral("EndeDatum"), kDate},  {QStringLiteral("Status"), kText}};
    for (const char* n : {"Preis", "Menge", "Betrag", "Versandkosten", "Versandversicherung",
                          "Versandinfos", "Hinweise", "Zahlungshinweise", "Bemerkungen",
                          "Mitteilungen", "Bezahlung", "EmailText"})
        c.push_back({QString::fromUtf8(n), kText});
    // Each entry makes two columns: Antwort gives the flag Antwort and the date AntwortDatum. The
    // names are decoded as UTF-8 because of Bestätigung, which Latin-1 would turn into a different
    // column name.
    const char* steps[] = {"Antwort",  "Bestätigung",       "Bezahlt",      "Versendet",
                           "Bewertet", "Bewerungabgegeben", "Abgeschlossen"};
    for (const char* n : steps)
        c.push_back({QString::fromUtf8(n), kBit});
    for (const char* n : steps)
        c.push_back({QString::fromUtf8(n) + QStringLiteral("Datum"), kDate});
    return c;
}

Columns tabkateigeneColumns()
{
    Columns c = {{QStringLiteral("Kategorie"), kCounter}, {QStringLiteral("bezeichnung"), kText}};
    for (int i = 0; i < 5; ++i)
        c.push_back({QStringLiteral("Cat") + QString::number(i), kText});
    c.push_back({QStringLiteral("Standarduser"), kText});
    c.push_back({QStringLiteral("Cat99"), kText});
    return c;
}

Columns tabAuktioneneigeneColumns()
{
    Columns c = {{QStringLiteral("Artikelnummer"), kText}, {QStringLiteral("Bezeichnung"), kMemo},
                 {QStringLiteral("Preis"), kText},         {QStringLiteral("Endet"), kDate},
                 {QStringLiteral("Höchstbieter"), kText},  {QStringLiteral("Sofortkaufen"), kText},
                 {QStringLiteral("Menge"), kText},         {QStringLiteral("Bild"), kText},
                 {QStringLiteral("Gebote"), kLong},        {QStringLiteral("FlagEigene"), kBit},
                 {QStringLiteral("FlagGeboten"), kBit},    {QStringLiteral("Standarduser"), kText},
                 {QStringLiteral("Verkauf"), kText}};
    for (int i = 0; i < 5; ++i)
        c.push_back({QStringLiteral("Cat") + QString::number(i), kText});
    c.push_back({QStringLiteral("tabid"), kCounter});
    c.push_back({QStringLiteral("lIcon"), kLong});
    c.push_back({QStringLiteral("letzteAktu"), kDate});
    c.push_back({QStringLiteral("bebaycancel"), kBit});
    return c;
}

void groupA(Database& db)
{
    addColumn(db, QStringLiteral("Kunden"), {QStringLiteral("Standarduser"), kText});
}

void groupB(Database& db)
{
    for (const char* n : {"Standarduser", "ebayName", "AuktionsID"})
        addColumn(db, QStringLiteral("Auktionen"), {QString::fromUtf8(n), kText});
}

void groupC(Database& db)
{
    createOrComplete(db, QStringLiteral("Tabkateigene"), tabkateigeneColumns());
}

void groupD(Database& db)
{
    createOrComplete(db, QStringLiteral("TabAuktioneneigene"), tabAuktioneneigeneColumns());
}

void groupE(Database& db)
{
    addColumn(db, QStringLiteral("TabMorbekuEigene"), {QStringLiteral("Eigene"), kMemo});
}

void groupF(Database& db)
{
    addColumn(db, QStringLiteral("TabKategorien"), {kAustrianNameColumn, kText50});
}

// One stage of the upgrade. Each character of groups names one group for runGroup(), taken from
// left to right. Entries must stand in rising order of version, since reached is stored as the
// loop passes them.
struct Step
{
    qint64 upTo;          // runs while the stored version is at most this
    const char* groups;
    qint64 reached;       // stored once this and every earlier step succeeded (0: the target)
};

// Version 0 (no row) runs every group; up to 1.2.0 E and F; up to 1.2.3 F.
const Step kSteps[] = {
    {0, "ABCD", versionNumber(1, 2, 0)},
    {versionNumber(1, 2, 0), "E", versionNumber(1, 2, 3)},
    {versionNumber(1, 2, 3), "F", 0},
};

void runGroup(Database& db, char group)
{
    // A letter without a case does nothing, yet upgradeSchema() would count it as run, so a new
    // group needs its case here as well as its letter in kSteps.
    switch (group) {
    case 'A': return groupA(db);
    case 'B': return groupB(db);
    case 'C': return groupC(db);
    case 'D': return groupD(db);
    case 'E': return groupE(db);
    case 'F': return groupF(db);
    }
}

// Reads the first row. A missing row and a stored 0 or Null all return 0; hasRow tells a missing
// row apart, which storeVersion() needs to choose between INSERT and UPDATE.
qint64 readVersion(Database& db, bool* hasRow)
{
    Statement s = db.prepare(QStringLiteral("SELECT MF_Info FROM Version"));
    *hasRow = s.step();
    const qint64 v = *hasRow ? s.number(0) : 0;
    s.reset();
    return v;
}

// Looks for the row anew on each call, because the first store of an upgrade may insert it and the
// following ones must update that same row. Runs inside the caller's transaction.
void storeVersion(Database& db, qint64 version)
{
    bool hasRow = false;
    readVersion(db, &hasRow);
    Statement s = db.prepare(
        hasRow ? QStringLiteral("UPDATE Version SET MF_Info = ?1 WHERE rowid = "
                                "(SELECT min(rowid) FROM Version)")
               : QStringLiteral("INSERT INTO Version (MF_Info) VALUES (?1)"));
    s.bind(1, static_cast<long long>(version));
    s.exec();
}

} // namespace

qint64 launcherVersion()
{
    return versionNumber(VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH);
}

// Adds the columns of groups A and B and the indexes built on them, without touching the stored
// version. The columns must come first, since CREATE INDEX fails on an unknown column. Either
// table may be missing and is then skipped with its indexes.
void upgradeMailManagerColumns(Database& db)
{
    if (db.tableExists(QStringLiteral("Kunden"))) {
        groupA(db);
        db.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ixKundenUserName ON Kunden (Standarduser, ebayName)"));
    }
    if (db.tableExists(QStringLiteral("Auktionen"))) {
        groupB(db);
        db.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ixAuktionenUserID ON Auktionen (Standarduser, AuktionsID);"
            "CREATE INDEX IF NOT EXISTS ixAuktionenID ON Auktionen (AuktionsID);"
            "CREATE INDEX IF NOT EXISTS ixAuktionenUserName ON Auktionen (Standarduser, ebayName)"));
    }
}

// Builds the tables as upgradeSchema() expects them at version 0, in one transaction, so a failure
// leaves none of the new ones behind. Columns that the groups add are absent here, for example
// Standarduser in Kunden (A) and Eigene in TabMorbekuEigene (E), so a new file is complete only
// after upgradeSchema().
void createBaseSchema(Database& db)
{
    Transaction tx(db);
    createTable(db, QStringLiteral("TabAuktionenWatcher"), watcherColumns());
    createTable(db, QStringLiteral("TabTikora"),
                {{QStringLiteral("Artikelnummer"), kText},
                 {QStringLiteral("Bezeichnung"), kText},
                 {QStringLiteral("Endet"), kDate},
                 {QStringLiteral("Erinnerung1"), kDate},
                 {QStringLiteral("Erinnerung2"), kDate},
                 {QStringLiteral("Erinnerung3"), kDate},
                 {QStringLiteral("Popup"), kBit},
                 {QStringLiteral("Message"), kBit},
                 {QStringLiteral("FlagE1"), kBit},
                 {QStringLiteral("FlagE2"), kBit},
                 {QStringLiteral("FlagE3"), kBit},
                 {QStringLiteral("StandardUser"), kText}});
    createTable(db, QStringLiteral("TabSeller"),
                {{QStringLiteral("Seller"), kText}, {QStringLiteral("StandardUser"), kText}});
    createTable(db, QStringLiteral("TabSellerArtikel"),
                {{QStringLiteral("Artikelnummer"), kText},
                 {QStringLiteral("Seller"), kText},
                 {QStringLiteral("StandardUser"), kText}});
    createTable(db, QStringLiteral("TabMorbeku"),
                {{QStringLiteral("Morbeku"), kText}, {QStringLiteral("StandardUser"), kText}});
    createTable(db, QStringLiteral("TabMorbekuEigene"),
                {{QStringLiteral("Artikelnummer"), kText}, {QStringLiteral("StandardUser"), kText}});
    createTable(db, QStringLiteral("tabUser"), {{QStringLiteral("Usernamen"), kText}});
    createTable(db, QStringLiteral("Bewertungeneigen"), ratingColumns());
    createTable(db, QStringLiteral("BewertungenTemp"), ratingColumns());
    Columns overview;
    for (const char* kind : {"Pos", "Neu", "Neg"})
        for (int i = 1; i <= 3; ++i)
            overview.push_back({QString::fromUtf8(kind) + QString::number(i), kLong});
    overview.push_back({QStringLiteral("Gesamt"), kLong});
    overview.push_back({QStringLiteral("Profil"), kLong});
    overview.push_back({QStringLiteral("Prozent"), kText});
    overview.push_back({QStringLiteral("Datum"), kDate});
    overview.push_back({QStringLiteral("Ebayuser"), kText});
    createTable(db, QStringLiteral("UebersichtBewertung"), overview);
    createTable(db, QStringLiteral("TabKategorien"),
                {{QStringLiteral("Kategorie"), kLong},
                 {QStringLiteral("Haupt"), kLong},
                 {QStringLiteral("bezeichnung"), kText}});
    createTable(db, QStringLiteral("Kunden"),
                {{QStringLiteral("KundenNr"), kText},
                 {QStringLiteral("Name"), kText},
                 {QStringLiteral("Strasse"), kText},
                 {QStringLiteral("Ort"), kText},
                 {QStringLiteral("Land"), kText},
                 {QStringLiteral("Email"), kText},
                 {QStringLiteral("ebayName"), kText},
                 {QStringLiteral("Kunde"), kBit},
                 {QStringLiteral("Lieferant"), kBit}});
    // The indexes on Kunden and Auktionen are not made below, as they use Standarduser, which
    // these tables get only from groups A and B; upgradeMailManagerColumns() makes them.
    createTable(db, QStringLiteral("Auktionen"), auktionenBaseColumns());

    // The look-ups the programs make: by member with item number, by member
    // with end time (paged lists), by item number, by member and date.
    db.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ixWatcherUserItem ON TabAuktionenWatcher (StandardUser, Artikelnummer);"
        "CREATE INDEX IF NOT EXISTS ixWatcherUserEnd ON TabAuktionenWatcher (StandardUser, Endet);"
        "CREATE INDEX IF NOT EXISTS ixTikoraUserItem ON TabTikora (StandardUser, Artikelnummer);"
        "CREATE INDEX IF NOT EXISTS ixSellerArtikelUser ON TabSellerArtikel (StandardUser, Seller);"
        "CREATE INDEX IF NOT EXISTS ixMorbekuEigeneItem ON TabMorbekuEigene (Artikelnummer);"
        "CREATE INDEX IF NOT EXISTS ixBewertungeneigenUser ON Bewertungeneigen (Usereigen, Datum);"
        "CREATE INDEX IF NOT EXISTS ixBewertungenTempUser ON BewertungenTemp (Usereigen, Datum);"
        "CREATE INDEX IF NOT EXISTS ixUebersichtUser ON UebersichtBewertung (Ebayuser);"
        "CREATE INDEX IF NOT EXISTS ixKategorien ON TabKategorien (Kategorie);"));
    tx.commit();
}

// Brings db to target. A failing group or version store is logged and shows only as complete being
// false; errors while the Version table is made or first read are thrown. A file at 0 with target
// 1.2.5 runs ABCD and stores 1.2.0, runs E and stores 1.2.3, then runs F and stores 1.2.5. If E
// fails, F still runs but the stored version stays at 1.2.0.
UpgradeResult upgradeSchema(Database& db, qint64 target)
{
    UpgradeResult result;
    if (!db.tableExists(QStringLiteral("Version")))
        db.exec(QStringLiteral("CREATE TABLE Version (MF_Info INTEGER)"));
    bool hasRow = false;
    const qint64 stored = readVersion(db, &hasRow);
    result.storedBefore = stored;
    result.storedAfter = stored;

    // Every due group runs, each in a transaction of its own, even after one
    // failed; the stored version advances only over steps that all succeeded,
    // so a failed step is tried again at the next start.
    bool failed = false;
    qint64 v = stored;
    auto store = [&](qint64 version) {
        try {
            Transaction tx(db);
            storeVersion(db, version);
            tx.commit();
            v = version;
            result.storedAfter = version;
        } catch (const Error& e) {
            qWarning("schema version not stored: %s", e.what());
            failed = true;
        }
    };
    for (const Step& step : kSteps) {
        // Tested against the starting version, so advancing v during the loop does not drop a
        // later step. Stored 1.2.0 skips ABCD and runs E and F; stored 1.2.3 runs F alone.
        const bool due = step.upTo == 0 ? stored == 0 : stored <= step.upTo;
        if (!due)
            continue;
        for (const char* g = step.groups; *g; ++g) {
            try {
                // If the group throws, tx is destroyed before the handler runs and rolls back that
                // group's changes alone.
                Transaction tx(db);
                runGroup(db, *g);
                tx.commit();
                result.groups += QLatin1Char(*g);
            } catch (const Error& e) {
                qWarning("schema upgrade group %c failed: %s", *g, e.what());
                failed = true;
            }
        }
        if (!failed)
            store(step.reached ? step.reached : target);
    }
    // When no step was due, as for a stored version past 1.2.3, only the number is brought to
    // target. After a full run v already equals target and nothing is written again.
    if (!failed && v != target)
        store(target);
    result.complete = !failed;
    return result;
}

bool openSharedDatabase(Database& db, const QString& path, const QString& password,
                        QString* error)
{
    OpenOptions options;
    options.create = true;
    options.initialise = [](Database& d) {
        createBaseSchema(d);
        const UpgradeResult r = upgradeSchema(d);
        // upgradeSchema() does not throw for a failed group, so the incomplete result is turned
        // into an error here; otherwise creation would go on with a partly built schema.
        if (!r.complete)
            throw Error(0, QStringLiteral("the new database could not be set up"));
    };
    return db.open(path, password, options, error);
}

namespace {

// The SQLite form of an engine type word; empty when the word is unknown.
QString sqliteType(const QString& word)
{
    // Case and spacing do not count: "text ( 50 )" becomes TEXT(50). Other lengths, such as
    // TEXT(100), match nothing below and give the empty string, which callers treat as a refusal.
    QString w = word.simplified().toUpper();
    w.remove(QLatin1Char(' '));
    if (w == QLatin1String("TEXT") || w == QLatin1String("TEXT(255)"))
        return kText;
    if (w == QLatin1String("TEXT(50)"))
        return kText50;
    if (w == QLatin1String("LONGTEXT") || w == QLatin1String("MEMO"))
        return kMemo;
    if (w == QLatin1String("LONG") || w == QLatin1String("INTEGER"))
        return kLong;
    if (w == QLatin1String("DOUBLE"))
        return QStringLiteral("REAL");
    if (w == QLatin1String("DATETIME"))
        return kDate;
    if (w == QLatin1String("BIT"))
        return kBit;
    if (w == QLatin1String("COUNTER"))
        return kCounter;
    return QString();
}

// Tests for a file first, so a missing path or a folder gives false without an open attempt. The
// default options leave create off.
bool openFile(Database& db, const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && db.open(path, databasePassword());
}

} // namespace

bool TableExists(const QString& path, const QString& table)
{
    Database db;
    if (!openFile(db, path))
        return false;
    try {
        // Compiling the statement is enough, since SQLite resolves the table name then; no row is
        // read. Any database error, not just an unknown table, ends as false.
        db.prepare(QStringLiteral("SELECT * FROM ") + quoted(table));
        return true;
    } catch (const Error&) {
        return false;
    }
}

void AddColumn(const QString& path, const QString& table, const QString& column,
               const QString& type)
{
    // SQLite adds no AutoNumber column to a table that exists.
    const QString sqlType = sqliteType(type);
    Database db;
    if (sqlType.isEmpty() || sqlType == kCounter || !openFile(db, path))
        return;
    try {
        addColumn(db, table, {column, sqlType});
    } catch (const Error&) {
    }
}

void CreateTable(const QString& path, const QString& table, const QStringList& columns,
                 const QStringList& types)
{
    if (columns.isEmpty() || columns.size() != types.size())
        return;
    Columns defs;
    // All types are translated before the file is opened, so one unknown word means no table at
    // all rather than one lacking a column. COUNTER is accepted here, unlike in AddColumn(),
    // because the table is new.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString sqlType = sqliteType(types.at(i));
        if (sqlType.isEmpty())
            return;
        defs.push_back({columns.at(i), sqlType});
    }
    Database db;
    if (!openFile(db, path))
        return;
    try {
        createTable(db, table, defs);
    } catch (const Error&) {
    }
}

// An empty path or missing file returns a default result without an error, whereas a file that is
// there but does not open throws Error with the reason from open(). Failed groups do not throw;
// the caller must look at complete.
UpgradeResult DBUpgrade(const QString& path, const QString& password)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    Database db;
    QString error;
    if (!db.open(path, password, {}, &error))
        throw Error(0, error);
    return upgradeSchema(db);
}

// Upgrades the configured database and drops the result: a failed group shows only in the log,
// while an open failure still throws.
void DBUpgrade()
{
    DBUpgrade(databasePath(), databasePassword());
}

} // namespace velmora::db
