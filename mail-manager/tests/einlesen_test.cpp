/*
 * Checks how an order mail becomes stored records: its line breaks are normalised, its kind is
 * decided from phrases, its fields fill a party and a sale, and a take-over writes both to the
 * database. Tests with a mail read it through a reader, may correct boxes with setBox, set the
 * scripted prompt answers and then call cmdUebernehmen. The result is judged by the reader's
 * records, the recorded prompts and the table rows. The failure tests make one step of the store
 * fail through a bad date, a trigger, a page limit or an authorizer, and compare the tables before
 * and after. They rest on one rule: a take-over is kept whole or leaves nothing.
 */
#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/tests/PosteloFixture.h"

#include "common/db/Database.h"
#include "common/db/DbSettings.h"

// The define has to come before the header, which declares its key functions only when this macro
// is set.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace velmora::postelo;
namespace db = velmora::db;
using velmora::postelo::test::fixture;
using velmora::postelo::test::PosteloFixture;

namespace {

// The mail with its line breaks as CR LF, LF or CR alone.
QString withBreaks(QString lf, const char* breaks)
{
    // The input must hold bare line feeds. A CR LF already in it would become CR CR LF when
    // `breaks` is CR LF. With a line feed as `breaks` the text stays as it is.
    lf.replace(QLatin1String("\n"), QLatin1String(breaks));
    return lf;
}

// Every CR LF, CR and LF as CR LF, one character at a time.
QString referenceBreaks(const QString& text)
{
    // A plain loop that the tested function is measured against, so it should stay simple enough
    // to be checked by eye.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
            // The line feed after a carriage return is skipped, so the pair counts as one break.
            // "\r\r\n" gives two breaks, a lone CR and a pair, and "\n\r" gives two as well,
            // because that order forms no pair.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(LineBreaks, EveryKindBecomesCrLfAndCrLfTextsStayAsTheyAre)
{
    // The short texts hold the edges: empty input, a break as the first or last character, and the
    // orders "\n\r" and "\r\r\n", where pairing the wrong characters would change the number of
    // breaks.
    const char* cases[] = {"", "a", "\r", "\n", "\r\n", "\n\r", "\r\r\n", "a\r\nb\n", "a\rb\r\n",
                           "x\r\n\r\n\r\ny", "\n\n", "ende\r"};
    for (const char* c : cases)
        EXPECT_EQ(normalizeLineBreaks(QString::fromLatin1(c)), referenceBreaks(QString::fromLatin1(c))) << c;

    // Breaks on both sides of the sixteen-unit blocks.
    std::mt19937 rng(99);
    // The pieces are one, two, five and sixteen units long. The short ones shift the breaks that
    // follow against the block edges, and the sixteen-unit one adds a stretch without any break. A
    // lone CR followed by a lone LF also joins into a pair.
    const QString pieces[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                              QStringLiteral("Zeile"), QStringLiteral("\u00fc"), QStringLiteral("0123456789abcdef")};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Each text has 0 to 19 pieces, so the empty text occurs too. The seed is fixed and the
        // generator's sequence is laid down by the standard, so a failing round comes up again on
        // the next run.
        for (int k = int(rng() % 20); k > 0; --k)
            text += pieces[rng() % 6];
        // Percent encoding makes the breaks visible in the failure message, where raw CR and LF
        // would garble the output.
        ASSERT_EQ(normalizeLineBreaks(text), referenceBreaks(text)) << text.toUtf8().toPercentEncoding().constData();
        // Only CR LF: nothing else changes, and nothing is copied.
        const QString pairs = referenceBreaks(text);
        // This compares the addresses of the character data, not the characters. They are equal
        // when the result shares the buffer of the argument, so a version that rebuilt the same
        // text would fail here.
        ASSERT_EQ(normalizeLineBreaks(pairs).constData(), pairs.constData());
    }
    // A lone break far into a long text.
    for (const char* lone : {"\r", "\n"}) {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("Rechtliche Hinweise, Zeile %1\r\n").arg(i);
        text.insert(700, QLatin1String(lone));
        EXPECT_EQ(normalizeLineBreaks(text), referenceBreaks(text));
    }
}

// The helpers seed, change and read the tables over short-lived connections of their own, apart
// from the one the fixture hands out. A page limit or authorizer set on the fixture's connection
// therefore does not touch them.
class EinlesenTest : public PosteloFixture
{
protected:
    // The member `reader` is constructed before this body runs, so the definitions are in place
    // before the first mail is read, though not before the reader exists.
    EinlesenTest() { useShippedDefinitions(); }

    // Runs statements on a connection of its own.
    void run(const QString& sql)
    {
        // The connection closes on return and so holds no lock against the code that follows. A
        // failed ASSERT leaves this helper but does not stop the calling test.
        db::Database d;
        ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
        // Callers also pass several statements at once, separated by semicolons, as when a trigger
        // is dropped and Kunden is emptied.
        d.exec(sql);
    }

    // Short unpaid sales of the buyer of verkauf.txt, stored before its mail
    // is taken over, grouped under `number`.
    void seedOpenSales(int n, const QString& number)
    {
        db::Database d;
        ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
        // The item number fills both AuktionsNr and AuktionsID, and `number` fills both KundenNr
        // and GruppenID. The buyer's name and Bezahlt = 0 are what make a later take-over find
        // these rows and ask about grouping.
        db::Statement s = d.prepare(QStringLiteral(
            "INSERT INTO Auktionen (AuktionsNr, AuktionsID, KundenNr, GruppenID, EmailText, "
            "ebayName, Standarduser, Bezahlt) "
            "VALUES (?1, ?1, ?2, ?2, 'm', 'kaeufer_y', 'verkaeufer1', 0)"));
        // Numbers run from 500000 upwards and do not meet the 987654321 of the mail. A second call
        // without clearing the table would insert the same numbers again.
        for (int i = 0; i < n; ++i)
            s.bind(1, QString::number(500000 + i)).bind(2, number).exec();
    }

    // The buyer of verkauf.txt on file; a null number is stored as Null.
    void seedParty(const QString& number)
    {
        db::Database d;
        ASSERT_TRUE(d.open(dbPath(), db::databasePassword()));
        // The stored name differs from the one in the mail, so a take-over that updates this row
        // can be told from one that leaves it alone.
        db::Statement s = d.prepare(QStringLiteral(
            "INSERT INTO Kunden (KundenNr, Name, ebayName, Kunde, Lieferant, Standarduser) "
            "VALUES (?1, 'Alter Name', 'kaeufer_y', -1, 0, 'verkaeufer1')"));
        // The test is for a null string, not an empty one: QString() is stored as Null, while an
        // empty but non-null string would be bound as text.
        if (number.isNull())
            s.bindNull(1);
        else
            s.bind(1, number);
        s.exec();
    }

    // Every row of the tables the take-over writes, in stored order.
    std::vector<std::string> contents()
    {
        db::Database d;
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_TRUE(d.open(dbPath(), db::databasePassword()));
        std::vector<std::string> rows;
        for (const QString& table : {QStringLiteral("Kunden"), QStringLiteral("Auktionen")}) {
            db::Statement s = d.prepare(QStringLiteral("SELECT * FROM ") + table +
                                        QStringLiteral(" ORDER BY rowid"));
            while (s.step()) {
                QStringList columns;
                // Null gets a marker of its own, so a column that changes from Null to an empty
                // text, or back, shows up as a difference between two snapshots.
                for (int c = 0; c < s.columnCount(); ++c)
                    columns << (s.isNull(c) ? QStringLiteral("<null>") : s.text(c));
                rows.push_back(
                    QString(table + QStringLiteral(": ") + columns.join(QLatin1Char('|')))
                        .toStdString());
            }
        }
        return rows;
    }

    // Reads verkauf.txt into a fresh reader and takes it over, grouping when asked.
    bool takeOver(bool group)
    {
        Einlesen r;
        EXPECT_EQ(r.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
        // The prompts are cleared after the mail is read, so that `shown` holds the boxes of the
        // take-over alone. This helper works through the fixture's `prompts`; tests that install
        // another prompter build their reader themselves.
        prompts.shown.clear();
        prompts.answers = {group};
        const bool done = r.cmdUebernehmen();
        // A failed store leaves no group id on the sale either.
        if (!done) {
            EXPECT_EQ(r.auktion().GruppenID, QString());
        }
        return done;
    }

    // Each test gets a fresh fixture and with it an empty reader. Tests that need a second mail of
    // the same party create another reader beside this one.
    Einlesen reader;
};

TEST_F(EinlesenTest, PurchaseMailFillsSupplierAndSaleForEveryKindOfLineBreak)
{
    for (const char* breaks : {"\r\n", "\n", "\r"}) {
        // The trace shows the break as hex, 0d0a, 0a or 0d, since the characters themselves would
        // be invisible in a failure message.
        SCOPED_TRACE(QByteArray(breaks).toHex().constData());
        ASSERT_EQ(reader.cmdEinlesen(withBreaks(fixture("kauf.txt"), breaks)), Einlesen::Kind::Kauf);
        EXPECT_EQ(reader.frameCaption(), QStringLiteral("Verkäuferdaten"));
        const tKunde& l = reader.lieferant();
        EXPECT_EQ(l.ebayName, QStringLiteral("haendler_x"));
        EXPECT_EQ(l.Email, QStringLiteral("haendler@example.org"));
        EXPECT_EQ(l.Name, QStringLiteral("Jürgen Händler"));
        EXPECT_EQ(l.Strasse, QStringLiteral("Mühlenweg 5"));
        EXPECT_EQ(l.Ort, QStringLiteral("10115 Berlin"));
        EXPECT_EQ(l.Land, QStringLiteral("Deutschland"));
        const tAuktion& a = reader.auktion();
        EXPECT_EQ(a.AuktionsNr, QStringLiteral("123456789"));
        EXPECT_EQ(a.Titel, QStringLiteral("Taschenuhr aus Silber, läuft"));
        EXPECT_EQ(a.Preis, QStringLiteral("12,50"));
        // The expected total is the price plus the shipping cost, 12,50 + 4,90 = 17,40. The
        // insurance of 1,00 is not part of it.
        EXPECT_EQ(a.Betrag, QStringLiteral("17,40"));
        EXPECT_EQ(a.Menge, QStringLiteral("1"));
        EXPECT_EQ(a.EndeDatum, QStringLiteral("10.12.2026 20:00:00"));
        EXPECT_EQ(a.Versandkosten, QStringLiteral("4,90"));
        EXPECT_EQ(a.Versandversicherung, QStringLiteral("1,00"));
        EXPECT_EQ(a.Bezahlung, QStringLiteral("Überweisung, PayPal"));
        // The shipping text joins two values that are also kept on their own: the cost of 4,90
        // and, because the mail names one, the insurance of 1,00.
        EXPECT_EQ(a.Versandinfos, QStringLiteral("EUR 4,90 Versandversicherung: 1,00"));
        // The kept mail text has CR LF whichever break came in, so the same search string fits all
        // three rounds.
        EXPECT_TRUE(a.EmailText.contains(QStringLiteral("\r\nArtikelnummer: 123456789\r\n")));
        EXPECT_TRUE(reader.canTakeOver());
    }
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(EinlesenTest, SaleMailWithNotGivenFieldAndFieldAtTheVeryEnd)
{
    QString mail = fixture("verkauf.txt");
    mail.chop(1); // "Land: Frankreich" ends the text without a line break
    ASSERT_EQ(reader.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
    EXPECT_EQ(reader.frameCaption(), QStringLiteral("Käufer- / Verkäuferdaten"));
    EXPECT_EQ(reader.kunde().ebayName, QStringLiteral("kaeufer_y"));
    EXPECT_EQ(reader.kunde().Name, QStringLiteral("Seán O'Neill"));
    EXPECT_EQ(reader.kunde().Land, QStringLiteral("Frankreich"));
    EXPECT_EQ(reader.auktion().Preis, QStringLiteral("45,00"));
    // The placeholder for a value that was not given is kept as text and is not turned into an
    // empty field.
    EXPECT_EQ(reader.auktion().Bezahlung, QStringLiteral("[nicht angegeben]"));
    // No insurance: the shipping text ends with the cost.
    EXPECT_EQ(reader.box(QStringLiteral("txtVersandinfos")), QStringLiteral("EUR 5,90"));
}

TEST_F(EinlesenTest, BuyItNowMailTakesTheOtherPartyFromItsBlock)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::Sofortkauf);
    // The user sold: the buyer is the party.
    EXPECT_EQ(reader.kunde().ebayName, QStringLiteral("kaeufer_z"));
    EXPECT_EQ(reader.kunde().Name, QStringLiteral("Zoë Zander"));
    EXPECT_EQ(reader.kunde().Ort, QStringLiteral("80331 München"));
    EXPECT_EQ(reader.auktion().Preis, QStringLiteral("20,00"));
    EXPECT_EQ(reader.auktion().Mitteilungen, QStringLiteral("Bitte gut verpacken."));
    EXPECT_EQ(reader.auktion().EndeDatum, QStringLiteral("12.12.2026 09:15:00"));
    EXPECT_EQ(reader.box(QStringLiteral("txtName")), QStringLiteral("Zoë Zander"));

    // The user bought: the seller's block fills the supplier.
    settings().Username = QStringLiteral("kaeufer_z");
    // The same mail is read again with the other name set, so the choice of party depends on
    // Username and not on the text alone.
    ASSERT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::Sofortkauf);
    EXPECT_EQ(reader.frameCaption(), QStringLiteral("Verkäuferdaten"));
    EXPECT_EQ(reader.lieferant().Name, QStringLiteral("Vera Verkäuferin"));
    EXPECT_EQ(reader.box(QStringLiteral("txtName")), QStringLiteral("Vera Verkäuferin"));

    // A name that differs only in case does not match.
    settings().Username = QStringLiteral("Kaeufer_Z");
    // Both names in the mail now differ from Username, and the reading is refused as a whole with
    // Kind::None.
    EXPECT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::None);
    // The list holds exactly one text, which also shows that the two successful readings before it
    // raised no box.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Verkäufer- und Käufer-Name aus der Email stimmen nicht mit dem "
                                   "eingestellten ebay-Namen überein!\rDie Email kann nicht verarbeitet werden.")});
    // The boxes were filled by the reading before. A refused mail has to empty them, or the old
    // sale could be taken over under the new mail.
    EXPECT_TRUE(reader.box(QStringLiteral("txtArtikelNr")).isEmpty());
    EXPECT_FALSE(reader.canTakeOver());
}

TEST_F(EinlesenTest, KindDecisionByPhrase)
{
    struct Case
    {
        const char* text;
        Einlesen::Kind kind;
    };
    // "Sofort-Kaufen" alone does not decide the kind. Beside "Sie haben am" the result is Kauf,
    // beside "den folgenden Artikel über eBay" it is Sofortkauf. Matching respects case, as the
    // row with the small "sie" shows.
    const Case cases[] = {
        {"Sie haben am 1.1. ... Sofort-Kaufen", Einlesen::Kind::Kauf},
        {"Kontaktinformationen des Verkaeufers:", Einlesen::Kind::Kauf},
        {"Kontaktinformationen des Käufers:", Einlesen::Kind::Verkauf},
        {"x hat am 1.1. den folgenden Artikel über eBay gekauft", Einlesen::Kind::Verkauf},
        {"den folgenden Artikel über eBay ... Sofort-Kaufen", Einlesen::Kind::Sofortkauf},
        {"Sie haben\r\nam 1.1.", Einlesen::Kind::None}, // break removed, not replaced by a blank
        {"Sie hab\r\nen am 1.1.", Einlesen::Kind::Kauf},
        {"sie haben am", Einlesen::Kind::None},
        {"Newsletter ohne Bezug", Einlesen::Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Because a break is removed and nothing put in its place, "Sie haben\r\nam" becomes "Sie
        // habenam" and misses the phrase, while "Sie hab\r\nen am" closes up to "Sie haben am" and
        // matches.
        EXPECT_EQ(Einlesen::classify(QString::fromUtf8(c.text)), c.kind);
    }
}

TEST_F(EinlesenTest, EmptyClipboardAndForeignTextsStoreNothing)
{
    // A null string stands for a clipboard without text. It gets a message of its own, different
    // from the one for a text that is no known mail.
    EXPECT_EQ(reader.cmdEinlesen(QString()), Einlesen::Kind::None);
    EXPECT_EQ(reader.cmdEinlesen(QStringLiteral("Hallo Welt")), Einlesen::Kind::None);
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Kein Text in der Zwischenablage vorhanden.\rKopieren Sie "
                                          "erst den Inhalt der ebay-Email in die Zwischenablage."),
                           QStringLiteral("Die Zwischenablage enthält keine ebay Email")}));
    EXPECT_FALSE(reader.canTakeOver());
}

TEST_F(EinlesenTest, MissingEndDateAndItemNumber)
{
    ASSERT_EQ(reader.cmdEinlesen(QStringLiteral("Kontaktinformationen des Käufers:\nMitgliedsname: k\n")),
              Einlesen::Kind::Verkauf);
    // The mail names no end date, so a date is filled in: 12.12.2026, the same day that begins the
    // customer number 20261212987654321 in other tests. It comes without a time.
    EXPECT_EQ(reader.auktion().EndeDatum, QStringLiteral("12.12.2026"));
    // With no cost in the mail the box keeps "EUR " with its trailing blank, while the record
    // below holds the trimmed "EUR".
    EXPECT_EQ(reader.box(QStringLiteral("txtVersandinfos")), QStringLiteral("EUR "));
    EXPECT_EQ(reader.auktion().Versandinfos, QStringLiteral("EUR"));
    // Without an item number the take-over stays closed, although the kind was recognised and a
    // member name was read.
    EXPECT_FALSE(reader.canTakeOver());
}

TEST_F(EinlesenTest, EveryBoxWritesItsTrimmedTextIntoItsField)
{
    // Exactly one of the two member pointers is set in each row and tells whether the box belongs
    // to the sale or to the party.
    struct Case
    {
        const char* box;
        QString tAuktion::* sale;
        QString tKunde::* party;
    };
    const Case cases[] = {
        {"txtArtikelNr", &tAuktion::AuktionsNr, nullptr}, {"txtTitel", &tAuktion::Titel, nullptr},
        {"txtPreis", &tAuktion::Preis, nullptr},          {"txtMenge", &tAuktion::Menge, nullptr},
        {"txtBetrag", &tAuktion::Betrag, nullptr},        {"txtEndeDatum", &tAuktion::EndeDatum, nullptr},
        {"txtMitteilung", &tAuktion::Mitteilungen, nullptr}, {"txtHinweise", &tAuktion::Hinweise, nullptr},
        {"txtVersandinfos", &tAuktion::Versandinfos, nullptr}, {"txtBezahlung", &tAuktion::Bezahlung, nullptr},
        {"txtName", nullptr, &tKunde::Name},              {"txtStrasse", nullptr, &tKunde::Strasse},
        {"txtOrt", nullptr, &tKunde::Ort},                {"txtLand", nullptr, &tKunde::Land},
        {"txtEmailAdresse", nullptr, &tKunde::Email},     {"txtebayName", nullptr, &tKunde::ebayName},
    };
    // With equal sizes, and each of the distinct names below found in boxNames(), the table covers
    // the whole set. A newly added box fails here until it gets a row.
    ASSERT_EQ(Einlesen::boxNames().size(), int(std::size(cases)));
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.box);
        EXPECT_TRUE(Einlesen::boxNames().contains(name));
        reader.setBox(name, QStringLiteral(" Wert %1 ").arg(name));
        EXPECT_EQ(reader.box(name), QStringLiteral(" Wert %1 ").arg(name));
        // No mail has been read yet, and in that state the party boxes write to kunde().
        const QString stored = c.sale ? reader.auktion().*c.sale : reader.kunde().*c.party;
        EXPECT_EQ(stored, QStringLiteral("Wert %1").arg(name));
    }
    // While a purchase is shown the party boxes write the supplier.
    ASSERT_EQ(reader.cmdEinlesen(fixture("kauf.txt")), Einlesen::Kind::Kauf);
    reader.setBox(QStringLiteral("txtOrt"), QStringLiteral(" Bonn"));
    EXPECT_EQ(reader.lieferant().Ort, QStringLiteral("Bonn"));
    EXPECT_EQ(reader.box(QStringLiteral("txtOrt")), QStringLiteral(" Bonn"));
    // A name that is no box keeps its text and fills nothing.
    reader.setBox(QStringLiteral("txtGibtEsNicht"), QStringLiteral("x"));
    EXPECT_EQ(reader.box(QStringLiteral("txtGibtEsNicht")), QStringLiteral("x"));
    // Clearing covers the boxes that boxNames() lists. The text kept under the unknown name is not
    // checked afterwards.
    reader.cmdLoeschen();
    for (const QString& n : Einlesen::boxNames())
        EXPECT_TRUE(reader.box(n).isEmpty()) << n.toStdString();
}

TEST_F(EinlesenTest, BoxesTrimBlanksOnly)
{
    struct Case
    {
        QString typed;
        QString stored;
    };
    // Only the ordinary blank is cut from the ends. QString::trimmed() would also take the tab,
    // the no-break space and the line break, and would fail several of these rows. In " Wert\r\n"
    // the leading blank goes and the CR LF stays.
    const Case cases[] = {
        {QStringLiteral("  Wert  "), QStringLiteral("Wert")},
        {QStringLiteral("Wert\u00A0"), QStringLiteral("Wert\u00A0")},
        {QStringLiteral(" Wert\u00A0 "), QStringLiteral("Wert\u00A0")},
        {QStringLiteral("\u00A0Wert"), QStringLiteral("\u00A0Wert")},
        {QStringLiteral("\tWert\t"), QStringLiteral("\tWert\t")},
        {QStringLiteral(" Wert\r\n"), QStringLiteral("Wert\r\n")},
        {QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        reader.setBox(QStringLiteral("txtTitel"), c.typed);
        // The text goes through a sale box and then a party box, so both ways of storing must trim
        // alike.
        EXPECT_EQ(reader.auktion().Titel, c.stored);
        reader.setBox(QStringLiteral("txtName"), c.typed);
        EXPECT_EQ(reader.kunde().Name, c.stored);
    }
}

TEST_F(EinlesenTest, CorrectionsAreStoredAndASecondOpenSaleOffersTheGroup)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
    reader.setBox(QStringLiteral("txtOrt"), QStringLiteral("  75002 Paris "));
    reader.setBox(QStringLiteral("txtTitel"), QStringLiteral("Spielzeugeisenbahn H0"));
    ASSERT_TRUE(reader.cmdUebernehmen());
    tKunde k;
    ASSERT_TRUE(funLoadKunde(k, QStringLiteral("kaeufer_y")));
    EXPECT_EQ(k.Ort, QStringLiteral("75002 Paris"));
    // A new customer's number is a day followed by the item number: 20261212 and 987654321. The
    // day is not that of the sale's end, which is 2026-12-11.
    EXPECT_EQ(k.KundenNr, QStringLiteral("20261212987654321"));
    // The end date is stored year first, unlike the day.month.year form in which the boxes take
    // it.
    EXPECT_EQ(row(QStringLiteral("SELECT Titel, KundenNr, ebayName, EndeDatum FROM Auktionen")),
              (QStringList{QStringLiteral("Spielzeugeisenbahn H0"), QStringLiteral("20261212987654321"),
                           QStringLiteral("kaeufer_y"), QStringLiteral("2026-12-11 19:30:15")}));
    EXPECT_TRUE(prompts.shown.empty());

    // A second sale of the same buyer: both are grouped under the customer number.
    Einlesen second;
    QString mail = fixture("verkauf.txt");
    // Changing the item number wherever it occurs turns the mail into another sale of the same
    // buyer.
    mail.replace(QStringLiteral("987654321"), QStringLiteral("111222333"));
    ASSERT_EQ(second.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
    prompts.answers = {true};
    ASSERT_TRUE(second.cmdUebernehmen());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Es wurden noch Auktionen gefunden die von dem gleichen ebayuser sind "
                             "und noch nicht bezahlt worden sind.. Sollen die Auktionen gruppiert werden?"));
    // The group is filed under the customer number from the first take-over, not one formed from
    // 111222333. Its size of 2 shows that the sale stored earlier, without a group, was stamped as
    // well.
    const auto group = funLoadAuktiongruppiert(QStringLiteral("20261212987654321"));
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->size(), 2);
    EXPECT_TRUE(checkgruppierteMails(QStringLiteral("20261212987654321")));
}

TEST_F(EinlesenTest, PurchaseTakeOverAsksForKnownItemNumbers)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("kauf.txt")), Einlesen::Kind::Kauf);
    // For a purchase the name box writes the supplier, so the correction has to arrive in the
    // supplier's stored row.
    reader.setBox(QStringLiteral("txtName"), QStringLiteral("Jürgen Händler-Korrigiert"));
    ASSERT_TRUE(reader.cmdUebernehmen());
    tKunde l;
    ASSERT_TRUE(funLoadKunde(l, QStringLiteral("haendler_x")));
    EXPECT_EQ(l.Name, QStringLiteral("Jürgen Händler-Korrigiert"));
    EXPECT_TRUE(l.Lieferant);

    Einlesen again;
    ASSERT_EQ(again.cmdEinlesen(fixture("kauf.txt")), Einlesen::Kind::Kauf);
    // The item number is already stored, so the take-over asks first. A refusal makes it return
    // false and leaves the single row as it is.
    prompts.answers = {false};
    EXPECT_FALSE(again.cmdUebernehmen());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 1);
}

TEST_F(EinlesenTest, APartyIsNeverStoredWithoutItsSale)
{
    struct Case
    {
        const char* name;
        const char* mail;
        const char* party;
    };
    const Case cases[] = {
        {"sale", "verkauf.txt", "kaeufer_y"},
        {"purchase", "kauf.txt", "haendler_x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Einlesen r;
        ASSERT_NE(r.cmdEinlesen(fixture(c.mail)), Einlesen::Kind::None);
        // An end date that is no date fails the sale's write, the second one.
        r.setBox(QStringLiteral("txtEndeDatum"), QStringLiteral("bald"));
        prompts.shown.clear();
        EXPECT_FALSE(r.cmdUebernehmen());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(
            QStringLiteral("Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r")));
        // The party is written before the sale. Finding no party row therefore shows that a write
        // that had already gone through was undone.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden WHERE ebayName = ?1"), {QString::fromLatin1(c.party)}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 0);

        // Corrected, both go in.
        r.setBox(QStringLiteral("txtEndeDatum"), QStringLiteral("11.12.2026 19:30:15"));
        EXPECT_TRUE(r.cmdUebernehmen());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden WHERE ebayName = ?1"), {QString::fromLatin1(c.party)}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE ebayName = ?1"), {QString::fromLatin1(c.party)}), 1);
        // Emptying the sales lets the next case expect a count of 0 again. The party row may stay,
        // since each case looks for its own name.
        row(QStringLiteral("DELETE FROM Auktionen"));
    }
}

TEST_F(EinlesenTest, ASaleOfAKnownPartyCarriesThePartysNumber)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
    ASSERT_TRUE(reader.cmdUebernehmen());
    const QString number = QStringLiteral("20261212987654321");
    // The first sale is paid, so the second one is not offered for a group.
    row(QStringLiteral("UPDATE Auktionen SET Bezahlt = 1"));
    // The clock moves on two days, so a number wrongly formed anew would begin with 20261214 and
    // differ from the stored one.
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));

    struct Case
    {
        const char* name;
        const char* item;
        bool paidBefore;
        bool groupAnswer;
    };
    const Case cases[] = {
        {"no open sale, nothing asked", "111222333", true, false},
        {"an open sale, group refused", "444555666", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This sets all sales stored so far to paid or open, which decides whether the next
        // take-over finds an open one and asks.
        row(QStringLiteral("UPDATE Auktionen SET Bezahlt = ?1"), {c.paidBefore ? QStringLiteral("1") : QStringLiteral("0")});
        Einlesen next;
        QString mail = fixture("verkauf.txt");
        mail.replace(QStringLiteral("987654321"), QString::fromLatin1(c.item));
        ASSERT_EQ(next.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
        prompts.shown.clear();
        // In the first case no question comes and the answer goes unused; in the second it refuses
        // the group.
        prompts.answers = {c.groupAnswer};
        ASSERT_TRUE(next.cmdUebernehmen());
        EXPECT_EQ(prompts.shown.size(), c.paidBefore ? 0u : 1u);
        // The sale carries the party's existing number in both cases, while the group stays empty.
        // A refused group must not cost the sale its customer.
        EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, GruppenID FROM Auktionen WHERE AuktionsNr = ?1"),
                      {QString::fromLatin1(c.item)}),
                  (QStringList{number, QString()}));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden")), 1);
    // The three are the first sale and one from each case, all tied to the single customer row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE KundenNr = ?1"), {number}), 3);
}

// A take-over that fails is undone whole, the group it was to make included:
// asked again, the new answer alone decides.
TEST_F(EinlesenTest, AFailedTakeOverLeavesNoGroupBehind)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
    ASSERT_TRUE(reader.cmdUebernehmen());
    const QString number = QStringLiteral("20261212987654321");

    Einlesen next;
    QString mail = fixture("verkauf.txt");
    mail.replace(QStringLiteral("987654321"), QStringLiteral("444555666"));
    ASSERT_EQ(next.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
    next.setBox(QStringLiteral("txtEndeDatum"), QStringLiteral("bald"));
    // Grouping is accepted here, but the bad end date makes the store fail, so the stamp on the
    // first sale must not survive.
    prompts.answers = {true};
    EXPECT_FALSE(next.cmdUebernehmen());
    // The query has no condition because the first sale is the only row: the failed one must not
    // be there.
    EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, GruppenID FROM Auktionen")), (QStringList{number, QString()}));

    next.setBox(QStringLiteral("txtEndeDatum"), QStringLiteral("11.12.2026 19:30:15"));
    prompts.shown.clear();
    prompts.answers = {false};
    ASSERT_TRUE(next.cmdUebernehmen());
    // The question comes again because the first sale is still open and without a group. This time
    // it is refused.
    EXPECT_EQ(prompts.shown.size(), 1u);
    // IFNULL makes Null and the empty text count alike as no group.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE IFNULL(GruppenID, '') <> ''")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, GruppenID FROM Auktionen WHERE AuktionsNr = '444555666'")),
              (QStringList{number, QString()}));
}

// Each write of a grouping take-over refuses in turn: the store fails and
// leaves the database as it found it, the other sales' group included.
TEST_F(EinlesenTest, AGroupingTakeOverWhoseWriteFailsLeavesNothingBehind)
{
    struct Case
    {
        const char* write;
        bool partyOnFile;
    };
    // Each row names the event a trigger refuses. An update of Kunden happens only when the buyer
    // is already on file, so that case seeds him; the others start with a new buyer.
    const Case cases[] = {
        {"INSERT ON Kunden", false},
        {"UPDATE ON Kunden", true},
        {"UPDATE ON Auktionen", false},
        {"INSERT ON Auktionen", false},
    };
    seedOpenSales(3, QStringLiteral("alt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        if (c.partyOnFile)
            seedParty(QStringLiteral("alt"));
        // The snapshot comes after the seeding and before the take-over, so it holds the state
        // that a failed store must restore.
        const std::vector<std::string> before = contents();
        // RAISE(ABORT) fails the statement with the given text. That text ends the message checked
        // below, which proves that this trigger and not some other error stopped the store.
        run(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + QLatin1String(c.write) +
            QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        EXPECT_FALSE(takeOver(true));
        EXPECT_EQ(contents(), before);
        // The grouping question, then the one failure.
        ASSERT_EQ(prompts.shown.size(), 2u);
        EXPECT_EQ(prompts.shown[1].icon, Prompter::Icon::Exclamation);
        EXPECT_TRUE(prompts.shown[1].text.endsWith(QStringLiteral(": verweigert")))
            << prompts.shown[1].text.toStdString();
        // Emptying Kunden removes the seeded buyer, so the next case meets a new one again. The
        // three open sales stay for all cases.
        run(QStringLiteral("DROP TRIGGER refuse; DELETE FROM Kunden"));
    }

    // Refused by nothing, the same take-over groups the open sales with the new one.
    ASSERT_TRUE(takeOver(true));
    const QString number = QStringLiteral("20261212987654321");
    // The four are the three seeded sales and the new one. Both columns are asked for because
    // grouping replaces the old "alt" in KundenNr as well as in GruppenID.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT count(*) FROM Auktionen WHERE GruppenID = ?1 AND KundenNr = ?1"),
                    {number}),
              4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kunden WHERE KundenNr = ?1"), {number}),
              1);
}

// All programs share the file. While the take-over's failure is shown, the
// launcher queues an item (a second connection, as that program has): its
// write goes through at once, for the take-over has undone its store before
// the box, and the box comes once.
TEST_F(EinlesenTest, AnotherProgramWritesWhileTheTakeOversFailureIsShown)
{
    // Works as a recording prompter that also plays the other program: for each message box it
    // opens a second connection and tries one insert. The grouping question does not come through
    // message(), so a take-over with one failure box gives one write.
    struct OtherProgramWrites : velmora::postelo::test::RecordingPrompter
    {
        void message(Icon icon, const QString& title, const QString& text) override
        {
            RecordingPrompter::message(icon, title, text);
            db::Database other;
            db::OpenOptions o;
            // Long, for a slow machine: a lock held over the box would never go.
            o.busyTimeoutMs = 30000;
            // A failed open leaves `written` at 0, so the check in the test body fails instead of
            // passing unnoticed.
            if (!other.open(path, db::databasePassword(), o))
                return;
            try {
                // The length of the text is bound merely as some number for the column; the test
                // counts the rows and does not look at their values.
                other
                    .prepare(QStringLiteral("INSERT INTO TabMorbekuEigene (Artikelnummer, Eigene, "
                                            "StandardUser) VALUES (?1, '1', 'hansi')"))
                    .bind(1, text.size())
                    .exec();
                ++written;
            } catch (const db::Error& e) {
                // The error is kept for the failure output and not thrown on, since this code runs
                // inside the take-over's own call to show a box.
                refused = e.message();
            }
        }
        QString path;
        int written = 0;
        QString refused;
    };
    struct Case
    {
        const char* name;
        const char* trigger; // a refusing trigger's event, or none
        bool group;
        const char* failure;
    };
    // The expected heading tells which part of the store failed: Käuferdaten for the customer's
    // row, Auktionsdaten for the group stamp, the sale's row and its date. The row without a
    // trigger uses a bad end date instead.
    const Case cases[] = {
        {"the customer's write", "INSERT ON Kunden", true,
         "Beim Speichern der Käuferdaten ist ein Fehler aufgetreten:\r"},
        {"the group's stamp", "UPDATE ON Auktionen", true,
         "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r"},
        {"the sale's write", "INSERT ON Auktionen", false,
         "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r"},
        {"the sale's end date", nullptr, true,
         "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r"},
    };
    seedOpenSales(2, QStringLiteral("alt"));
    OtherProgramWrites prompter;
    prompter.path = dbPath();
    // The pointer refers to a local object, so the fixture's prompter is put back at the end of
    // the test, before this one goes out of scope.
    setPrompter(&prompter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = contents();
        if (c.trigger)
            run(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + QLatin1String(c.trigger) +
                QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        Einlesen r;
        ASSERT_EQ(r.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
        if (!c.trigger)
            r.setBox(QStringLiteral("txtEndeDatum"), QStringLiteral("bald"));
        prompter.shown.clear();
        // In the case that refuses the group the question is still asked, because the two seeded
        // sales are open. Two boxes are therefore expected in every case.
        prompter.answers = {c.group};
        prompter.written = 0;
        EXPECT_FALSE(r.cmdUebernehmen());
        // The grouping question, then the one failure.
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_TRUE(prompter.shown[1].text.startsWith(QString::fromUtf8(c.failure)))
            << prompter.shown[1].text.toStdString();
        // A lock still held by the take-over while its box is shown would make the insert wait and
        // fail, leaving 0 here with the reason printed beside it.
        EXPECT_EQ(prompter.written, 1) << prompter.refused.toStdString();
        // The snapshot covers Kunden and Auktionen, so the row the other connection has just added
        // to TabMorbekuEigene does not disturb the comparison.
        EXPECT_EQ(contents(), before);
        if (c.trigger)
            run(QStringLiteral("DROP TRIGGER refuse"));
    }
    // One row for each of the four cases: what the other program wrote is not lost when the
    // take-over is undone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")), 4);
    setPrompter(&prompts);
}

// Another operation that fails while the take-over's failure box stands (its
// event loop runs a timer, say) shows its own box: nothing holds it back then.
TEST_F(EinlesenTest, AFailureWhileTheTakeOversBoxStandsShowsItsOwnBox)
{
    struct FailsMeanwhile : velmora::postelo::test::RecordingPrompter
    {
        void message(Icon icon, const QString& title, const QString& text) override
        {
            RecordingPrompter::message(icon, title, text);
            // The question is the first entry and the take-over's failure the second, so the extra
            // failure starts just there. Its own box is the third entry and returns at this line,
            // which keeps the call from repeating itself.
            if (shown.size() != 2)
                return;
            try {
                throw std::runtime_error("nebenher");
            } catch (...) {
                // The report is made inside the handler, where the thrown exception is the current
                // one; the call itself passes just the heading.
                reportFailure(
                    QStringLiteral("Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:"));
            }
        }
    };
    seedOpenSales(2, QStringLiteral("alt"));
    FailsMeanwhile prompter;
    setPrompter(&prompter);
    run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Kunden BEGIN SELECT RAISE(ABORT, "
                       "'verweigert'); END"));
    Einlesen r;
    ASSERT_EQ(r.cmdEinlesen(fixture("verkauf.txt")), Einlesen::Kind::Verkauf);
    prompter.answers = {true};
    EXPECT_FALSE(r.cmdUebernehmen());
    // The grouping question, the take-over's failure, then the other one.
    ASSERT_EQ(prompter.shown.size(), 3u);
    // The order matters: the take-over's failure stands first with its own heading, and the nested
    // one follows without replacing it.
    EXPECT_TRUE(prompter.shown[1].text.startsWith(
        QString::fromUtf8("Beim Speichern der Käuferdaten ist ein Fehler aufgetreten:\r")));
    EXPECT_TRUE(prompter.shown[2].text.startsWith(
        QStringLiteral("Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:\r")));
    setPrompter(&prompts);
}

// The database fills in the middle of a take-over, grouped or not, of a new
// buyer or of one on file. Whatever the limit, the store goes in whole or
// leaves nothing, and says so once: never a sale without its customer and group.
TEST_F(EinlesenTest, AFullDatabaseLeavesNoHalfTakeOver)
{
    struct Case
    {
        const char* name;
        bool group;
        const char* partyOnFile; // its number; none when the buyer is new
        int sharingTheNumber;    // sales that carry the buyer's number at the end
    };
    const QString number = QStringLiteral("20261212987654321");
    // A grouped take-over leaves 201 sales under the buyer's number, the 200 seeded ones and the
    // new one. Without grouping it is the new sale alone.
    const Case cases[] = {
        {"grouped, a new buyer", true, nullptr, 201},
        {"not grouped, a new buyer", false, nullptr, 1},
        {"not grouped, the buyer on file", false, "K1", 1},
    };
    // Short rows fill their pages: stamped with the longer number they need new ones.
    seedOpenSales(200, QStringLiteral("alt"));
    // The page limit and the update hook belong to one connection, so both are set on the
    // fixture's shared one, which the take-over writes through. The seeding and the snapshots use
    // others and are not limited.
    db::Database& d = connection();
    // The tables written, in order, whether kept or undone.
    QStringList written;
    // SQLite calls the hook for each row changed, even if the transaction is rolled back later. It
    // takes a plain function, so the lambda captures nothing and gets the list through the pointer
    // argument.
    sqlite3_update_hook(
        d.handle(),
        [](void* to, int, const char*, const char* table, sqlite3_int64) {
            static_cast<QStringList*>(to)->append(QString::fromUtf8(table));
        },
        &written);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.partyOnFile)
            seedParty(QString::fromLatin1(c.partyOnFile));
        // No free pages of the case before: each filling takes a new one.
        d.exec(QStringLiteral("VACUUM"));
        const std::vector<std::string> before = contents();
        db::Statement pageCount = d.prepare(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(pageCount.step());
        const qint64 pages = pageCount.number(0);
        // The reset ends the read, so that no statement is left active on this connection while
        // the take-overs run.
        pageCount.reset();
        bool stored = false;
        bool filledAfterTheCustomer = false;
        // The first limit is the current size, which allows no growth, and each round allows one
        // page more. Room thus runs out at a later point of the store each time, until the
        // take-over fits.
        for (qint64 limit = pages; !stored && limit < pages + 200; ++limit) {
            SCOPED_TRACE(limit - pages);
            d.exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(limit));
            written.clear();
            // The assignment is intended: the first success ends the loop before the checks meant
            // for a failed store.
            if ((stored = takeOver(c.group)))
                break;
            // Remembers whether in some failing round a Kunden row had already been written.
            // Without such a round the loop would not have shown that a customer is undone along
            // with his sale.
            filledAfterTheCustomer =
                filledAfterTheCustomer || written.contains(QStringLiteral("Kunden"));
            // This is also what the next round relies on: it has to start from the same rows, or
            // the growing limit would no longer be the only difference.
            ASSERT_EQ(contents(), before);
            // The grouping question, then the one failure.
            ASSERT_EQ(prompts.shown.size(), 2u);
            EXPECT_EQ(prompts.shown[1].icon, Prompter::Icon::Exclamation);
        }
        // The limit is lifted again, so that the next case can work without it until its own loop
        // begins.
        d.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_TRUE(filledAfterTheCustomer);
        ASSERT_TRUE(stored);
        // A buyer on file keeps his number K1; a new one gets the number formed from the day and
        // the item.
        const QString kept = c.partyOnFile ? QString::fromLatin1(c.partyOnFile) : number;
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE KundenNr = ?1"), {kept}),
            c.sharingTheNumber);
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE GruppenID = ?1"), {kept}),
            c.group ? c.sharingTheNumber : 0);
        // The seeded sales change together or not at all: after grouping none still carries "alt",
        // without it all 200 do.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE KundenNr = 'alt' AND "
                                       "GruppenID = 'alt'")),
                  c.group ? 0 : 200);
        // For the buyer on file this shows an update in place: his number stays K1, while "Alter
        // Name" gives way to the name in the mail.
        EXPECT_EQ(row(QStringLiteral("SELECT KundenNr, Name FROM Kunden")),
                  (QStringList{kept, QStringLiteral("Seán O'Neill")}));
        // Restores the start for the next case. The new sale is deleted first, since the update
        // that follows has no condition and would stamp it too.
        run(QStringLiteral(
            "DELETE FROM Kunden; DELETE FROM Auktionen WHERE AuktionsNr = '987654321'; "
            "UPDATE Auktionen SET KundenNr = 'alt', GruppenID = 'alt'"));
    }
    // The hook holds the address of the local list, so it is removed before that list goes out of
    // scope.
    sqlite3_update_hook(d.handle(), nullptr, nullptr);
}

// The buyer is on file but his number cannot be had: grouped or not, the
// store fails with the same message, and the open sales keep their group
// rather than being stamped with an empty one, nor is the sale stored without
// its customer.
TEST_F(EinlesenTest, WithoutThePartysNumberNothingIsStored)
{
    // Three ways to miss the number: the row holds Null, reading the column is an error, or the
    // column reads as Null although the row has a value.
    enum class Number { Null, Refused, ReadAsNull };
    struct Case
    {
        const char* name;
        Number number;
        const char* failure;
    };
    const Case cases[] = {
        {"a row without number", Number::Null,
         "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r94: Unzulässige Verwendung "
         "von Null"},
        {"a number the authorizer refuses", Number::Refused,
         "Beim Laden der GruppenID ist ein Fehler aufgetreten:\r"},
        {"a number the authorizer reads as Null", Number::ReadAsNull,
         "Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r94: Unzulässige Verwendung "
         "von Null"},
    };
    seedOpenSales(2, QStringLiteral("G7"));
    for (const Case& c : cases) {
        QString groupedFailure;
        // The grouped run comes first because its message is kept and then compared with that of
        // the ungrouped run.
        for (const bool group : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (group ? ", grouped" : ", not grouped"));
            seedParty(c.number == Number::Null ? QString() : QStringLiteral("G7"));
            const std::vector<std::string> before = contents();
            // Held until the connection closes below, and the authorizer with it.
            int answer = c.number == Number::Refused ? SQLITE_DENY : SQLITE_IGNORE;
            // SQLITE_DENY makes a statement that reads the column fail, while SQLITE_IGNORE lets
            // it run and yields Null for the column. The row without a number needs no authorizer.
            if (c.number != Number::Null)
                sqlite3_set_authorizer(
                    connection().handle(),
                    [](void* answer, int action, const char* table, const char* column, const char*,
                       const char*) {
                        // The answer applies to reads of KundenNr in Kunden alone. Everything else
                        // gets SQLITE_OK, so the store gets as far as needing the number.
                        return action == SQLITE_READ && qstricmp(table, "Kunden") == 0 &&
                                       qstricmp(column, "KundenNr") == 0
                                   ? *static_cast<const int*>(answer)
                                   : SQLITE_OK;
                    },
                    &answer);
            EXPECT_FALSE(takeOver(group));
            closeConnection();
            // The snapshot is read over another connection, without the authorizer, and so sees
            // the numbers as they are stored. A group "G7" stamped over with an empty one would
            // show here.
            EXPECT_EQ(contents(), before);
            // The grouping question, then the one failure.
            ASSERT_EQ(prompts.shown.size(), 2u);
            const auto& box = prompts.shown.back();
            EXPECT_EQ(box.icon, Prompter::Icon::Exclamation);
            EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.failure)))
                << box.text.toStdString();
            if (group) {
                groupedFailure = box.text;
            } else {
                EXPECT_EQ(box.text, groupedFailure);
            }
            // The seeded buyer is removed, or the next run would add a second row under the same
            // name.
            run(QStringLiteral("DELETE FROM Kunden"));
        }
    }
}

TEST_F(EinlesenTest, AddressRulesBeforeTheNameRulesSeeNoNames)
{
    // In this file the rule for the address block stands before the two rules that read the member
    // names. The mail is the one that the shipped definitions read without complaint, so the
    // changed rules cause the failure.
    suite.writeFile(QStringLiteral("bin/Postelo.ini"),
                    "[Sofortkauf]\n#Käuferdaten1#=Adresse des Käufers:/Ende\nName:/=xxx/Name\n"
                    "Mitgliedsname des Verkäufers:/=Lieferanten/ebayName\n"
                    "Mitgliedsname des Käufers:/=Kunden/ebayName\nArtikelnummer:/=Auktionen/ArtikelNr\n");
    // The loaded definitions are emptied and then set up again through subInitApp. The file has to
    // be written before that call for its rules to take effect.
    felder() = FieldDefinitions();
    subInitApp();
    // The names are not yet known when the address rule needs them to choose a side, so the mail
    // is refused with the same message as one whose names do not match the settings.
    EXPECT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::None);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("Verkäufer- und Käufer-Name aus der Email")));
}

} // namespace
