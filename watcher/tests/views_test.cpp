/*
 * These tests check the database side of the watcher: counting, reading and paging auctions,
 * listing sellers, the queue of new numbers and the category names. The fixture supplies fresh
 * databases, a fixed current time and a list of reported errors. Reads depend on shared state,
 * namely the settings, the view's row range and sort text, and on success they also fill the list
 * model and the global collection. Most failures surface as an empty or fallback result plus one
 * entry in the reported list, not as an exception.
 */
#include "watcher/tests/WatcherDbFixture.h"

#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"

#include "common/db/modData.h"

#include <QFileInfo>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class ViewsTest : public WatcherDbFixture
{
protected:
    // hansi's own, others' and red-listed rows, beside rows of another member.
    void addMixedRows()
    {
        // Rows without a user belong to the member "hansi", and those ending at this time are
        // still running.
        const QDateTime soon = kNow.addDays(1);
        addRow({.item = QStringLiteral("1"), .seller = QStringLiteral("hansi"), .end = soon});
        // The same seller in capitals, to show that sellers are compared without regard to case.
        addRow({.item = QStringLiteral("2"), .seller = QStringLiteral("HANSI"), .end = soon});
        addRow({.item = QStringLiteral("3"),
                .seller = QStringLiteral("otto"),
                .end = soon,
                .ratingV = 5});
        // A second rating for the same seller, so that the seller list has to settle on one.
        addRow({.item = QStringLiteral("4"),
                .seller = QStringLiteral("otto"),
                .end = soon,
                .ratingV = 9});
        addRow({.item = QStringLiteral("5"), .seller = QStringLiteral("anna"), .end = soon});
        // Red list: inside the window, just outside at both ends, and too old.
        addRow({.item = QStringLiteral("6"),
                .seller = QStringLiteral("otto"),
                .end = kNow.addDays(-3),
                .redlist = true});
        // Ended one second ago, the newest end that still counts as ended.
        addRow({.item = QStringLiteral("7"),
                .seller = QStringLiteral("anna"),
                .end = kNow.addSecs(-1),
                .redlist = true});
        // Ends exactly at the current time and is not yet counted among the ended.
        addRow({.item = QStringLiteral("8"),
                .seller = QStringLiteral("anna"),
                .end = kNow,
                .redlist = true});
        // With a limit of 90 days this row sits exactly on the edge and is left out; a limit of
        // 100 lets it in.
        addRow({.item = QStringLiteral("9"),
                .seller = QStringLiteral("otto"),
                .end = kNow.addDays(-90),
                .redlist = true});
        addRow({.item = QStringLiteral("10"),
                .seller = QStringLiteral("otto"),
                .end = kNow.addDays(-120),
                .redlist = true});
        // Another member's rows never show.
        addRow({.user = QStringLiteral("grete"),
                .item = QStringLiteral("11"),
                .seller = QStringLiteral("otto"),
                .end = soon});
        addRow({.user = QStringLiteral("grete"),
                .item = QStringLiteral("12"),
                .seller = QStringLiteral("otto"),
                .end = kNow.addDays(-2),
                .redlist = true});
    }
};

TEST_F(ViewsTest, BothFilesAreCreatedOnAFreshInstall)
{
    // Without configured names the files are auktion.mdb and auktionkat.mdb, the second following
    // the same "kat" rule as a derived name.
    EXPECT_TRUE(QFileInfo::exists(m_suite.programDir() + QStringLiteral("/auktion.mdb")));
    EXPECT_TRUE(QFileInfo::exists(m_suite.programDir() + QStringLiteral("/auktionkat.mdb")));
    EXPECT_TRUE(categories().tableExists(QStringLiteral("TabKategorien")));
    // The two databases have separate connections, so closing one need not affect the other.
    EXPECT_NE(conDB(), conDB2());
}

TEST_F(ViewsTest, CountsPerViewAndFlag)
{
    addMixedRows();
    settings().lRedlist = 90;
    struct Case
    {
        qint32 flag;
        const char* seller;
        qint32 count;
    };
    // The counts follow from the rows above: items 1 and 2 are own, 3 to 5 belong to others, and
    // the view of all running ones has these five. The Seller flag counts running rows, items 3
    // and 4 for "otto", and SellerEnded counts red-list rows inside the window, item 7 for "anna"
    // and item 6 for "otto".
    const Case cases[] = {
        {Own, "", 2}, // the database compares the seller without case
        {Others, "", 3},
        {All, "", 5},
        {Ended, "", 2}, // 6 and 7: ended now, exactly at the limit or too old are out
        {Seller, "otto", 2},
        {Seller, "OTTO", 2},
        {Seller, "niemand", 0},
        {SellerEnded, "anna", 1},
        {SellerEnded, "otto", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " " + c.seller);
        EXPECT_EQ(read_AnzahlPos(c.flag, QString::fromUtf8(c.seller)), c.count);
    }
    settings().lRedlist = 0;
    // A limit of 0 days leaves no window at all, so even the row that ended a second ago is out.
    EXPECT_EQ(read_AnzahlPos(Ended), 0);
    settings().lRedlist = 100;
    // Items 6, 7 and 9 now lie inside the window, while item 10 at 120 days stays out.
    EXPECT_EQ(read_AnzahlPos(Ended), 3);
    EXPECT_TRUE(m_reported.isEmpty());

    // An unknown flag is reported under the count's name and counts 0.
    EXPECT_EQ(read_AnzahlPos(7), 0);
    // Must hold before the entry is indexed below.
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("read_AnzahlPos"));
}

TEST_F(ViewsTest, EmptyViewReadsNothing)
{
    auto kept = std::make_shared<cAuktion>();
    // Puts a record into the global collection to show that a read without results leaves it alone
    // and does not clear it.
    colAuktionen() = {kept};
    EXPECT_TRUE(read_Auktionen(All).empty());
    EXPECT_EQ(read_AnzahlPos(All), 0);
    EXPECT_TRUE(read_Verkaeufer(All).isEmpty());
    EXPECT_TRUE(listModel().records().empty());
    ASSERT_EQ(colAuktionen().size(), 1u);
    EXPECT_EQ(colAuktionen()[0], kept);
    // The progress maximum ends at 1 even if there was nothing to read.
    EXPECT_EQ(listModel().progressMax(), 1);
}

TEST_F(ViewsTest, ReadPutsTheNextAutomaticReloadAFullCountAway)
{
    addMixedRows();
    settings().bProoftimer = true;
    WatcherState& state = watcherState();
    // Starts counting from zero, whatever ran before.
    state.reset();
    for (int i = 0; i < 5; ++i)
        state.mainTimerTick();
    // Confirms that the ticks were counted, as otherwise the 0 after the read would prove nothing.
    EXPECT_EQ(state.reloadTicks(), 5);
    EXPECT_FALSE(read_Auktionen(All).empty());
    EXPECT_EQ(state.reloadTicks(), 0);
    // The state is shared, so the ticks and flags of this test are cleared for whatever runs next.
    state.reset();
}

TEST_F(ViewsTest, PagesAtTheStartTheMiddleAndTheEnd)
{
    // End times rise with the item number, one minute apart, so ordering by end and by insertion
    // both give 1001 to 1150.
    for (int i = 1; i <= 150; ++i)
        addRow({.item = QString::number(1000 + i), .end = kNow.addSecs(qint64(i) * 60)});
    struct Case
    {
        long first, last;
        int records;
        QString firstItem;
        int barValue;
    };
    // First and last are row numbers from 1, both included, so 51 to 60 makes ten records. The bar
    // stops at the last row or at the row count, whichever is smaller: 101 to 200 of 150 rows
    // gives 50 records and a bar at 150.
    const Case cases[] = {
        {1, 100, 100, QStringLiteral("1001"), 100},
        {51, 60, 10, QStringLiteral("1051"), 60},
        {101, 200, 50, QStringLiteral("1101"), 150},
        {151, 250, 0, QString(), 150}, // past the end: no record, the bar runs to the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first));
        viewState().lErsteZeile = c.first;
        viewState().lLetzteZeile = c.last;
        // Clears the model so that records or a maximum left from the case before cannot satisfy
        // the checks.
        listModel().clearRecords();
        listModel().setProgressMax(0);
        auto before = std::make_shared<cAuktion>();
        // A marker record: a page with rows must replace it, an empty page must leave it there.
        colAuktionen() = {before};
        const std::vector<AuktionPtr> page = read_Auktionen(All);
        // Ends the test on a wrong size, because the loop below indexes the page by the expected
        // count.
        ASSERT_EQ(int(page.size()), c.records);
        EXPECT_EQ(int(listModel().records().size()), c.records);
        EXPECT_EQ(listModel().progressValue(), c.barValue);
        EXPECT_EQ(listModel().progressMax(), 1);
        if (c.records == 0) {
            EXPECT_EQ(colAuktionen().size(), 1u); // unchanged
            continue;
        }
        EXPECT_EQ(page.front()->sArtikelnummer(), c.firstItem);
        for (int i = 0; i < c.records; ++i) {
            // The ID counts positions on the page starting at 2, not rows of the view. On the page
            // from 51 to 60, item 1051 has ID 2 and item 1060 has ID 11.
            EXPECT_EQ(page[size_t(i)]->ID(), i + 2);
            // Compares pointers: the returned page, the list model and the global collection share
            // the same record objects, so a change through one is seen through the others.
            EXPECT_EQ(listModel().records()[size_t(i)], page[size_t(i)]);
        }
        EXPECT_EQ(colAuktionen(), page);
    }
}

TEST_F(ViewsTest, RecordFilledFieldByField)
{
    // Some stored columns contradict what the record should show. FlagGeboten is 0 although the
    // member is the highest bidder, and lIcon is 99, so the checks can tell computed values from
    // copied ones.
    run(shared(),
        QStringLiteral(
            "INSERT INTO TabAuktionenWatcher (tabid, StandardUser, Artikelnummer, Bezeichnung, "
            "Preis, "
            "Endet, \"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, "
            "Verkauf, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, bneu, bBeendet, "
            "bRedlist, lIcon, bchecked, letzteAktu, bebaycancel) VALUES (77, 'hansi', '4711', "
            "'Uhr', '12,50', '2005-11-21 10:00:00', 'hansi', '30,00', '2', '/b/4711.jpg', 0, 0, 3, "
            "'Otto', 11, 12, 13, 14, 15, 250, 17, -1, -1, 0, 99, -1, '2005-11-19 08:00:00', 0)"));
    // A second row with Null numbers, cancelled, the user's own.
    run(shared(),
        QStringLiteral("INSERT INTO TabAuktionenWatcher (StandardUser, Artikelnummer, "
                       "Verkauf, Endet, bebaycancel, letzteAktu) VALUES ('hansi', '4712', "
                       "'hansi', '2005-11-22 10:00:00', -1, '2005-11-01 01:00:00')"));
    // No update time is given, to show which value stands in for a missing one.
    run(shared(), QStringLiteral("INSERT INTO TabAuktionenWatcher (StandardUser, Artikelnummer, "
                                 "Verkauf, Endet) VALUES ('hansi', '4713', 'x', "
                                 "'2005-11-23 10:00:00')"));
    const std::vector<AuktionPtr> page = read_Auktionen(All);
    // The end dates of 21, 22 and 23 November put the rows in this order, which the indexes below
    // rely on.
    ASSERT_EQ(page.size(), 3u);
    cAuktion& a = *page[0];
    EXPECT_EQ(a.ID(), 2);
    // The key from the database, separate from the ID that counts positions on the page.
    EXPECT_EQ(a.lTabID(), 77);
    EXPECT_EQ(a.sArtikelnummer(), QStringLiteral("4711"));
    EXPECT_EQ(a.sBezeichnung(), QStringLiteral("Uhr"));
    EXPECT_EQ(a.sPreis(), QStringLiteral("12,50"));
    EXPECT_EQ(a.dEndet(), QDateTime(QDate(2005, 11, 21), QTime(10, 0)));
    EXPECT_EQ(a.sHöchstbieter(), QStringLiteral("hansi"));
    EXPECT_EQ(a.sSofortkaufen(), QStringLiteral("30,00"));
    EXPECT_EQ(a.sMenge(), QStringLiteral("2"));
    EXPECT_EQ(a.sBild(), QStringLiteral("/b/4711.jpg"));
    EXPECT_FALSE(a.bEigene()); // "Otto" is not the member
    EXPECT_TRUE(a.bGeboten()); // the member leads
    EXPECT_EQ(a.lGebote(), 3);
    EXPECT_EQ(a.sverkauf(), QStringLiteral("Otto"));
    EXPECT_EQ(a.lCat0(), 11);
    EXPECT_EQ(a.lCat4(), 15);
    EXPECT_EQ(a.lBewertungV(), 250);
    EXPECT_EQ(a.lBewertungK(), 17);
    EXPECT_TRUE(a.bNeu());
    EXPECT_TRUE(a.bBeendet());
    EXPECT_TRUE(a.bchecked());
    EXPECT_FALSE(a.bEbaycancel());
    EXPECT_EQ(a.dLetzteAktu(), QDateTime(QDate(2005, 11, 19), QTime(8, 0)));
    // Worked out while reading; the 99 stored in the row is ignored.
    EXPECT_EQ(a.lIcon(), 6);

    cAuktion& b = *page[1];
    // The seller is the member, which is enough without FlagEigene being set in the row.
    EXPECT_TRUE(b.bEigene());
    EXPECT_EQ(b.lGebote(), 0);
    EXPECT_EQ(b.lCat2(), 0);
    EXPECT_EQ(b.lBewertungV(), 0);
    // A missing highest bidder is shown as three dashes, and the missing numbers above become 0.
    EXPECT_EQ(b.sHöchstbieter(), QStringLiteral("---"));
    EXPECT_TRUE(b.bEbaycancel());
    EXPECT_EQ(b.dLetzteAktu(), b.dEndet()); // a cancelled auction shows its end
    cAuktion& c = *page[2];
    // A fixed date far in the past stands in when the row has no update time.
    EXPECT_EQ(c.dLetzteAktu(), QDateTime(QDate(1970, 11, 19), QTime(0, 0)));
}

TEST_F(ViewsTest, RedListOrderAndUnmarkedRecords)
{
    // The rows are stored as checked and their ends are out of step with their numbers, so the
    // order and the cleared mark can both be seen.
    addRow(
        {.item = QStringLiteral("1"), .end = kNow.addDays(-5), .redlist = true, .checked = true});
    addRow(
        {.item = QStringLiteral("2"), .end = kNow.addDays(-1), .redlist = true, .checked = true});
    addRow(
        {.item = QStringLiteral("3"), .end = kNow.addDays(-3), .redlist = true, .checked = true});
    settings().lRedlist = 90;
    const auto items = [](const std::vector<AuktionPtr>& page) {
        QStringList out;
        for (const auto& a : page) {
            // The stored mark is not carried over for red-list rows; they arrive unchecked.
            EXPECT_FALSE(a->bchecked());
            out.append(a->sArtikelnummer());
        }
        return out;
    };
    // Without a sort text the red list runs from the latest end to the earliest: one, three and
    // five days ago.
    EXPECT_EQ(items(read_Auktionen(Ended)), QStringList({"2", "3", "1"}));
    viewState().sSortierung = QStringLiteral(" order by Endet desc");
    EXPECT_EQ(items(read_Auktionen(Ended)), QStringList({"2", "3", "1"}));
    // By end time alone this would be 1, 3, 2, so the result shows that the name is sorted first.
    viewState().sSortierung = QStringLiteral(" order by Bezeichnung asc, Endet asc");
    EXPECT_EQ(items(read_Auktionen(SellerEnded, QStringLiteral("otto"))),
              QStringList({"1", "2", "3"}));
    EXPECT_TRUE(m_reported.isEmpty());

    // A sort text from elsewhere is refused.
    viewState().sSortierung = QStringLiteral(" order by 1; drop table TabMorbeku");
    // The text is not passed on to the database: the read gives no records, one report is made and
    // the table it names is still there.
    EXPECT_TRUE(read_Auktionen(All).empty());
    EXPECT_EQ(m_reported.size(), 1);
    EXPECT_TRUE(shared().tableExists(QStringLiteral("TabMorbeku")));
}

TEST_F(ViewsTest, SellerLists)
{
    addMixedRows();
    settings().lRedlist = 90;
    const auto list = [](const QList<SellerEntry>& entries) {
        QStringList out;
        for (const SellerEntry& e : entries)
            out.append(e.name + QLatin1Char(':') + e.rating);
        return out;
    };
    // "hansi" and "HANSI" are merged into one entry.
    EXPECT_EQ(list(read_Verkaeufer(Own)).size(), 1); // one seller, however it is spelt
    // Sorted by name, with one entry for each seller. The rows of "otto" are rated 5 and 9, and
    // the 9 is shown.
    EXPECT_EQ(list(read_Verkaeufer(Others)), QStringList({"anna:0", "otto:9"}));
    EXPECT_EQ(list(read_Verkaeufer(All)).size(), 3);
    // Ratings come from the rows of the view itself, so "otto" has 0 here although his running
    // auctions have ratings.
    EXPECT_EQ(list(read_Verkaeufer(Ended)), QStringList({"anna:0", "otto:0"}));
    // The list of sellers has no meaning for a single seller's view, so this flag is reported and
    // gives an empty list.
    EXPECT_TRUE(read_Verkaeufer(Seller).isEmpty());
    // The one report comes from the call above, which also shows that the valid flags caused none.
    EXPECT_EQ(m_reported.size(), 1);
}

TEST_F(ViewsTest, QueueCountAndDeleteWithTwoMembers)
{
    queue(QStringLiteral("hansi"), QStringLiteral("100"), QStringLiteral("0"));
    queue(QStringLiteral("hansi"), QStringLiteral("101"), QStringLiteral("1"));
    queue(QStringLiteral("hansi"), QStringLiteral("102"), QStringLiteral("0"));
    queue(QStringLiteral("grete"), QStringLiteral("100"), QStringLiteral("0"));
    settings().bEigeneauto = true;
    // Counts the three numbers of the current member; the row queued for "grete" is not included.
    EXPECT_EQ(read_Anzahl_Neue_Auktionen(), 3);
    settings().bEigeneauto = false;
    // With bEigeneauto off, number 101, the one queued with "1", is left out.
    EXPECT_EQ(read_Anzahl_Neue_Auktionen(), 2);

    deleteArtikelnummerMorbeku(QStringLiteral("100"));
    // Number 102 is what remains: 100 has been deleted and 101 is still left out.
    EXPECT_EQ(read_Anzahl_Neue_Auktionen(), 1);
    // The other member keeps her queued number.
    EXPECT_EQ(scalar(shared(), QStringLiteral("SELECT count(*) FROM TabMorbekuEigene WHERE "
                                              "StandardUser = 'grete' AND Artikelnummer = '100'"))
                  .toLongLong(),
              1);
    // The text must be compared as a plain value. Pasted into the statement, its condition would
    // be true for every row and empty the table.
    deleteArtikelnummerMorbeku(QStringLiteral("100' OR '1'='1"));
    EXPECT_EQ(
        scalar(shared(), QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")).toLongLong(), 3);
}

TEST_F(ViewsTest, CategoryNames)
{
    addCategory(353, true, QStringLiteral("Sammeln & Seltenes"), QStringLiteral("Sammeln AT"));
    addCategory(1, true, QStringLiteral("Antiquitäten"));
    addCategory(20081, true, QStringLiteral("Briefmarken"));
    // Not a main category, so its name can be looked up but it does not appear in the list of main
    // ones.
    addCategory(4711, false, QStringLiteral("Taschenuhren"));
    // Uses number 1 a second time; the list below must still show that number once, under its
    // first name.
    addCategory(1, true, QStringLiteral("Doppelt"));
    settings().sKategorieSpalte = QStringLiteral("bezeichnung");
    EXPECT_EQ(read_KategorienAll(QStringLiteral("4711")), QStringLiteral("Taschenuhren"));
    // An unknown number comes back as it was given, so the caller has something to display.
    EXPECT_EQ(read_KategorienAll(QStringLiteral("9999")), QStringLiteral("9999"));
    // Text that is not a number is returned unchanged, without matching a row and, as checked
    // further down, without a report.
    EXPECT_EQ(read_KategorienAll(QStringLiteral("1 or 1=1")), QStringLiteral("1 or 1=1"));

    QStringList mains;
    for (const CategoryEntry& c : Read_Kategorien())
        mains.append(c.name + QLatin1Char('=') + c.number);
    // The names run alphabetically, which is neither the order they were added in nor the numeric
    // order.
    EXPECT_EQ(mains,
              QStringList({QStringLiteral("Antiquitäten=1"), QStringLiteral("Briefmarken=20081"),
                           QStringLiteral("Sammeln & Seltenes=353")}));

    settings().sKategorieSpalte = QStringLiteral("ebayat");
    // The platform's column picks the name, so the same number now gives the Austrian text.
    EXPECT_EQ(read_KategorienAll(QStringLiteral("353")), QStringLiteral("Sammeln AT"));
    EXPECT_TRUE(m_reported.isEmpty());
    // A site without a name column of its own: reported, the number stands.
    settings().sKategorieSpalte = QStringLiteral("ebaych");
    EXPECT_EQ(read_KategorienAll(QStringLiteral("353")), QStringLiteral("353"));
    EXPECT_EQ(m_reported.size(), 1);
}

TEST_F(ViewsTest, ClosedConnectionsFailIntoTheReporter)
{
    CloseDB2();
    settings().sKategorieSpalte = QStringLiteral("bezeichnung");
    // With the category database closed, the lookup still returns the number instead of throwing.
    EXPECT_EQ(read_KategorienAll(QStringLiteral("5")), QStringLiteral("5"));
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].number, 91);
    CloseDB2(); // twice is harmless
}

// A plain test without the database fixture, because opening the databases is itself what must
// fail here.
TEST(WatcherInitDb, UnopenableDatabaseShowsTheMessage)
{
    velmora::test::TempSuite suite;
    SettingsReset reset;
    RecordingDesktop desktop;
    // A folder where the category file should be.
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\nDatabase=auktion.mdb\nDatabase2=kat\n");
    // A folder cannot be opened as a database file, so the second connection fails while the
    // configuration itself is valid.
    QDir(suite.programDir()).mkpath(QStringLiteral("kat"));
    EXPECT_FALSE(InitDB());
    EXPECT_EQ(desktop.texts(),
              QStringList({QStringLiteral(" Die Datenbank ist zur Zeit nicht erreichbar.")}));
    // After the failure no half-open category connection is left behind.
    EXPECT_EQ(conDB2(), nullptr);
    // There is no fixture to clean up, so the main connection is closed here.
    db::CloseDB();
}

} // namespace
