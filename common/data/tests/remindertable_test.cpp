/*
 * Follows a reminder from the watcher table to the notice or window that it ends in. A copy reads
 * the flagged rows of TabAuktionenWatcher and stores them in TabTikora with three reminder times
 * worked out from the end; a tick reads the due rows, fires them and clears their flags. The tests
 * take these stages one by one and then together, including errors and a second program copying at
 * the same time. What is due depends on the fixture's clock, which stands at 19:50:10 until a test
 * sets it.
 */
#include "common/data/ReminderTable.h"
#include "common/data/ReminderTick.h"
#include "common/data/tests/TableFixture.h"

#include "common/data/Globals.h"

#include <QProcess>

#include <ctime>

namespace velmora::data::test {
namespace {

using ReminderTableTest = TableFixture;

// The time of a reminder that is off. It lies in the past, so the reminder's flag alone keeps it
// from being due.
const QString kOff = QStringLiteral("1970-11-19 21:15:00");

// Takes the place of the reminder windows and notes item, title and end of each one that would
// have opened.
struct RecordingWindows : ReminderWindows
{
    void showReminder(const QString& item, const QString& title, const QDateTime& end) override
    {
        shown.append(item + QLatin1Char('|') + title + QLatin1Char('|') + db::dateText(end));
    }
    QStringList shown;
};

// Puts a reminder row into one text, or gives an empty string if the user has no such row. The
// five switches at the end have no separator: "-1-1-100" reads as Popup -1, Message -1, FlagE1 -1,
// FlagE2 0 and FlagE3 0.
QString tikoraRow(TableFixture& f, db::Database& db, const QString& user, const QString& item)
{
    Q_UNUSED(f);
    db::Statement st = db.prepare(QStringLiteral(
        "select Bezeichnung || '|' || Endet || '|' || Erinnerung1 || '|' || Erinnerung2 || '|' || "
        "Erinnerung3 || '|' || Popup || Message || FlagE1 || FlagE2 || FlagE3 from TabTikora "
        "where StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, user).bind(2, item);
    if (!st.step())
        return QString();
    QString row = st.text(0);
    st.reset();
    return row;
}

TEST_F(ReminderTableTest, CopyGetsTheDefaultReminders)
{
    // The numbers are indexes into the lead times, not minutes. An end of 20:15:37 with leads of
    // 60, 30 and 15 gives 19:15:00, 19:45:00 and 20:00:00, with the seconds cut off. The unknown
    // index 9 counts as no lead, so that reminder falls on 20:15:00.
    const struct
    {
        const char* name;
        long e1, e2, e3;
        QString expected;
    } cases[] = {
        {"defaults 60/30/15", 0, 1, 2,
         QStringLiteral("Artikel 1|2005-11-20 20:15:37|2005-11-20 19:15:00|2005-11-20 19:45:00|"
                        "2005-11-20 20:00:00|-1-1-100")},
        {"10/5 and an unknown lead", 3, 4, 9,
         QStringLiteral("Artikel 1|2005-11-20 20:15:37|2005-11-20 20:05:00|2005-11-20 20:10:00|"
                        "2005-11-20 20:15:00|-1-1-100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, as an item that already has a reminder row would
        // not be copied again with the new leads.
        run(QStringLiteral("delete from TabTikora"));
        run(QStringLiteral("delete from TabAuktionenWatcher"));
        globals().StandardE1 = c.e1;
        globals().StandardE2 = c.e2;
        globals().StandardE3 = c.e3;
        addWatcherRow(QStringLiteral("hansi"), QStringLiteral("1"),
                      QStringLiteral("2005-11-20 20:15:37"), true);
        ReminderTable(m_db).checkTikoraData();
        EXPECT_EQ(tikoraRow(*this, m_db, QStringLiteral("hansi"), QStringLiteral("1")), c.expected);
    }

    // The switches come from the settings as last loaded; the title is decoded.
    globals().Popup = false;
    globals().Message = false;
    globals().FlagE1 = false;
    globals().FlagE3 = true;
    records::cAuktion a;
    a.setsArtikelnummer(QStringLiteral("2"));
    a.setsBezeichnung(QStringLiteral("Omas 'gute' Vase"));
    a.setdEndet(QDateTime(QDate(2005, 11, 20), QTime(20, 15, 37)));
    // save_Tikora reads the switches from the globals and stores them with the row; the record
    // itself gives number, title and end.
    EXPECT_TRUE(ReminderTable(m_db).save_Tikora(a));
    EXPECT_TRUE(tikoraRow(*this, m_db, QStringLiteral("hansi"), QStringLiteral("2"))
                    .startsWith(QStringLiteral("Omas `gute` Vase|")));
    // Popup, Message, FlagE1 and FlagE2 are 0 and FlagE3 is -1. FlagE2 was not set here and is off
    // by default.
    EXPECT_TRUE(tikoraRow(*this, m_db, QStringLiteral("hansi"), QStringLiteral("2"))
                    .endsWith(QStringLiteral("|0000-1")));

    // Lead times step in real time across the change to summer time: an hour
    // before 03:30 on that night is 01:30.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again when tzset is called, so it follows both the change and the
    // restoring below.
    tzset();
    globals().StandardE1 = 0;
    globals().StandardE2 = 1;
    globals().StandardE3 = 4;
    a.setsArtikelnummer(QStringLiteral("3"));
    // Clocks jump from 02:00 to 03:00 that night. The end 03:30 is 01:30 UTC; an hour earlier is
    // 00:30 UTC, which is 01:30 in winter time. Half an hour earlier is 01:00 UTC, which is
    // already 03:00 in summer time.
    a.setdEndet(QDateTime(QDate(2005, 3, 27), QTime(3, 30, 20)));
    EXPECT_TRUE(ReminderTable(m_db).save_Tikora(a));
    // The second save finds the item there and returns false, which is how callers count real
    // inserts.
    EXPECT_FALSE(ReminderTable(m_db).save_Tikora(a));
    const QString row = tikoraRow(*this, m_db, QStringLiteral("hansi"), QStringLiteral("3"));
    // A null value means that TZ was not set at all, which is not the same as set but empty, so it
    // is removed again and not written back. The row was read before, and the checks below no
    // longer depend on the zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    EXPECT_TRUE(row.contains(QStringLiteral(
        "|2005-03-27 03:30:20|2005-03-27 01:30:00|2005-03-27 03:00:00|2005-03-27 03:25:00|")))
        << row.toStdString();
}

// The launcher keeps the end's seconds; the countdown clock writes every date
// to the minute. The reminders go in to the minute either way.
TEST_F(ReminderTableTest, CopyWritesTheEndWithOrWithoutItsSeconds)
{
    // The first two cases differ in the stored end alone. In the third the index -1 means no lead,
    // so reminder 1 equals the end, and the leads need not fall from 1 to 3.
    const struct
    {
        const char* name;
        DateSeconds seconds;
        long e1, e2, e3;
        QString expected;
    } cases[] = {
        {"kept, 60/30/15", DateSeconds::Keep, 0, 1, 2,
         QStringLiteral("2006-05-20 18:00:37|2006-05-20 17:00:00|2006-05-20 17:30:00|"
                        "2006-05-20 17:45:00")},
        {"dropped, 60/30/15", DateSeconds::Drop, 0, 1, 2,
         QStringLiteral("2006-05-20 18:00:00|2006-05-20 17:00:00|2006-05-20 17:30:00|"
                        "2006-05-20 17:45:00")},
        {"dropped, no lead/5/10", DateSeconds::Drop, -1, 4, 3,
         QStringLiteral("2006-05-20 18:00:00|2006-05-20 18:00:00|2006-05-20 17:55:00|"
                        "2006-05-20 17:50:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from TabTikora"));
        run(QStringLiteral("delete from TabAuktionenWatcher"));
        globals().StandardE1 = c.e1;
        globals().StandardE2 = c.e2;
        globals().StandardE3 = c.e3;
        addWatcherRow(QStringLiteral("hansi"), QStringLiteral("1"),
                      QStringLiteral("2006-05-20 18:00:37"), true);
        ReminderTable(m_db).checkTikoraData(c.seconds);
        EXPECT_EQ(scalar(QStringLiteral("select Endet || '|' || Erinnerung1 || '|' || Erinnerung2 "
                                        "|| '|' || Erinnerung3 from TabTikora"))
                      .toString()
                      .toStdString(),
                  c.expected.toStdString());
    }
}

TEST_F(ReminderTableTest, CopyTakesOnlyNewFlaggedLiveRowsOfTheUser)
{
    const QString end = QStringLiteral("2005-11-20 20:15:37");
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("1"), end, true);       // copied
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("2"), end, false);      // not flagged
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("3"), end, true, true); // ended list
    addWatcherRow(QStringLiteral("otto"), QStringLiteral("4"), end, true);        // other user
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("5"), end, true);       // already there
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("6"), end, true);       // only otto's
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("5"),
                 QStringLiteral("2005-11-25 10:00:00"), kOff, kOff, kOff, false, false, false,
                 false);
    addTikoraRow(QStringLiteral("otto"), QStringLiteral("6"), end, kOff, kOff, kOff, false, false,
                 false, false);

    ReminderTable table(m_db);
    const AuctionList list = table.read_Auktionen_Tikora();
    QStringList items;
    for (const auto& a : list)
        items << a->sArtikelnummer() + QLatin1Char('/') + QString::number(a->ID());
    // Item 6 is taken although otto has a reminder for it, because a row counts as present per
    // user. The ID after the slash is the place in the list and starts at 2.
    EXPECT_EQ(items, QStringList({QStringLiteral("1/2"), QStringLiteral("6/3")}));

    // The copy of one number takes that row alone, by the same rules; an empty
    // number takes none.
    const auto copied = [&] {
        return scalar(QStringLiteral("select group_concat(Artikelnummer) from TabTikora where "
                                     "StandardUser = 'hansi'"))
            .toString()
            .toStdString();
    };
    // In turn an empty number, an item without the flag, one on the ended list and one of another
    // user. The result stays at 5, the row put there by hand.
    for (const char* item : {"", "2", "3", "4"})
        table.checkTikoraItem(QLatin1String(item));
    EXPECT_EQ(copied(), "5");
    table.checkTikoraItem(QStringLiteral("6"));
    EXPECT_EQ(copied(), "5,6");

    // The first run adds item 1, since 5 and 6 are there by now; the second finds nothing new.
    // That makes three rows for hansi.
    table.checkTikoraData();
    table.checkTikoraData();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TabTikora where StandardUser = 'hansi'"))
                  .toLongLong(),
              3);
    // The row that was there keeps its end although the watcher's differs.
    EXPECT_EQ(
        scalar(QStringLiteral("select Endet from TabTikora where Artikelnummer = '5'")).toString(),
        QStringLiteral("2005-11-25 10:00:00"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TabTikora where StandardUser = 'otto'"))
                  .toLongLong(),
              1);
}

// After the store of one number, the copy of the others leaves that number's
// rows out; a copy of every row takes it.
TEST_F(ReminderTableTest, TheCopyOfTheOthersLeavesTheNumberOut)
{
    const QString end = QStringLiteral("2005-11-20 20:15:37");
    for (const char* item : {"1", "2", "3"})
        addWatcherRow(QStringLiteral("hansi"), QLatin1String(item), end, true);
    ReminderTable table(m_db);
    const auto copied = [&] {
        return scalar(QStringLiteral("select group_concat(Artikelnummer) from TabTikora"))
            .toString()
            .toStdString();
    };
    // Items 1 and 3 go in, and 2 is held back although it is flagged and has no reminder row yet.
    table.checkTikoraOthers(QStringLiteral("2"));
    EXPECT_EQ(copied(), "1,3");
    table.checkTikoraData();
    EXPECT_EQ(copied(), "1,2,3");
}

TEST_F(ReminderTableTest, TwoProgramsCopyingAtOnceNeverDuplicate)
{
    const int kItems = 300;
    {
        // One transaction spares 300 separate commits. It has to be committed before the peer
        // starts, because another connection does not see uncommitted rows.
        db::Transaction tx(m_db);
        for (int i = 0; i < kItems; ++i)
            addWatcherRow(QStringLiteral("hansi"), QString::number(1000 + i),
                          QStringLiteral("2005-11-21 12:00:00"), true);
        tx.commit();
    }
    QProcess peer;
    peer.start(QStringLiteral(VELMORA_COPY_PEER), {m_path, kPassword, QStringLiteral("hansi")});
    ASSERT_TRUE(peer.waitForStarted(60000));
    // The peer prints its line after reading its list, so the wait ends at the point where its 300
    // candidates are fixed. Reading that line here also leaves just the final count in its output.
    ASSERT_TRUE(peer.waitForReadyRead(60000)) << peer.readAllStandardError().toStdString();
    ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready 300"));

    // Both read their lists before either inserts, so every item is tried twice.
    ReminderTable table(m_db);
    const AuctionList list = table.read_Auktionen_Tikora();
    ASSERT_EQ(list.size(), kItems);
    // The signal goes out after this side has read its own list. Sent earlier, the peer's new rows
    // could already be missing from it, and the two would no longer compete for the same items.
    peer.write("go\n");
    // QProcess buffers what is written, and no event loop runs here to send it, so the test waits
    // for it explicitly.
    peer.waitForBytesWritten(60000);
    int inserted = 0;
    for (const auto& a : list)
        inserted += table.save_Tikora(*a) ? 1 : 0;
    ASSERT_TRUE(peer.waitForFinished(60000));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    // save_Tikora returns true for the program whose insert took effect. However the items are
    // shared out, the two counts have to add up to 300; a sum above that would mean an item
    // claimed twice.
    inserted += peer.readAllStandardOutput().trimmed().toInt();

    EXPECT_EQ(inserted, kItems);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TabTikora")).toLongLong(), kItems);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(distinct Artikelnummer) from TabTikora")).toLongLong(),
        kItems);
}

TEST_F(ReminderTableTest, DueListInEndOrderWithKeys)
{
    // Now is 19:50:10. Reminder 1 is due for a, b and d; c's is later; e's is off.
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("b"),
                 QStringLiteral("2005-11-20 22:00:00"), QStringLiteral("2005-11-20 19:50:00"), kOff,
                 kOff, true, true, false, true);
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("a"),
                 QStringLiteral("2005-11-20 20:15:37"), QStringLiteral("2005-11-20 19:15:00"), kOff,
                 kOff, true, false, false, false);
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("c"),
                 QStringLiteral("2005-11-20 21:00:00"), QStringLiteral("2005-11-20 19:51:00"), kOff,
                 kOff, true, false, false, false);
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("d"),
                 QStringLiteral("2005-11-20 19:00:00"), QStringLiteral("2005-11-20 18:00:00"), kOff,
                 kOff, true, false, false, false);
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("e"),
                 QStringLiteral("2005-11-20 19:00:00"), QStringLiteral("2005-11-20 18:00:00"), kOff,
                 kOff, false, false, false, false);
    addTikoraRow(QStringLiteral("otto"), QStringLiteral("f"), QStringLiteral("2005-11-20 19:00:00"),
                 QStringLiteral("2005-11-20 18:00:00"), kOff, kOff, true, false, false, false);

    ReminderTable table(m_db);
    // The argument picks the reminder: its flag has to be set and its time reached. That leaves
    // out c, due at 19:51:00, and e, whose flag is off; f belongs to another user.
    const ReminderList due = table.read_AuktionenTikora(1);
    QStringList got;
    for (const KeyedReminder& k : due)
        got << k.key + QLatin1Char('=') + k.record->sArtikelnummer();
    // The order follows the ends, 19:00:00, 20:15:37 and 22:00:00, and not the order of insertion
    // b, a, d. Keys are "s" and the record's ID, counted from 2 within the list.
    EXPECT_EQ(
        got, QStringList({QStringLiteral("s2=d"), QStringLiteral("s3=a"), QStringLiteral("s4=b")}));

    const records::cAuktionUhr& b = *due[2].record;
    EXPECT_EQ(b.ID(), 4);
    EXPECT_TRUE(b.bFlagE1());
    EXPECT_TRUE(b.bFlagE2());
    EXPECT_FALSE(b.bFlagE3());
    EXPECT_TRUE(b.bpopup());
    EXPECT_TRUE(b.bMessage());
    EXPECT_EQ(b.dErinnerung1(), QDateTime(QDate(2005, 11, 20), QTime(19, 50)));
    EXPECT_EQ(b.dErinnerung2(), QDateTime(QDate(1970, 11, 19), QTime(21, 15)));
    EXPECT_EQ(b.sBezeichnung(), QStringLiteral("Titel"));
    EXPECT_FALSE(b.bBeendet());
    // The ended mark is worked out against the clock: d ended at 19:00:00, b runs until 22:00:00.
    EXPECT_TRUE(due[0].record->bBeendet());

    // List 2: b's reminder is off (1970), which lies in the past: due at once.
    const ReminderList due2 = table.read_AuktionenTikora(2);
    ASSERT_EQ(due2.size(), 1);
    // The numbering starts again for each list: b was s4 in the first one and is s2 here.
    EXPECT_EQ(due2[0].key, QStringLiteral("s2"));
    EXPECT_EQ(due2[0].record->sArtikelnummer(), QStringLiteral("b"));
}

TEST_F(ReminderTableTest, ListNumbersOutsideOneToThreeAreReported)
{
    ReminderTable table(m_db);
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("a"),
                 QStringLiteral("2005-11-20 20:15:37"), QStringLiteral("2005-11-20 19:15:00"), kOff,
                 kOff, true, false, false, false);
    // Both answers to the prompt have to give an empty list, whether the error ends the read or is
    // stepped over.
    for (short answer : {errors::Leave, errors::Next}) {
        for (long list : {0L, 4L}) {
            SCOPED_TRACE(list);
            SCOPED_TRACE(answer);
            m_answer = answer;
            // The fixture collects reports over the whole test, so the count of one below needs a
            // fresh start in each round.
            m_reported.clear();
            // The list is filled first, so that the empty result shows the old entries being
            // replaced and not merely absent.
            table.colAuktionenUhr = table.read_AuktionenTikora(1);
            ASSERT_EQ(table.colAuktionenUhr.size(), 1);
            table.colAuktionenUhr = table.read_AuktionenTikora(list);
            EXPECT_TRUE(table.colAuktionenUhr.isEmpty());
            ASSERT_EQ(m_reported.size(), 1);
            EXPECT_EQ(m_reported[0].module, QStringLiteral("modData"));
            EXPECT_EQ(m_reported[0].procedure, QStringLiteral("read_AuktionenTikora"));
        }
    }
}

TEST_F(ReminderTableTest, FailedCopyIsReportedAndTheNextOneGoesOn)
{
    const QString end = QStringLiteral("2005-11-20 20:15:37");
    for (const char* item : {"1", "2", "3"})
        addWatcherRow(QStringLiteral("hansi"), QString::fromLatin1(item), end, true);
    // The trigger makes the database refuse item 2 and no other, which puts the failure in the
    // middle of the copy.
    m_db.exec(
        QStringLiteral("create trigger refuse2 before insert on TabTikora "
                       "when new.Artikelnummer = '2' begin select raise(abort, 'nein'); end"));
    const auto copied = [&] {
        return scalar(QStringLiteral("select group_concat(Artikelnummer) from TabTikora"))
            .toString();
    };
    m_answer = errors::Leave;
    ReminderTable(m_db).checkTikoraData();
    // With Leave the copy ends at item 2: item 1 was stored before and stays, item 3 is not
    // reached.
    EXPECT_EQ(copied(), QStringLiteral("1"));
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("checkTikoraData"));

    m_answer = errors::Next;
    // The second run passes over item 1, fails at 2 again and, with Next, carries on to 3. The
    // second failure brings the reports to two.
    ReminderTable(m_db).checkTikoraData();
    EXPECT_EQ(copied(), QStringLiteral("1,3"));
    EXPECT_EQ(m_reported.size(), 2);
}

TEST_F(ReminderTableTest, NullEndInADueRowIsReported)
{
    // Endet is left out and so is Null, while reminder 1 is flagged and past, which makes the row
    // due and has it read.
    run(QStringLiteral("insert into TabTikora (StandardUser, Artikelnummer, Erinnerung1, FlagE1, "
                       "FlagE2, FlagE3, Popup, Message) values ('hansi', 'x', ?, -1, 0, 0, 0, 0)"),
        {QStringLiteral("2005-11-20 19:00:00")});
    ReminderTable table(m_db);
    EXPECT_TRUE(table.read_AuktionenTikora(1).isEmpty());
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("modData"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("read_AuktionenTikora"));
    // The clock's whole list reads the rows the same way.
    EXPECT_TRUE(table.read_AuktionenTikora().isEmpty());
    // The first report is still in the list, so the second read accounts for just one of the two.
    ASSERT_EQ(m_reported.size(), 2);
    EXPECT_EQ(m_reported[1].procedure, QStringLiteral("read_AuktionenTikora"));
}

TEST_F(ReminderTableTest, DueListAndClockListReadARowAlike)
{
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("a"),
                 QStringLiteral("2005-11-20 19:00:00"), QStringLiteral("2005-11-20 18:00:00"),
                 QStringLiteral("2005-11-20 18:30:00"), kOff, true, true, false, true,
                 QStringLiteral("Uhr"));
    ReminderTable table(m_db);
    // With a number the call gives the due rows as keyed records, without one the whole list for
    // the clock. Both have to fill a record from a row in the same way.
    const ReminderList due = table.read_AuktionenTikora(1);
    const ClockList all = table.read_AuktionenTikora();
    ASSERT_EQ(due.size(), 1);
    ASSERT_EQ(all.size(), 1);
    const records::cAuktionUhr& d = *due[0].record;
    const auto& c = *all[0];
    EXPECT_EQ(d.ID(), 2);
    EXPECT_EQ(c.ID(), 2);
    EXPECT_EQ(d.sArtikelnummer(), c.sArtikelnummer());
    EXPECT_EQ(d.sBezeichnung(), c.sBezeichnung());
    // Some values are also checked against the inserted ones, since two readers with the same
    // mistake would still agree with each other.
    EXPECT_EQ(c.sBezeichnung(), QStringLiteral("Uhr"));
    EXPECT_EQ(d.dEndet(), c.dEndet());
    EXPECT_EQ(d.dErinnerung1(), c.dErinnerung1());
    EXPECT_EQ(c.dErinnerung2(), QDateTime(QDate(2005, 11, 20), QTime(18, 30)));
    EXPECT_EQ(d.dErinnerung2(), c.dErinnerung2());
    EXPECT_EQ(d.dErinnerung3(), c.dErinnerung3());
    // The end 19:00:00 lies before the clock's 19:50:10, so both readers mark the row as ended.
    EXPECT_TRUE(c.bBeendet());
    EXPECT_EQ(d.bBeendet(), c.bBeendet());
    EXPECT_TRUE(c.bFlagE2());
    EXPECT_EQ(d.bFlagE1(), c.bFlagE1());
    EXPECT_EQ(d.bFlagE2(), c.bFlagE2());
    EXPECT_EQ(d.bFlagE3(), c.bFlagE3());
    EXPECT_TRUE(c.bpopup());
    EXPECT_EQ(d.bpopup(), c.bpopup());
    EXPECT_EQ(d.bMessage(), c.bMessage());
}

TEST_F(ReminderTableTest, TickFiresEachDueReminderOnce)
{
    // Now is 19:50:10.
    // a: reminders 1 and 2 due in the same tick, notices; 3 still ahead.
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("a"),
                 QStringLiteral("2005-11-20 20:15:37"), QStringLiteral("2005-11-20 19:15:00"),
                 QStringLiteral("2005-11-20 19:45:00"), QStringLiteral("2005-11-20 20:00:00"), true,
                 true, true, false, QStringLiteral("Vase"));
    // b: ended before its reminders came due: one "ended" notice, all three off.
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("b"),
                 QStringLiteral("2005-11-20 19:00:00"), QStringLiteral("2005-11-20 18:00:00"),
                 QStringLiteral("2005-11-20 18:30:00"), QStringLiteral("2005-11-20 18:45:00"), true,
                 true, true, false, QStringLiteral("Uhr"));
    // c: the window switch is on.
    addTikoraRow(QStringLiteral("hansi"), QStringLiteral("c"),
                 QStringLiteral("2005-11-20 21:00:00"), QStringLiteral("2005-11-20 19:50:00"), kOff,
                 kOff, true, false, false, true, QStringLiteral("Bild"));
    // d: another user's due reminder is not touched.
    addTikoraRow(QStringLiteral("otto"), QStringLiteral("d"), QStringLiteral("2005-11-20 21:00:00"),
                 QStringLiteral("2005-11-20 19:00:00"), kOff, kOff, true, false, false, false);

    ReminderTable table(m_db);
    RecordingWindows windows;
    fireDueReminders(table, &windows);

    QStringList notices;
    for (const Notice& n : m_poster.notices)
        notices << QString::number(n.kind) + QLatin1Char('|') + n.text + QLatin1Char('|') +
                       n.text2 + QLatin1Char('|') + n.text3;
    // Reminder 1 goes first and in order of the ends, so b comes before a. The ended b gives one
    // notice of kind 8 without minutes, and a gives kind 7 with 25 minutes left, once for reminder
    // 1 and once for reminder 2.
    EXPECT_EQ(notices, QStringList({QStringLiteral("8|b|| - Uhr"), QStringLiteral("7|a|25| - Vase"),
                                    QStringLiteral("7|a|25| - Vase")}));
    // With its window switch on, c opens a window and leaves no notice above.
    EXPECT_EQ(windows.shown, QStringList({QStringLiteral("c|Bild|2005-11-20 21:00:00")}));
    const auto flags = [&](const char* user, const char* item) {
        return scalar(QStringLiteral("select FlagE1 || FlagE2 || FlagE3 from TabTikora where "
                                     "StandardUser = ? and Artikelnummer = ?"),
                      {QString::fromLatin1(user), QString::fromLatin1(item)})
            .toString();
    };
    // The flags of a read 0, 0 and -1: the two fired reminders are off, and the third is still
    // waiting. Clearing the flag is what stops a reminder from firing again at the next tick.
    EXPECT_EQ(flags("hansi", "a"), QStringLiteral("00-1"));
    // One notice turned off all three reminders of b, so the later reminders of the same tick did
    // not find it again.
    EXPECT_EQ(flags("hansi", "b"), QStringLiteral("000"));
    EXPECT_EQ(flags("hansi", "c"), QStringLiteral("000"));
    EXPECT_EQ(flags("otto", "d"), QStringLiteral("-100"));

    // A second tick finds nothing until a's third reminder comes due.
    m_poster.notices.clear();
    fireDueReminders(table, &windows);
    EXPECT_TRUE(m_poster.notices.isEmpty());
    // One second past a's third reminder at 20:00:00. With the end at 20:15:37 the notice reports
    // 15 minutes.
    m_clock.set(QDateTime(QDate(2005, 11, 20), QTime(20, 0, 1)));
    fireDueReminders(table, &windows);
    ASSERT_EQ(m_poster.notices.size(), 1);
    EXPECT_EQ(m_poster.notices[0].text2, QStringLiteral("15"));
}

TEST_F(ReminderTableTest, AuctionCopiedInsideItsLeadTimeFiresAtTheNextTick)
{
    // Ends in ten minutes: the 60- and 30-minute reminders lie in the past at insert.
    addWatcherRow(QStringLiteral("hansi"), QStringLiteral("7"),
                  QStringLiteral("2005-11-20 20:00:10"), true);
    // Reminder 2 is off by default and is switched on before the copy, which stores the switch in
    // the row. Reminder 3, at 19:45:00, is past as well but stays off, so two windows open and not
    // three.
    globals().FlagE2 = true;
    ReminderTable table(m_db);
    table.checkTikoraData();
    RecordingWindows windows;
    fireDueReminders(table, &windows);
    // Popup is on by default: reminders 1 and 2 both show the window.
    EXPECT_EQ(windows.shown.size(), 2);
    // The auction ends at 20:00:10 and is still running, so no notice of an ended one appears
    // either.
    EXPECT_TRUE(m_poster.notices.isEmpty());
}

TEST(ReminderLead, LeadIndexes)
{
    // Index 0 stands for 60 minutes and so on down to 5; index 5 and the -1 below give no lead.
    const long expected[] = {60, 30, 15, 10, 5, 0};
    for (long i = 0; i <= 5; ++i)
        EXPECT_EQ(setErinnerung(i), expected[i]);
    EXPECT_EQ(setErinnerung(-1), 0);
    // Whole minutes on the clock are compared and seconds ignored: from 19:50:59 to 20:15:00 just
    // over 24 minutes pass, but the result is 25.
    EXPECT_EQ(minutesBetween(QDateTime(QDate(2005, 11, 20), QTime(19, 50, 59)),
                             QDateTime(QDate(2005, 11, 20), QTime(20, 15, 0))),
              25);
}

} // namespace
} // namespace velmora::data::test
