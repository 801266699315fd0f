/*
 * Drives a CalculatorForm without a window, through its setters and clicks, and reads back texts,
 * spinners, captions and fees. The fixture runs subInitApp before each test, so every case starts
 * from the same state. Many checks concern side effects: writing one box can move its spinner,
 * tick an option, select a postage mode or change the statement.
 */
#include "fee-calculator/core/CalculatorForm.h"

#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

struct Form : testing::Test
{
    CalculatorForm f;
    void SetUp() override { f.subInitApp(); }
};

TEST_F(Form, StartUpShowsNoShippingAndDesignTexts)
{
    EXPECT_EQ(f.frameCaption(0), QStringLiteral("Angebotsgebühr:  0,00 €     Gesamtgebühr:  0,00 €"));
    EXPECT_EQ(f.frameCaption(1), QStringLiteral("Versandkosten:  0,00 €"));
    EXPECT_EQ(f.frameCaption(2), QStringLiteral("Verkaufsprovision:  0,00 €"));
    EXPECT_EQ(f.postage().kindShown, -1);
    EXPECT_FALSE(f.postage().extras[3].enabled);
    EXPECT_EQ(f.priceTexts()[8], QStringLiteral("ein Artikel: 14,95 € / mehr Artikel: 17,95 €"));
    // Spinner and count run in opposite directions: the article spinner holds 32001 - count and
    // the photo spinner 13 - count, so a count of 1 reads 32000 and 12.
    EXPECT_EQ(f.spinner(Spinner::Artikel), 32000);
    EXPECT_EQ(f.spinner(Spinner::Fotos), 12);
}

TEST_F(Form, CountBoxesNeverHoldLessThanOne)
{
    for (const char* typed : {"0", "", "abc", "-4"}) {
        SCOPED_TRACE(typed);
        // Starting from 3 makes the return to 1 visible in both box and spinner.
        f.setText(Box::AnzahlArtikel, QStringLiteral("3"));
        f.setText(Box::AnzahlArtikel, QString::fromUtf8(typed));
        EXPECT_EQ(f.text(Box::AnzahlArtikel), QStringLiteral("1"));
        EXPECT_EQ(f.spinner(Spinner::Artikel), 32000);
        f.setText(Box::AnzahlFotos, QStringLiteral("3"));
        f.setText(Box::AnzahlFotos, QString::fromUtf8(typed));
        EXPECT_EQ(f.text(Box::AnzahlFotos), QStringLiteral("1"));
        EXPECT_EQ(f.spinner(Spinner::Fotos), 12);
    }
}

TEST_F(Form, LargeCountsAreBoundedAndSpinnersFollow)
{
    f.setText(Box::AnzahlArtikel, QStringLiteral("40000"));
    EXPECT_EQ(f.text(Box::AnzahlArtikel), QStringLiteral("32000"));
    EXPECT_EQ(f.spinner(Spinner::Artikel), 1);
    f.setText(Box::AnzahlFotos, QStringLiteral("20"));
    EXPECT_EQ(f.text(Box::AnzahlFotos), QStringLiteral("12"));
    EXPECT_EQ(f.spinner(Spinner::Fotos), 1);
    // The 20 typed photos count as 12, of which 11 are charged.
    EXPECT_NEAR(f.fees().dZusatzoptionen, 11 * 0.15, 1e-12);

    f.setText(Box::AnzahlVerkaufte, QStringLiteral("99999"));
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QStringLiteral("32000"));
    EXPECT_EQ(f.spinner(Spinner::Verkaufte), 1);
    f.setText(Box::AnzahlVerkaufte, QStringLiteral("-3"));
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QStringLiteral("0"));
    // The sold count may be 0, so its spinner reaches one step higher: 32001 - 0.
    EXPECT_EQ(f.spinner(Spinner::Verkaufte), 32001);
    f.setText(Box::AnzahlVerkaufte, QString());
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QString()) << "an empty sold count stays empty";
}

TEST_F(Form, SpinnersWriteTheirCountIntoTheBox)
{
    // 32001 - 31996 = 5 articles; below, 13 - 9 = 4 photos, of which three cost 0.45.
    f.setSpinner(Spinner::Artikel, 31996);
    EXPECT_EQ(f.text(Box::AnzahlArtikel), QStringLiteral("5"));
    f.setSpinner(Spinner::Fotos, 9);
    EXPECT_EQ(f.text(Box::AnzahlFotos), QStringLiteral("4"));
    EXPECT_NEAR(f.fees().dZusatzoptionen, 0.45, 1e-12);
    f.setSpinner(Spinner::Verkaufte, 32001);
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QStringLiteral("0"));
    // 40 is out of range, so the spinner stops at 12, which means a count of 1.
    f.setSpinner(Spinner::Fotos, 40);
    EXPECT_EQ(f.spinner(Spinner::Fotos), 12);
    EXPECT_EQ(f.text(Box::AnzahlFotos), QStringLiteral("1"));
}

TEST_F(Form, BuyItNowOptionFollowsBothPrices)
{
    f.setText(Box::Startpreis, QStringLiteral("5"));
    EXPECT_EQ(f.option(kBuyItNow), 0);
    f.setText(Box::SofortKaufenPreis, QStringLiteral("10"));
    EXPECT_EQ(f.option(kBuyItNow), 1);
    EXPECT_NEAR(f.fees().dZusatzoptionen, 0.10, 1e-12);
    EXPECT_EQ(f.text(Box::Verkaufspreis), QStringLiteral("10")) << "the buy-it-now price is copied";
    // Emptying the start price unticks the option but leaves the copied selling price alone.
    f.setText(Box::Startpreis, QString());
    EXPECT_EQ(f.option(kBuyItNow), 0);
    EXPECT_EQ(f.text(Box::Verkaufspreis), QStringLiteral("10"));
    // A start price of 0,40 is too low to tick the option; 7 € ticks it, and the currency sign
    // does not disturb the reading.
    f.setText(Box::Startpreis, QStringLiteral("0,40"));
    EXPECT_EQ(f.option(kBuyItNow), 0);
    f.setText(Box::Startpreis, QStringLiteral("7 €"));
    EXPECT_EQ(f.option(kBuyItNow), 1);
    EXPECT_DOUBLE_EQ(f.fees().dAngebotsgebuehr, 0.45);
}

TEST_F(Form, TwoCategoriesAndNetRewriteThePriceLabels)
{
    f.setOption(kTwoCategories, 1);
    EXPECT_EQ(f.priceTexts()[5], QStringLiteral("2,00 €"));
    f.setNetto(1);
    EXPECT_EQ(f.priceTexts()[5], QStringLiteral("1,72 €"));
    f.setText(Box::Startpreis, QStringLiteral("1"));
    // 0.25 doubled is 0.50, and 0.50 / 1.16 = 0.431 shows as 0,43; the field below stays gross.
    EXPECT_EQ(f.frameCaption(0), QStringLiteral("Angebotsgebühr:  0,43 €     Gesamtgebühr:  0,43 €"));
    EXPECT_DOUBLE_EQ(f.fees().dAngebotsgebuehr, 0.50);
}

TEST_F(Form, ArticleKindAndSale)
{
    f.setText(Box::Verkaufspreis, QStringLiteral("5.000,00 €"));
    f.clickArticleKind(Vehicle);
    EXPECT_DOUBLE_EQ(f.fees().dAngebotsgebuehr, 10.00);
    EXPECT_DOUBLE_EQ(f.fees().dProvision, 75.00);
    EXPECT_EQ(f.frameCaption(2), QStringLiteral("Verkaufsprovision:  75,00 €"));
    f.deselectArticleKind(Vehicle);
    EXPECT_EQ(f.articleKind(), -1);
    // Recomputes after the deselection: 20.50 + (5000 - 500.01) x 0.02 = 110.4998.
    f.subKosten();
    EXPECT_NEAR(f.fees().dProvision, 4500 * 0.02 + 20.5 - 0.0002, 1e-9)
        << "no kind selected computes as a normal article";
}

TEST_F(Form, FlatPostageSelectsPauschalAndClearingRestoresTheBuyerPays)
{
    // Entering a flat amount is enough to select choice 1, the flat rate.
    f.setText(Box::VersKaeufer, QStringLiteral("1,50"));
    EXPECT_EQ(f.versandKaeufer(), 1);
    f.setVersKaeufer(0);
    f.setText(Box::Startpreis, QStringLiteral("3"));
    f.setOption(5, 1);
    f.clickKind(Parcel);
    f.setExtra(8, true);

    f.clear();
    EXPECT_EQ(f.versKaeufer(), 1);
    EXPECT_EQ(f.versandKaeufer(), 0);
    EXPECT_EQ(f.text(Box::Startpreis), QString());
    EXPECT_EQ(f.text(Box::AnzahlVerkaufte), QStringLiteral("1"));
    EXPECT_EQ(f.option(5), 0);
    EXPECT_EQ(f.postage().loptVersandart, -1);
    EXPECT_EQ(f.postage().loptPaketOption, -1);
    EXPECT_FALSE(f.postage().extras[8].ticked);
    EXPECT_EQ(f.frameCaption(1), QStringLiteral("Versandkosten:  0,00 €"));
    EXPECT_EQ(f.frameCaption(0), QStringLiteral("Angebotsgebühr:  0,00 €     Gesamtgebühr:  0,00 €"));
}

TEST_F(Form, ManualPostageCountsUntilTheSelectionChanges)
{
    f.clickKind(Letter);
    f.setText(Box::Manuell, QStringLiteral("7,5"));
    EXPECT_EQ(f.manuell(), 1);
    EXPECT_DOUBLE_EQ(f.postage().dVersand, 7.5);
    EXPECT_EQ(f.frameCaption(1), QStringLiteral("Versandkosten:  7,50 €"));
    // Choosing a product drops the manual tick, but the typed 7,5 still counts once setManuell(1)
    // ticks it again.
    f.clickBriefOption(1);
    EXPECT_EQ(f.manuell(), 0);
    EXPECT_DOUBLE_EQ(f.postage().dVersand, 1.00);
    f.setManuell(1);
    EXPECT_DOUBLE_EQ(f.postage().dVersand, 7.5);
    // Text that is no number clears the tick, and the product's 1.00 counts again.
    f.setText(Box::Manuell, QStringLiteral("x"));
    EXPECT_EQ(f.manuell(), 0);
    EXPECT_DOUBLE_EQ(f.postage().dVersand, 1.00);
}

TEST_F(Form, StatementFollowsEveryInput)
{
    f.setText(Box::Startpreis, QStringLiteral("1,00"));
    f.setText(Box::Verkaufspreis, QStringLiteral("100"));
    f.clickKind(Letter);
    // 100 - 0.25 - 4.4996 = 95.2504; the buyer pays the actual postage, so it cancels out.
    EXPECT_EQ(f.statement().labels[labErloes], QStringLiteral("95,25 €"));
    f.setText(Box::VersKaeufer, QStringLiteral("1,50"));
    // The flat 1.50 exceeds the letter's 0.55 by 0.95, which is added to 95.2504.
    EXPECT_EQ(f.statement().labels[labErloes], QStringLiteral("96,20 €"));
    f.setVersKaeufer(0);
    // The buyer no longer pays postage, so the row shows the bare cost.
    EXPECT_EQ(f.statement().labels[labVersErloes], QStringLiteral("-0,55 €"));
    f.setNetto(1);
    EXPECT_EQ(f.statement().labels[labUmsatz0], QStringLiteral("86,21 €"));
}

} // namespace
