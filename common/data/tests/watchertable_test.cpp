/*
 * Runs WatcherTable against a real TabAuktionenWatcher table through the fixture's connection m_db
 * and checks both directions: rows written by SQL and read back as records, and records saved and
 * then inspected by SQL. Three pieces of shared state steer the outcome: globals().sStandardUser
 * selects whose rows count, m_answer decides whether a reported error is passed over or ends the
 * read, and m_reported collects the reports. In the table a flag that is set is stored as -1 and a
 * cleared one as 0, so the expected numbers below are -1 where the record says true.
 */
#include "common/data/tests/TableFixture.h"
#include "common/data/WatcherTable.h"

#include "common/data/Globals.h"
#include "common/data/tests/StoredRow.h"

#include <functional>
#include <optional>

namespace velmora::data::test {
namespace {

using WatcherTableTest = TableFixture;

// The stored text form of an end. Its seconds are not zero, so a path that cuts a date to the
// minute gives a visibly different text.
const QString kEnd = QStringLiteral("2005-11-20 20:15:37");

// Four rows go in and two come back: 200 belongs to otto, and 300 is added with the last argument
// true. The fixture's user is expected to be hansi.
TEST_F(WatcherTableTest, ReadsTheUsersLiveRowsOnly)
{
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("100"), kEnd);
    addWatcherRow(QStringLiteral("otto"), QStringLiteral("200"), kEnd);
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("300"), kEnd, false, true);
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("400"), kEnd);

    WatcherTable table(m_db);
    const AuctionList list = table.read_Auktionen();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->sArtikelnummer(), QStringLiteral("100"));
    EXPECT_EQ(list[1]->sArtikelnummer(), QStringLiteral("400"));
    // The numbers run on from 2 over the records returned, although two left-out rows lie between
    // them. ID() therefore follows the place in the list and not the row's key.
    EXPECT_EQ(list[0]->ID(), 2);
    EXPECT_EQ(list[1]->ID(), 3);
    EXPECT_EQ(list[0]->dEndet(), QDateTime(QDate(2005, 11, 20), QTime(20, 15, 37)));
    // The module's list is the same objects, not copies.
    ASSERT_EQ(table.colAuktionen().size(), 2);
    // Comparing raw pointers proves shared objects: a change made through the returned list is
    // seen through colAuktionen() too.
    EXPECT_EQ(table.colAuktionen()[0].get(), list[0].get());

    // A read that finds nothing keeps the previous list.
    globals().sStandardUser = QStringLiteral("niemand");
    // The returned list is empty while the kept one still holds two records, so a caller must look
    // at the return value, not at colAuktionen(), to learn what this read found.
    EXPECT_TRUE(table.read_Auktionen().isEmpty());
    EXPECT_EQ(table.colAuktionen().size(), 2);
}

// Nulls are turned into display values by the reader, and not uniformly: the price becomes "0",
// the other shown texts become "---", the counts become 0 and the seller stays an empty string.
TEST_F(WatcherTableTest, NullFieldsReadAsEmptyValues)
{
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Endet, "
                       "bBeendet, FlagGeboten, bchecked, bRedlist, Preis, \"Höchstbieter\", "
                       "Sofortkaufen, Menge, Gebote, lBewertungK, lBewertungV, Verkauf) "
                       "values ('hansi', '1', ?, 0, 0, 0, 0, null, null, null, null, null, null, "
                       "null, null)"),
        {kEnd});
    WatcherTable table(m_db);
    const AuctionList list = table.read_Auktionen();
    ASSERT_EQ(list.size(), 1);
    records::cAuktion& a = *list[0];
    EXPECT_EQ(a.sPreis(), QStringLiteral("0"));
    EXPECT_EQ(a.sHöchstbieter(), QStringLiteral("---"));
    EXPECT_EQ(a.sSofortkaufen(), QStringLiteral("---"));
    EXPECT_EQ(a.sMenge(), QStringLiteral("---"));
    EXPECT_EQ(a.lGebote(), 0);
    EXPECT_EQ(a.lBewertungK(), 0);
    EXPECT_EQ(a.lBewertungV(), 0);
    EXPECT_EQ(a.sverkauf(), QString());
    EXPECT_FALSE(a.bEigene());
    // With no seller and no high bidder matching the user, the row is neither own nor bid on,
    // which gives icon 4.
    EXPECT_EQ(a.lIcon(), 4);

    // Without an own name an unread high bidder is nobody: no bid mark.
    globals().sStandardUser.clear();
    // The seller is filled in here on purpose of the check: an empty one would equal the empty
    // user name and make the auction an own one.
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Endet, "
                       "bBeendet, FlagGeboten, bchecked, bRedlist, Verkauf) "
                       "values ('', '2', ?, 0, 0, 0, 0, 'otto')"),
        {kEnd});
    const AuctionList anonymous = table.read_Auktionen();
    // Only the new row matches the empty user name; the hansi row from the first half is still in
    // the table but is not returned.
    ASSERT_EQ(anonymous.size(), 1);
    EXPECT_FALSE(anonymous[0]->bGeboten());
    EXPECT_EQ(anonymous[0]->lIcon(), 4);
    EXPECT_EQ(anonymous[0]->sHöchstbieter(), QStringLiteral("---"));
}

// The rows all store FlagGeboten as 0, so each mark expected here is worked out by the reader: an
// auction is own when the seller equals the user, and bid on when the high bidder does. Both
// comparisons are exact, so "Hansi" and "HANSI" do not count as hansi.
TEST_F(WatcherTableTest, OwnAuctionsAndBidMarksFromTheRow)
{
    const struct
    {
        const char* name;
        QString seller;
        QString bidder;
        // For an own auction the icon depends on this being zero or not: 3 and -1 both give icon
        // 1, and 0 gives icon 2. A test for "greater than zero" would break the fixed price case.
        long bids;
        bool eigene;
        bool geboten;
        long icon;
    } cases[] = {
        {"own with bids", QStringLiteral("hansi"), QStringLiteral("otto"), 3, true, false, 1},
        {"own without bids", QStringLiteral("hansi"), QString(), 0, true, false, 2},
        {"own, fixed price", QStringLiteral("hansi"), QString(), -1, true, false, 1},
        {"seller differs in case", QStringLiteral("Hansi"), QString(), 0, false, false, 4},
        {"user leads, flag unset in the row", QStringLiteral("otto"), QStringLiteral("hansi"), 2,
         false, true, 6},
        {"leader differs in case", QStringLiteral("otto"), QStringLiteral("HANSI"), 2, false, false,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs the table to itself, because the list must hold exactly one record and
        // the item number is '1' every time.
        run(QStringLiteral("delete from TabAuktionenWatcher"));
        run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Endet, "
                           "bBeendet, FlagGeboten, bchecked, bRedlist, Verkauf, \"Höchstbieter\", "
                           "Gebote) values ('hansi', '1', ?, 0, 0, 0, 0, ?, ?, ?)"),
            {kEnd, c.seller, c.bidder, qlonglong(c.bids)});
        // A new object per round, so no list kept from the previous case can stand in for a failed
        // read.
        WatcherTable table(m_db);
        const AuctionList list = table.read_Auktionen();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0]->bEigene(), c.eigene);
        EXPECT_EQ(list[0]->bGeboten(), c.geboten);
        EXPECT_EQ(list[0]->lIcon(), c.icon);
    }
}

// Most values survive the round trip unchanged, but two kinds of text do not: the no-break space
// in the price is dropped, and apostrophes in the title become backticks. Comparing the price with
// in.sPreis() would therefore fail.
TEST_F(WatcherTableTest, InsertThenReadGivesTheSameRecord)
{
    records::cAuktion in;
    in.setsArtikelnummer(QStringLiteral("7412589630"));
    in.setsBezeichnung(QStringLiteral("Omas 'gute' Vase"));
    in.setsPreis(QStringLiteral("12,50") + QChar(0xA0) + QStringLiteral("EUR"));
    in.setdEndet(QDateTime(QDate(2005, 11, 20), QTime(20, 15, 37)));
    in.setsHöchstbieter(QStringLiteral("otto"));
    in.setsSofortkaufen(QStringLiteral("20,00"));
    in.setsMenge(QStringLiteral("3"));
    in.setsBild(QStringLiteral("http://bilder.example/1.jpg"));
    // The mark is set by hand while the high bidder is otto. It has to travel through FlagGeboten,
    // since the reader could not derive it from the names; the result is icon 7, where a leading
    // user gives 6.
    in.setbGeboten(true);
    in.setlGebote(4);
    in.setsverkauf(QStringLiteral("grete"));
    // Five different values, read back below as one sum: 11 + 12 + 13 + 14 + 15 = 65.
    in.setlCat0(11), in.setlCat1(12), in.setlCat2(13), in.setlCat3(14), in.setlCat4(15);
    in.setlBewertungV(250);
    in.setlBewertungK(17);

    WatcherTable table(m_db);
    // The second argument chooses the statement: false inserts a new row, true updates the rows
    // that already carry this item number.
    ASSERT_TRUE(table.save_Auktion(in, false));
    const AuctionList list = table.read_Auktionen();
    ASSERT_EQ(list.size(), 1);
    records::cAuktion& out = *list[0];
    EXPECT_EQ(out.sArtikelnummer(), in.sArtikelnummer());
    EXPECT_EQ(out.sPreis(), QStringLiteral("12,50EUR"));
    EXPECT_EQ(out.dEndet(), in.dEndet());
    EXPECT_EQ(out.sHöchstbieter(), in.sHöchstbieter());
    EXPECT_EQ(out.sSofortkaufen(), in.sSofortkaufen());
    EXPECT_EQ(out.sMenge(), in.sMenge());
    EXPECT_EQ(out.bGeboten(), in.bGeboten());
    EXPECT_EQ(out.lGebote(), in.lGebote());
    EXPECT_EQ(out.sverkauf(), in.sverkauf());
    EXPECT_EQ(out.lBewertungV(), in.lBewertungV());
    EXPECT_EQ(out.lBewertungK(), in.lBewertungK());
    EXPECT_FALSE(out.bBeendet());
    // The record never set this. The insert marks a new row as checked by itself, just as it
    // stores it as running.
    EXPECT_TRUE(out.bchecked());
    EXPECT_EQ(out.lIcon(), 7);

    // Columns the reader leaves alone went in as the insert says.
    EXPECT_EQ(scalar(QStringLiteral("select Bezeichnung from TabAuktionenWatcher")).toString(),
              QStringLiteral("Omas `gute` Vase"));
    EXPECT_EQ(scalar(QStringLiteral("select Bild from TabAuktionenWatcher")).toString(),
              in.sBild());
    EXPECT_EQ(scalar(QStringLiteral("select cat0 + Cat1 + cat2 + Cat3 + Cat4 from "
                                    "TabAuktionenWatcher"))
                  .toLongLong(),
              65);
    // Also set by the insert and not by the record: a freshly stored row counts as new, written as
    // -1.
    EXPECT_EQ(scalar(QStringLiteral("select bneu from TabAuktionenWatcher")).toLongLong(), -1);
    EXPECT_EQ(scalar(QStringLiteral("select bRedlist from TabAuktionenWatcher")).toLongLong(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select StandardUser from TabAuktionenWatcher")).toString(),
              QStringLiteral("hansi"));
    EXPECT_EQ(scalar(QStringLiteral("select lIcon from TabAuktionenWatcher")).toLongLong(), 7);
}

// Compares whole rows as text of the form "column=type:value|…", so a column that changes its
// storage type fails as surely as one with a wrong value. Three ways of storing the same record
// are held against one pattern.
TEST_F(WatcherTableTest, InsertedRowsColumnByColumn)
{
    records::cAuktion a;
    // Two conversions meet in this title: "&amp;" is stored as "&", and the apostrophes become
    // backticks.
    a.setsBezeichnung(QStringLiteral("Omas &amp; 'gute' Vase"));
    a.setsPreis(QStringLiteral("12,50"));
    a.setdEndet(QDateTime(QDate(2005, 11, 20), QTime(20, 15, 37)));
    a.setsHöchstbieter(QStringLiteral("otto"));
    a.setsverkauf(QStringLiteral("grete"));
    a.setlGebote(4);
    a.setlCat2(13);
    a.setlBewertungK(17);
    a.setdLetzteAktu(QDateTime(QDate(2005, 11, 20), QTime(19, 0, 12)));
    // The shared insert stores a new row as running whatever the record says.
    a.setbBeendet(true);
    // Captures the record by reference, so the item number set later in the loop reaches the row
    // that is built here. The marks must be filled in after watcherRowInsert, which gets only the
    // record.
    const auto watcherStyle = [&](bool kalender, bool tikora) {
        WatcherRowInsert row = watcherRowInsert(a);
        row.marks = WatcherRowInsert::ToolMarks{kalender, tikora};
        insertWatcherRow(m_db, QStringLiteral("hansi"), row);
    };
    WatcherTable table(m_db);
    // Only the row number and item, the end's seconds, the stamp and the tool
    // marks differ between the ways; the clock writes its dates to the minute.
    const QString columns = QStringLiteral(
        "tabid=qlonglong:%1|Artikelnummer=QString:%1|Bezeichnung=QString:Omas & `gute` Vase|"
        "Preis=QString:12,50|Endet=QString:%5|Höchstbieter=QString:otto|"
        "Sofortkaufen=QString:---|Menge=QString:---|Bild=QString:|FlagEigene=qlonglong:0|"
        "FlagGeboten=qlonglong:0|Gebote=qlonglong:4|Verkauf=QString:grete|"
        "StandardUser=QString:hansi|cat0=qlonglong:0|Cat1=qlonglong:0|cat2=qlonglong:13|"
        "Cat3=qlonglong:0|Cat4=qlonglong:0|lBewertungV=qlonglong:0|lBewertungK=qlonglong:17|"
        "bneu=qlonglong:-1|bBeendet=qlonglong:0|bRedlist=qlonglong:0|lIcon=qlonglong:4|"
        "bchecked=qlonglong:-1|letzteAktu=%2|bebaycancel=qlonglong:0|bKalender=qlonglong:%3|"
        "bTikora=qlonglong:%4");
    // The record's stamp is 19:00:12. The clock's way stores it as 19:00:00 and likewise turns the
    // end 20:15:37 into 20:15:00, while the watcher's way keeps the seconds of both.
    const QString stamp = QStringLiteral("QString:2005-11-20 19:00:12");
    const QString clockStamp = QStringLiteral("QString:2005-11-20 19:00:00");
    const QString end = QStringLiteral("2005-11-20 20:15:37");
    const QString clockEnd = QStringLiteral("2005-11-20 20:15:00");
    const struct
    {
        const char* name;
        std::function<void()> store;
        QString letzteAktu;
        int bKalender, bTikora;
        QString endet;
    } cases[] = {
        {"plain", [&] { table.save_Auktion(a, false); }, QStringLiteral("null:"), 0, 0, end},
        {"clock, calendar on", [&] { table.save_AuktionForClock(a, true); }, clockStamp, -1, -1,
         clockEnd},
        {"clock, calendar off", [&] { table.save_AuktionForClock(a, false); }, clockStamp, 0, -1,
         clockEnd},
        {"watcher", [&] { watcherStyle(true, false); }, stamp, -1, 0, end},
    };
    // Serves as item number and as expected tabid at once, which is why the pattern uses %1 twice.
    // This holds only while the table starts empty and each case stores exactly one row.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QString::number(++id);
        a.setsArtikelnummer(item);
        // The result is not looked at here; a store that failed shows up as a missing row in the
        // comparison that follows.
        c.store();
        // All five values go into a single arg() call, which replaces the markers in one pass, so
        // text put in for one marker is never searched for another.
        EXPECT_EQ(
            storedWatcherRow(m_db, QStringLiteral("hansi"), item).toStdString(),
            columns
                .arg(item, c.letzteAktu, QString::number(c.bKalender), QString::number(c.bTikora),
                     c.endet)
                .toStdString());
    }
}

// Two rows of hansi and one of otto share the number 55. One save must change both of hansi's rows
// and leave otto's alone.
TEST_F(WatcherTableTest, UpdateWritesEveryDuplicateOfTheUser)
{
    for (const QString& user :
         {QStringLiteral("hansi"), QStringLiteral("hansi"), QStringLiteral("otto")})
        run(QStringLiteral(
                "insert into TabAuktionenWatcher (StandardUser, Artikelnummer, "
                "Bezeichnung, Verkauf, Endet, Preis, lBewertungV, bebaycancel, bBeendet, "
                "FlagGeboten, bchecked, bRedlist) values (?, '55', 'Titel', 'grete', ?, "
                "'9,99', 80, -1, 0, 0, 0, 0)"),
            {user, kEnd});

    // The price, the buy-now price and the amount are not set. The update writes them all the
    // same, so the stored '9,99' is replaced by the default "0" instead of being kept.
    records::cAuktion a;
    a.setsArtikelnummer(QStringLiteral("55"));
    // One character away from the user's name, so the rows get no bid mark: FlagGeboten stays 0
    // and the icon is 4.
    a.setsHöchstbieter(QStringLiteral("o'hansi"));
    a.setdEndet(QDateTime(QDate(2005, 11, 21), QTime(8, 0, 5)));
    a.setdLetzteAktu(QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10)));
    a.setbNeu(true);
    a.setlGebote(2);
    a.setlBewertungK(5);
    WatcherTable table(m_db);
    ASSERT_TRUE(table.save_Auktion(a, true));

    // Selects by user alone, which is enough because the table holds nothing but the three rows
    // inserted above.
    db::Statement st = m_db.prepare(QStringLiteral(
        "select Preis, \"Höchstbieter\", Sofortkaufen, Menge, Endet, letzteAktu, bneu, "
        "bebaycancel, Gebote, lBewertungK, lIcon, FlagGeboten, Bezeichnung, Verkauf, lBewertungV "
        "from TabAuktionenWatcher where StandardUser = ?"));
    st.bind(1, QStringLiteral("hansi"));
    int rows = 0;
    while (st.step()) {
        SCOPED_TRACE(rows);
        ++rows;
        EXPECT_EQ(st.text(0), QStringLiteral("0"));
        EXPECT_EQ(st.text(1), QStringLiteral("o`hansi"));
        EXPECT_EQ(st.text(2), QStringLiteral("---"));
        EXPECT_EQ(st.text(3), QStringLiteral("---"));
        EXPECT_EQ(st.text(4), QStringLiteral("2005-11-21 08:00:05"));
        EXPECT_EQ(st.text(5), QStringLiteral("2005-11-20 19:50:10"));
        // Comes from setbNeu(true) in the record.
        EXPECT_EQ(st.number(6), -1);
        EXPECT_EQ(st.number(7), 0); // a refresh clears the withdrawal mark
        EXPECT_EQ(st.number(8), 2);
        EXPECT_EQ(st.number(9), 5);
        EXPECT_EQ(st.number(10), 4);
        EXPECT_EQ(st.number(11), 0);
        // Not written by the update.
        EXPECT_EQ(st.text(12), QStringLiteral("Titel"));
        EXPECT_EQ(st.text(13), QStringLiteral("grete"));
        EXPECT_EQ(st.number(14), 80);
    }
    // Without this count the checks in the loop would also pass if no row, or just one of the
    // duplicates, came back.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(scalar(QStringLiteral("select Preis from TabAuktionenWatcher where StandardUser = "
                                    "'otto'"))
                  .toString(),
              QStringLiteral("9,99"));
}

TEST_F(WatcherTableTest, UpdateWritesTheEndOnlyWhenItDiffers)
{
    // Counts the writes that name the end column, whether they change it or not.
    run(QStringLiteral("create table EndWrites (Artikelnummer text)"));
    // SQLite fires an "update of" trigger when the column is named in the SET list, even if its
    // value stays the same. A count of 0 therefore proves that the statement left Endet out
    // altogether.
    run(QStringLiteral("create trigger endWritten after update of Endet on TabAuktionenWatcher "
                       "begin insert into EndWrites values (new.Artikelnummer); end"));
    const QDateTime end(QDate(2005, 11, 21), QTime(8, 0, 5));
    // The ends are QVariants because a null must be told apart from an empty text.
    struct Case
    {
        const char* name;
        QVariant stored;
        QDateTime given;
        QVariant expected;
        int writes;
    };
    // The comparison works on the stored text and not on the moment: "2005-11-21 08:00" and
    // 08:00:00 are the same time but count as different, so the row is rewritten in the full form.
    // Null against an invalid date counts as equal and writes nothing.
    const Case cases[] = {
        {"same end", QStringLiteral("2005-11-21 08:00:05"), end,
         QStringLiteral("2005-11-21 08:00:05"), 0},
        {"later end", QStringLiteral("2005-11-21 08:00:05"), end.addSecs(3600),
         QStringLiteral("2005-11-21 09:00:05"), 1},
        {"same moment stored without seconds", QStringLiteral("2005-11-21 08:00"),
         QDateTime(QDate(2005, 11, 21), QTime(8, 0)), QStringLiteral("2005-11-21 08:00:00"), 1},
        {"no end stored yet", QVariant(), end, QStringLiteral("2005-11-21 08:00:05"), 1},
        {"end no longer known", QStringLiteral("2005-11-21 08:00:05"), QDateTime(), QVariant(),
         1},
        {"still no end", QVariant(), QDateTime(), QVariant(), 0},
    };
    WatcherTable table(m_db);
    // Every round gets a number of its own, from 701 on, so rows of earlier cases can stay in the
    // table.
    int id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QString::number(++id);
        addWatcherRow(QStringLiteral("hansi"), item, kEnd);
        // Replaces the end that addWatcherRow stored, which also allows null as a starting state.
        run(QStringLiteral("update TabAuktionenWatcher set Endet = ? where Artikelnummer = ?"),
            {c.stored, item});
        // The update just above fires the trigger as well; its entry has to go before the save is
        // counted.
        run(QStringLiteral("delete from EndWrites"));
        records::cAuktion a;
        a.setsArtikelnummer(item);
        a.setsPreis(QStringLiteral("12,50"));
        a.setdEndet(c.given);
        ASSERT_TRUE(table.save_Auktion(a, true));
        const QVariant stored = scalar(
            QStringLiteral("select Endet from TabAuktionenWatcher where Artikelnummer = ?"), {item});
        // Both checks are needed, since toString() gives an empty text for null as well as for an
        // empty string.
        EXPECT_EQ(stored.isNull(), c.expected.isNull());
        EXPECT_EQ(stored.toString(), c.expected.toString());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from EndWrites")).toInt(), c.writes);
        // The other values are written whatever the end does.
        EXPECT_EQ(scalar(QStringLiteral("select Preis from TabAuktionenWatcher where "
                                        "Artikelnummer = ?"),
                         {item})
                      .toString(),
                  QStringLiteral("12,50"));
    }
}

// Duplicate rows of one number whose ends part: every row gets the values and
// the new end, and a row of another number keeps its own, whether the save
// runs on its own or inside the caller's transaction.
TEST_F(WatcherTableTest, UpdateOfDuplicatesWithPartedEndsWritesEveryRow)
{
    const QString newEnd = QStringLiteral("2005-11-21 08:00:05");
    struct Case
    {
        const char* name;
        QString firstEnd;
        QString secondEnd;
        bool inTransaction;
    };
    // The mixed cases matter because the decision about the end is made for several rows at once:
    // if only the first or only the second row were looked at, the other could be left with its
    // old end.
    const Case cases[] = {
        {"both keep the end", newEnd, newEnd, false},
        {"only the first keeps it", newEnd, kEnd, false},
        {"only the second keeps it", kEnd, newEnd, false},
        {"only the first keeps it, in a transaction", newEnd, kEnd, true},
    };
    WatcherTable table(m_db);
    int id = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QString::number(++id);
        addWatcherRow(QStringLiteral("hansi"), item, c.firstEnd);
        addWatcherRow(QStringLiteral("hansi"), item, c.secondEnd);
        // A neighbour with another number, such as 901 beside 801, whose end differs from the new
        // one and must survive the save.
        addWatcherRow(QStringLiteral("hansi"), QString::number(id + 100), kEnd);
        records::cAuktion a;
        a.setsArtikelnummer(item);
        a.setsPreis(QStringLiteral("12,50"));
        a.setdEndet(QDateTime(QDate(2005, 11, 21), QTime(8, 0, 5)));
        // Begun only where the case asks for it. If the assertion below leaves the test early, the
        // destructor rolls the transaction back, so it does not stay open.
        std::optional<db::Transaction> t;
        if (c.inTransaction)
            t.emplace(m_db);
        ASSERT_TRUE(table.save_Auktion(a, true));
        if (t)
            t->commit();
        // Joins both rows into "end/price;end/price". The two halves are expected to be equal, so
        // the order in which SQLite joins the rows does not matter.
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(Endet || '/' || Preis, ';') from "
                                        "TabAuktionenWatcher where Artikelnummer = ?"),
                         {item})
                      .toString()
                      .toStdString(),
                  QString(newEnd + QStringLiteral("/12,50;") + newEnd + QStringLiteral("/12,50"))
                      .toStdString());
        EXPECT_EQ(scalar(QStringLiteral("select Endet from TabAuktionenWatcher where "
                                        "Artikelnummer = ?"),
                         {QString::number(id + 100)})
                      .toString(),
                  kEnd);
    }
}

// Saves the same record twice with the user as high bidder. The first save stores icon 6 while
// FlagGeboten is still 0, and only the second stores -1, so after one save the two columns do not
// yet agree.
TEST_F(WatcherTableTest, BidMarkReachesTheRowWithTheNextSave)
{
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("1"), kEnd);
    records::cAuktion a;
    a.setsArtikelnummer(QStringLiteral("1"));
    a.setsHöchstbieter(QStringLiteral("hansi"));
    WatcherTable table(m_db);
    // The queries have no condition and rely on the single row inserted above.
    const auto flags = [&] {
        return std::pair(
            scalar(QStringLiteral("select FlagGeboten from TabAuktionenWatcher")).toLongLong(),
            scalar(QStringLiteral("select lIcon from TabAuktionenWatcher")).toLongLong());
    };
    table.save_Auktion(a, true);
    EXPECT_EQ(flags(), std::pair(0LL, 6LL));
    table.save_Auktion(a, true);
    EXPECT_EQ(flags(), std::pair(-1LL, 6LL));
}

// Both users hold the number 9, so an update that forgot the user would show in otto's row.
TEST_F(WatcherTableTest, SingleColumnUpdatesTouchTheUsersRowsOnly)
{
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("9"), kEnd);
    addWatcherRow(QStringLiteral("otto"), QStringLiteral("9"), kEnd);
    WatcherTable table(m_db);
    EXPECT_TRUE(table.save_bBeendet(QStringLiteral("9")));
    EXPECT_TRUE(table.save_bebaycancel(QStringLiteral("9"), true));
    // Takes no date, yet moves the end from 20:15:37 to 19:50:10; that value is not set in this
    // test.
    EXPECT_TRUE(table.save_setEndet(QStringLiteral("9")));
    // In SQLite, joining with || gives null as soon as one part is null. The text "0/0/…" thus
    // also shows that none of the three columns is null.
    const auto row = [&](const char* user) {
        return scalar(QStringLiteral("select bBeendet || '/' || bebaycancel || '/' || Endet from "
                                     "TabAuktionenWatcher where StandardUser = ?"),
                      {QString::fromLatin1(user)})
            .toString();
    };
    EXPECT_EQ(row("hansi"), QStringLiteral("-1/-1/2005-11-20 19:50:10"));
    EXPECT_EQ(row("otto"), QStringLiteral("0/0/") + kEnd);
    // The withdrawal mark can be taken back, going from -1 to 0, while the other two columns keep
    // what the earlier calls wrote.
    table.save_bebaycancel(QStringLiteral("9"), false);
    EXPECT_EQ(row("hansi"), QStringLiteral("-1/0/2005-11-20 19:50:10"));

    // Outside text is a value, never statement text.
    EXPECT_TRUE(table.save_bBeendet(QStringLiteral("9'; drop table TabAuktionenWatcher; --")));
    // The save above returned true although no row carries that number, so the result means that
    // the statement ran and not that a row was changed.
    EXPECT_TRUE(m_db.tableExists(QStringLiteral("TabAuktionenWatcher")));
}

// In a user name the apostrophe is kept and must match exactly, unlike in titles and bidders,
// where saving turns it into a backtick.
TEST_F(WatcherTableTest, NamesWithApostrophesAreValues)
{
    globals().sStandardUser = QStringLiteral("O'Brien");
    addWatcherRow(QStringLiteral("O'Brien"), QStringLiteral("1"), kEnd);
    WatcherTable table(m_db);
    ASSERT_EQ(table.read_Auktionen().size(), 1);
    EXPECT_EQ(table.read_Auktionen()[0]->sArtikelnummer(), QStringLiteral("1"));
}

// One readable row and one whose Endet was never set. The missing end raises a single report, and
// the reporter's answer decides between a list with a substitute date and no list at all.
TEST_F(WatcherTableTest, UnreadableEndGoesToTheReporter)
{
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("1"), kEnd);
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, bBeendet, "
                       "FlagGeboten, bchecked, bRedlist) values ('hansi', '2', 0, 0, 0, 0)"));
    WatcherTable table(m_db);

    m_answer = errors::Next; // go on: the record keeps the zero date
    AuctionList list = table.read_Auktionen();
    ASSERT_EQ(list.size(), 2);
    // Looks the record up by its number, since rows without an end may sort before or after the
    // others.
    const auto& noEnd = list[0]->sArtikelnummer() == QStringLiteral("2") ? list[0] : list[1];
    EXPECT_EQ(noEnd->dEndet(), records::zeroDate());
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("modData"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("read_Auktionen"));
    EXPECT_EQ(m_reported[0].number, 13);

    m_answer = errors::Leave; // leave: no list, the previous one stays
    // The same bad row is met again, but now the whole read is given up: the good row is not
    // returned either, and the list from the read before remains.
    EXPECT_TRUE(table.read_Auktionen().isEmpty());
    EXPECT_EQ(table.colAuktionen().size(), 2);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; plain truncation or rounding up
// would fail one of the two. Null counts as 0 without a report.
TEST_F(WatcherTableTest, FuncCheckNullLngConvertsAndReports)
{
    EXPECT_EQ(funcCheckNullLng(QVariant()), 0);
    EXPECT_EQ(funcCheckNullLng(QVariant(QStringLiteral("007"))), 7);
    EXPECT_EQ(funcCheckNullLng(QVariant(2.5)), 2);
    EXPECT_EQ(funcCheckNullLng(QVariant(3.5)), 4);
    EXPECT_EQ(funcCheckNullLng(QVariant(-1)), -1);
    EXPECT_TRUE(m_reported.isEmpty());
    // No number, or too large: reported, and going on gives 0.
    m_answer = errors::Next;
    EXPECT_EQ(funcCheckNullLng(QVariant(QStringLiteral("abc"))), 0);
    // 3e9 lies above 2147483647, the largest 32-bit signed number, so it is reported as number 6,
    // while text that is no number is reported as 13.
    EXPECT_EQ(funcCheckNullLng(QVariant(3e9)), 0);
    ASSERT_EQ(m_reported.size(), 2);
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("funcCheckNullLng"));
    EXPECT_EQ(m_reported[0].number, 13);
    EXPECT_EQ(m_reported[1].number, 6);

    // The reader takes its numbers the same way.
    m_reported.clear();
    // ' 7' has a leading blank and is still read as 7 without a report. 'viele' is reported once
    // and becomes 0, because m_answer still says to go on.
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Endet, "
                       "bBeendet, FlagGeboten, bchecked, bRedlist, Gebote, lBewertungK) "
                       "values ('hansi', '1', ?, 0, 0, 0, 0, ' 7', 'viele')"),
        {kEnd});
    // The table object is gone at the end of this statement; the records stay usable because the
    // list holds them itself.
    const AuctionList list = WatcherTable(m_db).read_Auktionen();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->lGebote(), 7);
    EXPECT_EQ(list[0]->lBewertungK(), 0);
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("funcCheckNullLng"));
}

} // namespace
} // namespace velmora::data::test
