/*
 * Writes ratings and overviews through the store and reads them back to pin down what changes on
 * the way: dates, quotes, entities, empty fields and order. A member's own ratings and those of
 * other members go through separate calls to separate tables, and several tests check that one
 * does not leak into the other. Failures are seen in two ways: a false result, or an entry in the
 * fixture's m_reported. For reported errors, m_answer decides whether the work goes on or stops.
 */
#include "rating-analysis/tests/RatingFixture.h"

#include "rating-analysis/core/StoreLines.h"

#include "common/data/UserData.h"
#include "testsupport/FakeClock.h"

#include <ctime>

namespace velmora::rating::test {

namespace {

class StoreTest : public RatingFixture
{
protected:
    void addOwn(int n, const QString& owner, int kind = 1)
    {
        // Row c<i> is dated i minutes after 01.01.2006 00:00, so the highest number is the newest.
        // A failed ASSERT leaves only this helper, not the test that called it.
        db::Transaction tx(m_db);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(m_store->save_Bewerungen(
                kind, QStringLiteral("c") + QString::number(i), QStringLiteral("K"),
                QDateTime(QDate(2006, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 60)
                    .toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                QStringLiteral("m"), QStringLiteral("1"), owner, i));
        tx.commit();
    }
};

TEST_F(StoreTest, RowReadsBackFieldByFieldWithQuotesAndEntitiesDecoded)
{
    // One row carries all the conversions: the entity becomes a plain &, and quotes in the comment
    // and the member become backticks. The owner, also with a quote, must still be found under its
    // original spelling.
    ASSERT_TRUE(m_store->save_Bewerungen(2, QStringLiteral("Ware &amp; Preis o'k"),
                                         QStringLiteral("V"), QStringLiteral("05.03.2006 14:22:59"),
                                         QStringLiteral("o'brien"), QString(),
                                         QStringLiteral("ich'selbst"), 7));
    const RatingPage page = m_store->read_Bewertungen(QStringLiteral("ich'selbst"), 1);
    ASSERT_EQ(page.size(), 1);
    const RatingRow& r = page[0];
    EXPECT_EQ(r.kind, QStringLiteral("2"));
    EXPECT_EQ(r.comment, QStringLiteral("Ware & Preis o`k"));
    EXPECT_EQ(r.role, QStringLiteral("V"));
    // Seconds are dropped, not rounded.
    EXPECT_EQ(r.date, QStringLiteral("05.03.2006 14:22"));
    EXPECT_EQ(r.member, QStringLiteral("o`brien"));
    // The own table keeps an empty item number; the other members' table writes "???".
    EXPECT_EQ(r.item, QString());
    ASSERT_TRUE(m_store->save_BewertungenTemp(1, QStringLiteral("x"), QStringLiteral("K"),
                                              QStringLiteral("21.11.05 10:15"), QStringLiteral("m"),
                                              QString(), QStringLiteral("fremd"), 1));
    const auto temp = m_store->read_BewertungenTemp(QStringLiteral("fremd"), 1);
    // The result can be empty-handed, so it is tested before its size is read.
    ASSERT_TRUE(temp && temp->size() == 1);
    EXPECT_EQ(temp->at(0).item, QStringLiteral("???"));
    EXPECT_EQ(temp->at(0).date, QStringLiteral("21.11.2005 10:15"));
    // The store's date form puts the month first and cuts the seconds: 5 March becomes 03/05/2006.
    EXPECT_EQ(toDate(QStringLiteral("05.03.2006 14:22:59")), QStringLiteral("03/05/2006 14:22"));
}

TEST_F(StoreTest, TimesAroundTheSummerTimeChangeStoreAsTheLocalClockReadsThem)
{
    // A null result means that TZ was not set at all, which the end of the test needs to tell from
    // an empty value.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ; the same call is needed after the old value is put
    // back.
    tzset();
    // In Berlin the clock jumps from 02:00 to 03:00 on 26.03.2006, so 02:30 does not exist that
    // day, while on 29.10.2006 it comes twice. The time 01:59:59 must lose its seconds: rounded
    // up, it would fall into the gap. The days before and after are ordinary.
    const struct
    {
        const char* text;
        QDate day;
        QTime time;
    } cases[] = {
        {"25.03.2006 02:30", QDate(2006, 3, 25), QTime(2, 30)},
        {"26.03.2006 01:59:59", QDate(2006, 3, 26), QTime(1, 59)},
        {"26.03.2006 02:30", QDate(2006, 3, 26), QTime(2, 30)},
        {"29.10.2006 02:30", QDate(2006, 10, 29), QTime(2, 30)},
        {"27.03.06 02:30", QDate(2006, 3, 27), QTime(2, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The date text doubles as the owner, so each case finds only its own row.
        const QString owner = QString::fromLatin1(c.text);
        const bool stored = m_store->save_Bewerungen(1, QStringLiteral("x"), QStringLiteral("K"),
                                                     owner, QStringLiteral("m"),
                                                     QStringLiteral("1"), owner, 1);
        // Built after the zone was switched. Whether the missing hour counts as valid is left to
        // Qt, and the store has to agree with that answer.
        const QDateTime local(c.day, c.time);
        ASSERT_EQ(stored, local.isValid());
        if (stored) {
            const RatingPage rows = storedRows(RatingTable::Eigen, owner);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].date, local.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(StoreTest, InsertOfNoDateFailsQuietlyAndChangesNothing)
{
    // A date that cannot be read is told by the result alone: no row is written and no error
    // reaches the fixture.
    EXPECT_FALSE(m_store->save_Bewerungen(1, QStringLiteral("x"), QStringLiteral("K"),
                                          QStringLiteral("kein Datum"), QStringLiteral("m"),
                                          QStringLiteral("1"), QStringLiteral("ich"), 1));
    EXPECT_EQ(data::read_Anzahl(m_db, QStringLiteral("ich")), 0);
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(StoreTest, PagesOf200NewestFirstFromTheStartPosition)
{
    addOwn(450, QStringLiteral("ich"));
    // Rows of a second owner would disturb the counts below if the owner were not filtered.
    addOwn(3, QStringLiteral("andere"));
    struct Case
    {
        // Positions start at 1 with the newest row. Start 201 skips 200 rows, c449 to c250, so the
        // page begins with c249; start 401 leaves 50 rows, and 451 is past the end and gives an
        // empty page, not an error.
        long start;
        int rows;
        QString first;
    } cases[] = {{1, 200, QStringLiteral("c449")},
                 {201, 200, QStringLiteral("c249")},
                 {401, 50, QStringLiteral("c49")},
                 {451, 0, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const RatingPage page = m_store->read_Bewertungen(QStringLiteral("ich"), c.start);
        ASSERT_EQ(page.size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(page.first().comment, c.first);
        }
    }
    EXPECT_EQ(m_store->read_Bewertungen(QStringLiteral("niemand"), 1).size(), 0);
}

TEST_F(StoreTest, CountsByKindAndTableNamesInEveryCallersSpelling)
{
    addOwn(5, QStringLiteral("ich"), 1);
    addOwn(2, QStringLiteral("ich"), 3);
    for (const char* name : {"Bewertungeneigen", "BewertungenEigen"})
        EXPECT_EQ(m_store->read_BewertungenPosZahl(QStringLiteral("ich"), 1, QLatin1String(name)), 5);
    // The table name really selects the table: the two rows of kind 3 are in the own table, so the
    // other one counts 0.
    EXPECT_EQ(m_store->read_BewertungenPosZahl(QStringLiteral("ich"), 3, QStringLiteral("Bewertungentemp")), 0);
    EXPECT_TRUE(m_reported.isEmpty());
    // A name that is no rating table is refused and reported, never run.
    EXPECT_EQ(m_store->read_BewertungenPosZahl(QStringLiteral("ich"), 1,
                                               QStringLiteral("Bewertungeneigen; DROP TABLE x")),
              0);
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("modData"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("read_BewertungenPosZahl"));
    // Own ratings do not make a member known to the table of other members.
    EXPECT_FALSE(m_store->read_UserTemp(QStringLiteral("ich")));
}

TEST_F(StoreTest, OverviewStoredReadListedAndDeletedWithTheMembersRows)
{
    // The overview is stamped with the current time, and the fixed clock shows that its seconds
    // are cut: 04:05:59 reads back as 04:05.
    velmora::test::FakeClock clock(QDateTime(QDate(2006, 2, 3), QTime(4, 5, 59)));
    const QStringList overview = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                  QStringLiteral("118"),
                                  QStringLiteral("Alle erhaltenen Bewertungen")};
    ASSERT_TRUE(m_store->save_UebersichtBewertungen(overview, 1234, QStringLiteral("o'neil")));
    // Eleven values go in and fourteen come out: the first ten as stored, "-" in place of the
    // text, the total 1234, the time stamp and a closing "nix". A member without an overview gives
    // the "nix" alone, so code can tell the two apart by the first entry.
    EXPECT_EQ(m_store->read_UebersichtBewertungen(QStringLiteral("o'neil")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                           QStringLiteral("118"), QStringLiteral("-"), QStringLiteral("1234"),
                           QStringLiteral("03.02.2006 04:05"), QStringLiteral("nix")}));
    EXPECT_EQ(m_store->read_UebersichtBewertungen(QStringLiteral("anderer")),
              QStringList{QStringLiteral("nix")});
    EXPECT_EQ(m_store->read_AllUserTemp(), QStringList{QStringLiteral("o'neil")});
    // A count that is no number fails the insert.
    QStringList bad = overview;
    bad[3] = QStringLiteral("---");
    EXPECT_FALSE(m_store->save_UebersichtBewertungen(bad, 1, QStringLiteral("x")));

    ASSERT_TRUE(m_store->save_BewertungenTemp(1, QStringLiteral("a"), QStringLiteral("K"),
                                              QStringLiteral("01.01.2006 10:00"),
                                              QStringLiteral("m"), QStringLiteral("1"),
                                              QStringLiteral("o'neil"), 1));
    // Removes the member's ratings but leaves the overview, so the member is still listed.
    m_store->deleteTempUser(QStringLiteral("o'neil"));
    EXPECT_EQ(m_store->read_AnzahlTemp(QStringLiteral("o'neil")), 0);
    EXPECT_EQ(m_store->read_AllUserTemp().size(), 1);
    // A rating is put back so that the next delete has one to remove: it must take the overview
    // and the ratings together.
    ASSERT_TRUE(m_store->save_BewertungenTemp(1, QStringLiteral("a"), QStringLiteral("K"),
                                              QStringLiteral("01.01.2006 10:00"),
                                              QStringLiteral("m"), QStringLiteral("1"),
                                              QStringLiteral("o'neil"), 1));
    m_store->deleteUebersichtUser(QStringLiteral("o'neil"));
    EXPECT_TRUE(m_store->read_AllUserTemp().isEmpty());
    EXPECT_EQ(m_store->read_AnzahlTemp(QStringLiteral("o'neil")), 0);
}

TEST_F(StoreTest, StoreStepSkipsBrokenLinesAsAnsweredAndFillsPlaceholders)
{
    // Fields are separated by #//#. The first line has an empty member, the second has no
    // separators and the third has a kind that is no number; only the first and the last can be
    // stored.
    const QStringList lines = {
        QStringLiteral("1#//#gut#//#K#//#21.11.05 10:15#//##//#4711#//#"),
        QStringLiteral("kaputt"),
        QStringLiteral("x#//#a#//#K#//#21.11.05 10:15#//#m#//#1#//#"),
        QStringLiteral("3#//#schlecht#//#V#//#20.11.05 09:00#//#max#//#4712#//#"),
    };
    // With this answer each broken line is reported and skipped, so two rows are stored and two
    // errors noted.
    m_answer = errors::Next;
    EXPECT_EQ(storeOwnLines(*m_store, lines, QStringLiteral("ich")).rows, 2);
    ASSERT_EQ(m_reported.size(), 2);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("frmAnzeige"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("Command7_Click"));
    EXPECT_EQ(m_reported[1].number, 13);
    // Fills up to the expected number: 5 wanted, 2 stored, so 3 are added. Called again with the
    // same number it adds none.
    EXPECT_EQ(addPlaceholders(*m_store, QStringLiteral("ich"), 5), 3);
    const RatingPage rows = storedRows(RatingTable::Eigen, QStringLiteral("ich"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].member, QStringLiteral("???"));
    EXPECT_EQ(rows[4].kind, QStringLiteral("0"));
    // A placeholder has kind 0, which no filter button shows, and a 1970 date that keeps it behind
    // real ratings and too old to link.
    EXPECT_EQ(rows[4].comment, QStringLiteral("Bewertung wurde von Ebay nicht geliefert"));
    EXPECT_EQ(rows[4].role, QStringLiteral("???"));
    EXPECT_EQ(rows[4].date, QStringLiteral("01.01.1970 00:00"));
    EXPECT_EQ(rows[4].item, QStringLiteral("???"));
    EXPECT_EQ(addPlaceholders(*m_store, QStringLiteral("ich"), 5), 0);

    // Leaving stops the step at the broken line.
    m_answer = errors::Leave;
    // Another owner starts with no rows. The first line is stored, the second stops the step, and
    // the good fourth line is never reached.
    EXPECT_EQ(storeOwnLines(*m_store, lines, QStringLiteral("du")).rows, 1);
}

} // namespace

} // namespace velmora::rating::test
