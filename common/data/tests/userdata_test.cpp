/*
 * Checks the lists that belong to the user: watched bidders, the queue of own items, standard
 * users and the rating count. Each test fills tables in a test database, calls the data functions
 * and compares their results with the rows. Most of them finish by dropping the table, to fix what
 * a failure returns and whether it is reported. Reads and deletes report under their own procedure
 * name, whereas the inserts fail quietly.
 */
#include "common/data/tests/ListDb.h"

#include "common/errors/ErrorReporter.h"
#include "common/data/Globals.h"
#include "common/data/MorbekuData.h"
#include "common/data/UserData.h"
#include "platform/profile/Profile.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;

namespace {

class ListDataTest : public test::ListDataTest
{
protected:
    // Joins each queue row into one text such as "222/1/ich", so number, flag, owner and order are
    // compared at once.
    QStringList queue()
    {
        return data.column(QStringLiteral("SELECT Artikelnummer || '/' || Eigene || '/' || "
                                          "StandardUser FROM TabMorbekuEigene ORDER BY rowid"));
    }
};

} // namespace

// The bidder list takes in rows of every user, keeps repeats and adds the standard user at the
// end, so an empty table still gives one entry. A failed read gives a truly empty list, without
// that name.
TEST_F(ListDataTest, BidderListEndsWithTheStandardUser)
{
    EXPECT_EQ(read_AllMorbeku(data.db()), QStringList{"ich"});
    data.run(QStringLiteral("INSERT INTO TabMorbeku VALUES ('Bieter1', 'ich'), "
                            "('O''Brien', 'andere'), ('Bieter1', 'andere')"));
    EXPECT_EQ(read_AllMorbeku(data.db()), (QStringList{"Bieter1", "O'Brien", "Bieter1", "ich"}));

    // A high bidder is compared with every entry, letter case counting; the
    // user's own name at the end is matched too.
    test::RecordingPoster poster;
    const QStringList list = read_AllMorbeku(data.db());
    checkMorbeku(list, QStringLiteral("Bieter1"), QStringLiteral("1234"));
    checkMorbeku(list, QStringLiteral("bieter1"), QStringLiteral("1235"));
    checkMorbeku(list, QStringLiteral("ich"), QStringLiteral("1236"));
    // An empty bidder matches the empty entry as text, yet it must not post a notice.
    checkMorbeku(QStringList{QString()}, QString(), QStringLiteral("0"));
    // The list holds Bieter1 twice, so item 1234 is posted twice. The lower-case spelling matches
    // nothing and the user's own name adds one, which makes 2 + 0 + 1 + 0 = 3.
    ASSERT_EQ(poster.notices.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(poster.notices[i].text, QStringLiteral("1234"));
        EXPECT_EQ(poster.notices[i].kind, 1);
        EXPECT_EQ(poster.notices[i].text2, QStringLiteral("Bieter1"));
    }
    EXPECT_EQ(poster.notices[2].text, QStringLiteral("1236"));

    data.run(QStringLiteral("DROP TABLE TabMorbeku"));
    EXPECT_TRUE(read_AllMorbeku(data.db()).isEmpty());
    EXPECT_EQ(reported, QStringList{QStringLiteral("read_AllMorbeku")});
}

// Watching and queueing are both judged for the standard user alone. Item 222 is watched by
// someone else and is still queued here, and 444 in another user's queue does not block a second
// row for this user. True means the item needs no further work: it is also returned when nothing
// was inserted because the item is already watched or queued.
TEST_F(ListDataTest, OwnItemQueue)
{
    data.run(QStringLiteral("INSERT INTO TabAuktionenWatcher (Artikelnummer, StandardUser) "
                            "VALUES ('111', 'ich'), ('222', 'andere')"));
    EXPECT_TRUE(exist_Watcher(data.db(), QStringLiteral("111")));
    EXPECT_FALSE(exist_Watcher(data.db(), QStringLiteral("222")));

    EXPECT_TRUE(save_EigenAuktionen(data.db(), QStringLiteral("111"))); // watched: not queued
    EXPECT_TRUE(save_EigenAuktionen(data.db(), QStringLiteral("222")));
    EXPECT_TRUE(save_EigenAuktionen(data.db(), QStringLiteral("222"))); // queued once only
    data.run(QStringLiteral("INSERT INTO TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) "
                            "VALUES ('444', '0', 'andere')"));
    EXPECT_TRUE(save_EigenAuktionen(data.db(), QStringLiteral("444"))); // another member's queue
    // The answer for a rejected member name is never queued.
    for (const char* bad : {"0", "", "00", "12a", "-5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(save_EigenAuktionen(data.db(), QString::fromLatin1(bad)));
    }
    // Item 111 is missing because it is watched, and 222 appears once despite two saves.
    EXPECT_EQ(queue(), (QStringList{"222/1/ich", "444/0/andere", "444/1/ich"}));
    EXPECT_TRUE(reported.isEmpty());

    data.run(QStringLiteral("DROP TABLE TabMorbekuEigene"));
    EXPECT_FALSE(save_EigenAuktionen(data.db(), QStringLiteral("333")));
    EXPECT_TRUE(reported.isEmpty()); // inserts fail quietly
}

TEST_F(ListDataTest, StandardUsers)
{
    EXPECT_TRUE(read_AllUserStandard(data.db()).isEmpty());
    EXPECT_TRUE(save_UserStandard(data.db(), QStringLiteral("O'Brien")));
    EXPECT_TRUE(save_UserStandard(data.db(), QStringLiteral("anna")));
    EXPECT_TRUE(save_UserStandard(data.db(), QStringLiteral("O'Brien")));
    // Saving does not look for an existing name, so O'Brien takes two of the three rows. The read
    // merges them into one entry, and the delete further down removes both.
    EXPECT_EQ(data.count(QStringLiteral("SELECT count(*) FROM tabUser")), 3);
    EXPECT_EQ(read_AllUserStandard(data.db()), (QStringList{"O'Brien", "anna"}));
    EXPECT_FALSE(deleteStandardUser(data.db(), QStringLiteral("O'Brien"))); // never set
    EXPECT_EQ(read_AllUserStandard(data.db()), QStringList{"anna"});
    // A text that would end a quoted value is stored as it is.
    const QString odd = QStringLiteral("x'); DROP TABLE tabUser; --");
    EXPECT_TRUE(save_UserStandard(data.db(), odd));
    EXPECT_EQ(read_AllUserStandard(data.db()), (QStringList{"anna", odd}));
    EXPECT_TRUE(reported.isEmpty());

    data.run(QStringLiteral("DROP TABLE tabUser"));
    EXPECT_FALSE(save_UserStandard(data.db(), QStringLiteral("neu")));
    EXPECT_TRUE(read_AllUserStandard(data.db()).isEmpty());
    EXPECT_FALSE(deleteStandardUser(data.db(), QStringLiteral("anna")));
    // Three calls failed but two names are listed, since the failed save reports nothing and shows
    // only in its false result.
    EXPECT_EQ(reported, (QStringList{"read_AllUserStandard", "deleteStandardUser"}));
}

// The count covers rows of the given user whether or not they hold a real rating. Indexes 0 to 99
// are real and 100 to 119 are placeholders, so 100 + 20 = 120 is expected.
TEST_F(ListDataTest, RatingCountIncludesPlaceholders)
{
    EXPECT_EQ(read_Anzahl(data.db(), QStringLiteral("ich")), 0);
    {
        db::Transaction tx(data.db());
        auto insert = data.db().prepare(QStringLiteral(
            "INSERT INTO Bewertungeneigen (Bewertungszahl, Bewertungstext, KV, Ebayuser, Artikel,"
            " Usereigen) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < 120; ++i) {
            const bool placeholder = i >= 100;
            insert.bind(1, placeholder ? 0 : 1)
                .bind(2, placeholder ? QStringLiteral("Bewertung wurde von Ebay nicht geliefert")
                                     : QStringLiteral("Gut"))
                .bind(3, placeholder ? QStringLiteral("???") : QStringLiteral("V"))
                .bind(4, QStringLiteral("???"))
                .bind(5, QStringLiteral("???"))
                .bind(6, QStringLiteral("O'Brien"));
            insert.exec();
        }
        // One row for another user, which must not raise the count to 121.
        insert.bind(6, QStringLiteral("andere")).exec();
        tx.commit();
    }
    EXPECT_EQ(read_Anzahl(data.db(), QStringLiteral("O'Brien")), 120);
    EXPECT_EQ(read_Anzahl(data.db(), QStringLiteral("niemand")), 0);
    data.run(QStringLiteral("DROP TABLE Bewertungeneigen"));
    // A failed read returns 0, the same as a user without ratings; the report is what tells the
    // two apart.
    EXPECT_EQ(read_Anzahl(data.db(), QStringLiteral("O'Brien")), 0);
    EXPECT_EQ(reported, QStringList{QStringLiteral("read_Anzahl")});
}
