/*
 * Pins down how the launcher's and the countdown's reminder records behave: ended follows the
 * clock, prices read formatted, and the two differ in what their setters do to non-breaking
 * spaces. A fake clock and a local user name replace the outside inputs, so the tests move time
 * and identity themselves.
 */
#include "common/records/cAuktionUhr.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora::records;

namespace {

const QString kNbsp = QString(QChar(0xA0));

// Each setbBeendet call stores the opposite of what the getter must answer next, which shows that
// the stored flag has no say.
TEST(ReminderRecord, EndedIsComputedFromTheEnd)
{
    const QDateTime end(QDate(2005, 11, 20), QTime(20, 15, 37));
    velmora::test::FakeClock clock(end);
    cAuktionUhr r;
    EXPECT_TRUE(r.bBeendet()); // the zero date lies in the past

    r.setdEndet(end);
    r.setbBeendet(true);
    EXPECT_FALSE(r.bBeendet()); // the very second of the end still counts as running
    clock.advanceMSecs(999);
    EXPECT_FALSE(r.bBeendet());
    clock.set(end.addSecs(1));
    r.setbBeendet(false);
    EXPECT_TRUE(r.bBeendet());
}

TEST(ReminderRecord, PriceDefaultAndFormat)
{
    const struct
    {
        QString set;
        QString read;
    } cases[] = {
        {QString(), QStringLiteral("0,00")},
        {QStringLiteral("0"), QStringLiteral("0,00")},
        {QStringLiteral("12,5"), QStringLiteral("12,50")},
        {QStringLiteral("1.234,5"), QStringLiteral("1234,50")},
        {QStringLiteral("EUR 3,00"), QStringLiteral("EUR 3,00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        cAuktionUhr r;
        r.setsPreis(c.set);
        EXPECT_EQ(r.sPreis(), c.read);
        // The second read matters for the empty case: the first one has stored "0" by then, and
        // that must also read "0,00".
        EXPECT_EQ(r.sPreis(), c.read);
    }
}

TEST(ReminderRecord, NonBreakingSpaceKeptByLauncherRemovedByCountdown)
{
    const QString text = QStringLiteral("EUR") + kNbsp + QStringLiteral("20,00");
    cAuktionUhr launcher;
    countdown::cAuktion clock;
    launcher.setsSofortkaufen(text);
    launcher.setsPreis(text);
    clock.setsSofortkaufen(text);
    clock.setsPreis(text);
    EXPECT_EQ(launcher.sSofortkaufen(), text);
    EXPECT_EQ(launcher.sPreis(), text); // no number: returned as stored
    EXPECT_EQ(clock.sSofortkaufen(), QStringLiteral("EUR20,00"));
    EXPECT_EQ(clock.sPreis(), QStringLiteral("EUR20,00"));
}

TEST(ReminderRecord, DefaultsAndIconRule)
{
    QString me = QStringLiteral("hansi");
    // The name is handed over by address, so the clear() further down needs no second call. The
    // source must go back to null before `me` leaves scope.
    setStandardUserSource(&me);
    cAuktionUhr r;
    EXPECT_EQ(r.sMenge(), QStringLiteral("---"));
    EXPECT_EQ(r.sHöchstbieter(), QStringLiteral("---"));
    EXPECT_EQ(r.lIcon(), 4);
    EXPECT_EQ(r.dErinnerung1(), zeroDate());
    EXPECT_FALSE(r.bFlagE1());

    r.setsHöchstbieter(me);
    EXPECT_EQ(r.lIcon(), 6);
    // Having led once, the user now counts as outbid, hence 7 and not the 4 of an auction never
    // bid on.
    r.setsHöchstbieter(QStringLiteral("otto"));
    EXPECT_EQ(r.lIcon(), 7);

    // Ownership wins over the high bidder: the user's own auction with no bids gives 2 and no bid
    // mark, although the user's name stands as bidder.
    countdown::cAuktion own;
    own.setbEigene(true);
    own.setsHöchstbieter(me);
    EXPECT_EQ(own.lIcon(), 2);
    EXPECT_FALSE(own.bGeboten());

    me.clear(); // no configured name: an unread high bidder is nobody
    cAuktionUhr fresh;
    EXPECT_EQ(fresh.lIcon(), 4);
    EXPECT_FALSE(fresh.bGeboten());
    setStandardUserSource(nullptr);
}

} // namespace

namespace {

TEST(ReminderRecord, MembersRegisterUnderTheirModule)
{
    const auto newest = [] {
        // Entry 0 is the newest. The cut after the first blank removes the time in front; a text
        // without a blank would stay whole, as indexOf gives -1.
        const QString e = velmora::errors::callStackEntries().value(0);
        return e.mid(e.indexOf(QLatin1Char(' ')) + 1);
    };
    cAuktionUhr r;
    r.setbMessage(true);
    EXPECT_EQ(newest(),
              QStringLiteral("[cAuktionUhr] Public Property Let bMessage(ByVal vData As Boolean)"));
    r.dErinnerung1();
    EXPECT_EQ(newest(), QStringLiteral("[cAuktionUhr] Public Property Get dErinnerung1() As Date"));
    r.sPreis();
    EXPECT_EQ(newest(), QStringLiteral("[cAuktionUhr] Public Property Get sPreis() As String"));
    countdown::cAuktion c;
    c.bBeendet();
    EXPECT_EQ(newest(), QStringLiteral("[cAuktion] Public Property Get bBeendet() As Boolean"));
}

} // namespace
