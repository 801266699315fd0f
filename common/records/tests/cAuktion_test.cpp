/*
 * Checks the launcher, calendar and browser auction records side by side: defaults, the icon rule,
 * price and buy-it-now texts, and the call-stack entries their members leave. Most of it is table
 * driven, with a fresh record for each row, because getters write defaults and bid marks back and
 * would carry state into the next row. The fixture supplies the user name that the icon rule
 * compares with the high bidder.
 */
#include "common/records/cAuktion.h"

#include <gtest/gtest.h>

using namespace velmora::records;

namespace {

const QString kNbsp = QString(QChar(0xA0));

class AuctionRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { setStandardUser(QStringLiteral("hansi")); }
    // Unhooks the name before the fixture, and m_user with it, is destroyed.
    void TearDown() override { setStandardUserSource(nullptr); }
    void setStandardUser(const QString& name)
    {
        m_user = name;
        // The source gets a pointer, so the text has to live in a member; the parameter would be
        // gone after this call.
        setStandardUserSource(&m_user);
    }

private:
    QString m_user;
};

TEST_F(AuctionRecordTest, NewRecordReadsDefaults)
{
    cAuktion a;
    EXPECT_EQ(a.sMenge(), QStringLiteral("---"));
    EXPECT_EQ(a.sHöchstbieter(), QStringLiteral("---"));
    EXPECT_EQ(a.sSofortkaufen(), QStringLiteral("---"));
    EXPECT_EQ(a.sPreis(), QStringLiteral("0"));
    EXPECT_EQ(a.lIcon(), 4);
    EXPECT_FALSE(a.bGeboten());
    // 30 December 1899 at midnight is day zero of the Visual Basic Date type and stands for "no
    // end set".
    EXPECT_EQ(a.dEndet(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(a.lGebote(), 0);
    EXPECT_TRUE(a.sBezeichnung().isEmpty());
}

// One row of the icon table: the state put into a record, then the icon code and bid mark expected
// after reading it.
struct IconCase
{
    const char* name;
    QString standardUser;
    bool eigene;
    long gebote;
    QString hoechstbieter;
    bool gebotenBefore;
    bool readBidderFirst; // the high bidder's getter ran before the icon
    long icon;
    bool gebotenAfter;
};

// The rows spell out the rule in order. An own auction gives 1 when its bid count is not zero, so
// -1 gives 1 too, and 2 when it is zero. Otherwise 6 means the user leads, 7 that the user has bid
// but does not lead, and 4 the rest. Names compare case-sensitively: "Hansi" is not "hansi". An
// empty user name matches no one, not even an empty high bidder.
TEST_F(AuctionRecordTest, IconRule)
{
    const QString me = QStringLiteral("hansi");
    const IconCase cases[] = {
        {"own with bids", me, true, 3, QString(), false, false, 1, false},
        {"own without bid count", me, true, -1, QString(), false, false, 1, false},
        {"own without bids", me, true, 0, me, false, false, 2, false},
        {"own keeps bid mark", me, true, 0, QString(), true, false, 2, true},
        {"watched, never bid", me, false, 5, QStringLiteral("otto"), false, false, 4, false},
        {"user is high bidder", me, false, 5, me, false, false, 6, true},
        {"user was outbid", me, false, 5, QStringLiteral("otto"), true, false, 7, true},
        {"name differs in case only", me, false, 5, QStringLiteral("Hansi"), false, false, 4,
         false},
        {"case-different leader after own bid", me, false, 5, QStringLiteral("HANSI"), true, false,
         7, true},
        {"no name, bidder unread", QString(), false, 0, QString(), false, false, 4, false},
        {"no name, bidder read", QString(), false, 0, QString(), false, true, 4, false},
        {"no name, earlier bid", QString(), false, 0, QString(), true, false, 7, true},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        setStandardUser(c.standardUser);
        cAuktion a;
        a.setbEigene(c.eigene);
        a.setlGebote(c.gebote);
        a.setsHöchstbieter(c.hoechstbieter);
        // Set after the bidder, so that a true bid mark in a row starting with false can only come
        // from the reads below.
        a.setbGeboten(c.gebotenBefore);
        if (c.readBidderFirst)
            a.sHöchstbieter();
        a.setlIcon(9); // a stored code is never what the getter returns
        EXPECT_EQ(a.lIcon(), c.icon);
        // Reading the icon can set the bid mark; the repeat shows that this does not change the
        // answer, for example from 6 to 7.
        EXPECT_EQ(a.lIcon(), c.icon);
        EXPECT_EQ(a.bGeboten(), c.gebotenAfter);
    }
}

// Compare "watched, never bid" in the table: the same bidder gives 4 there. Here the mark kept
// from hansi's lead turns it into 7.
TEST_F(AuctionRecordTest, BidMarkStaysWhenOutbid)
{
    cAuktion a;
    a.setsHöchstbieter(QStringLiteral("hansi"));
    EXPECT_EQ(a.lIcon(), 6);
    a.setsHöchstbieter(QStringLiteral("otto"));
    EXPECT_EQ(a.lIcon(), 7);
    EXPECT_TRUE(a.bGeboten());
}

// No setter runs between the two reads. Only the user name changes, so the icon cannot be a value
// worked out once and kept.
TEST_F(AuctionRecordTest, IconFollowsNameOfTheMoment)
{
    cAuktion a;
    a.setsHöchstbieter(QStringLiteral("otto"));
    EXPECT_EQ(a.lIcon(), 4);
    setStandardUser(QStringLiteral("otto"));
    EXPECT_EQ(a.lIcon(), 6);
}

// One text given to the three setters and what each record must read back.
struct PriceCase
{
    const char* name;
    QString set;
    QString launcher;
    QString calendar;
    QString browser;
};

// The rows with a non-breaking space show the order of the steps. The space goes when the price is
// set, so "1", space, "234,5" becomes "1234,5", which the calendar can then format as "1234,50".
// "12,50EUR" is still no number after that and passes through formatPrice unchanged.
TEST_F(AuctionRecordTest, PriceVariants)
{
    const PriceCase cases[] = {
        {"empty", QString(), QStringLiteral("0"), QStringLiteral("0,00"), QStringLiteral("0,00")},
        {"zero", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0,00"),
         QStringLiteral("0,00")},
        {"amount", QStringLiteral("12,5"), QStringLiteral("12,5"), QStringLiteral("12,50"),
         QStringLiteral("12,5")},
        {"nbsp before currency", QStringLiteral("12,50") + kNbsp + QStringLiteral("EUR"),
         QStringLiteral("12,50EUR"), QStringLiteral("12,50EUR"), QStringLiteral("12,50EUR")},
        {"plain blank stays", QStringLiteral("EUR 12,50"), QStringLiteral("EUR 12,50"),
         QStringLiteral("EUR 12,50"), QStringLiteral("EUR 12,50")},
        {"nbsp inside a number", QStringLiteral("1") + kNbsp + QStringLiteral("234,5"),
         QStringLiteral("1234,5"), QStringLiteral("1234,50"), QStringLiteral("1234,5")},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        cAuktion l;
        calendar::cAuktion k;
        browser::cAuktion b;
        l.setsPreis(c.set);
        k.setsPreis(c.set);
        b.setsPreis(c.set);
        EXPECT_EQ(l.sPreis(), c.launcher);
        EXPECT_EQ(k.sPreis(), c.calendar);
        EXPECT_EQ(b.sPreis(), c.browser);
        // A second read gives the same: what the first stored is consistent.
        EXPECT_EQ(l.sPreis(), c.launcher);
        EXPECT_EQ(k.sPreis(), c.calendar);
        EXPECT_EQ(b.sPreis(), c.browser);
    }
}

TEST_F(AuctionRecordTest, BuyItNowVariants)
{
    const QString withNbsp = QStringLiteral("EUR") + kNbsp + QStringLiteral("20,00");
    cAuktion l;
    calendar::cAuktion k;
    browser::cAuktion b;
    l.setsSofortkaufen(withNbsp);
    k.setsSofortkaufen(withNbsp);
    b.setsSofortkaufen(withNbsp);
    EXPECT_EQ(l.sSofortkaufen(), QStringLiteral("EUR20,00"));
    EXPECT_EQ(k.sSofortkaufen(), withNbsp);
    EXPECT_EQ(b.sSofortkaufen(), QStringLiteral("EUR20,00"));

    cAuktion empty;
    calendar::cAuktion emptyK;
    browser::cAuktion emptyB;
    EXPECT_EQ(empty.sSofortkaufen(), QStringLiteral("---"));
    EXPECT_EQ(emptyK.sSofortkaufen(), QStringLiteral("---"));
    EXPECT_EQ(emptyB.sSofortkaufen(), QStringLiteral("---"));
}

TEST_F(AuctionRecordTest, VariantsShareTheIconRule)
{
    calendar::cAuktion k;
    browser::cAuktion b;
    k.setsHöchstbieter(QStringLiteral("hansi"));
    b.setbEigene(true);
    // An own auction with a count of -1 must give 1 in the browser's record as well, just as in
    // the launcher's table.
    b.setlGebote(-1);
    EXPECT_EQ(k.lIcon(), 6);
    EXPECT_EQ(b.lIcon(), 1);
}

} // namespace

namespace {

// The call-stack entries since the last clear, oldest first, without their time.
QStringList registered()
{
    QStringList out;
    const QStringList entries = velmora::errors::callStackEntries();
    // The entries arrive newest first, so walking them backwards gives the order of the calls.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        out << it->mid(it->indexOf(QLatin1Char(' ')) + 1);
    return out;
}

TEST_F(AuctionRecordTest, MembersRegisterUnderTheirModule)
{
    // Entries of earlier tests would otherwise stand in front and break the comparison with the
    // whole list.
    velmora::errors::clearCallStack();
    cAuktion a;
    a.setsPreis(QStringLiteral("1"));
    // This one call leaves two entries, its own and that of seticon, which is why three calls are
    // expected to give four lines.
    a.lIcon();
    a.dEndet();
    EXPECT_EQ(
        registered(),
        QStringList({QStringLiteral("[cAuktion] Public Property Let sPreis(ByVal vData As String)"),
                     QStringLiteral("[cAuktion] Public Property Get lIcon() As Long"),
                     QStringLiteral("[cAuktion] Private Sub seticon()"),
                     QStringLiteral("[cAuktion] Public Property Get dEndet() As Date")}));

    // The calendar's class lists each call twice.
    velmora::errors::clearCallStack();
    calendar::cAuktion k;
    k.sHöchstbieter();
    EXPECT_EQ(
        registered(),
        QStringList(2, QStringLiteral("[cAuktion] Public Property Get sHöchstbieter() As String")));
}

} // namespace
