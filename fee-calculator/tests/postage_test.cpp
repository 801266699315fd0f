/*
 * Clicks through a postage model and checks what each click leaves behind: the chosen kind and
 * option, the ticked extras, the price labels, the size text and the sum in dVersand. A kind is
 * clicked before its option, because each kind has its own option group and choosing a kind resets
 * or adjusts the options. Later tests feed weight and dimensions to productCheck, which lists the
 * fitting products and selects the first of them. The last test runs the same check through the
 * form and follows the price into the statement.
 */
#include "fee-calculator/core/CalculatorForm.h"
#include "fee-calculator/core/Postage.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

// The expected messages use a bare carriage return between lines, not a newline.
const QChar kCr(13);

// The first subVersand call fills captions and prices before any click, so the tests see the state
// of a freshly opened calculator.
struct PostageTest : testing::Test
{
    Postage p;
    void SetUp() override { p.subVersand(false); }
    // Going through clickExtra in list order applies the exclusion rules after each tick, so an
    // earlier extra may be cleared by a later one.
    void tick(std::initializer_list<int> extras)
    {
        for (int e : extras)
            p.clickExtra(e, true);
    }
    // The result is in ascending index order whatever the order of clicks, so expected lists must
    // be sorted.
    std::vector<int> ticked() const
    {
        std::vector<int> out;
        for (int i = 0; i < kExtraCount; ++i)
            if (p.extras[i].ticked)
                out.push_back(i);
        return out;
    }
};

// Extras 0 to 2 can be ticked before a kind is chosen, because they do not depend on one. The rest
// stay disabled with an empty price, while the letter prices are already filled.
TEST_F(PostageTest, NothingChosenAtStart)
{
    EXPECT_EQ(p.frameCaption, QStringLiteral("Versandkosten:  0,00 €"));
    EXPECT_EQ(p.kindShown, -1);
    EXPECT_EQ(p.sizeText, QString());
    for (int i = 0; i < kExtraCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.extras[i].enabled, i < 3);
        EXPECT_EQ(p.extras[i].price.isEmpty(), i >= 3);
    }
    EXPECT_EQ(p.briefPrices[0], QStringLiteral("0,55 €"));
}

// The same model serves all rows, so each price must come out right whatever the row before had
// selected. Goods mail has no row for option 2, which is disabled for that kind.
TEST_F(PostageTest, EveryKindAndOptionPrice)
{
    const struct
    {
        int kind;
        int option;
        double postage;
    } cases[] = {
        {Letter, 0, 0.55},    {Letter, 1, 1.00},    {Letter, 2, 1.44},    {Letter, 3, 2.20},
        {BookMail, 0, 0.41},  {BookMail, 1, 0.56},  {BookMail, 2, 0.77},  {BookMail, 3, 1.28},
        {GoodsMail, 0, 0.41}, {GoodsMail, 1, 0.66}, {GoodsMail, 3, 1.53}, {SmallParcel, 0, 4.10},
        {SmallParcel, 1, 5.80}, {Parcel, 0, 6.70},  {Parcel, 1, 9.70},    {Parcel, 2, 13.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.option);
        p.clickKind(c.kind);
        if (c.kind <= GoodsMail)
            p.clickBriefOption(c.option);
        else if (c.kind == SmallParcel)
            p.clickPaeckchenOption(c.option);
        else
            p.clickPaketOption(c.option);
        EXPECT_DOUBLE_EQ(p.dVersand, c.postage);
        EXPECT_EQ(p.kindShown, c.kind);
        // funCDbl cuts the euro sign from the string it is given, so this fails if a label is
        // handed over directly instead of a copy.
        if (c.kind <= GoodsMail) {
            EXPECT_TRUE(p.briefPrices[c.option].endsWith(QStringLiteral(" €")))
                << "reading a price leaves its label alone";
        }
    }
}

// Option 2 does not exist for goods mail, so the selection moves up to 3 and the price becomes
// 1.53. Going on to book mail brings the option back as available, but does not return the
// selection to it.
TEST_F(PostageTest, LetterPricesFollowTheKindAndGoodsMailHasNoLarge)
{
    p.clickKind(Letter);
    p.clickBriefOption(2);
    p.clickKind(GoodsMail);
    EXPECT_EQ(p.loptBriefOption, 3);
    EXPECT_EQ(p.briefShown, 3);
    EXPECT_FALSE(p.briefLargeEnabled);
    EXPECT_EQ(p.briefPrices[2], QString());
    EXPECT_DOUBLE_EQ(p.dVersand, 1.53);
    p.clickKind(BookMail);
    EXPECT_EQ(p.loptBriefOption, 3) << "Maxi stays";
    EXPECT_TRUE(p.briefLargeEnabled);
    EXPECT_EQ(p.briefPrices[2], QStringLiteral("0,77 €"));
    EXPECT_EQ(p.briefPrices[0], QStringLiteral("0,41 €"));
    // Another kind forgets the letter option only when it is chosen again.
    p.clickKind(Parcel);
    EXPECT_EQ(p.loptBriefOption, -1);
    EXPECT_EQ(p.briefShown, -1);
    // The cleared option is not remembered: a letter starts again at option 0, not at the earlier
    // 3.
    p.clickKind(Letter);
    EXPECT_EQ(p.loptBriefOption, 0);
}

// Sums are compared with a small tolerance because adding several doubles can differ from the
// literal in the last bits. Here the letter gives 0.55 and extras 4 and 7 together 3.85, which
// makes 4.40.
TEST_F(PostageTest, ExtrasAddUpAndFollowTheKind)
{
    p.clickKind(Letter);
    tick({4, 7});
    EXPECT_NEAR(p.dVersand, 4.40, 1e-9);
    EXPECT_EQ(p.frameCaption, QStringLiteral("Versandkosten:  4,40 €"));
    EXPECT_FALSE(p.extra6AtParcelPlace);

    p.clickKind(Parcel);
    EXPECT_EQ(ticked(), std::vector<int>({7})) << "registered mail is not for parcels";
    EXPECT_FALSE(p.extras[3].enabled);
    EXPECT_FALSE(p.extras[4].enabled);
    EXPECT_EQ(p.extras[5].price, QStringLiteral("4,00 €"));
    EXPECT_EQ(p.extras[6].price, QStringLiteral("12,00 €"));
    EXPECT_TRUE(p.extras[8].enabled);
    EXPECT_TRUE(p.extra6AtParcelPlace);
    // The parcel costs 9.70, extra 1 adds 3.50 and extra 8 adds 20.00, giving 33.20.
    p.clickPaketOption(1);
    p.clickExtra(7, false);
    tick({1, 8});
    EXPECT_NEAR(p.dVersand, 33.20, 1e-9);

    // A small parcel takes no extras, so extras 1, 5 and 8 are all cleared. Returning to a parcel
    // restores neither the ticks nor option 1, and the sum falls back to the plain 6.70.
    tick({5});
    p.clickKind(SmallParcel);
    EXPECT_EQ(ticked(), std::vector<int>());
    for (int i = 3; i < kExtraCount; ++i) {
        EXPECT_FALSE(p.extras[i].enabled) << i;
        EXPECT_EQ(p.extras[i].price, QString()) << i;
    }
    p.clickKind(Parcel);
    EXPECT_FALSE(p.extras[5].ticked);
    EXPECT_EQ(p.loptPaketOption, 0);
    EXPECT_DOUBLE_EQ(p.dVersand, 6.70);
}

// The fields are set directly because clicking extra 2 would select a parcel and add its price.
// Extra 0 gives 10.00 and extra 2 gives 15.00.
TEST_F(PostageTest, WithoutAKindOnlyTheExtrasCount)
{
    p.extras[0].ticked = true;
    p.extras[2].ticked = true;
    p.loptVersandart = NoKind;
    p.subVersand(false);
    EXPECT_DOUBLE_EQ(p.dVersand, 25.00);
}

// Every case starts from a new model, and the extras in before pass through the same rules, so
// they must be a combination that can be reached by clicking. For a letter, extras 6 and 7 need 4
// or 5 ticked first and are otherwise refused, while a parcel takes them alone.
TEST_F(PostageTest, ExclusionRules)
{
    struct Case
    {
        const char* name;
        int kind;
        std::initializer_list<int> before;
        int clicked;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"drop-in registered clears the rest", Letter, {4, 7}, 3, {3}},
        {"drop-in registered clears cash on delivery", Letter, {5, 6}, 3, {3}},
        {"registered clears drop-in", Letter, {3}, 4, {4}},
        {"cash on delivery clears both registered", Letter, {4}, 5, {5}},
        {"own hands alone is not for letters", Letter, {}, 6, {}},
        {"return receipt alone is not for letters", Letter, {}, 7, {}},
        {"own hands with registered", Letter, {4}, 6, {4, 6}},
        {"return receipt replaces own hands", Letter, {4, 6}, 7, {4, 7}},
        {"own hands replaces return receipt", Letter, {5, 7}, 6, {5, 6}},
        {"own hands alone for parcels", Parcel, {}, 6, {6}},
        {"return receipt replaces own hands for parcels", Parcel, {6}, 7, {7}},
        {"insurances exclude each other", Parcel, {1}, 2, {2}},
        {"and the other way", Parcel, {2}, 1, {1}},
        {"bulky goods", Parcel, {0, 1}, 8, {0, 1, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Postage q;
        q.clickKind(c.kind);
        for (int e : c.before)
            q.clickExtra(e, true);
        q.clickExtra(c.clicked, true);
        std::vector<int> after;
        for (int i = 0; i < kExtraCount; ++i)
            if (q.extras[i].ticked)
                after.push_back(i);
        EXPECT_EQ(after, c.after);
    }
}

// Insurance moves a letter to the smallest parcel: 6.70 plus 15.00 is 21.70. Extra 1 then replaces
// extra 2 and gives 6.70 plus 3.50. Unticking it does not bring the letter back, so 6.70 remains.
TEST_F(PostageTest, InsuranceMakesAParcel)
{
    p.clickKind(Letter);
    tick({2});
    EXPECT_EQ(p.loptVersandart, Parcel);
    EXPECT_EQ(p.paketShown, 0);
    EXPECT_NEAR(p.dVersand, 21.70, 1e-9);
    tick({1});
    EXPECT_FALSE(p.extras[2].ticked);
    EXPECT_NEAR(p.dVersand, 10.20, 1e-9);
    p.clickExtra(1, false);
    EXPECT_DOUBLE_EQ(p.dVersand, 6.70);
}

// The text depends on kind and option together. Goods mail shares the letter text for option 0 and
// the book mail text for option 1, but its option 3 ends at 500 g where book mail allows 1.000 g.
TEST_F(PostageTest, SizeTexts)
{
    const QString wide =
        QStringLiteral("max.: 60 x 30 x 15 cm oder L+B+H max. 90cm, jede Seite max. 60cm");
    auto lines = [](std::initializer_list<QString> parts) {
        QStringList l(parts);
        return l.join(QChar(13));
    };
    struct Case
    {
        int kind;
        int option;
        QString text;
    };
    const Case cases[] = {
        {Letter, 0, lines({"min.: 140 x 90 mm", "max.: 235 x 125 x 5 mm", "Gewicht bis 20 g"})},
        {GoodsMail, 0, lines({"min.: 140 x 90 mm", "max.: 235 x 125 x 5 mm", "Gewicht bis 20 g"})},
        {Letter, 1, lines({"min.: 100 x 70 mm", "max.: 235 x 125 x 10 mm", "Gewicht bis 50 g"})},
        {Letter, 2, lines({"min.: 100 x 70 mm", "max.: 353 x 250 x 20 mm", "Gewicht bis 500 g"})},
        {Letter, 3, lines({"min.: 100 x 70 mm", "max.: 353 x 250 x 50 mm", "Gewicht bis 1.000 g"})},
        {BookMail, 1, lines({"min.: 10 x 7 cm", wide, "Gewicht bis 50 g"})},
        {GoodsMail, 1, lines({"min.: 10 x 7 cm", wide, "Gewicht bis 50 g"})},
        {BookMail, 2, lines({"min.: 10 x 7 cm", wide, "Gewicht bis 500 g"})},
        {BookMail, 3, lines({"min.: 10 x 7 cm", wide, "Gewicht bis 1.000 g"})},
        {GoodsMail, 3, lines({"min.: 10 x 7 cm", wide, "Gewicht bis 500 g"})},
        {SmallParcel, 0, lines({"min.: 15 x 11 x 1 cm", wide, "Gewicht bis 2.000 g"})},
        {SmallParcel, 1,
         lines({"Packset S: 25 x 17,5 x 10 cm", "Packset M: 35 x 25 x 12 cm",
                "Packset L: 40 x 25 x 15 cm", "Gewicht bis 20 kg"})},
        {Parcel, 0,
         lines({"min.: 15 x 11 x 1 cm",
                "max.: 120 x 60 x 60 cm oder Rolle Lang 15-120cm, Durchm. 5-15cm",
                "Gewicht bis 5 kg"})},
        {Parcel, 1, lines({"min.: 15 x 11 x 1 cm", "max.: 120 x 60 x 60 cm", "Gewicht bis 10 kg"})},
        {Parcel, 2, lines({"min.: 15 x 11 x 1 cm", "max.: 120 x 60 x 60 cm", "Gewicht bis 20 kg"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.option);
        Postage q;
        q.clickKind(c.kind);
        if (c.kind <= GoodsMail)
            q.clickBriefOption(c.option);
        else if (c.kind == SmallParcel)
            q.clickPaeckchenOption(c.option);
        else
            q.clickPaketOption(c.option);
        EXPECT_EQ(q.sizeText, c.text);
    }
}

// Passing true takes the typed amount in place of the sum, and unreadable text counts as 0.
// Clicking an option returns to the sum and clears the check mark; extra 8 is still ticked, so
// 13.00 plus 20.00 gives 33.00.
TEST_F(PostageTest, ManualAmountReplacesTheSum)
{
    p.clickKind(Parcel);
    tick({8});
    p.txtManuell = QStringLiteral("7,5");
    p.chkManuell = 1;
    p.subVersand(true);
    EXPECT_DOUBLE_EQ(p.dVersand, 7.5);
    EXPECT_EQ(p.chkManuell, 1);
    p.txtManuell = QStringLiteral("sieben");
    p.subVersand(true);
    EXPECT_DOUBLE_EQ(p.dVersand, 0);
    p.clickPaketOption(2);
    EXPECT_EQ(p.chkManuell, 0);
    EXPECT_DOUBLE_EQ(p.dVersand, 33.00);
}

// Weight, length, width, height -> the selected row and the listed rows.
TEST(ProductCheck, EveryLimit)
{
    // The row runs from 0 to 7 in the order of the names below, or is -1 when nothing fits. The
    // listed rows hold at most one letter size, the small parcel and one parcel size, each being
    // the smallest that fits.
    struct Case
    {
        int w, l, b, h;
        int row;
        std::vector<int> listed;
    };
    // A zero means the value was not given and rules nothing out, and a negative weight acts the
    // same way. Limits are probed on both sides, such as 20 g for row 0 and 21 g for row 1.
    // Minimum sizes count too: a length of 139 mm is too short for row 0 but fits row 1, and the
    // parcels join only by 150 mm. In the combined case 15 g, 130 x 100 x 3, that leaves row 1
    // alone.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {0, 4, 5}},
        {20, 0, 0, 0, 0, {0, 4, 5}},      {21, 0, 0, 0, 1, {1, 4, 5}},
        {50, 0, 0, 0, 1, {1, 4, 5}},      {51, 0, 0, 0, 2, {2, 4, 5}},
        {500, 0, 0, 0, 2, {2, 4, 5}},     {501, 0, 0, 0, 3, {3, 4, 5}},
        {1000, 0, 0, 0, 3, {3, 4, 5}},    {1001, 0, 0, 0, 4, {4, 5}},
        {2000, 0, 0, 0, 4, {4, 5}},       {2001, 0, 0, 0, 5, {5}},
        {5000, 0, 0, 0, 5, {5}},          {5001, 0, 0, 0, 6, {6}},
        {10000, 0, 0, 0, 6, {6}},         {10001, 0, 0, 0, 7, {7}},
        {20000, 0, 0, 0, 7, {7}},         {20001, 0, 0, 0, -1, {}},
        {0, 99, 0, 0, -1, {}},            {0, 100, 0, 0, 1, {1}},
        {0, 139, 0, 0, 1, {1}},           {0, 140, 0, 0, 0, {0}},
        {0, 150, 0, 0, 0, {0, 4, 5}},     {0, 235, 0, 0, 0, {0, 4, 5}},
        {0, 236, 0, 0, 2, {2, 4, 5}},     {0, 353, 0, 0, 2, {2, 4, 5}},
        {0, 354, 0, 0, 4, {4, 5}},        {0, 600, 0, 0, 4, {4, 5}},
        {0, 601, 0, 0, 5, {5}},           {0, 1200, 0, 0, 5, {5}},
        {0, 1201, 0, 0, -1, {}},
        {0, 0, 69, 0, -1, {}},            {0, 0, 70, 0, 1, {1}},
        {0, 0, 89, 0, 1, {1}},            {0, 0, 90, 0, 0, {0}},
        {0, 0, 110, 0, 0, {0, 4, 5}},     {0, 0, 125, 0, 0, {0, 4, 5}},
        {0, 0, 126, 0, 2, {2, 4, 5}},     {0, 0, 250, 0, 2, {2, 4, 5}},
        {0, 0, 251, 0, 4, {4, 5}},        {0, 0, 300, 0, 4, {4, 5}},
        {0, 0, 301, 0, 5, {5}},           {0, 0, 600, 0, 5, {5}},
        {0, 0, 601, 0, -1, {}},
        {0, 0, 0, 5, 0, {0}},             {0, 0, 0, 6, 1, {1}},
        {0, 0, 0, 9, 1, {1}},             {0, 0, 0, 10, 1, {1, 4, 5}},
        {0, 0, 0, 11, 2, {2, 4, 5}},      {0, 0, 0, 20, 2, {2, 4, 5}},
        {0, 0, 0, 21, 3, {3, 4, 5}},      {0, 0, 0, 50, 3, {3, 4, 5}},
        {0, 0, 0, 51, 4, {4, 5}},         {0, 0, 0, 150, 4, {4, 5}},
        {0, 0, 0, 151, 5, {5}},           {0, 0, 0, 600, 5, {5}},
        {0, 0, 0, 601, -1, {}},
        {15, 130, 100, 3, 1, {1}},        {1500, 400, 250, 100, 4, {4, 5}},
        {0, 300, 200, 0, 2, {2, 4, 5}},      {-5, 0, 0, 0, 0, {0, 4, 5}},
    };
    const char* const names[kProductRows] = {"Standardbrief", "Kompaktrief", "Großbrief",
                                              "Maxibrief", "Päckchen", "Paket bis 5kg",
                                              "Paket bis 10kg", "Paket bis 20kg"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "g " << c.l << "x" << c.b << "x" << c.h);
        // Book mail is a start no successful check ends in, since rows select a letter, a small
        // parcel or a parcel. An unchanged selection is therefore distinguishable from a new one.
        Postage q;
        q.clickKind(BookMail);
        q.clickBriefOption(1);
        const ProductCheck r = q.productCheck(c.w, c.l, c.b, c.h);
        EXPECT_EQ(r.row, c.row);
        if (c.row < 0) {
            EXPECT_EQ(r.message, QStringLiteral("Keine passende Versandart gefunden.") + kCr +
                                     QStringLiteral("Bitte prüfen Sie die angegebenen Größen und Gewichte."));
            EXPECT_EQ(q.loptVersandart, BookMail) << "the selection stays";
            EXPECT_EQ(q.loptBriefOption, 1);
            continue;
        }
        QString message = QStringLiteral("Mögliche Versandarten:");
        for (int row : c.listed)
            message += kCr + QStringLiteral("- ") + QString::fromUtf8(names[row]);
        EXPECT_EQ(r.message, message);
        // Rows 0 to 3 equal the letter option, row 4 is the small parcel's option 0, and parcel
        // rows are shifted by 5, so row 7 becomes option 2.
        const int kind = c.row <= 3 ? Letter : c.row == 4 ? SmallParcel : Parcel;
        EXPECT_EQ(q.loptVersandart, kind);
        EXPECT_EQ(q.kindShown, kind);
        if (kind == Letter)
            EXPECT_EQ(q.briefShown, c.row);
        else if (kind == SmallParcel)
            EXPECT_EQ(q.paeckchenShown, 0);
        else
            EXPECT_EQ(q.paketShown, c.row - 5);
    }
}

// A length of 400 mm is past the 353 mm letter limit, so the small parcel comes first. The
// unreadable height counts as not given and rules nothing out. Both statement labels must show
// 4,10 € without a further call, because the check itself refreshes the statement.
TEST(ProductCheck, ReadsTheBoxesAndUpdatesTheStatement)
{
    CalculatorForm f;
    f.subInitApp();
    f.setText(Box::Verkaufspreis, QStringLiteral("10"));
    f.setText(Box::Gewicht, QStringLiteral("1.500 €"));
    f.setText(Box::Laenge, QStringLiteral("400"));
    f.setText(Box::Hoehe, QStringLiteral("abc"));
    const ProductCheck r = f.productCheck();
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(f.statement().labVersKaeufer, QStringLiteral("4,10 €"));
    EXPECT_EQ(f.statement().labels[labVersand0], QStringLiteral("4,10 €"));
}

} // namespace
