/*
 * Checks how fillAuction turns an item page into an auction record, with the clock held at a fixed
 * moment. page() builds the input, and checkRecord() runs the same expectations on each record
 * type it is instantiated with. The last test covers an end text that cannot be read as a date.
 */
#include "marketplace-access/itemload/ItemLoad.h"

#include "common/records/cAuktion.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

namespace {

using velmora::itemload::fillAuction;
using velmora::itemload::ItemPage;

// Lies between the two end dates used below: 14.12.26 is still ahead, 20.11.05 has passed.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 15));

// Bidder, picture, buy-now price and quantity stay empty on purpose, so that the record has to
// show "---" for them.
ItemPage page(const QString& end, bool ended)
{
    ItemPage p;
    p.ArtikelBezeichnung = QStringLiteral("Omas 'gute' Uhr");
    p.Preis = QStringLiteral("EUR\u00a012,50");
    p.restzeit = end;
    p.Gebote = 3;
    p.Verkaeufer = QStringLiteral("vera");
    p.Kategorien = {1, 2, 3, 4, 5};
    p.beendet = ended;
    return p;
}

// Both records the loading form fills come out alike from one page.
template <class Record> void checkRecord()
{
    // Must exist before the first fillAuction call, which reads the current time for the end check
    // and for dLetzteAktu.
    velmora::test::FakeClock clock(kNow);
    Record a;
    QString refusal;
    ASSERT_TRUE(fillAuction(a, QStringLiteral("4711"),
                            page(QStringLiteral("14.12.26 18:30:00 MEZ"), false), refusal));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(a.sArtikelnummer(), QStringLiteral("4711"));
    // The apostrophes around "gute" are removed and the rest of the title is kept.
    EXPECT_EQ(a.sBezeichnung(), QStringLiteral("Omas gute Uhr"));
    EXPECT_EQ(a.sHöchstbieter(), QStringLiteral("---"));
    EXPECT_EQ(a.sBild(), QStringLiteral("---"));
    EXPECT_EQ(a.sMenge(), QStringLiteral("---"));
    // Kategorien is {1, 2, 3, 4, 5}, so index 4 holds 5.
    EXPECT_EQ(a.lCat4(), 5);
    EXPECT_FALSE(a.bBeendet());
    // The time in the text is taken over as it stands: 18:30 MEZ becomes 18:30 with no shift.
    EXPECT_EQ(a.dEndet(), QDateTime(QDate(2026, 12, 14), QTime(18, 30)));
    EXPECT_EQ(a.dLetzteAktu(), kNow);

    // The page says ended while the end is still ahead: the end becomes now.
    Record ended;
    ASSERT_TRUE(fillAuction(ended, QStringLiteral("4711"),
                            page(QStringLiteral("14.12.26 18:30:00 MEZ"), true), refusal));
    EXPECT_TRUE(ended.bBeendet());
    EXPECT_EQ(ended.dEndet(), kNow);

    // An end that has passed ends the item though the page does not say so.
    Record past;
    ASSERT_TRUE(fillAuction(past, QStringLiteral("4711"),
                            page(QStringLiteral("20.11.05 18:30:00 MEZ"), false), refusal));
    EXPECT_TRUE(past.bBeendet());

    // An empty title reads "---".
    ItemPage untitled = page(QStringLiteral("14.12.26 18:30:00 MEZ"), false);
    untitled.ArtikelBezeichnung.clear();
    Record plain;
    ASSERT_TRUE(fillAuction(plain, QStringLiteral("4711"), untitled, refusal));
    EXPECT_EQ(plain.sBezeichnung(), QStringLiteral("---"));
}

TEST(ItemLoad, FillsTheWatcherRecord)
{
    checkRecord<velmora::records::cAuktion>();
}

TEST(ItemLoad, FillsTheCalendarRecord)
{
    checkRecord<velmora::records::calendar::cAuktion>();
}

TEST(ItemLoad, AnEndThatIsNoDateRefusesTheItem)
{
    velmora::test::FakeClock clock(kNow);
    velmora::records::cAuktion a;
    QString refusal;
    EXPECT_FALSE(
        fillAuction(a, QStringLiteral("4711"), page(QStringLiteral("bald"), false), refusal));
    EXPECT_EQ(refusal,
              QStringLiteral("Das Auktionsende von Artikel 4711 kann nicht gelesen werden. "
                             "Die Auktion wurde nicht gespeichert."));
    // readEnd runs before the first setter, so a refused item leaves the record untouched.
    EXPECT_TRUE(a.sArtikelnummer().isEmpty());
}

} // namespace
