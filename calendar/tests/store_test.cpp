/*
 * Runs the auction store against a database and checks both directions: what its queries read and
 * count, and what its insert, update and flag setters write. read_AuktionenKalender leaves its
 * result in colKalenderAuktionen(), whereas the counting methods return theirs directly and are
 * compared with separate tallies. Writes are checked by reading the columns back with SQL, past
 * the store. Options and the close request are shared through settings(), so a test sets them
 * before the call that should notice them. Flags are stored as -1 for true and 0 for false.
 */
#include "calendar/tests/CalendarFixture.h"

#include "common/data/tests/StoredRow.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::calendar::test {
namespace {

using StoreTest = CalendarFixture;

// Keeps the list's order, so a single comparison covers which items were read, how many and in
// what sequence.
QStringList items(const AuctionList& list)
{
    QStringList out;
    for (const auto& a : list)
        out << a->sArtikelnummer();
    return out;
}

TEST_F(StoreTest, CalendarQueryTakesTheWholeFirstAndLastSecond)
{
    // The rows sit on each bound and one second outside it, so a bound that is off by a second
    // either loses "first" or "last" or lets in "before" or "after".
    addRow({QStringLiteral("before"), QStringLiteral("2026-12-12 23:59:59")});
    addRow({QStringLiteral("first"), QStringLiteral("2026-12-13 00:00:00")});
    addRow({QStringLiteral("mid"), QStringLiteral("2026-12-13 12:30:00")});
    addRow({QStringLiteral("last"), QStringLiteral("2026-12-14 23:59:59")});
    addRow({QStringLiteral("after"), QStringLiteral("2026-12-15 00:00:00")});
    // The bounds are day-first texts, while the table holds year-first ones; the store has to
    // convert them before it compares.
    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("14.12.2026 23:59:59"));
    EXPECT_EQ(items(m_store->colKalenderAuktionen()),
              (QStringList{QStringLiteral("first"), QStringLiteral("mid"), QStringLiteral("last")}));
}

TEST_F(StoreTest, CalendarQueryReadsOnlyTheMembersFlaggedRowsInEndOrder)
{
    // Stored out of end order on purpose: in insert order the result would begin with c instead of
    // a.
    addRow({QStringLiteral("c"), QStringLiteral("2026-12-13 18:00:00")});
    addRow({QStringLiteral("a"), QStringLiteral("2026-12-13 08:00:00"), QStringLiteral("hansi")});
    addRow({QStringLiteral("b"), QStringLiteral("2026-12-13 09:00:00"), QStringLiteral("Hansi")});
    addRow({QStringLiteral("unflagged"), QStringLiteral("2026-12-13 10:00:00"),
            QStringLiteral("x"), false});
    addRow({QStringLiteral("other"), QStringLiteral("2026-12-13 11:00:00"), QStringLiteral("x"),
            true, QStringLiteral("otto")});
    Row cancelled{QStringLiteral("d"), QStringLiteral("2026-12-13 20:00:00")};
    cancelled.cancelled = true;
    addRow(cancelled);

    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("13.12.2026 23:59:59"));
    const AuctionList& col = m_store->colKalenderAuktionen();
    // Must be an ASSERT, as the lines below index the list up to 3.
    ASSERT_EQ(items(col), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral("c"), QStringLiteral("d")}));
    // Numbered from 2, in read order.
    for (int i = 0; i < col.size(); ++i)
        EXPECT_EQ(col[i]->ID(), i + 2);
    // Own only when the seller is the member in the same letter case.
    EXPECT_TRUE(col[0]->bEigene());
    // The seller "Hansi" differs from the member "hansi" only in its capital, which is enough to
    // make the auction someone else's.
    EXPECT_FALSE(col[1]->bEigene());
    EXPECT_EQ(col[0]->dEndet(), QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    EXPECT_EQ(col[0]->sBezeichnung(), QStringLiteral("Titel a"));
    EXPECT_EQ(col[0]->sSofortkaufen(), QStringLiteral("5,00"));
    EXPECT_EQ(col[0]->dLetzteAktu(), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    // A withdrawn auction carries its end as its last update.
    EXPECT_TRUE(col[3]->bEbaycancel());
    EXPECT_EQ(col[3]->dLetzteAktu(), col[3]->dEndet());
}

TEST_F(StoreTest, EmptyResultAndCloseRequest)
{
    // The table is still empty here; the query must leave an empty list rather than fail.
    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("19.12.2026 23:59:59"));
    EXPECT_TRUE(m_store->colKalenderAuktionen().isEmpty());

    for (int i = 0; i < 5; ++i)
        addRow({QString::number(i), QStringLiteral("2026-12-13 1%1:00:00").arg(i)});
    // A close asked for while the rows are read stops after the row it is on.
    int rows = 0;
    // The store calls this once for each row it reads. The second call raises the close request,
    // and the row being read is still kept, which gives 2 rows of the 5.
    m_store->setYield([&] {
        if (++rows == 2)
            settings().bBeenden = true;
    });
    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("13.12.2026 23:59:59"));
    EXPECT_EQ(m_store->colKalenderAuktionen().size(), 2);
    // The next query is not cut short by the earlier close request.
    m_store->setYield([] {});
    // The test does not clear bBeenden itself, so getting all 5 rows shows that a new query starts
    // without the old request.
    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("13.12.2026 23:59:59"));
    EXPECT_EQ(m_store->colKalenderAuktionen().size(), 5);
}

TEST_F(StoreTest, DayCountsPerMemberFlagAndDay)
{
    // Items 1 and 2 mark the first and last second of the day and both count. Item 3 lacks the
    // calendar flag and item 4 belongs to another member, so the 13th comes to 2.
    addRow({QStringLiteral("1"), QStringLiteral("2026-12-13 00:00:00")});
    addRow({QStringLiteral("2"), QStringLiteral("2026-12-13 23:59:59")});
    addRow({QStringLiteral("3"), QStringLiteral("2026-12-13 12:00:00"), QStringLiteral("x"), false});
    addRow({QStringLiteral("4"), QStringLiteral("2026-12-13 12:00:00"), QStringLiteral("x"), true,
            QStringLiteral("otto")});
    addRow({QStringLiteral("5"), QStringLiteral("2026-12-14 00:00:00")});
    EXPECT_EQ(m_store->read_AnzahlKalender(QStringLiteral("13.12.2026")), 2);
    EXPECT_EQ(m_store->read_AnzahlKalender(QStringLiteral("14.12.2026")), 1);
    EXPECT_EQ(m_store->read_AnzahlKalender(QStringLiteral("12.12.2026")), 0);
    // A text that is no date must raise an error; a count of 0 would look like a day without
    // auctions.
    EXPECT_THROW(m_store->read_AnzahlKalender(QStringLiteral("kein Datum")), errors::Error);
}

TEST_F(StoreTest, DayCountsOfAWholeMonthGridInOneCall)
{
    // The grid of December 2026: 30.11.2026 to 10.01.2027, across a year's end.
    const QDate first(2026, 11, 30);
    // Each case is one row to store, together with the cell it should raise. The cell is the
    // number of days from the first day of the grid: 31.12. is 31 days after 30.11., hence cell
    // 31.
    struct Case
    {
        const char* end;
        const char* user;
        bool kalender;
        int day; // cell the row counts in, -1 for none
    } cases[] = {
        {"2026-11-29 23:59:59", "hansi", true, -1}, // before the grid
        {"2026-11-30 00:00:00", "hansi", true, 0},  // its first second
        {"2026-11-30 23:59:59", "hansi", true, 0},  // and the day's last
        {"2026-12-01 00:00:00", "hansi", true, 1},
        {"2026-12-31 23:59:59", "hansi", true, 31},
        {"2027-01-01 00:00:00", "hansi", true, 32},
        {"2027-01-01 12:00:00", "Hansi", true, 32}, // the member in other letters is the member
        {"2027-01-01 13:00:00", "hansi", false, -1},
        {"2027-01-01 14:00:00", "otto", true, -1},
        {"2027-01-10 23:59:59", "hansi", true, 41}, // the last second of the last cell
        {"2027-01-11 00:00:00", "hansi", true, -1}, // after the grid
    };
    // Six weeks of seven days, all starting at 0, so a row counted in a wrong cell shows up there
    // as well.
    QList<long> expected(42, 0);
    int n = 0;
    for (const Case& c : cases) {
        // The running number gives each row an item number of its own.
        addRow({QString::number(++n), QString::fromLatin1(c.end), QStringLiteral("x"), c.kalender,
                QString::fromLatin1(c.user)});
        if (c.day >= 0)
            ++expected[c.day];
    }
    const QList<long> counts = m_store->read_AnzahlTage(first, 42);
    // By the table above, cells 0 and 32 hold 2, cells 1, 31 and 41 hold 1, and the others stay at
    // 0.
    EXPECT_EQ(counts, expected);
    // Each cell agrees with the count of its own day.
    for (int k = 0; k < 42; ++k) {
        // Asks for the same day through the single-day query, so the two ways of counting cannot
        // drift apart unnoticed.
        const QDate d = first.addDays(k);
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(m_store->read_AnzahlKalender(d.toString(QStringLiteral("dd.MM.yyyy"))),
                  counts[k]);
    }
    // A grid of no days is an empty list, not an error.
    EXPECT_TRUE(m_store->read_AnzahlTage(first, 0).isEmpty());
}

TEST_F(StoreTest, HourCountsMatchTheRowsOfTheQuery)
{
    // Rows spread over nine days, own and others, at the bounds too.
    const QDate first(2026, 12, 13);
    int n = 0;
    // Days -1 and 7 lie just outside the week that is queried, so rows that leak in from either
    // side would upset the comparison.
    for (int day = -1; day <= 7; ++day)
        for (int hour : {0, 5, 23})
            for (int k = 0; k <= (day + hour) % 3; ++k) {
                // The number of rows varies with day and hour: day 0 gets 1 at 00:00 and 3 at
                // 05:00, while day -1 gets none at hour 0, since the remainder is -1 there. The
                // row with k = 2 moves to the last second of its hour, such as 23:59:59, and the
                // one with k = 1 is the member's own.
                const QDateTime end(first.addDays(day), QTime(hour, k == 2 ? 59 : 0, k == 2 ? 59 : 0));
                addRow({QString::number(++n), end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                        k == 1 ? QStringLiteral("hansi") : QStringLiteral("x")});
            }
    const HourGrid grid = m_store->read_AnzahlStunden(first, 7);
    m_store->read_AuktionenKalender(QStringLiteral("13.12.2026 00:00:00"),
                                    QStringLiteral("19.12.2026 23:59:59"));
    // The braces set all counts to zero before they are added up.
    HourGrid expected{};
    for (const auto& a : m_store->colKalenderAuktionen()) {
        // Indexing without a check relies on the query having returned only days 0 to 6; a day
        // before the first would give a negative number, which turns into a huge index.
        HourCount& c = expected[size_t(first.daysTo(a->dEndet().date()))][size_t(a->dEndet().time().hour())];
        (a->bEigene() ? c.own : c.others)++;
    }
    int total = 0;
    for (size_t d = 0; d < 7; ++d)
        for (size_t h = 0; h < 24; ++h) {
            SCOPED_TRACE(testing::Message() << "day " << d << " hour " << h);
            EXPECT_EQ(grid[d][h].own, expected[d][h].own);
            EXPECT_EQ(grid[d][h].others, expected[d][h].others);
            total += grid[d][h].total();
        }
    // Each listed auction is counted in exactly one cell, so the sum must equal the length of the
    // list.
    EXPECT_EQ(total, m_store->colKalenderAuktionen().size());
    // Guards against a comparison of nothing but zeros; the first and last cells of the week must
    // really hold rows.
    EXPECT_GT(grid[0][0].total(), 0);
    EXPECT_GT(grid[6][23].total(), 0);
    // Two days count only those two.
    const HourGrid two = m_store->read_AnzahlStunden(first, 2);
    // Both cells hold rows in the full week, 3 each, so zeros here mean that the day limit works.
    // The grid keeps its seven-day size even when fewer days are asked for.
    EXPECT_EQ(two[2][0].total() + two[6][23].total(), 0);
}

// Builds a record as a page would deliver it, with values that are awkward to store: an HTML
// entity in the title, apostrophes in both names and SQL text in the buy-now price. The seller is
// not the member, so the option for others' auctions decides about the calendar flag. Fields left
// unset, such as the categories between 0 and 4, keep their defaults.
Auction pageRecord(const QString& item)
{
    Auction a;
    a.setsArtikelnummer(item);
    a.setsBezeichnung(QStringLiteral("Lampe &amp; Schirm"));
    a.setsPreis(QStringLiteral("12,50"));
    a.setdEndet(QDateTime(QDate(2026, 12, 14), QTime(18, 5, 9)));
    a.setsHöchstbieter(QStringLiteral("o'neil"));
    a.setsverkauf(QStringLiteral("d'artagnan"));
    a.setsBild(QStringLiteral("http://bild/1.jpg"));
    a.setsMenge(QStringLiteral("1"));
    a.setsSofortkaufen(QStringLiteral("20,00'); DROP TABLE TabAuktionenWatcher; --"));
    a.setlGebote(3);
    a.setlCat0(11);
    a.setlCat4(15);
    a.setlBewertungV(120);
    a.setdLetzteAktu(QDateTime(QDate(2026, 12, 13), QTime(9, 15)));
    return a;
}

TEST_F(StoreTest, InsertWritesTheRecordWithTheOptionFlags)
{
    Auction a = pageRecord(QStringLiteral("4711"));
    int progress = 0;
    // Remembers only the last value reported, so the check below is about where the progress ends,
    // not about its steps.
    m_store->setProgress([&](int v) { progress = v; });
    EXPECT_TRUE(m_store->save_Auktion(a, false));
    EXPECT_EQ(progress, 3);
    const auto col = [&](const char* c) {
        // The column name is quoted and converted from UTF-8 because one of the names contains an
        // umlaut.
        return scalar(QStringLiteral("SELECT \"%1\" FROM TabAuktionenWatcher WHERE Artikelnummer = "
                                     "'4711'").arg(QString::fromUtf8(c)));
    };
    EXPECT_EQ(col("Bezeichnung").toString(), QStringLiteral("Lampe & Schirm"));
    // Apostrophes in the two names are stored as backticks, so a later search for such a name has
    // to use the same form.
    EXPECT_EQ(col("Höchstbieter").toString(), QStringLiteral("o`neil"));
    EXPECT_EQ(col("Verkauf").toString(), QStringLiteral("d`artagnan"));
    // Here the apostrophe stays as it is: this text is stored unchanged, and the table surviving
    // shows that it was not run as SQL.
    EXPECT_EQ(col("Sofortkaufen").toString(),
              QStringLiteral("20,00'); DROP TABLE TabAuktionenWatcher; --"));
    EXPECT_EQ(col("Endet").toString(), QStringLiteral("2026-12-14 18:05:09"));
    EXPECT_EQ(col("StandardUser").toString(), QStringLiteral("hansi"));
    EXPECT_EQ(col("Gebote").toInt(), 3);
    EXPECT_EQ(col("Cat4").toInt(), 15);
    EXPECT_EQ(col("bneu").toInt(), -1);
    EXPECT_EQ(col("bchecked").toInt(), -1);
    EXPECT_EQ(col("bKalender").toInt(), -1); // QNFremde defaults to 1
    EXPECT_EQ(col("bTikora").toInt(), 0);    // QTApp Tikora defaults to 0
    EXPECT_EQ(col("bBeendet").toInt(), 0);

    // With the option for others' auctions off and the clock's on.
    settings().lQNFremde = 0;
    // The options are looked up when a record is saved, so changing them between two saves affects
    // the second one only: bKalender goes from -1 to 0 and bTikora from 0 to -1.
    settings().lQTTikora = 1;
    Auction b = pageRecord(QStringLiteral("4712"));
    m_store->save_Auktion(b, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bKalender FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '4712'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bTikora FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '4712'")).toInt(), -1);
}

TEST_F(StoreTest, InsertedRowsColumnByColumn)
{
    // Only the row number, the item and the ended mark differ between the cases.
    const QString columns = QStringLiteral(
        "tabid=qlonglong:%1|Artikelnummer=QString:%2|Bezeichnung=QString:Lampe & Schirm|"
        "Preis=QString:12,50|Endet=QString:2026-12-14 18:05:09|Höchstbieter=QString:o`neil|"
        "Sofortkaufen=QString:20,00'); DROP TABLE TabAuktionenWatcher; --|Menge=QString:1|"
        "Bild=QString:http://bild/1.jpg|FlagEigene=qlonglong:0|FlagGeboten=qlonglong:0|"
        "Gebote=qlonglong:3|Verkauf=QString:d`artagnan|StandardUser=QString:hansi|"
        "cat0=qlonglong:11|Cat1=qlonglong:0|cat2=qlonglong:0|Cat3=qlonglong:0|Cat4=qlonglong:15|"
        "lBewertungV=qlonglong:120|lBewertungK=qlonglong:0|bneu=qlonglong:-1|"
        "bBeendet=qlonglong:%3|bRedlist=qlonglong:0|lIcon=qlonglong:4|bchecked=qlonglong:-1|"
        "letzteAktu=QString:2026-12-13 09:15:00|bebaycancel=qlonglong:0|bKalender=qlonglong:-1|"
        "bTikora=qlonglong:0");
    // Saving an ended item must change the ended mark and nothing else, so both cases share one
    // template. The template names the type of each value too, so a number stored as text would
    // fail.
    const struct
    {
        const char* item;
        bool ended;
    } cases[] = {{"new", false}, {"ended", true}};
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        Auction a = pageRecord(item);
        a.setbBeendet(c.ended);
        ASSERT_TRUE(m_store->save_Auktion(a, false));
        // Each arg() fills the lowest marker still open: first the row number, then the item, then
        // the ended mark. The row numbers 1 and 2 rely on the table being empty when the test
        // starts.
        EXPECT_EQ(data::test::storedWatcherRow(m_db, QStringLiteral("hansi"), item).toStdString(),
                  columns.arg(++id).arg(item).arg(c.ended ? -1 : 0).toStdString());
    }
}

TEST_F(StoreTest, UpdateRewritesTheMembersRowsInPlace)
{
    Auction a = pageRecord(QStringLiteral("4711"));
    // Switched off for the insert, so that the row starts with bKalender 0 and the update has
    // something to switch on.
    settings().lQNFremde = 0;
    m_store->save_Auktion(a, false);
    EXPECT_TRUE(m_store->exists(QStringLiteral("4711")));
    EXPECT_FALSE(m_store->exists(QStringLiteral("4712")));

    settings().lQNFremde = 1;
    a.setsPreis(QStringLiteral("30,00"));
    a.setbBeendet(true);
    // The second argument chooses the update. The store is told which way to save, so a caller
    // finds out first, for instance with exists().
    m_store->save_Auktion(a, true);
    // One row also means that the queries below can do without a WHERE clause.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Preis FROM TabAuktionenWatcher")).toString(),
              QStringLiteral("30,00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT bBeendet FROM TabAuktionenWatcher")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bKalender FROM TabAuktionenWatcher")).toInt(), -1);

    // The flags are only switched on, never off, by an update.
    settings().lQNFremde = 0;
    // The same record is saved with the option off again; an update that simply copied the option
    // would write 0 here.
    m_store->save_Auktion(a, true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bKalender FROM TabAuktionenWatcher")).toInt(), -1);
}

TEST_F(StoreTest, FlagSettersTouchOnlyTheMembersRowsOfThatItem)
{
    // The same item is stored for two members. A setter that matched by item number alone would
    // change otto's row as well.
    addRow({QStringLiteral("1"), QStringLiteral("2026-12-13 10:00:00"), QStringLiteral("hansi")});
    addRow({QStringLiteral("1"), QStringLiteral("2026-12-13 10:00:00"), QStringLiteral("hansi"),
            true, QStringLiteral("otto")});
    addRow({QStringLiteral("2"), QStringLiteral("2026-12-13 11:00:00"), QStringLiteral("x")});
    addRow({QStringLiteral("3"), QStringLiteral("2026-12-13 12:00:00"), QStringLiteral("hansi"),
            false});
    // A column name cannot be bound as a parameter, so it goes into the text, while the item and
    // the member are bound.
    const auto flag = [&](const char* c, const char* item, const char* user) {
        return scalar(QStringLiteral("SELECT %1 FROM TabAuktionenWatcher WHERE Artikelnummer = ? "
                                     "AND StandardUser = ?").arg(QLatin1String(c)),
                      {QString::fromLatin1(item), QString::fromLatin1(user)}).toInt();
    };
    // This setter takes the auction out of the calendar: it writes 0, whereas the ones for
    // bBeendet and bTikora below write -1.
    EXPECT_TRUE(m_store->save_bKalender(QStringLiteral("1")));
    EXPECT_EQ(flag("bKalender", "1", "hansi"), 0);
    EXPECT_EQ(flag("bKalender", "1", "otto"), -1);
    EXPECT_TRUE(m_store->save_bBeendet(QStringLiteral("2")));
    EXPECT_EQ(flag("bBeendet", "2", "hansi"), -1);
    EXPECT_EQ(flag("bBeendet", "1", "hansi"), 0);
    EXPECT_TRUE(m_store->save_bTikora_Auktion(QStringLiteral("2")));
    EXPECT_EQ(flag("bTikora", "2", "hansi"), -1);
    EXPECT_EQ(flag("bTikora", "1", "otto"), 0);
    // An item number with an apostrophe is only a value.
    EXPECT_TRUE(m_store->save_bKalender(QStringLiteral("1' OR '1'='1")));
    // Pasted into the SQL text, that number would make the condition true for other rows and clear
    // their flags; item 2 still having -1 shows that it did not.
    EXPECT_EQ(flag("bKalender", "2", "hansi"), -1);

    // The member's own sales, both ways.
    EXPECT_TRUE(m_store->save_bKalenderVerkauf(true));
    // The member's sales are the rows with the member as seller: items 1 and 3. Item 1 was cleared
    // above and item 3 started without the flag, so both are seen to change.
    EXPECT_EQ(flag("bKalender", "1", "hansi"), -1);
    EXPECT_EQ(flag("bKalender", "3", "hansi"), -1);
    EXPECT_EQ(flag("bKalender", "2", "hansi"), -1);
    m_store->save_bKalenderVerkauf(false);
    EXPECT_EQ(flag("bKalender", "1", "hansi"), 0);
    EXPECT_EQ(flag("bKalender", "3", "hansi"), 0);
    // Item 2 has another seller, so neither call touches it.
    EXPECT_EQ(flag("bKalender", "2", "hansi"), -1);
    // The seller is hansi here too, but the row is kept for otto, so it stays in his calendar.
    EXPECT_EQ(flag("bKalender", "1", "otto"), -1);
}

TEST_F(StoreTest, QueueDeleteIsForEveryMember)
{
    // Item 9 is queued for two members and both entries must go, which leaves only item 8. Unlike
    // the flag setters, this delete does not look at the member.
    run(QStringLiteral("INSERT INTO TabMorbekuEigene (Artikelnummer, StandardUser) VALUES "
                       "('9', 'hansi'), ('9', 'otto'), ('8', 'hansi')"));
    m_store->deleteArtikelnummerMorbeku(QStringLiteral("9"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")).toInt(), 1);
}

TEST(CalendarConversions, DateAndTruthTexts)
{
    EXPECT_EQ(toDate(QStringLiteral("13.12.2026 23:59:59")), QStringLiteral("12/13/2026 23:59:59"));
    // Day and month are both 12 or less here, so only a real swap gives 02/01. The missing time
    // becomes midnight.
    EXPECT_EQ(toDate(QStringLiteral("01.02.2027")), QStringLiteral("02/01/2027 00:00:00"));
    EXPECT_THROW(toDate(QStringLiteral("morgen")), errors::Error);
    EXPECT_EQ(funcBoolText(true), QStringLiteral("True"));
    EXPECT_EQ(funcBoolText(false), QStringLiteral("False"));
    EXPECT_EQ(funcCheckNull(QVariant()), QString());
    // A null date turns into a fixed valid date, so a caller cannot recognise it with isValid().
    EXPECT_EQ(funcCheckNullDate(QVariant()), QDateTime(QDate(1970, 11, 19), QTime(0, 0)));
}

} // namespace
} // namespace velmora::calendar::test
