/*
 * Checks the revenue statement that subSetErloes builds from computed fees and postage, comparing
 * the German money texts a user sees with hand-worked amounts. sale() supplies the common case,
 * most tests change an input or two of it, and expectLabels compares just the labels they name.
 * Fees are computed before those changes, so net and flat-rate effects come from subSetErloes
 * alone. The texts are rounded, so two tests also check the unrounded total dErloes.
 */
#include "fee-calculator/core/Revenue.h"

#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

// Normal article sold once for 100.00, start price 1.00, no options, letter at 0.55.
RevenueInputs sale()
{
    FeeInputs in;
    in.startPrice = 1.00;
    in.sellingPrice = 100.00;
    in.sold = 1;
    RevenueInputs r;
    // The fees depend on their own count of sold articles, so the tests put the same count into
    // both structs.
    r.fees = computeFees(in);
    r.dVersand = 0.55;
    r.sold = 1;
    return r;
}

void expectLabels(const Statement& s,
                  std::initializer_list<std::pair<StatementLabel, const char*>> expected)
{
    for (const auto& [label, text] : expected)
        EXPECT_EQ(s.labels[label], QString::fromUtf8(text)) << statementCaption(label).toStdString();
}

TEST(Revenue, BuyerPaysTheActualPostage)
{
    const Statement s = subSetErloes(sale());
    expectLabels(s, {{labUmsatz0, "100,00 €"},         {labVersUmsatz0, "0,55 €"},
                     {labGesUmsatz0, "100,55 €"},      {labGebuehr, "0,25 €"},
                     {labZusatz, "0,00 €"},            {labProvision, "4,50 €"},
                     {labAuktionskosten0, "4,75 €"},   {labAuktionskosten1, "4,75 €"},
                     {labVersand0, "0,55 €"},          {labGesKosten0, "5,30 €"},
                     {labUmsatz1, "100,00 €"},         {labAuktionskosten2, "4,75 €"},
                     {labVerkaufErloes, "95,25 €"},    {labVersUmsatz1, "0,55 €"},
                     {labVersand1, "0,55 €"},          {labVersErloes, "0,00 €"},
                     {labGesUmsatz1, "100,55 €"},      {labGesKosten1, "5,30 €"},
                     {labErloes, "95,25 €"}});
    // Costs are 0.25 listing fee + 4.4996 commission + 0.55 postage = 5.2996, so the label's 95,25
    // stands for 95.2504.
    EXPECT_NEAR(s.dErloes, 100.55 - 5.2996, 1e-9);
    EXPECT_EQ(s.labVersKaeufer, QStringLiteral("0,55 €"));
}

TEST(Revenue, FlatRateAndBuyerNotPaying)
{
    RevenueInputs flat = sale();
    flat.flatRate = true;
    flat.flatAmount = 1.50;
    Statement s = subSetErloes(flat);
    expectLabels(s, {{labVersUmsatz0, "1,50 €"}, {labVersErloes, "0,95 €"}, {labErloes, "96,20 €"}});

    // 0 and 2 both count as not paying. The flat amount stays set to show that it is then ignored,
    // leaving 95.25 - 0.55 = 94.70.
    for (int value : {0, 2}) {
        RevenueInputs none = sale();
        none.buyerPaysValue = value;
        none.flatRate = true;
        none.flatAmount = 1.50;
        s = subSetErloes(none);
        expectLabels(s, {{labVersUmsatz0, "0,00 €"}, {labVersErloes, "-0,55 €"},
                         {labErloes, "94,70 €"}});
    }
}

TEST(Revenue, NetDividesSalesAndChargesButNeverPostage)
{
    RevenueInputs net = sale();
    net.net = true;
    const Statement s = subSetErloes(net);
    // 86,21 is 100 / 1.16. Sums use unrounded amounts: 4.7496 / 1.16 = 4.094 shows as 4,09, though
    // the texts 0,22 and 3,88 would add up to 4,10.
    expectLabels(s, {{labUmsatz0, "86,21 €"},         {labVersUmsatz0, "0,55 €"},
                     {labGebuehr, "0,22 €"},          {labProvision, "3,88 €"},
                     {labAuktionskosten0, "4,09 €"},  {labVersand1, "0,55 €"},
                     {labVerkaufErloes, "82,11 €"},   {labGesUmsatz1, "86,76 €"},
                     {labGesKosten1, "4,64 €"},       {labErloes, "82,11 €"}});
    EXPECT_EQ(s.labVersKaeufer, QStringLiteral("0,55 €"));
}

TEST(Revenue, NothingSoldLeavesTheListingCosts)
{
    FeeInputs in;
    in.startPrice = 1.00;
    in.photos = 3;
    in.sellingPrice = 100.00;
    in.sold = 0;
    RevenueInputs r;
    r.fees = computeFees(in);
    r.dVersand = 0.55;
    r.sold = 0;
    const Statement s = subSetErloes(r);
    // The 0,55 here is not postage, which is zero without a sale, but the 0.25 listing fee plus
    // 0.30 for the photos.
    expectLabels(s, {{labUmsatz0, "0,00 €"}, {labProvision, "0,00 €"}, {labVersand0, "0,00 €"},
                     {labVersUmsatz0, "0,00 €"}, {labGesKosten0, "0,55 €"},
                     {labErloes, "-0,55 €"}});
    EXPECT_NEAR(s.dErloes, -0.55, 1e-12);
}

} // namespace
