/*
 * Runs ArticleCapture against a scripted marketplace and a test database, and checks what ends up
 * in TabAuktionenWatcher, in the queue table TabMorbekuEigene and in the window. A typical test
 * puts settings and page in place, lets capture() start the read and wait until the busy pointer
 * is gone, then fetches the row with watcherRow() and compares it by column position.
 * RecordingView takes the window's part: what the capture tells it can be checked afterwards, and
 * the stored mark it holds steers the next call. Tests about stored, invalid or unreachable items
 * call Auktioneinlesen directly, because capture() would change the conditions they need.
 */
#include "browser/core/ArticleCapture.h"
#include "browser/core/BrowserData.h"
#include "browser/core/SurfanoSettings.h"
#include "browser/tests/BrowserFixture.h"

#include "common/errors/ErrorReporter.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace velmora::browser;
using namespace velmora::browser::test;

namespace {

// The flags keep the last value set, the string lists keep each call in order, so a test can check
// both the final state and the sequence. handOver starts true, so finding it false during a read
// shows that the capture switched it off.
struct RecordingView : CaptureView
{
    bool mark = false;
    bool handOver = true;
    bool busy = false;
    bool progressVisible = false;
    int progress = 0;
    QStringList status, commands, plain, critical;

    // Hands back whatever was last set. The mark left by a finished capture therefore decides how
    // the next Auktioneinlesen call behaves, unless a test changes it in between.
    bool storedMarkVisible() const override { return mark; }
    void setStoredMarkVisible(bool v) override { mark = v; }
    void setHandOverEnabled(bool e) override { handOver = e; }
    void setBusyPointer(bool b) override { busy = b; }
    void setProgress(int v, bool visible) override
    {
        progress = v;
        progressVisible = visible;
    }
    void setStatusText(const QString& t) override { status << t; }
    void sendCommand(const QString& c) override { commands << c; }
    void plainMessage(const QString& t) override { plain << t; }
    void criticalMessage(const QString& t) override { critical << t; }
};

class CaptureTest : public BrowserFixture
{
protected:
    void capture(const ItemPage& page, qint32 ziel)
    {
        market->setDefaultReply(itemPage(page));
        view.mark = false; // another page: the window's check hides the mark
        cap.Auktioneinlesen(page.nr, ziel);
        // Checked before any waiting: the call returns while the page is still being read. An
        // ASSERT in this helper leaves just the helper, so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(view.busy);
        ASSERT_FALSE(view.handOver);
        ASSERT_TRUE(waitUntil([&] { return !view.busy; }));
    }
    // The order of the columns is the contract with the tests, which address them by position: 3
    // is Endet, 21 bBeendet, 27 bKalender, 28 bTikora. A column inserted in the middle would shift
    // the later indexes. The result is empty when the number is not stored.
    QList<QVariantList> watcherRow(const QString& nr)
    {
        return rows(
            QStringLiteral(
                "select Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", "
                "Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, "
                "StandardUser, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, bneu, "
                "bBeendet, bRedlist, lIcon, letzteAktu, bebaycancel, bchecked, bKalender, "
                "bTikora from TabAuktionenWatcher where Artikelnummer = ?"),
            {nr});
    }

    RecordingView view;
    BrowserData data;
    // Built from view and data, so it is declared after them: members are constructed in this
    // order and destroyed in reverse.
    ArticleCapture cap{view, data};
};

} // namespace

TEST_F(CaptureTest, NewArticleForTheWatcherFieldByField)
{
    // Both rows carry the number of the page captured below. A delete by number alone would empty
    // the queue and fail the count of one at the end.
    exec(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) values "
                        "('4711000001', '1', 'other'), ('4711000001', '0', 'hansi')"));
    // The seller is not the standard user, so this switch governs bKalender. At 0 the column stays
    // 0 and QSQL: is the sole command sent.
    settings().lKalenderFremde = 0;
    ItemPage page;
    page.title = QStringLiteral("Omas &quot;beste&quot; Uhr");
    capture(page, ZielWatcher);
    const auto r = watcherRow(page.nr);
    ASSERT_EQ(r.size(), 1);
    const QVariantList& v = r[0];
    EXPECT_EQ(v[0].toString(), QStringLiteral("4711000001"));
    // The entity is decoded first and the double quote then stored as a backtick:
    // &quot;beste&quot; becomes `beste`.
    EXPECT_EQ(v[1].toString(), QStringLiteral("Omas `beste` Uhr"));
    EXPECT_EQ(v[2].toString(), QStringLiteral("12,50"));
    EXPECT_EQ(v[3].toString(), QStringLiteral("2005-11-20 18:30:00"));
    EXPECT_EQ(v[4].toString(), QStringLiteral("hans_bieter"));
    // Sofortkaufen and Menge hold the text "---" here, neither null nor an empty string.
    EXPECT_EQ(v[5].toString(), QStringLiteral("---"));
    EXPECT_EQ(v[6].toString(), QStringLiteral("---"));
    EXPECT_EQ(v[7].toString(), QStringLiteral("http://i.ebayimg.de/03/i/000/aa/bb/4711_1.JPG"));
    EXPECT_EQ(v[8].toInt(), 0);
    EXPECT_EQ(v[9].toInt(), 0);
    EXPECT_EQ(v[10].toInt(), 3);
    EXPECT_EQ(v[11].toString(), QStringLiteral("vera_verkauf"));
    EXPECT_EQ(v[12].toString(), QStringLiteral("hansi"));
    EXPECT_EQ(v[13].toInt(), 3937);
    EXPECT_EQ(v[14].toInt(), 11700);
    EXPECT_EQ(v[15].toInt(), 1234);
    EXPECT_EQ(v[18].toInt(), 1234);
    EXPECT_EQ(v[19].toInt(), 42);
    // A set flag is stored as -1, not 1, so a query that compares with 1 would miss it.
    EXPECT_EQ(v[20].toInt(), -1); // new
    EXPECT_EQ(v[21].toInt(), 0);
    EXPECT_EQ(v[22].toInt(), 0);
    EXPECT_EQ(v[23].toInt(), 4);
    EXPECT_EQ(v[24].toString(), QStringLiteral("2005-11-20 12:00:00"));
    EXPECT_EQ(v[25].toInt(), 0);
    EXPECT_EQ(v[26].toInt(), -1); // checked
    EXPECT_EQ(v[27].toInt(), 0);
    EXPECT_EQ(v[28].toInt(), 0);
    // Only the rows taken in as own go from the queue, of every user.
    EXPECT_EQ(rows(QStringLiteral("select Eigene from TabMorbekuEigene")).size(), 1);
    EXPECT_EQ(view.commands, QStringList{QStringLiteral("QSQL:")});
    EXPECT_TRUE(view.mark);
    EXPECT_TRUE(view.handOver);
    EXPECT_FALSE(view.progressVisible);
    EXPECT_EQ(view.status.last(), QStringLiteral("Fertig"));
    EXPECT_TRUE(view.status.contains(QStringLiteral("Artikel wird eingelesen.....")));
    // value(0) yields an empty entry when no request arrived, so the check fails instead of
    // reading past the end.
    EXPECT_TRUE(market->requests().value(0).contains("item=4711000001"));
}

TEST_F(CaptureTest, CountdownClockTargetFlagsAndSendsInOrder)
{
    // The two flags have different sources: this switch sets bKalender because the seller is not
    // the user, while the target ZielTikora sets bTikora.
    settings().lKalenderFremde = 1;
    capture(ItemPage(), ZielTikora);
    const auto r = watcherRow(QStringLiteral("4711000001"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][27].toInt(), -1);
    EXPECT_EQ(r[0][28].toInt(), -1);
    // The lists are compared as a whole, so a swapped order or an extra command fails too.
    EXPECT_EQ(view.commands, (QStringList{QStringLiteral("QLQT:"), QStringLiteral("QSQL:")}));
}

TEST_F(CaptureTest, StoredArticleOnlyGetsItsFlag)
{
    capture(ItemPage(), ZielWatcher);
    const int requests = market->requests().size();
    view.commands.clear();
    // Called directly because capture() would hide the mark, and the mark left visible by the
    // first read is what leads to the short path. That path finishes before the call returns, so
    // there is nothing to wait for.
    cap.Auktioneinlesen(QStringLiteral("4711000001"), ZielWatcher);
    EXPECT_EQ(view.plain, QStringList{QStringLiteral("Diese Auktion ist schon vorhanden!")});

    cap.Auktioneinlesen(QStringLiteral("4711000001"), ZielKalender);
    cap.Auktioneinlesen(QStringLiteral("4711000001"), ZielTikora);
    // The three calls leave a single command between them. The list was cleared after the first
    // capture, so its QSQL: does not count here.
    EXPECT_EQ(view.commands, QStringList{QStringLiteral("QLQT:")});
    EXPECT_EQ(view.status.last(), QStringLiteral("Artikel wurde eingelesen"));
    // An unchanged count shows that setting a flag on a stored article does not fetch the page
    // again.
    EXPECT_EQ(market->requests().size(), requests);
    const auto r = watcherRow(QStringLiteral("4711000001"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][27].toInt(), -1);
    EXPECT_EQ(r[0][28].toInt(), -1);
}

TEST_F(CaptureTest, EndedAndPastEnds)
{
    ItemPage later;
    later.nr = QStringLiteral("4711000002");
    later.end = QStringLiteral("24.12.05 18:00:00 MEZ");
    later.ended = true;
    capture(later, ZielWatcher);
    auto r = watcherRow(later.nr);
    ASSERT_EQ(r.size(), 1);
    // The page names 24.12.05 as the end, but it is marked as ended, so the row gets 2005-11-20
    // 12:00:00 instead. That is the same value letzteAktu has in the field-by-field test.
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("2005-11-20 12:00:00"));
    EXPECT_TRUE(cap.oAuktion()->bBeendet());

    ItemPage past;
    past.nr = QStringLiteral("4711000003");
    // No ended mark is set on this page. An end on the day before is enough for bBeendet() to be
    // true.
    past.end = QStringLiteral("19.11.05 12:00:00 MESZ");
    capture(past, ZielWatcher);
    r = watcherRow(past.nr);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(cap.oAuktion()->bBeendet());
    EXPECT_EQ(r[0][21].toInt(), 0); // the insert writes the row not ended
}

TEST_F(CaptureTest, OwnArticleTakesOnlyTheOwnCalendarSwitch)
{
    // The switches are set against each other so that a wrong choice shows: with lKalenderFremde
    // at 0, a bKalender of -1 has to come from lKalenderEigene, and bTikora at 0 shows that
    // lZuTikora is not applied to an own article.
    settings().lKalenderFremde = 0;
    settings().lKalenderEigene = 1;
    settings().lZuTikora = 1;
    ItemPage own;
    own.seller = QStringLiteral("hansi");
    own.title = QStringLiteral("Hansi's Uhr");
    capture(own, ZielWatcher);
    auto r = watcherRow(own.nr);
    ASSERT_EQ(r.size(), 1);
    // An apostrophe is dropped, unlike the double quote, which is replaced by a backtick.
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("Hansis Uhr"));
    EXPECT_EQ(r[0][27].toInt(), -1);
    EXPECT_EQ(r[0][28].toInt(), 0);

    // Another case is another seller.
    ItemPage other;
    other.nr = QStringLiteral("4711000009");
    other.seller = QStringLiteral("Hansi");
    // Both calendar switches are now 0, so bKalender cannot tell own from foreign. The -1 in
    // bTikora does: "Hansi" is not "hansi", and lZuTikora applies.
    settings().lKalenderEigene = 0;
    capture(other, ZielWatcher);
    r = watcherRow(other.nr);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][27].toInt(), 0);
    EXPECT_EQ(r[0][28].toInt(), -1);
}

TEST_F(CaptureTest, EndThatIsNoDateIsRefusedAndNothingStored)
{
    ItemPage page;
    page.end = QStringLiteral("bald MESZ");
    capture(page, ZielTikora);
    // A refused item must leave nothing half done: no row, no command and no mark. The hand-over
    // is enabled again so that the window stays usable.
    EXPECT_TRUE(watcherRow(page.nr).isEmpty());
    ASSERT_EQ(view.critical.size(), 1);
    EXPECT_TRUE(view.critical[0].contains(page.nr));
    EXPECT_TRUE(view.commands.isEmpty());
    EXPECT_FALSE(view.mark);
    EXPECT_TRUE(view.handOver);
    EXPECT_EQ(view.status.last(), QStringLiteral("Fehler beim einlesen"));
    // Only the date part read: the day at midnight.
    EXPECT_EQ(funCDate(QStringLiteral("20.11.05 xx:yy")),
              QDateTime(QDate(2005, 11, 20), QTime(0, 0)));
}

TEST_F(CaptureTest, InvalidItemAndOfflineEndWithAMessage)
{
    market->setDefaultReply(answer(QStringLiteral(
        "<html><head><title>eBay</title></head><body>Ungültiger Artikel</body></html>")));
    // Not through capture(), which would replace the prepared reply with a proper item page.
    cap.Auktioneinlesen(QStringLiteral("4711000005"), ZielWatcher);
    ASSERT_TRUE(waitUntil([&] { return !view.busy; }));
    ASSERT_EQ(view.critical.size(), 1);
    EXPECT_TRUE(view.critical[0].endsWith(
        QStringLiteral(" Bitte Überprüfung Sie Ihre Internetverbindung")));
    EXPECT_EQ(view.status.last(), QStringLiteral("Fehler beim einlesen"));

    // From here the marketplace refuses connections, where before it answered with a page that
    // held no item. Both ways must end the busy state and give a message.
    market->setMode(velmora::test::FakeMarketplace::Mode::Refuse);
    cap.Auktioneinlesen(QStringLiteral("4711000006"), ZielWatcher);
    ASSERT_TRUE(waitUntil([&] { return !view.busy; }));
    // The list is not cleared between the two calls, so 2 means that the second one added exactly
    // one message.
    EXPECT_EQ(view.critical.size(), 2);
    EXPECT_TRUE(view.handOver);
    EXPECT_TRUE(view.commands.isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("select * from TabAuktionenWatcher")).isEmpty());
}

TEST_F(CaptureTest, QueueOfSelectedItems)
{
    capture(ItemPage(), ZielWatcher); // 4711000001 is watched
    // Four numbers give three rows: the watched 4711000001 is not queued, and the repeated
    // 4712000002 is queued twice. The call returns true in each case, also for the number it
    // leaves out.
    for (const char* nr : {"4711000001", "4712000001", "4712000002", "4712000002"})
        EXPECT_TRUE(data.save_EigenAuktionen(QLatin1String(nr)));
    // rowid follows the order of insertion here, which makes the positions below predictable.
    const auto q = rows(QStringLiteral(
        "select Artikelnummer, Eigene, StandardUser from TabMorbekuEigene order by rowid"));
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[0][0].toString(), QStringLiteral("4712000001"));
    EXPECT_EQ(q[0][1].toString(), QStringLiteral("0"));
    EXPECT_EQ(q[0][2].toString(), QStringLiteral("hansi"));
    EXPECT_EQ(q[2][0].toString(), QStringLiteral("4712000002"));
    // A quote in the number is data, not statement text.
    EXPECT_FALSE(data.Exist_Artikel(QStringLiteral("1' or '1'='1")));
}

TEST_F(CaptureTest, AFailedWriteIsReportedByTheHandlerThatCalledIt)
{
    QList<velmora::errors::ErrorInfo> reported;
    // The prompt is shared by the whole process. The old one is kept so that the guard below can
    // put it back.
    const velmora::errors::Prompt old =
        velmora::errors::setPrompt([&](const velmora::errors::ErrorInfo& e) {
            reported << e;
            // Answers in place of a user, so no dialog holds up the test. The report itself is
            // kept for the checks.
            return short(velmora::errors::Leave);
        });
    // A failed assertion leaves the test early: the prompt must not outlive `reported`.
    const auto restore = qScopeGuard([&] { velmora::errors::setPrompt(old); });
    settings().lKalenderFremde = 1;
    settings().lZuTikora = 1;
    const QString handler = QStringLiteral("clsQuellinBewertungen_Auktionsdaten");
    // stored, ended and ziel select the path through the capture; procedure and line are what the
    // report must name. The line differs in each case and so also serves as the trace label.
    struct Case
    {
        const char* refused; // the statement a trigger refuses
        bool stored;         // the item is in the watch list already
        bool ended;
        qint32 ziel;
        QString procedure;
        int line;
    };
    // Four cases refuse the same UPDATE and yet expect four different lines. The state of the item
    // and the target decide which of the writes runs into the trigger.
    const Case cases[] = {
        {"INSERT ON TabAuktionenWatcher", false, false, ZielWatcher, handler, 50490},
        {"DELETE ON TabMorbekuEigene", false, false, ZielWatcher, handler, 50510},
        {"UPDATE ON TabAuktionenWatcher", false, false, ZielWatcher, handler, 50610},
        {"UPDATE ON TabAuktionenWatcher", true, true, ZielWatcher, handler, 50440},
        {"UPDATE ON TabAuktionenWatcher", true, false, ZielKalender,
         QStringLiteral("Auktioneinlesen"), 50090},
        {"UPDATE ON TabAuktionenWatcher", true, false, ZielTikora,
         QStringLiteral("Auktioneinlesen"), 50120},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ItemPage page;
        // A fresh number per case, since rows of earlier cases stay in the tables. With n at 1 the
        // padding gives "01" and the number 4711000101.
        page.nr = QStringLiteral("47110001") + QString::number(++n).rightJustified(2, u'0');
        page.ended = c.ended;
        // Has to happen before the trigger exists, or the trigger could refuse the preparation
        // itself.
        if (c.stored)
            capture(page, ZielWatcher);
        // SQLite fires a row trigger just for rows that a statement touches. Without a queued row
        // the DELETE would match nothing and no error would arise.
        exec(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) "
                            "values (?, '1', ?)"),
             {page.nr, settings().sStandardUser});
        // RAISE(ABORT) makes the refused statement fail and undoes it. The name is the same in
        // each round, so the trigger is dropped before the first ASSERT that could leave the test.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + QLatin1String(c.refused) +
             QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        reported.clear();
        if (c.stored && c.ended) {
            capture(page, ZielWatcher); // a stored ended item: its mark is written first
        } else if (c.stored) {
            // The mark is set by hand to choose the path for stored articles. There the write
            // fails within the direct call, hence the guard around it.
            view.mark = true;
            velmora::errors::guard([&] { cap.Auktioneinlesen(page.nr, c.ziel); });
        } else {
            capture(page, c.ziel);
        }
        exec(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_EQ(reported.size(), 1);
        // Cases that read the page expect frmquellin. The two that just set a flag on a stored
        // article expect frmMain.
        EXPECT_EQ(reported[0].module, c.ziel == ZielWatcher || !c.stored
                                          ? QStringLiteral("frmquellin")
                                          : QStringLiteral("frmMain"));
        EXPECT_EQ(reported[0].procedure, c.procedure);
        EXPECT_EQ(reported[0].line, c.line);
    }
}
