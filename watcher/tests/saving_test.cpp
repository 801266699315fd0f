/*
 * Checks the functions that write auctions and their flags to the database, and those that queue
 * item numbers and read the queue back. The tests call a writer and then read the columns directly
 * with SQL, through stored or scalar, so that they do not depend on the program's own reading.
 * Rows of a second member, grete, stand beside those of hansi to show that a write or read keeps
 * to its member. The cancel test also steers the clock and the event queue, since the queue read
 * looks for a cancel between its rows.
 */
#include "watcher/tests/WatcherDbFixture.h"

#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSave.h"

#include "common/db/modData.h"

#include <QCoreApplication>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SavingTest : public WatcherDbFixture
{
protected:
};

// The second argument of save_Auktion chooses the way: false inserts a row, true updates the
// member's row of that item. One record serves for both, so a value set for the insert is still in
// it at the update unless the test changes it.
TEST_F(SavingTest, InsertThenUpdate)
{
    settings().lQNFremde = 1;
    settings().lTikora = 0;
    cAuktion a;
    a.setsArtikelnummer(QStringLiteral("4711"));
    // The text is decoded on its way in: "&amp;" is stored as "&".
    a.setsBezeichnung(QStringLiteral("Omas Uhr &amp; Kette"));
    a.setsPreis(QStringLiteral("12,50"));
    a.setdEndet(QDateTime(QDate(2005, 11, 21), QTime(18, 30, 5)));
    // The apostrophe is stored as a backtick, "o`neil", so a comparison with the original name
    // would not match.
    a.setsHöchstbieter(QStringLiteral("o'neil"));
    a.setsSofortkaufen(QStringLiteral("30,00"));
    a.setsMenge(QStringLiteral("1"));
    a.setsBild(QStringLiteral("http://bilder/4711.jpg"));
    a.setbEigene(true);
    a.setlGebote(-1);
    a.setsverkauf(QStringLiteral("hansi"));
    a.setlCat0(1);
    a.setlCat4(5);
    a.setlBewertungV(300);
    a.setlBewertungK(12);
    a.setdLetzteAktu(kNow);
    // Whatever the record says, a new row is new, marked, not ended, not cancelled.
    a.setbNeu(false);
    a.setbchecked(false);
    a.setbBeendet(true);
    a.setbEbaycancel(true);
    ASSERT_TRUE(save_Auktion(a, false));
    // Flags read as -1 for true and 0 for false. The fields bneu, bBeendet, bebaycancel and
    // bchecked come out opposite to what the record holds, because the insert sets them itself.
    EXPECT_EQ(
        stored(QStringLiteral("4711"),
               QStringLiteral("Bezeichnung, Preis, Endet, \"Höchstbieter\", Sofortkaufen, "
                              "Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, cat0, "
                              "Cat4, lBewertungV, lBewertungK, bneu, bBeendet, bRedlist, lIcon, "
                              "letzteAktu, bebaycancel, bKalender, bTikora, bchecked")),
        QStringLiteral("Omas Uhr & Kette|12,50|2005-11-21 18:30:05|o`neil|30,00|1|"
                       "http://bilder/4711.jpg|-1|0|-1|hansi|1|5|300|12|-1|0|0|8|"
                       "2005-11-20 19:50:10|0|-1|0|-1"));

    // The refresh: new values, the icon follows them; the rest stays.
    a.setsPreis(QStringLiteral("15,00"));
    a.setsHöchstbieter(QStringLiteral("spassbieter"));
    a.setlGebote(4);
    a.setlBewertungK(3);
    // An empty quantity is stored as "---" by the update.
    a.setsMenge(QString());
    a.setbNeu(true);
    a.setbchecked(false);
    a.setbEbaycancel(false);
    a.setdLetzteAktu(kNow.addSecs(60));
    // This change must not arrive: the update leaves the description of the row as it was
    // inserted.
    a.setsBezeichnung(QStringLiteral("anders"));
    // The name is entered with other capitals than the bidder of the record. It is taken out right
    // after the save that needs it, so that the later saves of this test run without it.
    colMorbeku().add(QStringLiteral("SpassBieter"));
    ASSERT_TRUE(save_Auktion(a, true));
    colMorbeku().clear();
    EXPECT_EQ(
        stored(QStringLiteral("4711"),
               QStringLiteral("Bezeichnung, Preis, \"Höchstbieter\", Menge, Gebote, "
                              "lBewertungK, bneu, bchecked, lIcon, letzteAktu, bebaycancel")),
        QStringLiteral("Omas Uhr & Kette|15,00|spassbieter|---|4|3|-1|0|3|2005-11-20 19:51:10|0"));
    EXPECT_EQ(
        scalar(shared(), QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher")).toLongLong(),
        1);

    // An item the member does not have: nothing changes, still True.
    a.setsArtikelnummer(QStringLiteral("9999"));
    // True therefore doesn't prove that a row was written; a caller who needs to know has to look
    // for the row.
    EXPECT_TRUE(save_Auktion(a, true));
    EXPECT_EQ(stored(QStringLiteral("9999"), QStringLiteral("Preis")), QStringLiteral("<none>"));

    // The hand-over switches of new rows.
    settings().lQNFremde = 0;
    settings().lTikora = 1;
    a.setsArtikelnummer(QStringLiteral("4712"));
    a.setbEigene(false);
    ASSERT_TRUE(save_Auktion(a, false));
    EXPECT_EQ(stored(QStringLiteral("4712"), QStringLiteral("bKalender, bTikora")),
              QStringLiteral("0|-1"));
}

TEST_F(SavingTest, FlagSetters)
{
    addRow({.item = QStringLiteral("1")});
    addRow({.user = QStringLiteral("grete"), .item = QStringLiteral("1")});
    struct Case
    {
        const char* name;
        std::function<bool()> set;
        const char* column;
        const char* value;
    };
    const QString item = QStringLiteral("1");
    // The cases run in this order on one row, so "unmark" and "not new" really have a set flag to
    // clear. The path keeps its apostrophe, unlike the bidder's name in save_Auktion.
    const Case cases[] = {
        {"mark", [&] { return save_checked(item, true); }, "bchecked", "-1"},
        {"unmark", [&] { return save_checked(item, false); }, "bchecked", "0"},
        {"new", [&] { return save_bneu(item, true); }, "bneu", "-1"},
        {"not new", [&] { return save_bneu(item, false); }, "bneu", "0"},
        {"red list", [&] { return save_bRoteListe(item); }, "bRedlist", "-1"},
        {"countdown clock", [&] { return save_bTikora_Auktion(item); }, "bTikora", "-1"},
        {"calendar", [&] { return save_bKalendar_Auktion(item); }, "bKalender", "-1"},
        {"picture", [&] { return save_Picture(item, QStringLiteral("/bilder/a'b.jpg")); }, "Bild",
         "/bilder/a'b.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.set());
        EXPECT_EQ(stored(item, QLatin1String(c.column)), QString::fromUtf8(c.value));
    }
    // The other member's row of the same item is untouched.
    EXPECT_EQ(stored(item, QStringLiteral("bchecked, bneu, bRedlist, bTikora, bKalender, Bild"),
                     QStringLiteral("grete")),
              QStringLiteral("0|0|0|0|0|Null"));

    addRow({.item = QStringLiteral("2"), .neu = true});
    addRow({.user = QStringLiteral("grete"), .item = QStringLiteral("3"), .neu = true});
    // Now the four rows of both members are new. Neudeletesub has to clear the two of hansi and
    // leave the other two.
    run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET bneu = -1"));
    Neudeletesub();
    EXPECT_EQ(
        scalar(shared(), QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher WHERE bneu <> 0"))
            .toLongLong(),
        2); // grete's rows

    // deleteAuktion takes the tabid of the row and not the item number. The query can leave out
    // the member because just one row has item 2.
    const qint64 tabid = scalar(shared(), QStringLiteral("SELECT tabid FROM TabAuktionenWatcher "
                                                         "WHERE Artikelnummer = '2'"))
                             .toLongLong();
    deleteAuktion(long(tabid));
    EXPECT_EQ(stored(QStringLiteral("2"), QStringLiteral("tabid")), QStringLiteral("<none>"));
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(SavingTest, FailuresOfTheWriters)
{
    db::CloseDB();
    // Without a connection: the quiet ones answer False, the others throw to
    // their caller, the self-reporting ones report.
    EXPECT_FALSE(save_bneu(QStringLiteral("1"), true));
    EXPECT_FALSE(save_Picture(QStringLiteral("1"), QStringLiteral("x")));
    EXPECT_FALSE(save_EigenAuktionen(QStringLiteral("1")));
    EXPECT_THROW(save_checked(QStringLiteral("1"), true), errors::Error);
    cAuktion a;
    EXPECT_THROW(save_Auktion(a, false), errors::Error);
    // Drops what the calls above may have reported, so that the single entry expected next belongs
    // to Exist_Artikel.
    m_reported.clear();
    EXPECT_FALSE(Exist_Artikel(QStringLiteral("1")));
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("ModData"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("Exist_Artikel"));
}

// Two places are kept apart: exist_Watcher answers for the queue, Exist_Artikel for the watched
// auctions. Item 500 is in the second and 600 in the first, so each function is seen to say yes
// and no.
TEST_F(SavingTest, QueueInsertsAndLookUps)
{
    addRow({.item = QStringLiteral("500")});
    EXPECT_TRUE(save_EigenAuktionen(QStringLiteral("600")));
    EXPECT_TRUE(exist_Watcher(QStringLiteral("600")));
    EXPECT_TRUE(save_EigenAuktionen(QStringLiteral("600"))); // already queued: nothing written
    EXPECT_EQ(
        scalar(shared(), QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")).toLongLong(), 1);
    EXPECT_EQ(scalar(shared(), QStringLiteral("SELECT Eigene FROM TabMorbekuEigene")).toString(),
              QStringLiteral("0"));
    EXPECT_FALSE(exist_Watcher(QStringLiteral("500")));
    EXPECT_TRUE(Exist_Artikel(QStringLiteral("500")));
    EXPECT_FALSE(Exist_Artikel(QStringLiteral("600")));

    queue(QStringLiteral("hansi"), QStringLiteral("500"), QStringLiteral("0")); // already watched
    // The text behind the digits is dropped, so this entry is read as 700. Its last value is "1",
    // and it is returned only while bEigeneauto is true.
    queue(QStringLiteral("hansi"), QStringLiteral("700abc"), QStringLiteral("1"));
    // Larger than a 32-bit integer can hold, so the item numbers have to stay qint64 all the way.
    queue(QStringLiteral("hansi"), QStringLiteral("4000000000"), QStringLiteral("0"));
    queue(QStringLiteral("grete"), QStringLiteral("800"), QStringLiteral("0"));
    settings().bEigeneauto = false;
    // A leftover value of 9 shows that the read starts its progress anew: it ends at 2 for the two
    // numbers returned.
    listModel().setProgressValue(9);
    EXPECT_EQ(read_AllWatcherBad(), (std::vector<qint64>{600, 4000000000LL}));
    EXPECT_EQ(listModel().progressValue(), 2);
    EXPECT_FALSE(listModel().progressVisible());
    settings().bEigeneauto = true;
    EXPECT_EQ(read_AllWatcherBad(), (std::vector<qint64>{600, 700, 4000000000LL}));

    // A cancel set beforehand is not reset by the read; the first row is still taken and the read
    // stops after it.
    viewState().bAbbruch = true;
    EXPECT_EQ(read_AllWatcherBad(), (std::vector<qint64>{600}));
    EXPECT_TRUE(m_reported.isEmpty());
}

// The cancel button acts from among the window's events: the queue read lets
// them run after its first row and then once per slice of time, and stops
// after the row that follows the cancel.
TEST_F(SavingTest, QueueReadSeesACancelFromAmongTheEvents)
{
    struct Case
    {
        const char* name;
        int postAtRow;    // the cancel is posted while this row is read; 0 before the read
        qint64 advanceMs; // how far the clock moves while that row is read
        std::vector<qint64> read;
    };
    // The slice is 10 ms long. Posted on row 3 with the clock 10 ms on, the cancel runs after that
    // row, row 4 is still read and 605 is left out. With 9 ms the slice is not over, and nothing
    // moves the clock further, so the read reaches the end. A clock that went back has to count as
    // a passed slice, or the events would wait until it had caught up.
    const Case cases[] = {
        {"no cancel", -1, 0, {601, 602, 603, 604, 605}},
        {"waiting before the read: seen after the first row", 0, 0, {601, 602}},
        {"posted on row 3 once a slice has passed", 3, 10, {601, 602, 603, 604}},
        {"posted on row 3 within the slice: read on", 3, 9, {601, 602, 603, 604, 605}},
        {"posted on row 3 after the clock went back", 3, -60000, {601, 602, 603, 604}},
    };
    for (const char* item : {"601", "602", "603", "604", "605"})
        queue(QStringLiteral("hansi"), QLatin1String(item), QStringLiteral("0"));
    // The queued connection matters: the flag is set only when events are processed, as with a
    // click. A direct call would set it at once and test nothing of the event handling.
    const auto postCancel = [] {
        QMetaObject::invokeMethod(
            &listModel(), [] { viewState().bAbbruch = true; }, Qt::QueuedConnection);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewState().bAbbruch = false;
        listModel().setProgressValue(0);
        // The connection ends with this object at the end of the round. Without it the handlers of
        // earlier cases would stay connected and act in later ones.
        QObject context;
        QObject::connect(&listModel(), &WatcherListModel::progressChanged, &context, [&] {
            // The progress value serves as the row number, which places the cancel in the middle
            // of the read.
            if (c.postAtRow > 0 && listModel().progressValue() == c.postAtRow) {
                m_clock.advanceMSecs(c.advanceMs);
                postCancel();
            }
        });
        if (c.postAtRow == 0)
            postCancel();
        EXPECT_EQ(read_AllWatcherBad(), c.read);
        // In the case within the slice the cancel is still waiting. It is run here, before the
        // next round resets bAbbruch; otherwise it would strike in the next case.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(SavingTest, UnwantedBidders)
{
    run(shared(), QStringLiteral("INSERT INTO TabMorbeku (Morbeku, StandardUser) VALUES "
                                 "('spassbieter', 'hansi'), ('SpassBieter', 'hansi'), "
                                 "('störer', 'hansi'), ('fremd', 'grete')"));
    // Names that differ just in capitals count as one and the first spelling stays, so hansi's
    // three entries give two names.
    const NameCollection names = read_Morbeku();
    EXPECT_EQ(names.names(),
              QStringList({QStringLiteral("spassbieter"), QStringLiteral("störer")}));
}

} // namespace
