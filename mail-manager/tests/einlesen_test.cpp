#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/tests/PosteloFixture.h"

#include <QFile>

using namespace velmora::postelo;
using velmora::postelo::test::PosteloFixture;

namespace {

QString fixture(const char* name)
{
    QFile f(QStringLiteral(POSTELO_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The mail with its line breaks as CR LF, LF or CR alone.
QString withBreaks(QString lf, const char* breaks)
{
    lf.replace(QLatin1String("\n"), QLatin1String(breaks));
    return lf;
}

class EinlesenTest : public PosteloFixture
{
protected:
    EinlesenTest()
    {
        QFile shipped(QStringLiteral(POSTELO_SOURCE_DIR "/bin/Postelo.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        suite.writeFile(QStringLiteral("bin/Postelo.ini"), shipped.readAll());
        felder() = FieldDefinitions();
        subInitApp();
    }
    Einlesen reader;
};

TEST_F(EinlesenTest, PurchaseMailFillsSupplierAndSaleForEveryKindOfLineBreak)
{
    for (const char* breaks : {"\r\n", "\n", "\r"}) {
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
        EXPECT_EQ(a.Betrag, QStringLiteral("17,40"));
        EXPECT_EQ(a.Menge, QStringLiteral("1"));
        EXPECT_EQ(a.EndeDatum, QStringLiteral("10.12.2026 20:00:00"));
        EXPECT_EQ(a.Versandkosten, QStringLiteral("4,90"));
        EXPECT_EQ(a.Versandversicherung, QStringLiteral("1,00"));
        EXPECT_EQ(a.Bezahlung, QStringLiteral("Überweisung, PayPal"));
        EXPECT_EQ(a.Versandinfos, QStringLiteral("EUR 4,90 Versandversicherung: 1,00"));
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
    ASSERT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::Sofortkauf);
    EXPECT_EQ(reader.frameCaption(), QStringLiteral("Verkäuferdaten"));
    EXPECT_EQ(reader.lieferant().Name, QStringLiteral("Vera Verkäuferin"));
    EXPECT_EQ(reader.box(QStringLiteral("txtName")), QStringLiteral("Vera Verkäuferin"));

    // A name that differs only in case does not match.
    settings().Username = QStringLiteral("Kaeufer_Z");
    EXPECT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::None);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Verkäufer- und Käufer-Name aus der Email stimmen nicht mit dem "
                                   "eingestellten ebay-Namen überein!\rDie Email kann nicht verarbeitet werden.")});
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
        EXPECT_EQ(Einlesen::classify(QString::fromUtf8(c.text)), c.kind);
    }
}

TEST_F(EinlesenTest, EmptyClipboardAndForeignTextsStoreNothing)
{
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
    EXPECT_EQ(reader.auktion().EndeDatum, QStringLiteral("12.12.2026"));
    EXPECT_EQ(reader.box(QStringLiteral("txtVersandinfos")), QStringLiteral("EUR "));
    EXPECT_EQ(reader.auktion().Versandinfos, QStringLiteral("EUR"));
    EXPECT_FALSE(reader.canTakeOver());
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
    EXPECT_EQ(k.KundenNr, QStringLiteral("20261212987654321"));
    EXPECT_EQ(row(QStringLiteral("SELECT Titel, KundenNr, ebayName, EndeDatum FROM Auktionen")),
              (QStringList{QStringLiteral("Spielzeugeisenbahn H0"), QStringLiteral("20261212987654321"),
                           QStringLiteral("kaeufer_y"), QStringLiteral("2026-12-11 19:30:15")}));
    EXPECT_TRUE(prompts.shown.empty());

    // A second sale of the same buyer: both are grouped under the customer number.
    Einlesen second;
    QString mail = fixture("verkauf.txt");
    mail.replace(QStringLiteral("987654321"), QStringLiteral("111222333"));
    ASSERT_EQ(second.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
    prompts.answers = {true};
    ASSERT_TRUE(second.cmdUebernehmen());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Es wurden noch Auktionen gefunden die von dem gleichen ebayuser sind "
                             "und noch nicht bezahlt worden sind.. Sollen die Auktionen gruppiert werden?"));
    const auto group = funLoadAuktiongruppiert(QStringLiteral("20261212987654321"));
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->size(), 2);
    EXPECT_TRUE(checkgruppierteMails(QStringLiteral("20261212987654321")));
}

TEST_F(EinlesenTest, PurchaseTakeOverAsksForKnownItemNumbers)
{
    ASSERT_EQ(reader.cmdEinlesen(fixture("kauf.txt")), Einlesen::Kind::Kauf);
    reader.setBox(QStringLiteral("txtName"), QStringLiteral("Jürgen Händler-Korrigiert"));
    ASSERT_TRUE(reader.cmdUebernehmen());
    tKunde l;
    ASSERT_TRUE(funLoadKunde(l, QStringLiteral("haendler_x")));
    EXPECT_EQ(l.Name, QStringLiteral("Jürgen Händler-Korrigiert"));
    EXPECT_TRUE(l.Lieferant);

    Einlesen again;
    ASSERT_EQ(again.cmdEinlesen(fixture("kauf.txt")), Einlesen::Kind::Kauf);
    prompts.answers = {false};
    EXPECT_FALSE(again.cmdUebernehmen());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen")), 1);
}

TEST_F(EinlesenTest, AddressRulesBeforeTheNameRulesSeeNoNames)
{
    suite.writeFile(QStringLiteral("bin/Postelo.ini"),
                    "[Sofortkauf]\n#Käuferdaten1#=Adresse des Käufers:/Ende\nName:/=xxx/Name\n"
                    "Mitgliedsname des Verkäufers:/=Lieferanten/ebayName\n"
                    "Mitgliedsname des Käufers:/=Kunden/ebayName\nArtikelnummer:/=Auktionen/ArtikelNr\n");
    felder() = FieldDefinitions();
    subInitApp();
    EXPECT_EQ(reader.cmdEinlesen(fixture("sofortkauf.txt")), Einlesen::Kind::None);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("Verkäufer- und Käufer-Name aus der Email")));
}

} // namespace
