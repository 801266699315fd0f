/*
 * Checks the fee computation against fixed amounts. The first cases probe the insertion fee, the
 * final value fee and the option fees separately; the later ones check the captions and price
 * texts, gross and net. The fee tables run in loops with SCOPED_TRACE, so a failure names its row.
 * The net amounts expected here fit a divisor of 1.16.
 */
#include "fee-calculator/core/FeeComputation.h"

#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

// Sets just the prices and the article count; the other fields keep the defaults of FeeInputs, so
// each case adds only what it examines.
FeeInputs listing(double start, double buyNow = 0, qint32 articles = 1)
{
    FeeInputs in;
    in.startPrice = start;
    in.buyItNowPrice = buyNow;
    in.articles = articles;
    return in;
}

TEST(Fees, InsertionFeeBandsAtAndAroundEveryThreshold)
{
    // A threshold belongs to the band above it: 1.99 costs 0.25 and 2.00 costs 0.45. Below 1.00
    // the fee is 0, also for a negative price.
    const struct
    {
        double start;
        double fee;
    } cases[] = {
        {0, 0},         {0.99, 0},      {1.00, 0.25},  {1.99, 0.25},   {2.00, 0.45},
        {9.99, 0.45},   {10.00, 0.80},  {24.99, 0.80}, {25.00, 1.60},  {99.99, 1.60},
        {100.00, 3.20}, {249.99, 3.20}, {250.00, 4.80}, {100000, 4.80}, {-5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_DOUBLE_EQ(insertionFee(listing(c.start)), c.fee);
    }
}

TEST(Fees, StartValueIsPriceTimesCountElseTheBuyItNowPrice)
{
    EXPECT_DOUBLE_EQ(insertionFee(listing(0, 30.00)), 1.60);
    // 5 articles at 1.00 make a start value of 5.00, which falls in the band from 2.00 to 9.99;
    // the next line reaches 1.00 with 2 x 0.50.
    EXPECT_DOUBLE_EQ(insertionFee(listing(1.00, 0, 5)), 0.45);
    EXPECT_DOUBLE_EQ(insertionFee(listing(0.50, 0, 2)), 0.25);
    // A start price wins over the buy-it-now price.
    EXPECT_DOUBLE_EQ(insertionFee(listing(1.00, 300)), 0.25);
    EXPECT_DOUBLE_EQ(insertionFee(listing(0, 0.99)), 0);

    FeeInputs twice = listing(1.00);
    twice.options[kTwoCategories] = 1;
    EXPECT_DOUBLE_EQ(insertionFee(twice), 0.50);
    // Vehicles and motorcycles pay a flat 10.00; neither a start price of 500 nor the second
    // category changes it.
    for (int kind : {Vehicle, Motorcycle}) {
        FeeInputs vehicle = listing(0);
        vehicle.kind = kind;
        EXPECT_DOUBLE_EQ(insertionFee(vehicle), 10.00);
        vehicle.options[kTwoCategories] = 1;
        vehicle.startPrice = 500;
        EXPECT_DOUBLE_EQ(insertionFee(vehicle), 10.00);
    }
}

// Normal articles pay 5 % up to 50.01, 4 % on the part from there to 500.01 and 2 % above. For
// 100.00 that is 2.50 + 49.99 x 0.04 = 4.4996, and for 1000.00 it is 20.50 + 499.99 x 0.02 =
// 30.4998.
TEST(Fees, FinalValueFeeAtEveryBandEdge)
{
    // From 1.00 and below 10000.00, vehicles cost 50 once plus 0.5 % of price times count: two at
    // 1000.00 give 60.00, and none sold still gives 50.00. At 10000.00 the fee is 100 per vehicle.
    // Motorcycles cost 15 each from 1.00.
    const struct
    {
        int kind;
        double price;
        qint32 sold;
        double fee;
    } cases[] = {
        {NormalArticle, 0, 1, 0},
        {NormalArticle, -10, 1, 0},
        {NormalArticle, 0.50, 1, 0.025},
        {NormalArticle, 50.00, 1, 2.50},
        {NormalArticle, 50.01, 1, 2.5005},
        {NormalArticle, 50.02, 1, 2.5004},
        {NormalArticle, 100.00, 1, 4.4996},
        {NormalArticle, 500.01, 1, 20.50},
        {NormalArticle, 500.02, 1, 20.5002},
        {NormalArticle, 1000.00, 1, 30.4998},
        {NormalArticle, 100.00, 3, 3 * 4.4996},
        {NormalArticle, 100.00, 0, 0},
        {Vehicle, 0.50, 1, 0},
        {Vehicle, 1.00, 1, 50.005},
        {Vehicle, 5000.00, 1, 75.00},
        {Vehicle, 1000.00, 2, 60.00},
        {Vehicle, 9999.99, 1, 9999.99 * 0.005 + 50},
        {Vehicle, 10000.00, 1, 100.00},
        {Vehicle, 10000.00, 3, 300.00},
        {Vehicle, 5000.00, 0, 50.00},
        {Motorcycle, 0.99, 1, 0},
        {Motorcycle, 1.00, 1, 15.00},
        {Motorcycle, 2000.00, 1, 15.00},
        {Motorcycle, 20000.00, 4, 60.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.price << " x" << c.sold);
        EXPECT_NEAR(finalValueFee(c.kind, c.price, c.sold), c.fee, 1e-9);
    }
}

TEST(Fees, PhotosOptionsAndThePicturePackage)
{
    struct Case
    {
        const char* name;
        qint32 articles;
        qint32 photos;
        std::initializer_list<int> ticked;
        double fee;
    };
    // Twelve photos cost 11 x 0.15 = 1.65. Option 4 absorbs the fees of 1 and 2, and 13 doubles
    // the fees except those of 10 and 11. The "every option" row therefore leaves out 4 and 13 and
    // is the plain sum of single prices.
    const Case cases[] = {
        {"one photo is free", 1, 1, {}, 0},
        {"five photos", 1, 5, {}, 0.60},
        {"five photos, two categories", 1, 5, {13}, 1.20},
        {"twelve photos", 3, 12, {}, 1.65},
        {"package, 6 photos", 1, 6, {4}, 1.50},
        {"package, one article, 8 photos", 1, 8, {4}, 2.10},
        {"package, more articles, 8 photos", 2, 8, {4}, 2.70},
        {"package takes gallery and xxl", 1, 1, {1, 2, 4}, 1.50},
        {"package with two categories", 1, 8, {4, 13}, 4.20},
        {"gallery and xxl alone", 1, 1, {1, 2}, 1.50},
        {"front page not doubled", 1, 1, {10, 13}, 79.95},
        {"front page, more articles", 5, 1, {10}, 179.95},
        {"scheduled start not doubled", 1, 1, {11, 13}, 0.10},
        {"bold doubled", 1, 1, {5, 13}, 2.00},
        {"top in category, more articles", 2, 1, {8}, 17.95},
        {"every option", 1, 1, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14}, 113.40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeeInputs in = listing(1);
        in.articles = c.articles;
        in.photos = c.photos;
        for (int o : c.ticked)
            in.options[o] = 1;
        EXPECT_NEAR(optionFees(in), c.fee, 1e-9);
    }
}

TEST(Fees, OnlyTheValueOneTicksABoxButAnyValueTicksThePackage)
{
    FeeInputs in = listing(1);
    in.options[5] = 2;
    EXPECT_DOUBLE_EQ(optionFees(in), 0);
    in.options[4] = 2;
    // options[5] still holds 2 here and again adds nothing.
    EXPECT_DOUBLE_EQ(optionFees(in), 1.50);
}

TEST(Fees, CaptionsGrossAndNet)
{
    FeeInputs in = listing(1.00);
    in.photos = 5;
    in.sellingPrice = 100;
    in.sold = 1;
    FeeResults r = computeFees(in);
    EXPECT_EQ(r.feeFrameCaption, QStringLiteral("Angebotsgebühr:  0,25 €     Gesamtgebühr:  0,85 €"));
    EXPECT_EQ(r.optionsCaption, QStringLiteral("Zusatzoptionen:  0,60 €"));
    EXPECT_EQ(r.finalValueCaption, QStringLiteral("Verkaufsprovision:  4,50 €"));
    EXPECT_DOUBLE_EQ(r.dUmsatz, 100);
    // Unlike the Gesamtgebühr caption, this field includes the final value fee: 0.25 + 0.60 +
    // 4.4996 = 5.3496.
    EXPECT_NEAR(r.dAuktionskosten, 0.25 + 0.60 + 4.4996, 1e-12);

    in.net = true;
    r = computeFees(in);
    // The total is divided before rounding: 0.85 / 1.16 gives 0,73, although the rounded parts
    // 0,22 and 0,52 add up to 0,74.
    EXPECT_EQ(r.feeFrameCaption, QStringLiteral("Angebotsgebühr:  0,22 €     Gesamtgebühr:  0,73 €"));
    EXPECT_EQ(r.optionsCaption, QStringLiteral("Zusatzoptionen:  0,52 €"));
    EXPECT_EQ(r.finalValueCaption, QStringLiteral("Verkaufsprovision:  3,88 €"));
    EXPECT_DOUBLE_EQ(r.dAngebotsgebuehr, 0.25) << "the fields stay gross";
}

TEST(Fees, PriceLabelsAtStartNetAndDoubled)
{
    const auto start = optionPriceTexts(false, false);
    const char* const expected[kOptionCount] = {
        "erstes Foto frei, jedes weitere Foto 0,15 €",
        "0,75 €",
        "0,75 €",
        "0,75 €",
        "bis 6 Fotos: 1,50 € / bis 12 Fotos: 2,10 €",
        "1,00 €",
        "0,50 €",
        "1,50 €",
        "ein Artikel: 14,95 € / mehr Artikel: 17,95 €",
        "12,95 €",
        "ein Artikel: 79,95 € / mehr Artikel: 179,95 €",
        "0,10 €",
        "0,10 €",
        "Verdopplung, außer Startseite und Startzeitplanung",
        "0,10 €",
    };
    for (int i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(start[i], QString::fromUtf8(expected[i])) << i;

    const auto doubled = optionPriceTexts(false, true);
    EXPECT_EQ(doubled[0], QStringLiteral("erstes Foto frei, jedes weitere Foto 0,30 €"));
    EXPECT_EQ(doubled[4], QStringLiteral("bis 6 Fotos: 3,00 € / bis 12 Fotos: 4,20 €"));
    // Front page, scheduled start and the doubling text itself stay as they were.
    EXPECT_EQ(doubled[10], start[10]);
    EXPECT_EQ(doubled[11], start[11]);
    EXPECT_EQ(doubled[13], start[13]);

    const auto net = optionPriceTexts(true, false);
    // 14.95 / 1.16 = 12.888 and 17.95 / 1.16 = 15.474 before rounding.
    EXPECT_EQ(net[8], QStringLiteral("ein Artikel: 12,89 € / mehr Artikel: 15,47 €"));
    EXPECT_EQ(net[1], QStringLiteral("0,65 €"));
}

} // namespace
