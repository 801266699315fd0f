/*
 * Tests the auction record's derived values, the icon number and the normalised price, together
 * with the list of unwanted bidders that the icon depends on. The record reads the user name and
 * that list from shared global state, so the fixture fills both before each test and empties the
 * list afterwards. Most icon checks set the record's fields first and then read the icon back,
 * since it is worked out from them.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/core/cAuktion.h"

#include <gtest/gtest.h>

using namespace velmora::watcher;

namespace {

// The no-break space U+00A0, written as the bytes c2 a0 in the UTF-8 literals below.
const QString kNbsp = QString(QChar(0xA0));

class WatcherRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings().sStandardUser = QStringLiteral("hansi");
        colMorbeku().clear();
        colMorbeku().add(QStringLiteral("Störenfried"));
        colMorbeku().add(QStringLiteral("spassbieter"));
    }
    void TearDown() override { colMorbeku().clear(); }

    fakes::SettingsReset m_reset;
};

TEST_F(WatcherRecordTest, CheckQMIgnoresCaseAndLeavesTheList)
{
    // "STÖRENFRIED" must match "Störenfried", so folding only the letters A to Z would not be
    // enough. The list is compared after every lookup to show that a lookup neither removes nor
    // respells an entry.
    const std::pair<const char*, bool> cases[] = {{"spassbieter", true}, {"SpassBieter", true},
                                                  {"STÖRENFRIED", true}, {"spassbieter2", false},
                                                  {"", false},           {"hansi", false}};
    for (const auto& [name, listed] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(checkQM(QString::fromUtf8(name)), listed);
        EXPECT_EQ(colMorbeku().names(),
                  QStringList({QStringLiteral("Störenfried"), QStringLiteral("spassbieter")}));
    }
}

// Keys ignore case but the first spelling is kept: "b" is refused because "B" is there, and "A"
// removes "a". Of a, B, c only "B" is left at the end, still found as "b" after its neighbours on
// both sides are gone.
TEST_F(WatcherRecordTest, NameCollectionKeepsOrderAndKeys)
{
    NameCollection c;
    EXPECT_TRUE(c.add(QStringLiteral("a")));
    EXPECT_TRUE(c.add(QStringLiteral("B")));
    EXPECT_TRUE(c.add(QStringLiteral("c")));
    EXPECT_FALSE(c.add(QStringLiteral("b")));
    EXPECT_TRUE(c.remove(QStringLiteral("A")));
    EXPECT_FALSE(c.remove(QStringLiteral("a")));
    EXPECT_TRUE(c.contains(QStringLiteral("C")));
    EXPECT_TRUE(c.remove(QStringLiteral("c")));
    EXPECT_EQ(c.names(), QStringList({QStringLiteral("B")}));
    EXPECT_TRUE(c.contains(QStringLiteral("b")));
}

struct IconCase
{
    const char* name;
    bool eigene;
    long gebote;
    const char* bieter;
    bool gebotenBefore;
    const char* sofort; // held buy-it-now text
    long icon;
    bool gebotenAfter;
};

// For an own auction, -1 bids give 8 and 0 bids give 2, whoever the bidder is; otherwise an
// unwanted bidder gives 3 and another one 1. For a foreign auction the user leading gives 6, an
// earlier bid 7, a buy-it-now text other than "---" or empty 9, and the rest 4. Leading and outbid
// go before buy-it-now. The user's name is compared with case, unlike the unwanted names.
TEST_F(WatcherRecordTest, IconRule)
{
    const IconCase cases[] = {
        {"own power auction, unwanted bidder", true, -1, "spassbieter", false, "---", 8, false},
        {"own with bids", true, 3, "otto", false, "---", 1, false},
        {"own, unwanted bidder in other case", true, 3, "SPASSBIETER", false, "---", 3, false},
        {"own, unwanted bidder with umlaut", true, 1, "störenfried", false, "---", 3, false},
        {"own without bids", true, 0, "spassbieter", false, "---", 2, false},
        {"watched", false, 2, "otto", false, "---", 4, false},
        {"watched with buy-it-now", false, 0, "---", false, "25,00", 9, false},
        {"buy-it-now with nbsp", false, 0, "---", false, "25,00\xc2\xa0", 9, false},
        {"watched, empty buy-it-now", false, 0, "---", false, "", 4, false},
        {"user leads", false, 2, "hansi", false, "25,00", 6, true},
        {"user's name in other case", false, 2, "Hansi", false, "---", 4, false},
        {"user outbid", false, 5, "otto", true, "25,00", 7, true},
        {"own ignores the user as bidder", true, 2, "hansi", false, "---", 1, false},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        cAuktion a;
        a.setbEigene(c.eigene);
        a.setlGebote(c.gebote);
        a.setsHöchstbieter(QString::fromUtf8(c.bieter));
        a.setbGeboten(c.gebotenBefore);
        a.setsSofortkaufen(QString::fromUtf8(c.sofort));
        // No rule yields 77, so reading back another number shows that the icon is computed and
        // the assigned value does not win.
        a.setlIcon(77);
        EXPECT_EQ(a.lIcon(), c.icon);
        EXPECT_EQ(a.bGeboten(), c.gebotenAfter);
    }
}

// The bid flag is never set by hand here: leading once sets it, which is why the change to "otto"
// gives 7 and not 4.
TEST_F(WatcherRecordTest, OnceLeadingStaysBid)
{
    cAuktion a;
    a.setsHöchstbieter(QStringLiteral("hansi"));
    EXPECT_EQ(a.lIcon(), 6);
    a.setsHöchstbieter(QStringLiteral("otto"));
    EXPECT_EQ(a.lIcon(), 7);
    a.setsHöchstbieter(QStringLiteral("hansi"));
    EXPECT_EQ(a.lIcon(), 6);
}

// User name and high bidder are both empty here, so a bare equality test would take the user for
// the leader and give 6.
TEST_F(WatcherRecordTest, WithoutUserNameNobodyIsTheUser)
{
    settings().sStandardUser.clear();
    cAuktion a; // high bidder never read: empty
    EXPECT_EQ(a.lIcon(), 4);
    EXPECT_FALSE(a.bGeboten());
}

TEST_F(WatcherRecordTest, PriceAndBuyItNowReads)
{
    // Prices lose every no-break space, also the one between thousands, and "" and "0" become
    // "0,00"; "12" and "---" stay as they are. The thousands literal is split in two because a hex
    // escape would otherwise swallow the digits that follow it.
    const std::pair<const char*, const char*> prices[] = {
        {"", "0,00"},
        {"0", "0,00"},
        {"12,50\xc2\xa0", "12,50"},
        {"1\xc2\xa0"
         "234,00",
         "1234,00"},
        {"---", "---"},
        {"12", "12"},
        {"0,00", "0,00"},
    };
    for (const auto& [in, out] : prices) {
        SCOPED_TRACE(in);
        cAuktion a;
        a.setsPreis(QString::fromUtf8(in));
        EXPECT_EQ(a.sPreis(), QString::fromUtf8(out));
        EXPECT_EQ(a.heldPreis(), QString::fromUtf8(out));
    }

    cAuktion a;
    EXPECT_EQ(a.sSofortkaufen(), QStringLiteral("---"));
    EXPECT_EQ(a.heldSofortkaufen(), QStringLiteral("---"));
    // Unlike the price, the buy-it-now text keeps its no-break space.
    a.setsSofortkaufen(QStringLiteral("25,00") + kNbsp);
    EXPECT_EQ(a.sSofortkaufen(), QStringLiteral("25,00") + kNbsp);
    EXPECT_EQ(a.sMenge(), QStringLiteral("---"));
    EXPECT_EQ(a.sHöchstbieter(), QStringLiteral("---"));
}

} // namespace
