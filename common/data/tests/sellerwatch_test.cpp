/*
 * Runs the seller watch against a test database and checks what it posts, opens, stores and
 * reports. A listing is compared with the stored items; when something is new, a notice goes out
 * and the fetched list is held back. Clicking the notice, or saving directly, writes that kept
 * list to the table. The stored rows therefore stay the yardstick until the user acknowledges. The
 * last tests cover the link text and the table functions for the standard user.
 */
#include "common/data/tests/ListDb.h"

#include "common/errors/ErrorReporter.h"
#include "common/data/Globals.h"
#include "common/data/SellerData.h"
#include "common/data/SellerWatch.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;

namespace {

// Takes the place of the real opener, so a click leaves its address in a list. The flags are
// checked on each call, because the watch must ask for a new window and not for normal browsing.
class RecordingOpener : public LinkOpener
{
public:
    void OpenLink(const QString& WebSiteStr, bool normalBrowse, bool OpenNew) override
    {
        links.append(WebSiteStr);
        EXPECT_FALSE(normalBrowse);
        EXPECT_TRUE(OpenNew);
    }
    QStringList links;
};

// The recording prompt answers Leave, so a reported error ends up in the list of procedure names
// and the test goes on. A test that expects no error checks that this list is empty.
class SellerWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globals().sLinkVerkaeufer = QStringLiteral(
            "http://listing.test/ws/eBayISAPI.dll?MfcISAPICommand=ViewListedItems%26userid="
            "[#Verkaeufer#]%26include=0");
        // The lambda captures this fixture, so TearDown has to put the old prompt back before the
        // fixture is destroyed.
        m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            return short(errors::Leave);
        });
    }
    void TearDown() override { errors::setPrompt(m_oldPrompt); }

    void store(const QString& seller, const QStringList& items, const QString& user = "ich")
    {
        for (const QString& item : items)
            data.run(QStringLiteral("INSERT INTO TabSellerArtikel VALUES (?, ?, ?)"),
                     {item, seller, user});
    }
    // Reading by rowid returns the rows in insertion order, so the tests can compare order and
    // repeats as well as content.
    QStringList stored(const QString& seller, const QString& user = "ich")
    {
        return data.column(QStringLiteral("SELECT Artikelnummer FROM TabSellerArtikel "
                                          "WHERE Seller = ? AND StandardUser = ? ORDER BY rowid"),
                           {seller, user});
    }

    // Members are built in declaration order, and the watch takes its connection from this one, so
    // it must stay above the watch.
    test::ListDb data;
    test::RecordingPoster poster;
    SellerWatch watch{data.db()};
    QStringList reported;

private:
    errors::Prompt m_oldPrompt;
};

// Built through add, so a number given twice would end up in the list once. Only stored lists can
// hold repeats here.
SellerItems items(const QStringList& list)
{
    SellerItems out;
    for (const QString& item : list)
        out.add(item);
    return out;
}

} // namespace

// Each row goes through one full round of compare, notice and click. Where the count is 0 no list
// is kept, so the click still opens the page but leaves the stored items alone: "one ended" keeps
// A and B although A is no longer listed.
TEST_F(SellerWatchTest, CompareTableWithAcknowledgement)
{
    struct Case
    {
        const char* name;
        QStringList stored;
        QStringList listed;
        int notices;
        QString text;
        QStringList storedAfterClick;
    } cases[] = {
        {"nothing stored, five listed",
         {},
         {"1", "2", "3", "4", "5"},
         1,
         " Anna hat 5 neue Auktion(en)",
         {"1", "2", "3", "4", "5"}},
        {"one replaced", {"A", "B"}, {"B", "C"}, 1, " Anna hat 1 neue Auktion(en)", {"B", "C"}},
        {"one ended, nothing new", {"A", "B"}, {"B"}, 0, {}, {"A", "B"}},
        {"repeat hides a new one", {"A", "A"}, {"A", "B"}, 0, {}, {"A", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The watch, the poster and the database are shared by all rows, so the table and the
        // notices are emptied before each one.
        data.run(QStringLiteral("DELETE FROM TabSellerArtikel"));
        poster.notices.clear();
        store(QStringLiteral("Anna"), c.stored);
        // This row belongs to another user under the same seller name. It must survive the click,
        // which replaces rows of the standard user only.
        store(QStringLiteral("Anna"), {QStringLiteral("X")}, QStringLiteral("andere"));

        watch.checkVerkaufCol(items(c.listed), {}, QStringLiteral("Anna"));
        // The assertion stops the test here on a wrong count, before index 0 is read from a list
        // that may be empty.
        ASSERT_EQ(poster.notices.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(poster.notices[0].text, c.text);
            EXPECT_EQ(poster.notices[0].kind, 6);
            EXPECT_EQ(poster.notices[0].text2, QStringLiteral("Anna"));
            EXPECT_TRUE(poster.notices[0].text3.isEmpty());
            // Until the click the stored list stays as it was.
            EXPECT_EQ(stored(QStringLiteral("Anna")), c.stored);
        }
        // A left click opens the seller's items page, then stores the kept list.
        RecordingOpener opener;
        watch.noticeClicked(QStringLiteral("Anna"), 1, opener);
        EXPECT_EQ(opener.links,
                  QStringList{QStringLiteral("http://listing.test/ws/eBayISAPI.dll?MfcISAPICommand="
                                             "ViewListedItems%26userid=Anna%26include=0")});
        EXPECT_EQ(stored(QStringLiteral("Anna")), c.storedAfterClick);
        // Storing uses up the kept list, so a second click would have nothing left to write.
        EXPECT_FALSE(watch.keptList(QStringLiteral("Anna")).has_value());
        EXPECT_EQ(stored(QStringLiteral("Anna"), QStringLiteral("andere")), QStringList{"X"});
    }
    EXPECT_TRUE(reported.isEmpty());
}

// The stored list is still A during the second comparison, because nobody clicked. The three
// listed items therefore give 3 - 1 + 0 = 2 new ones, not 1, and the later click stores the newer
// list. The apostrophe in the name also has to pass through the SQL unharmed.
TEST_F(SellerWatchTest, UnacknowledgedNoticeIsReplacedByTheNewerList)
{
    store(QStringLiteral("O'Brien"), {QStringLiteral("A")});
    watch.checkVerkaufCol(items({"A", "B"}), {}, QStringLiteral("O'Brien"));
    watch.checkVerkaufCol(items({"A", "B", "C"}), {}, QStringLiteral("O'Brien"));
    ASSERT_EQ(poster.notices.size(), 2);
    EXPECT_EQ(poster.notices[1].text, QStringLiteral(" O'Brien hat 2 neue Auktion(en)"));
    // A right click stores without opening the page; the kept name ignores letter case.
    RecordingOpener opener;
    watch.noticeClicked(QStringLiteral("o'brien"), 2, opener);
    EXPECT_TRUE(opener.links.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("O'Brien")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(read_AllArtikel_Seller(data.db(), QStringLiteral("O'Brien")),
              (QStringList{"A", "B", "C"}));
}

// The text "nix" leaves the result usable, whereas "Fehler: Seller" marks it as failed. Without
// that mark, C against the stored A and B would count 1 - 2 + 2 = 1 new item. A failed listing
// posts nothing and keeps nothing, so the save that follows finds no list and the stored rows
// stay.
TEST_F(SellerWatchTest, BrokenListingIsNeitherCountedNorKept)
{
    store(QStringLiteral("Anna"), {QStringLiteral("A"), QStringLiteral("B")});
    SellerAnswers answers;
    answers.start(QStringLiteral("Anna"));
    answers.SellerWant(QStringLiteral("C"));
    answers.BewertungenText(QStringLiteral("nix"));
    EXPECT_FALSE(answers.colsellerresult.failed());
    answers.BewertungenText(QStringLiteral("Fehler: Seller"));
    watch.checkVerkaufCol(answers);
    EXPECT_TRUE(poster.notices.isEmpty());
    EXPECT_FALSE(watch.keptList(QStringLiteral("Anna")).has_value());
    watch.saveCollinData(QStringLiteral("Anna"));
    EXPECT_EQ(stored(QStringLiteral("Anna")), (QStringList{"A", "B"}));
}

// The answer "Ungültig" is not taken as an item number; it puts the current seller's name on the
// invalid list. The item of the earlier seller must be gone by then. The notice carries kind 99
// and no seller in text2, and the empty result must not wipe the stored items.
TEST_F(SellerWatchTest, InvalidSellerIsReportedAndKeepsItsList)
{
    store(QStringLiteral("Niemand"), {QStringLiteral("A")});
    SellerAnswers answers;
    answers.start(QStringLiteral("Vorher"));
    answers.SellerWant(QStringLiteral("1"));
    answers.start(QStringLiteral("Niemand"));
    answers.SellerWant(QStringLiteral("Ungültig"));
    EXPECT_TRUE(answers.colsellerresult.isEmpty());
    EXPECT_EQ(answers.colSellerUngueltig, QStringList{QStringLiteral("Niemand")});
    watch.checkVerkaufCol(answers);
    ASSERT_EQ(poster.notices.size(), 1);
    EXPECT_EQ(poster.notices[0].text,
              QStringLiteral(" Niemand ist kein registriertes Mitglied bei Ebay"));
    EXPECT_EQ(poster.notices[0].kind, 99);
    EXPECT_TRUE(poster.notices[0].text2.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Niemand")), QStringList{"A"});
}

// Two stored rows for A against one listed A give 1 - 2 + 0 = -1. That negative count empties the
// stored list without a notice, so the next comparison starts from nothing and reports A as new: 1
// - 0 + 0 = 1. A count of 0, as in the table above, leaves the repeats in place.
TEST_F(SellerWatchTest, RepeatedStoredItemEmptiesTheListAndEverythingCountsAgain)
{
    store(QStringLiteral("Anna"), {QStringLiteral("A"), QStringLiteral("A")});
    watch.checkVerkaufCol(items({"A"}), {}, QStringLiteral("Anna"));
    EXPECT_TRUE(poster.notices.isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("Anna")).isEmpty());
    watch.checkVerkaufCol(items({"A"}), {}, QStringLiteral("Anna"));
    ASSERT_EQ(poster.notices.size(), 1);
    EXPECT_EQ(poster.notices[0].text, QStringLiteral(" Anna hat 1 neue Auktion(en)"));
}

TEST_F(SellerWatchTest, FirstComparisonOfEmptyListsPostsNothing)
{
    watch.checkVerkaufCol({}, {}, QString());
    EXPECT_TRUE(poster.notices.isEmpty());
    // True means the item is not in the list fetched last, which is empty here.
    EXPECT_TRUE(watch.checkinhalt(QStringLiteral("A")));
}

// The trigger refuses BAD, so the replacement breaks off partway. ABORT undoes just the failing
// statement, so the whole exchange has to be rolled back for OLD to remain and NEW to be absent.
// The kept list survives the failure, which lets a later click try again.
TEST_F(SellerWatchTest, FailedStoreKeepsTheOldListAndTheKeptOne)
{
    store(QStringLiteral("Anna"), {QStringLiteral("OLD")});
    data.run(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TabSellerArtikel "
                       "WHEN NEW.Artikelnummer = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    watch.checkVerkaufCol(items({"NEW", "BAD"}), {}, QStringLiteral("Anna"));
    EXPECT_FALSE(watch.checkinhalt(QStringLiteral("NEW")));
    EXPECT_TRUE(watch.checkinhalt(QStringLiteral("OLD")));
    watch.saveCollinData(QStringLiteral("Anna"));
    EXPECT_EQ(stored(QStringLiteral("Anna")), QStringList{"OLD"});
    EXPECT_TRUE(watch.keptList(QStringLiteral("Anna")).has_value());
    EXPECT_EQ(reported, QStringList{QStringLiteral("replaceSellerArtikel")});

    // A click on a seller without a kept list changes nothing.
    watch.saveCollinData(QStringLiteral("Bert"));
    // Added between the two saves, so the second one shows that a missing kept list is not treated
    // as an empty list that would delete B1.
    store(QStringLiteral("Bert"), {QStringLiteral("B1")});
    watch.saveCollinData(QStringLiteral("Bert"));
    EXPECT_EQ(stored(QStringLiteral("Bert")), QStringList{"B1"});
}

// Both placeholders are filled, and only the name is encoded, not the template's own %26. A raw
// ampersand in "a&b c" could start another parameter, so it becomes a%26b%20c; apostrophe,
// asterisk, dot, dash and underscore stay as they are.
TEST(SellerItemsLink, NameStaysOneValueOfTheAddress)
{
    const QString tpl = QStringLiteral("http://h/?u=[#Verkaeufer#]%26x=[#Verkaeufer#]");
    EXPECT_EQ(sellerItemsLink(tpl, QStringLiteral("ab_c.d-e")),
              QStringLiteral("http://h/?u=ab_c.d-e%26x=ab_c.d-e"));
    EXPECT_EQ(sellerItemsLink(tpl, QStringLiteral("O'Brien*")),
              QStringLiteral("http://h/?u=O'Brien*%26x=O'Brien*"));
    EXPECT_EQ(sellerItemsLink(tpl, QStringLiteral("a&b c")),
              QStringLiteral("http://h/?u=a%26b%20c%26x=a%26b%20c"));
}

TEST_F(SellerWatchTest, SellerReadsAndDeletesKeepToTheStandardUser)
{
    data.run(QStringLiteral("INSERT INTO TabSeller VALUES ('Anna', 'ich'), ('O''Brien', 'ich'), "
                            "('Carl', 'andere')"));
    EXPECT_EQ(read_AllSeller(data.db()), (QStringList{"Anna", "O'Brien"}));
    store(QStringLiteral("Anna"), {QStringLiteral("A"), QStringLiteral("B")});
    // The same item and seller under another user; both deletes below must leave this row.
    store(QStringLiteral("Anna"), {QStringLiteral("A")}, QStringLiteral("andere"));
    // The deletes never set their result.
    EXPECT_FALSE(
        deleteSellerArtikeleinzeln(data.db(), QStringLiteral("A"), QStringLiteral("Anna")));
    EXPECT_EQ(stored(QStringLiteral("Anna")), QStringList{"B"});
    EXPECT_TRUE(save_SellerArtikel(data.db(), QStringLiteral("C"), QStringLiteral("Anna")));
    EXPECT_FALSE(deleteSellerArtikel(data.db(), QStringLiteral("Anna")));
    EXPECT_TRUE(stored(QStringLiteral("Anna")).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Anna"), QStringLiteral("andere")), QStringList{"A"});

    // A read that fails is reported and gives an empty list.
    data.run(QStringLiteral("DROP TABLE TabSeller"));
    EXPECT_TRUE(read_AllSeller(data.db()).isEmpty());
    EXPECT_EQ(reported, QStringList{QStringLiteral("read_AllSeller")});
}
