/*
 * Checks that the calculator's inputs survive a save and a load through the ini file, down to the
 * exact bytes written. The round-trip tests fill one CalculatorForm, write it with saveInputs and
 * read it into a second form, so that nothing but the file can carry a value across. Names and
 * values are stored scrambled with a checksum, and the last test damages single entries to see
 * what loading falls back to.
 */
#include "fee-calculator/core/CalculatorForm.h"
#include "fee-calculator/core/SavedInputs.h"

#include "common/settingsfile/modIni.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

// googletest builds this fixture anew for each test, and its helpers work on the one path that
// file() gives.
class SavedInputs : public testing::Test
{
protected:
    QString file() const { return m_suite.binDir() + QStringLiteral("/Presido.ini"); }
    // A file that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    QByteArray bytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A window as it loads: tables, then the saved inputs.
    void start(CalculatorForm& f) const
    {
        f.subInitApp();
        loadInputs(f, file());
    }
    QString scrambled(const QString& plain) const
    {
        return savedInputsIni().funIni_Krypt(plain);
    }
    // Replaces the stored text of one entry in a file that saveInputs has already written. The key
    // is plain and gets scrambled here, but the value must come in its stored form, scrambled or
    // deliberately malformed. A failed ASSERT leaves only this helper, not the calling test.
    void store(const char* key, const QString& storedValue) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        const QString k = scrambled(QString::fromLatin1(key)) + QLatin1Char('=');
        const qsizetype at = text.indexOf(k);
        ASSERT_GE(at, 0) << key;
        // The newline stays outside the replaced range, so the entries after this one keep their
        // own lines.
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        text.replace(at, end - at, k + storedValue);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    velmora::test::TempSuite m_suite;
};

TEST_F(SavedInputs, FirstStartLoadsDefaults)
{
    CalculatorForm f;
    start(f);
    EXPECT_EQ(f.text(Box::Startpreis), QString());
    EXPECT_EQ(f.text(Box::AnzahlArtikel), QStringLiteral("1"));
    EXPECT_EQ(f.text(Box::AnzahlFotos), QStringLiteral("1"));
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QString());
    EXPECT_EQ(f.articleKind(), NormalArticle);
    EXPECT_EQ(f.netto(), 0);
    EXPECT_EQ(f.postage().loptVersandart, Letter);
    EXPECT_EQ(f.postage().loptBriefOption, 0);
    EXPECT_EQ(f.postage().briefShown, 0);
    // 0,55 is the price of the first letter product, selected without any click.
    EXPECT_EQ(f.frameCaption(1), QStringLiteral("Versandkosten:  0,55 €"));
    EXPECT_EQ(f.versKaeufer(), 0);
    EXPECT_EQ(f.versandKaeufer(), 1);
    EXPECT_FALSE(QFile::exists(file())) << "loading writes nothing";
}

TEST_F(SavedInputs, TheFileHoldsTheScrambledEntriesInOrder)
{
    CalculatorForm f;
    start(f);
    f.setText(Box::Startpreis, QStringLiteral("1,00 €"));
    f.setText(Box::Hoehe, QStringLiteral("12"));
    saveInputs(f, file());
    const QByteArray first = bytes();

    // "Save" under the key's first four characters "PtYg", then its sum 399.
    EXPECT_TRUE(first.startsWith("[03152F023993]\n")) << first.left(40).toStdString();
    const char* const keys[] = {
        "Start", "SofortKaufen", "AnzahlArtikel", "ArtikelArt0", "ArtikelArt1", "ArtikelArt2",
        "Netto", "AnzahlFotos", "Optionen01", "Optionen02", "Optionen03", "Optionen04",
        "Optionen05", "Optionen06", "Optionen07", "Optionen08", "Optionen09", "Optionen10",
        "Optionen11", "Optionen12", "Optionen13", "Optionen14", "Laenge", "Breite", "Hoehe",
        "Gewicht", "Manuell", "Versandkosten", "VersandArt", "VersandBrief", "VersandPaekchen",
        "VersandPaket", "Versandoptionen00", "Versandoptionen01", "Versandoptionen02",
        "Versandoptionen03", "Versandoptionen04", "Versandoptionen05", "Versandoptionen06",
        "Versandoptionen07", "Versandoptionen08", "Verkaufspreis", "AnzahlVerkauft",
        "VersandKaeufer", "Versandeffektiv", "VersandkostenPauschal"};
    // Values stand in the order of the keys. The three ArtikelArt entries are one flag per kind,
    // and -1 marks a product group without a selection, here small parcel and parcel, because a
    // letter is chosen.
    const char* const values[] = {
        "1,00 €", "", "1", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
        "0", "0", "0", "0", "0", "", "", "12", "", "0", "", "0", "0", "-1", "-1", "0", "0", "0",
        "0", "0", "0", "0", "0", "0", "", "", "0", "0", ""};
    // Both arrays are read with one index, so a missing entry must stop the build rather than
    // shift the rest.
    static_assert(std::size(keys) == 46 && std::size(values) == 46);
    QByteArray expected = "[" + scrambled(QStringLiteral("Save")).toUtf8() + "]\n";
    for (int i = 0; i < 46; ++i)
        expected += scrambled(QString::fromLatin1(keys[i])).toUtf8() + '=' +
                    scrambled(QString::fromUtf8(values[i])).toUtf8() + '\n';
    EXPECT_EQ(first, expected);

    saveInputs(f, file());
    EXPECT_EQ(bytes(), first) << "saving twice gives the same file";
}

TEST_F(SavedInputs, EveryInputComesBackButTheManualFlag)
{
    CalculatorForm f;
    start(f);
    f.setText(Box::Startpreis, QStringLiteral("5 €"));
    f.setText(Box::SofortKaufenPreis, QStringLiteral("1.234,56"));
    f.setText(Box::AnzahlArtikel, QStringLiteral("3"));
    f.clickArticleKind(Motorcycle);
    f.setNetto(1);
    f.setText(Box::AnzahlFotos, QStringLiteral("7"));
    for (int o : {4, 5, 13})
        f.setOption(o, 1);
    f.setText(Box::Laenge, QStringLiteral("300"));
    f.setText(Box::Breite, QStringLiteral("200"));
    f.setText(Box::Hoehe, QStringLiteral("100"));
    f.setText(Box::Gewicht, QStringLiteral("4000"));
    f.clickKind(Parcel);
    f.clickPaketOption(1);
    f.setExtra(1, true);
    f.setExtra(5, true);
    f.setText(Box::Manuell, QStringLiteral("7,5"));
    f.setText(Box::Verkaufspreis, QStringLiteral("80"));
    f.setText(Box::AnzahlVerkaufte, QStringLiteral("2"));
    f.setVersKaeufer(1);
    f.setText(Box::VersKaeufer, QStringLiteral("4,90"));
    // Typing the manual price has set the flag. Were it still 0 here, the check for 0 after
    // loading would prove nothing.
    ASSERT_EQ(f.manuell(), 1);
    ASSERT_TRUE(saveInputs(f, file()));

    CalculatorForm g;
    start(g);
    for (int b = 0; b < kBoxCount; ++b)
        EXPECT_EQ(g.text(Box(b)), f.text(Box(b))) << b;
    EXPECT_EQ(g.articleKind(), Motorcycle);
    EXPECT_EQ(g.netto(), 1);
    for (int o = 1; o < kOptionCount; ++o)
        EXPECT_EQ(g.option(o), f.option(o)) << o;
    // No call above sets this option; it follows from the buy-it-now price.
    EXPECT_EQ(g.option(kBuyItNow), 1);
    EXPECT_EQ(g.postage().loptVersandart, Parcel);
    EXPECT_EQ(g.postage().paketShown, 1);
    EXPECT_TRUE(g.postage().extras[1].ticked);
    EXPECT_TRUE(g.postage().extras[5].ticked);
    EXPECT_EQ(g.manuell(), 0) << "the product's postage counts after a restart";
    // Parcel option 1 plus the two ticked extras make 17.20; the 7,5 still standing in the manual
    // box does not count.
    EXPECT_DOUBLE_EQ(g.postage().dVersand, 9.70 + 3.50 + 4.00);
    EXPECT_EQ(g.versandKaeufer(), 1);
    // Recomputing a copy must change nothing, so loading has to leave a statement already worked
    // out from the loaded inputs.
    EXPECT_EQ(g.statement().labels, [&] {
        CalculatorForm h = g;
        h.subKosten();
        return h.statement().labels;
    }());
    // A buy-it-now price can fill the selling price too, so 80 instead of 1234.56 shows that the
    // saved selling price counts.
    EXPECT_DOUBLE_EQ(g.fees().dVerkaufspreis, 80);
    EXPECT_DOUBLE_EQ(g.fees().dAngebotsgebuehr, 10.00);
}

TEST_F(SavedInputs, ClearedShippingComesBackWithoutSelection)
{
    CalculatorForm f;
    start(f);
    // A cleared form differs from a first start: it has no shipping kind, one article sold and the
    // opposite payer settings. These must come back from the file rather than turn into the
    // defaults.
    f.clear();
    saveInputs(f, file());
    CalculatorForm g;
    start(g);
    EXPECT_EQ(g.postage().loptVersandart, -1);
    EXPECT_EQ(g.postage().kindShown, -1);
    EXPECT_EQ(g.versKaeufer(), 1);
    EXPECT_EQ(g.versandKaeufer(), 0);
    EXPECT_EQ(g.text(Box::AnzahlVerkaufte), QStringLiteral("1"));
}

TEST_F(SavedInputs, LongTextsComeBackWhole)
{
    CalculatorForm f;
    start(f);
    const QString longText = QString(200, QLatin1Char('9')) + QStringLiteral(",5");
    f.setText(Box::Verkaufspreis, longText);
    saveInputs(f, file());
    // 202 characters scramble to 404 hexadecimal digits before the checksum. The ASSERT keeps a
    // shorter test text from passing unnoticed.
    ASSERT_GT(scrambled(longText).size(), 254);
    CalculatorForm g;
    start(g);
    EXPECT_EQ(g.text(Box::Verkaufspreis), longText);
}

TEST_F(SavedInputs, TamperedValuesLoadAsEmptyOrZero)
{
    CalculatorForm f;
    start(f);
    f.setText(Box::Startpreis, QStringLiteral("12,50"));
    f.setText(Box::SofortKaufenPreis, QStringLiteral("20"));
    f.setNetto(1);
    f.clickKind(SmallParcel);
    // store() edits existing entries, so a complete file has to be written first.
    saveInputs(f, file());

    // Checksum digits changed, digit count kept.
    QString price = scrambled(QStringLiteral("12,50"));
    // The last character is the digit count, so size() - 2 is the final checksum digit. For 12,50
    // the sum is 49 + 50 + 44 + 53 + 48 = 244, and its last 4 becomes 1.
    const qsizetype digit = price.size() - 2;
    price[digit] = price[digit] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    store("Start", price);
    store("SofortKaufen", QStringLiteral("ZZ12"));        // not hexadecimal
    store("Netto", QStringLiteral("9"));                  // shorter than its digit count
    // From here on the entries unscramble properly, and loading has to reject the value itself:
    // kind 17 becomes no selection, box value 7 becomes 0.
    store("VersandArt", scrambled(QStringLiteral("17"))); // no such kind
    store("VersandPaekchen", scrambled(QStringLiteral("5")));
    store("Optionen05", scrambled(QStringLiteral("7")));  // no such box value

    CalculatorForm g;
    start(g);
    EXPECT_EQ(g.text(Box::Startpreis), QString());
    EXPECT_EQ(g.text(Box::SofortKaufenPreis), QString());
    EXPECT_EQ(g.netto(), 0);
    EXPECT_EQ(g.option(5), 0);
    EXPECT_EQ(g.postage().loptVersandart, -1);
    // Without a shipping kind no product is priced, so the postage is 0.
    EXPECT_DOUBLE_EQ(g.postage().dVersand, 0);
}

} // namespace
