/*
 * Checks how values are cut out of mail text and how the rules for that are read from Postelo.ini.
 * The first two tests call funGetData and findText directly, one with a table of cases, the other
 * with random strings compared against QString::indexOf. Most FelderTest cases write a definitions
 * file, run subGetFelder, and then inspect the object behind felder() together with the messages
 * collected in prompts. That object outlives a single call, so new file content needs a reset
 * before it is read.
 */
#include "mail-manager/core/Felder.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/tests/PosteloFixture.h"

#include <random>

using namespace velmora::postelo;
using velmora::postelo::test::PosteloFixture;

namespace {

TEST(FunGetData, CutsBetweenMarkers)
{
    struct Case
    {
        const char* text;
        const char* key;
        // An empty end marker cuts the value at the first CR LF. One that is given but not found,
        // like "zzz", falls back to an empty line as the end, and without such a line the value
        // runs to the end of the text.
        const char* end;
        const char* expected;
    };
    // "[nicht angegeben]" ends the value at its bracket although no line end follows. Ordinary
    // blanks in front of a value are dropped, so " 12,50" behind "Preis:" comes back as "12,50".
    const Case cases[] = {
        {"a Preis: 12,50\r\nMenge: 1", "Preis:", "", "12,50"},
        {"Preis: 12,50", "Preis:", "", "12,50"},                    // no CR LF: to the end
        {"x", "fehlt", "", ""},                                      // start marker missing
        {"Preis:\r\n\r\nMenge: 1", "Preis:", "Menge", ""},           // empty line right behind
        {"Text: [nicht angegeben] und mehr", "Text:", "", "[nicht angegeben]"},
        {"  Anfang\r\nzwei", "", "", "Anfang"},                      // empty start marker
        {"k: wort \r\n\r\nmehr", "k:", "zzz", "wort "},              // blank before the empty line stays
        {"k: a\r\rb", "k:", "zzz", "a"},
        {"k: a\n\nb", "k:", "zzz", "a"},
        {"k:\xc2\xa0" "a\xc2\xa0", "k:", "", "\xc2\xa0" "a\xc2\xa0"}, // non-breaking spaces stay
        {"k: \t \r\n \r\n", "k:", "zzz", ""},
        {"A: 1/B: 2", "A:", "/", "1"},
        {"case: x", "Case:", "", ""},
        // Several lines: CR LF CR LF wins over an earlier CR CR, which wins over LF LF.
        {"k: a\r\rb\r\n\r\nc", "k:", "zzz", "a\r\rb"},
        {"k: a\n\nb\r\rc", "k:", "zzz", "a\n\nb"},
        {"k: a\nb\n\nc", "k:", "zzz", "a\nb"},
        {"k: a\r\nb", "k:", "zzz", "a\r\nb"},
        {"Menge: 1\r\nMenge: 2\r\n", "Menge:", "", "1"},          // the first occurrence
        {"xx Artikelnummer: 5\r\n", "Artikelnummer: ", "\r\n", "5"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its input, since EXPECT_EQ lets the loop run on.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(funGetData(QString::fromUtf8(c.text), QString::fromUtf8(c.key), QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FindText, AgreesWithIndexOf)
{
    // Short alphabets give many near misses, long texts the eight-wide search.
    const QString alphabet = QStringLiteral("ab\r\n\u00e4\u20ac");
    // The fixed seed repeats the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937 rng(17);
    auto text = [&](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += alphabet.at(int(rng() % alphabet.size()));
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString hay = text(int(rng() % 60));
        QString part = text(int(rng() % 5));
        // The empty check comes first because the modulo by hay.size() below would otherwise
        // divide by zero.
        if (!hay.isEmpty() && rng() % 2)
            part = hay.mid(int(rng() % hay.size()), int(rng() % 6)); // a piece that occurs
        // Runs up to two past the end: for a text of 10 characters the start lies between 0 and
        // 12, which also covers searches that begin behind the last character.
        const qsizetype from = qsizetype(rng() % (hay.size() + 3));
        ASSERT_EQ(findText(hay, part, from), hay.indexOf(part, from, Qt::CaseSensitive))
            << hay.toUtf8().toPercentEncoding().constData() << " / " << part.toUtf8().toPercentEncoding().constData()
            << " from " << from;
    }
}

class FelderTest : public PosteloFixture
{
protected:
    // Replaces the definitions file and drops what was parsed before, so the next subGetFelder
    // starts from empty optionals and markers.
    void definitions(const QByteArray& body)
    {
        suite.writeFile(QStringLiteral("bin/Postelo.ini"), body);
        felder() = FieldDefinitions();
    }
};

TEST_F(FelderTest, SectionsBecomeTablesInFileOrderWithMarkers)
{
    definitions("[Sofortkauf]\n#Betreff#=x/y\n#Verkäuferdaten1#=VA:/VE:\n#Verkäuferdaten2#=VA2:/VE2:\n"
                "#Käuferdaten1#=KA:/KE:\n#Käuferdaten2#=KA2:/KE2:\nMitgliedsname des Käufers:/=Kunden/ebayName\n"
                "Name: /=xxx/Name/egal\n[Kauf]\n#Verkäuferdaten1#=a/b=c/d\nArtikelnummer:/=Auktionen/ArtikelNr\n"
                "[Verkauf]\n#Betreff#=nur das\n");
    subGetFelder();
    const FieldDefinitions& d = felder();
    ASSERT_TRUE(d.FelderSofortkauf.has_value());
    // Seven lines stand in the section, but the five "#...#" ones are no rules here, which leaves
    // two.
    ASSERT_EQ(d.FelderSofortkauf->size(), 2);
    EXPECT_EQ(d.FelderSofortkauf->at(0).sKey, QStringLiteral("Mitgliedsname des Käufers:"));
    EXPECT_EQ(d.FelderSofortkauf->at(0).sTabelle, QStringLiteral("Kunden"));
    EXPECT_EQ(d.FelderSofortkauf->at(1).sKey, QStringLiteral("Name: "));
    // The target "xxx/Name/egal" has three parts; the second is the field and the third does not
    // end up in it.
    EXPECT_EQ(d.FelderSofortkauf->at(1).sFeld, QStringLiteral("Name"));
    // Start and end marker of the first pair come before those of the second, so index 2 is the
    // start of pair two.
    EXPECT_EQ(d.sVerkaeuferdaten, (std::array<QString, 4>{QStringLiteral("VA:"), QStringLiteral("VE:"),
                                                          QStringLiteral("VA2:"), QStringLiteral("VE2:")}));
    EXPECT_EQ(d.sKaeuferdaten[2], QStringLiteral("KA2:"));
    // In Kauf a marker line is a rule line like any other.
    ASSERT_TRUE(d.FelderKauf.has_value());
    EXPECT_EQ(d.FelderKauf->at(0).sKey, QStringLiteral("#Verkäuferdaten1#"));
    EXPECT_EQ(d.FelderKauf->at(0).sEnde, QString());
    EXPECT_EQ(d.FelderKauf->at(0).sTabelle, QStringLiteral("a"));
    // A section holding nothing but "#Betreff#" yields no table at all, not an empty one.
    EXPECT_FALSE(d.FelderVerkauf.has_value());
    // "#Verkäuferdaten1#=a/b=c/d" has no "/" on its key side.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Fehler beim Lesen von: #Verkäuferdaten1#=a/b=c/d")});

    prompts.shown.clear();
    // A copy is needed because felder() refers to the live object. Reading a second time must not
    // append the same rules again.
    const FieldDefinitions first = felder();
    subGetFelder();
    EXPECT_EQ(felder().FelderSofortkauf->size(), first.FelderSofortkauf->size());
    EXPECT_EQ(felder().FelderKauf->size(), 2);
}

TEST_F(FelderTest, BrokenLinesReportAndStillTakeTheirPlace)
{
    definitions("[Verkauf]\nohne Gleichheitszeichen\nPreis:=Auktionen/Preis\nMenge:/=Auktionen\nok:/=Auktionen/Titel\n");
    subGetFelder();
    ASSERT_TRUE(felder().FelderVerkauf.has_value());
    // Three of the four lines are broken: no "=", no "/" on the key side, and no field behind the
    // table. Each still fills a slot, so the good line sits at index 3.
    EXPECT_EQ(felder().FelderVerkauf->size(), 4);
    EXPECT_EQ(felder().FelderVerkauf->at(3).sFeld, QStringLiteral("Titel"));
    EXPECT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Fehler beim Lesen von: ohne Gleichheitszeichen"));
}

TEST_F(FelderTest, ShippedFileHasAllThreeKinds)
{
    useShippedDefinitions();
    EXPECT_TRUE(felder().FelderSofortkauf.has_value());
    EXPECT_TRUE(felder().FelderKauf.has_value());
    EXPECT_TRUE(felder().FelderVerkauf.has_value());
    EXPECT_FALSE(felder().sKaeuferdaten[0].isEmpty());
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
