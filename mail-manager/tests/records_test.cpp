/*
 * Runs the storage functions for parties and sales against the database the shared fixture
 * supplies, checking both what they return and the rows read back with SQL. The functions take the
 * current user and the data source from the global settings(), so the tests change these between
 * calls to act as a second user or to point at an unusable file. Messages and questions are
 * collected in prompts.shown, and prompts.answers holds the replies given in advance. Where a row
 * has to be in a state that no storage call here produces, a test opens its own connection with
 * db::Database and writes the columns directly.
 */
#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/tests/PosteloFixture.h"

#include "common/db/DbSettings.h"
#include "common/db/FileLock.h"
#include "common/db/Schema.h"
#include "common/settingsfile/modIni.h"

#include <QFile>

using namespace velmora::postelo;
namespace db = velmora::db;
using velmora::postelo::test::PosteloFixture;

namespace {

// KundenNr and the flags Kunde and Lieferant are left at their defaults, so whatever the row holds
// there afterwards was put in by the save under test.
tKunde party(const QString& ebayName, const QString& name = QStringLiteral("Max Muster"))
{
    tKunde k;
    k.ebayName = ebayName;
    k.Name = name;
    k.Strasse = QStringLiteral("Hauptstr. 1");
    k.Ort = QStringLiteral("12345 Berlin");
    k.Land = QStringLiteral("Deutschland");
    k.Email = ebayName + QStringLiteral("@example.org");
    return k;
}

// AuktionsID, KundenNr and GruppenID stay unset. Dates and amounts are German texts with day first
// and a decimal comma; EndeDatum has to be readable as a date or funSaveAuktionnew fails, as
// FailuresOfSingleOperations shows.
tAuktion sale(const QString& nr, const QString& ebayName = QStringLiteral("kaeufer1"),
              const QString& ende = QStringLiteral("10.12.2026 20:00:00"))
{
    tAuktion a;
    a.AuktionsNr = nr;
    a.Titel = QStringLiteral("Titel ") + nr;
    a.EndeDatum = ende;
    a.Preis = QStringLiteral("12,50");
    a.Menge = QStringLiteral("1");
    a.Betrag = QStringLiteral("17,40");
    a.Versandkosten = QStringLiteral("4,90");
    a.Versandversicherung = QStringLiteral("1,00");
    a.Versandinfos = QStringLiteral("DHL");
    a.EmailText = QStringLiteral("Mail");
    a.ebayName = ebayName;
    return a;
}

using KundenTest = PosteloFixture;

TEST_F(KundenTest, NewBuyerGetsTheDayAndItemNumberAndASecondSaveUpdatesTheRow)
{
    tKunde k = party(QStringLiteral("kaeufer1"));
    ASSERT_TRUE(funSaveKunde(k, QStringLiteral("123456789")));
    // The number is the clock's day as year, month and day followed by the item number passed in:
    // 20261212 and 123456789. The save writes it back into the record it was given.
    EXPECT_EQ(k.KundenNr, QStringLiteral("20261212123456789"));
    // Flags are stored as -1 for set and 0 for unset, and Standarduser ties the row to the user
    // named in the settings.
    EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, Kunde, Lieferant, Standarduser FROM Kunden")),
              (QStringList{QStringLiteral("20261212123456789"), QStringLiteral("-1"),
                           QStringLiteral("0"), QStringLiteral("verkaeufer1")}));

    tKunde again = party(QStringLiteral("kaeufer1"), QStringLiteral("Neuer Name"));
    // A number made after this step would begin with 20261213. The row still showing 20261212
    // below proves that an update keeps the number it finds.
    clock.advanceSecs(86400);
    // The row is found by ebayName although the item number and the saving function differ. Saving
    // as a seller also swaps the flags: Lieferant becomes -1 and Kunde goes back to 0.
    ASSERT_TRUE(funSaveLieferant(again, QStringLiteral("555")));
    EXPECT_TRUE(again.KundenNr.isEmpty()); // the row's number is not read back
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 1);
    EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, Name, Kunde, Lieferant FROM Kunden")),
              (QStringList{QStringLiteral("20261212123456789"), QStringLiteral("Neuer Name"),
                           QStringLiteral("0"), QStringLiteral("-1")}));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(KundenTest, ARecordWithANumberKeepsItAndOtherUsersRowsStaySeparate)
{
    tKunde k = party(QStringLiteral("kaeufer1"));
    // A number already in the record wins over a generated one, which would have been 202612121
    // here.
    k.KundenNr = QStringLiteral("4711");
    ASSERT_TRUE(funSaveKunde(k, QStringLiteral("1")));
    EXPECT_EQ(k.KundenNr, QStringLiteral("4711"));

    // Rows are looked up by member name and current user together, so the same ebayName is unknown
    // to another user. The failed load leaves the record as it was, and the save that follows adds
    // a second row instead of changing the first.
    settings().Username = QStringLiteral("anderer");
    tKunde loaded;
    EXPECT_FALSE(funLoadKunde(loaded, QStringLiteral("kaeufer1")));
    EXPECT_TRUE(loaded.Name.isEmpty());
    tKunde other = party(QStringLiteral("kaeufer1"));
    ASSERT_TRUE(funSaveKunde(other, QStringLiteral("2")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 2);

    // Without a member name rows are stored and found under the empty name.
    settings().Username.clear();
    tKunde none = party(QStringLiteral("x"));
    ASSERT_TRUE(funSaveKunde(none, QStringLiteral("3")));
    EXPECT_TRUE(funLoadKunde(loaded, QStringLiteral("x")));
    // The day 20261212 followed by the item number 3.
    EXPECT_EQ(loaded.KundenNr, QStringLiteral("202612123"));
    // The flag comes from the row: party() did not set it, funSaveKunde stored it.
    EXPECT_TRUE(loaded.Kunde);
}

TEST_F(KundenTest, UpdateByNumberMakesANumberWhenEmptyAndWritesTheFlagsAsGiven)
{
    tKunde k = party(QStringLiteral("haendler"));
    ASSERT_TRUE(funSaveLieferant(k, QStringLiteral("1")));
    // Same ebayName as the stored row but no KundenNr. Since this function looks for the number
    // and not for the name, the save below makes 20261212 plus 99 and adds a second row.
    tKunde shown = party(QStringLiteral("haendler"), QStringLiteral("Anders"));
    shown.Lieferant = true;
    ASSERT_TRUE(funSaveLieferantupdate(shown, QStringLiteral("99")));
    EXPECT_EQ(shown.KundenNr, QStringLiteral("2026121299"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 2);

    shown.Ort = QStringLiteral("Hamburg");
    shown.Kunde = true;
    // Now the record carries its number, so the same call changes the existing row.
    ASSERT_TRUE(funSaveLieferantupdate(shown, QStringLiteral("99")));
    // Both flags are -1 together. funSaveLieferant would have cleared Kunde; this function stores
    // the two flags as the record has them.
    EXPECT_EQ(row(QStringLiteral("SELECT Ort, Kunde, Lieferant FROM Kunden WHERE KundenNr = ?1"),
                  {shown.KundenNr}),
              (QStringList{QStringLiteral("Hamburg"), QStringLiteral("-1"), QStringLiteral("-1")}));
}

// An apostrophe ends a text literal in SQL, so these values would break a statement put together
// from raw text. They go through saving, loading, updating and the status query in turn.
TEST_F(KundenTest, NamesWithQuotesAreStoredAndFound)
{
    tKunde k = party(QStringLiteral("o'neill"), QStringLiteral("Seán O'Neill"));
    k.Strasse = QStringLiteral("Rue de l'Église 3");
    ASSERT_TRUE(funSaveKunde(k, QStringLiteral("1")));
    tKunde loaded;
    ASSERT_TRUE(funLoadKunde(loaded, QStringLiteral("o'neill")));
    EXPECT_EQ(loaded.Name, QStringLiteral("Seán O'Neill"));
    EXPECT_EQ(loaded.Strasse, QStringLiteral("Rue de l'Église 3"));
    loaded.Ort = QStringLiteral("D'Arcy");
    // The loaded record brings its KundenNr along, which is why this changes the one row and the
    // count stays 1.
    ASSERT_TRUE(funSaveLieferantupdate(loaded, QStringLiteral("1")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 1);
    tAuktion a = sale(QStringLiteral("7"), QStringLiteral("o'neill"));
    a.Titel = QStringLiteral("Kinder's Spiel");
    // A named variable is needed because funSaveAuktionnew takes the number by reference and may
    // fill it in.
    QString nr = loaded.KundenNr;
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    // A sale just stored, with none of its state flags touched, already counts as open.
    EXPECT_TRUE(checkkundeStatus(QStringLiteral("o'neill"), QString()));
    EXPECT_TRUE(prompts.shown.empty());
}

// checkkundeStatus is true while a member has an open sale. A sale that is answered and confirmed
// is still open; any one of paid, sent, rated, rating given or closed is enough to end that.
TEST_F(KundenTest, OpenSalesCountOnlyTheLaterStates)
{
    struct Case
    {
        const char* set;
        bool open;
    };
    const Case cases[] = {{"Antwort = -1, \"Bestätigung\" = -1", true},
                          {"Bezahlt = -1", false},
                          {"Versendet = -1", false},
                          {"Bewertet = -1", false},
                          {"Bewerungabgegeben = -1", false},
                          {"Abgeschlossen = -1", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Each case gets a member name of its own, m1 to m6, so the sales left by earlier cases
        // cannot influence the answer.
        const QString name = QStringLiteral("m") + QString::number(++n);
        tAuktion a = sale(QString::number(n), name);
        QString nr;
        ASSERT_TRUE(funSaveAuktionnew(a, nr));
        db::Database d;
        ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
        // Column names cannot be bound as parameters, so the assignments come from the fixed table
        // above and only the member name is bound.
        db::Statement s = d.prepare(QStringLiteral("UPDATE Auktionen SET ") +
                                    QString::fromUtf8(c.set) +
                                    QStringLiteral(" WHERE ebayName = ?1"));
        s.bind(1, name).exec();
        d.close();
        EXPECT_EQ(checkkundeStatus(name, QString()), c.open);
    }
    // A member without any sale has no open one.
    EXPECT_FALSE(checkkundeStatus(QStringLiteral("niemand"), QString()));
}

// Each operation with its failure message and result when the database cannot be used.
struct Failing
{
    const char* name;
    // First line of the expected message. expectEachFails appends a carriage return and the
    // database's own error text to it.
    const char* message;
    std::function<bool()> run; // true when the failure result came back
};

// Each lambda makes its own records, so the list can be run again under another kind of failure
// without leftovers. For checkkundeStatus and checkgruppierteMails false is also an ordinary
// answer, so the message is what tells a failure apart. The functions returning an optional report
// failure by leaving it empty. A new storage function needs an entry here to be covered by all
// these failure tests.
std::vector<Failing> failingOperations()
{
    return {
        {"funSaveKunde", "Beim Speichern der Käuferdaten ist ein Fehler aufgetreten:",
         [] { tKunde k = party(QStringLiteral("a")); return !funSaveKunde(k, QStringLiteral("1")); }},
        {"funSaveLieferant", "Beim Speichern der Verkäuferdaten ist ein Fehler aufgetreten:",
         [] { tKunde k = party(QStringLiteral("a")); return !funSaveLieferant(k, QStringLiteral("1")); }},
        {"funSaveLieferantupdate", "Beim Speichern der Verkäuferdaten ist ein Fehler aufgetreten:",
         [] { tKunde k = party(QStringLiteral("a")); return !funSaveLieferantupdate(k, QStringLiteral("1")); }},
        {"funLoadKunde", "Beim Laden der Kaüfer-/Verkäuferdaten ist ein Fehler aufgetreten:",
         [] { tKunde k; return !funLoadKunde(k, QStringLiteral("a")); }},
        {"checkkundeStatus", "Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { return !checkkundeStatus(QStringLiteral("a"), QString()); }},
        {"checkAuktionnew", "Beim Prüfen der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { tAuktion a = sale(QStringLiteral("1")); return !checkAuktionnew(a); }},
        {"funSaveAuktionnew", "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { tAuktion a = sale(QStringLiteral("1")); QString n; return !funSaveAuktionnew(a, n); }},
        {"funSaveAuktion", "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { tAuktion a = sale(QStringLiteral("1")); QString n; return !funSaveAuktion(a, n); }},
        {"subDeleteAuktion", "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { tAuktion a = sale(QStringLiteral("1")); return !subDeleteAuktion(a); }},
        {"saveGruppenID", "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { return !saveGruppenID(QStringLiteral("1"), QStringLiteral("a")); }},
        {"funLoadAuktion", "Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { tAuktion a; return !funLoadAuktion(a, QStringLiteral("1")); }},
        {"funLoadAuktiongruppiert", "Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:",
         [] { return !funLoadAuktiongruppiert(QStringLiteral("1")).has_value(); }},
        {"LoadMaxGruppenID", "Beim Laden der GruppenID ist ein Fehler aufgetreten:",
         [] { return !LoadMaxGruppenID(QStringLiteral("a")).has_value(); }},
        {"checkgruppierteMails", "Beim Laden der GruppenID ist ein Fehler aufgetreten:",
         [] { return !checkgruppierteMails(QStringLiteral("1")); }},
    };
}

class UnusableDatabaseTest : public PosteloFixture
{
protected:
    // Runs the whole list and expects each operation to return its failure result and show exactly
    // one message. The detail is the part that depends on the cause, such as "3031: Kein gültiges
    // Kennwort.", and is the same for each operation.
    void expectEachFails(const QString& detail)
    {
        for (const Failing& op : failingOperations()) {
            SCOPED_TRACE(op.name);
            // Emptied for each operation, so that the size checked below counts this operation's
            // messages alone.
            prompts.shown.clear();
            EXPECT_TRUE(op.run());
            // Protects the index 0 used below. A fatal assertion leaves only this helper, so the
            // remaining operations are skipped while the calling test goes on.
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Exclamation);
            EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Postelo"));
            EXPECT_EQ(prompts.shown[0].text,
                      QString::fromUtf8(op.message) + QLatin1Char('\r') + detail)
                << prompts.shown[0].text.toStdString();
        }
    }
};

TEST_F(UnusableDatabaseTest, MissingFile)
{
    // Closed first, so that the operations meet the changed data source and not a connection that
    // is already open.
    closeConnection();
    settings().sDataSource = suite.programDir() + QStringLiteral("/fehlt.mdb");
    expectEachFails(QStringLiteral("3024: Datei '") + settings().sDataSource +
                    QStringLiteral("' nicht gefunden."));
    // An empty path gives a different error from a path to a file that does not exist: 3044 in
    // place of 3024. The failures before must not stick, or the old message would come back here.
    settings().sDataSource.clear();
    expectEachFails(QStringLiteral("3044: '' ist kein zulässiger Pfad."));
}

TEST_F(UnusableDatabaseTest, WrongPassword)
{
    closeConnection();
    // A file made with another password.
    db::Database d;
    const QString path = suite.programDir() + QStringLiteral("/fremd.mdb");
    // The file does not exist yet, so opening it here creates it with this password. It is closed
    // again so that the operations fail on the password and not on a file in use.
    ASSERT_TRUE(db::openSharedDatabase(d, path, QStringLiteral("anderes Kennwort")));
    d.close();
    settings().sDataSource = path;
    expectEachFails(QStringLiteral("3031: Kein gültiges Kennwort."));
}

TEST_F(UnusableDatabaseTest, FileHeldExclusivelyByAnotherProgram)
{
    closeConnection();
    // Every operation may wait this long for the file, and there are fourteen of them: at 200 ms
    // that is under three seconds in all.
    setBusyTimeoutMs(200);
    db::FileLock lock;
    ASSERT_TRUE(lock.openFor(dbPath()));
    // An exclusive lock is only granted while nobody else holds the file, which is another reason
    // for closing the fixture's connection first.
    ASSERT_TRUE(lock.tryExclusive());
    expectEachFails(QStringLiteral("3045: Die Datei '") + dbPath() +
                    QStringLiteral("' konnte nicht verwendet werden; Datei wird bereits verwendet."));
    // A failed open must not be remembered: once the lock is gone, the next save has to work
    // without any reset.
    lock.unlock();
    // The next operation opens it.
    tKunde k = party(QStringLiteral("a"));
    EXPECT_TRUE(funSaveKunde(k, QStringLiteral("1")));
}

TEST_F(UnusableDatabaseTest, AWriteLockHeldTooLongFailsTheWriteAndStoresNothing)
{
    closeConnection();
    setBusyTimeoutMs(200);
    tKunde k = party(QStringLiteral("a"));
    // This save goes through before the lock is taken, so the later failure can only come from the
    // lock, and the table holds one row to compare with.
    ASSERT_TRUE(funSaveKunde(k, QStringLiteral("1")));
    db::Database other;
    ASSERT_TRUE(other.open(dbPath(), db::databasePassword()));
    // Takes the write lock at once, without writing anything. SQLite allows one writer at a time,
    // so the save below waits for the busy timeout and then gives up.
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    tKunde b = party(QStringLiteral("b"));
    EXPECT_FALSE(funSaveKunde(b, QStringLiteral("2")));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Only the beginning is compared, up to the first digit of the detail.
    EXPECT_TRUE(prompts.shown[0].text.startsWith(
        QStringLiteral("Beim Speichern der Käuferdaten ist ein Fehler aufgetreten:\r5")));
    // Ends the other transaction so that the count sees a free database. One row means the refused
    // save left nothing behind.
    other.exec(QStringLiteral("ROLLBACK"));
    other.close();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 1);
}

using AuktionenTest = PosteloFixture;

// checkAuktionnew answers whether a sale may be stored. It is true without a question as long as
// the current user has no row with that item number; otherwise the user's reply decides.
TEST_F(AuktionenTest, DuplicateItemNumbersAskOnlyForTheUsersOwnRows)
{
    tAuktion a = sale(QStringLiteral("42"));
    EXPECT_TRUE(checkAuktionnew(a));
    settings().Username = QStringLiteral("anderer");
    QString nr;
    // This row belongs to the other user, so it must not cause a question once the name is changed
    // back.
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    settings().Username = QStringLiteral("verkaeufer1");
    EXPECT_TRUE(checkAuktionnew(a));
    EXPECT_TRUE(prompts.shown.empty());

    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    // Used up in order: the first question is answered with no, the second with yes, and the
    // function returns just that.
    prompts.answers = {false, true};
    EXPECT_FALSE(checkAuktionnew(a));
    EXPECT_TRUE(checkAuktionnew(a));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Diese Auktionsnummer existiert schon in der Datenbank, soll diese "
                             "Email trotzdem gespeichert werden?"));
}

// The fixture's clock does not move by itself, so the three saves fall into the same second and
// would get the same AuktionsID from time and item number alone.
TEST_F(AuktionenTest, SalesStoredInTheSameSecondGetDistinctIdentities)
{
    tAuktion a = sale(QStringLiteral("123456789"));
    QString nr = QStringLiteral("K1");
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    EXPECT_TRUE(a.AuktionsID.isEmpty()); // not put into the record
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT AuktionsID) FROM Auktionen")), 3);
    // The row inserted first has the plain form, clock time 12.12.2026 17:45:03 directly followed
    // by the item number 123456789. The second one carries the suffix -2, which the load below
    // relies on.
    EXPECT_EQ(row(QStringLiteral("SELECT AuktionsID FROM Auktionen ORDER BY rowid")).value(0),
              QStringLiteral("12.12.2026 17:45:03123456789"));
    tAuktion second;
    ASSERT_TRUE(funLoadAuktion(second, QStringLiteral("12.12.2026 17:45:03123456789-2")));
    EXPECT_EQ(second.AuktionsNr, QStringLiteral("123456789"));
}

// Follows one sale through storing, loading and updating, with texts just below, at and above the
// limit of 254 characters.
TEST_F(AuktionenTest, StoreAndLoadRoundTripWithCutsAndGroupId)
{
    tAuktion a = sale(QStringLiteral("100"));
    // 300 characters are cut to 254, 254 stay whole and 255 lose one. EmailText has no such limit
    // and keeps its 5000.
    a.Titel = QString(300, QLatin1Char('t'));
    a.Hinweise = QString(254, QLatin1Char('h'));
    a.Bezahlung = QString(255, QLatin1Char('b'));
    a.EmailText = QString(5000, QLatin1Char('m'));
    a.GruppenID = QStringLiteral("20261201555");
    QString nr; // empty: takes the group id
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    EXPECT_EQ(nr, QStringLiteral("20261201555"));
    const QString id = row(QStringLiteral("SELECT AuktionsID FROM Auktionen")).value(0);

    tAuktion b;
    ASSERT_TRUE(funLoadAuktion(b, id));
    // The empty nr was replaced by the group id, and that value was stored as the sale's KundenNr.
    EXPECT_EQ(b.KundenNr, QStringLiteral("20261201555"));
    EXPECT_EQ(b.Titel.size(), 254);
    EXPECT_EQ(b.Hinweise.size(), 254);
    EXPECT_EQ(b.Bezahlung.size(), 254);
    EXPECT_EQ(b.EmailText.size(), 5000);
    EXPECT_EQ(b.EndeDatum, QStringLiteral("10.12.2026 20:00:00"));
    EXPECT_EQ(b.Versandinfos, QStringLiteral("DHL"));
    EXPECT_EQ(b.Versandversicherung, QStringLiteral("1,00"));
    EXPECT_EQ(b.AuktionsID, id);
    EXPECT_TRUE(b.GruppenID.isEmpty()); // not loaded
    // No state has been reached yet, so each date comes back as the zero date.
    for (const QDateTime& d : b.StatusDatum)
        EXPECT_TRUE(isZeroDate(d));
    EXPECT_EQ(row(QStringLiteral("SELECT GruppenID, Standarduser FROM Auktionen")),
              (QStringList{QStringLiteral("20261201555"), QStringLiteral("verkaeufer1")}));

    // Updating leaves group, party name, shipping texts and identity alone.
    b.Titel = QStringLiteral("Neu");
    b.Versandinfos = QStringLiteral("Hermes");
    b.ebayName = QStringLiteral("jemand");
    b.GruppenID = QStringLiteral("999");
    // Passed by reference like nr above, so a copy is handed over and the loaded record stays
    // unchanged.
    QString own = b.KundenNr;
    ASSERT_TRUE(funSaveAuktion(b, own));
    // Of the four fields changed in b only Titel reaches the row; the other three columns still
    // show what the first save stored.
    EXPECT_EQ(row(QStringLiteral("SELECT Titel, Versandinfos, ebayName, GruppenID, AuktionsID FROM Auktionen")),
              (QStringList{QStringLiteral("Neu"), QStringLiteral("DHL"), QStringLiteral("kaeufer1"),
                           QStringLiteral("20261201555"), id}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 1);
}

TEST_F(AuktionenTest, AStateDateCountsOnlyWhenItsFlagIsSet)
{
    tAuktion a = sale(QStringLiteral("1"));
    QString nr;
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    db::Database d;
    ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
    // Two contrary cases in one row: a payment date whose flag is off, and a dispatch date whose
    // flag is on.
    d.exec(QStringLiteral("UPDATE Auktionen SET BezahltDatum = '2026-12-01 00:00:00', Bezahlt = 0, "
                          "Versendet = -1, VersendetDatum = '2026-12-03 00:00:00'"));
    d.close();
    tAuktion b;
    ASSERT_TRUE(funLoadAuktion(b, row(QStringLiteral("SELECT AuktionsID FROM Auktionen")).value(0)));
    // Index 2 belongs to Bezahlt and is blanked because of the flag, although the column holds a
    // date. Index 3 belongs to Versendet and is passed on.
    EXPECT_TRUE(isZeroDate(b.StatusDatum[2]));
    EXPECT_EQ(b.StatusDatum[3], QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
}

TEST_F(AuktionenTest, FailuresOfSingleOperations)
{
    tAuktion gone = sale(QStringLiteral("1"));
    // No row has this identity. Deleting nothing counts as an error, with a message of its own,
    // and not as success.
    gone.AuktionsID = QStringLiteral("weg");
    EXPECT_FALSE(subDeleteAuktion(gone));
    ASSERT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r"
                                         "3021: Kein aktueller Datensatz.")});
    prompts.shown.clear();

    tAuktion bad = sale(QStringLiteral("2"));
    // A text that is no date makes the save fail as a whole: one message, and no partly filled
    // row.
    bad.EndeDatum = QStringLiteral("morgen");
    QString nr;
    EXPECT_FALSE(funSaveAuktionnew(bad, nr));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 0);

    tAuktion unknown;
    unknown.Titel = QStringLiteral("bleibt");
    prompts.shown.clear();
    // Not finding the sale is no error: the result is false, but no message appears and the record
    // keeps its contents. A caller cannot tell this from a database failure by the result alone.
    EXPECT_FALSE(funLoadAuktion(unknown, QStringLiteral("nix")));
    EXPECT_EQ(unknown.Titel, QStringLiteral("bleibt"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(AuktionenTest, DeleteRemovesOnlyTheUsersRow)
{
    tAuktion a = sale(QStringLiteral("1"));
    QString nr;
    ASSERT_TRUE(funSaveAuktionnew(a, nr));
    // Storing does not put the identity into the record, so it has to be read from the row before
    // the sale can be deleted.
    a.AuktionsID = row(QStringLiteral("SELECT AuktionsID FROM Auktionen")).value(0);
    // The identity is right but the row belongs to someone else, so the delete fails and leaves
    // the row for the second attempt.
    settings().Username = QStringLiteral("anderer");
    EXPECT_FALSE(subDeleteAuktion(a));
    settings().Username = QStringLiteral("verkaeufer1");
    EXPECT_TRUE(subDeleteAuktion(a));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 0);
}

// Takes a group from the buyer's number through stamping the sales to the list that is read back,
// with paid and foreign sales mixed in to be left out.
TEST_F(AuktionenTest, GroupsStampUnpaidSalesAndListThemByEndDate)
{
    tKunde k = party(QStringLiteral("kaeufer1"));
    ASSERT_TRUE(funSaveKunde(k, QStringLiteral("10")));
    // With no sale stored yet the answer is the buyer's own KundenNr. An unknown member gives an
    // empty text inside a filled optional, which keeps it apart from a failure.
    EXPECT_EQ(LoadMaxGruppenID(QStringLiteral("kaeufer1")), std::optional(k.KundenNr));
    EXPECT_EQ(LoadMaxGruppenID(QStringLiteral("niemand")), std::optional(QString()));
    EXPECT_FALSE(checkgruppierteMails(k.KundenNr));
    // A group without sales gives an empty optional as a failure would, but shows no message, as
    // the last check of this test confirms.
    EXPECT_FALSE(funLoadAuktiongruppiert(k.KundenNr).has_value());

    // Deliberately out of order, so that sorting by end date differs from the order of storing:
    // items 10, 11 and 12 must come back as 11, 12, 10.
    const char* ends[] = {"05.12.2026 10:00:00", "01.12.2026 10:00:00", "03.12.2026 10:00:00"};
    QString nr = k.KundenNr;
    for (int i = 0; i < 3; ++i) {
        tAuktion a = sale(QString::number(10 + i), QStringLiteral("kaeufer1"), QString::fromUtf8(ends[i]));
        ASSERT_TRUE(funSaveAuktionnew(a, nr));
    }
    // The same member's sale is stored for both users and only verkaeufer1's copy is marked as
    // paid. One copy is thus left out of the group because it is paid, the other because of its
    // user.
    tAuktion paid = sale(QStringLiteral("20"));
    QString otherNr = QStringLiteral("X");
    ASSERT_TRUE(funSaveAuktionnew(paid, otherNr));
    settings().Username = QStringLiteral("anderer");
    ASSERT_TRUE(funSaveAuktionnew(paid, otherNr));
    settings().Username = QStringLiteral("verkaeufer1");
    db::Database d;
    ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
    d.exec(QStringLiteral("UPDATE Auktionen SET Bezahlt = -1 WHERE AuktionsNr = '20' AND Standarduser = 'verkaeufer1'"));
    d.close();

    EXPECT_TRUE(saveGruppenID(k.KundenNr, QStringLiteral("kaeufer1")));
    // Stamping a member who has no sales changes no row and still counts as success.
    EXPECT_TRUE(saveGruppenID(k.KundenNr, QStringLiteral("niemand")));
    EXPECT_TRUE(checkgruppierteMails(k.KundenNr));
    // Three of the five stored sales carry the group id. The two others keep their KundenNr X.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE GruppenID = ?1"), {k.KundenNr}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE KundenNr = 'X'")), 2);

    const auto group = funLoadAuktiongruppiert(k.KundenNr);
    ASSERT_TRUE(group.has_value());
    ASSERT_EQ(group->size(), 3);
    EXPECT_EQ(group->at(0).value(0), QStringLiteral("11"));
    EXPECT_EQ(group->at(1).value(0), QStringLiteral("12"));
    EXPECT_EQ(group->at(2).value(0), QStringLiteral("10"));
    const QStringList& e = group->at(0);
    // An entry is a list of nine texts: item number, title, end date, price, quantity, total,
    // shipping and insurance in that order. The ninth is only required to be filled.
    ASSERT_EQ(e.size(), 9);
    EXPECT_EQ(e.mid(1, 7), (QStringList{QStringLiteral("Titel 11"), QStringLiteral("01.12.2026 10:00:00"),
                                        QStringLiteral("12,50"), QStringLiteral("1"), QStringLiteral("17,40"),
                                        QStringLiteral("4,90"), QStringLiteral("1,00")}));
    EXPECT_FALSE(e[8].isEmpty());
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
