/*
 * Runs the auction loader from start to end against a fake marketplace and compares what it leaves
 * in the table, in the window's caption and in the recorded row calls. A test first stores rows or
 * queues numbers and serves a page for them, then starts the run, waits for its end and only then
 * checks. The row calls, requests and messages are recorded by m_runList, m_market and m_desktop,
 * which keep growing within a test. Tests that go through several rounds therefore clear them or
 * count from a number taken before the round.
 */
#include "watcher/tests/LoaderFixture.h"

#include "common/launcherlink/LauncherLink.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSave.h"

#include "marketplace-access/clsEbay.h"
#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

using Changes = QList<std::pair<QString, QString>>;

// The amount is joined to the currency by a no-break space, U+00A0. A pattern with an ordinary
// space would not be found in the page, and the page would stay as it was.
const QString kNb = QString(QChar(0xA0));
const QString kPriceCell = QStringLiteral("EUR") + kNb + QStringLiteral("12,50");
// The anchor for the "ended" notice: the cases replace it by the notice followed by the anchor
// itself, so the text lands just before the description and the marker stays in the page.
const QString kDescription = QStringLiteral("<!-- Begin Description -->");

// Gives the change that puts another price on the page: price("13,00") turns the cell "EUR 12,50"
// into "EUR 13,00", with the no-break space kept on both sides. The amount is written with a
// decimal comma, as the page has it.
Changes price(const QString& p)
{
    return {{kPriceCell, QStringLiteral("EUR") + kNb + p}};
}

// GoogleTest builds a new fixture object for each TEST_F, while the rounds of a loop inside one
// test share theirs. State that must not carry over from round to round has to be reset by the
// loop.
class LoaderTest : public LoaderFixture
{
};

// One stored auction refreshed against a page: what is stored, whether the
// row turns new and whether it ends.
struct RefreshCase
{
    const char* name;
    // Alters the record before it is stored. Cases that start from the plain auction leave it
    // empty, so it must be tested before it is called: calling an empty std::function throws.
    std::function<void(cAuktion&)> stored;
    Changes page;
    // The columns are joined by '|' in this order. Flags read -1 for set and 0 for not set, and a
    // missing buy-it-now price reads "---".
    QString expectStored; // Preis|Gebote|Höchstbieter|Sofortkaufen|bneu|bBeendet|Endet|Bezeichnung
    // Whether the row is given the new-row colour. In these cases it goes together with an
    // expected bneu of -1.
    bool background;
    bool ended;
};

// Price, bids, highest bidder and the end make a row new; the bidder's rating, the buy-it-now
// price and the title do not. The buy-it-now price is stored all the same, whereas the title on
// the page is ignored.
TEST_F(LoaderTest, RefreshOfOneMarkedAuction)
{
    const QString future = QStringLiteral("2005-11-23 19:50:10");
    // The present moment as the loader sees it: it is expected as letzteAktu in each case, and as
    // the end of an auction that the page calls ended too early. The future end lies three days
    // after it.
    const QString now = QStringLiteral("2005-11-20 19:50:10");
    const QString title = QStringLiteral("Alte Taschenuhr aus Silber");
    const RefreshCase cases[] = {
        {"nothing changed, an earlier new mark goes",
         [](cAuktion& a) { a.setbNeu(true); },
         {},
         QStringList{"12,50", "3", "hans_bieter", "---", "0", "0", future, title}.join('|'),
         false,
         false},
        {"price",
         {},
         price(QStringLiteral("13,00")),
         QStringList{"13,00", "3", "hans_bieter", "---", "-1", "0", future, title}.join('|'),
         true,
         false},
        {"bids",
         {},
         {{QStringLiteral(">3 Gebote"), QStringLiteral(">4 Gebote")}},
         QStringList{"12,50", "4", "hans_bieter", "---", "-1", "0", future, title}.join('|'),
         true,
         false},
        {"bidder",
         {},
         {{QStringLiteral("userid=hans_bieter\">42"), QStringLiteral("userid=otto\">42")}},
         QStringList{"12,50", "3", "otto", "---", "-1", "0", future, title}.join('|'),
         true,
         false},
        {"bidder's rating and a buy-it-now price alone",
         {},
         {{QStringLiteral("hans_bieter\">42"), QStringLiteral("hans_bieter\">43")},
          {QStringLiteral("<tr><td>Endet"),
           QStringLiteral("<tr><td><img src=\"bin_15x54.gif\">EUR 30,00</td></tr><tr><td>Endet")}},
         QStringList{"12,50", "3", "hans_bieter", "30,00", "0", "0", future, title}.join('|'),
         false,
         false},
        {"a title on the page is not read by a refresh",
         {},
         {{QStringLiteral("Alte Taschenuhr aus Silber"), QStringLiteral("Neue Uhr")}},
         QStringList{"12,50", "3", "hans_bieter", "---", "0", "0", future, title}.join('|'),
         false,
         false},
        {"stored empty price and a page price of 0 read alike",
         [](cAuktion& a) { a.setsPreis(QString()); }, price(QStringLiteral("0")),
         QStringList{"0,00", "3", "hans_bieter", "---", "0", "0", future, title}.join('|'), false,
         false},
        {"page says ended: the end comes forward to now",
         {},
         {{kDescription, QStringLiteral("Angebot ist beendet") + kDescription}},
         QStringList{"12,50", "3", "hans_bieter", "---", "-1", "-1", now, title}.join('|'),
         true,
         true},
        {"end passed: ended though the page does not say so",
         [](cAuktion& a) { a.setdEndet(QDateTime(QDate(2005, 11, 20), QTime(18, 0))); },
         {},
         QStringList{"12,50", "3", "hans_bieter", "---", "-1", "-1", "2005-11-20 18:00:00", title}
             .join('|'),
         true,
         true},
    };
    int n = 0;
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases take the numbers 101, 102 and so on, so that no case finds the row or the page
        // of an earlier one.
        const QString item = QString::number(100 + ++n);
        store(item, c.stored);
        serve(item, itemPage(c.page));
        m_runList.calls.clear();
        // Rows of earlier cases are still in the table with their marks. All marks are taken off
        // and one is set again, or the run would refresh the old rows too and the size check below
        // would fail.
        run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET bchecked = 0"));
        run(shared(),
            QStringLiteral("UPDATE TabAuktionenWatcher SET bchecked = -1 WHERE "
                           "Artikelnummer = ?1"),
            {item});
        // The comma operator runs showList() first and yields colMarkiert(). The marks are those
        // of the list just shown, so the other order would give the marks of the previous case.
        const std::vector<AuktionPtr> marked = (showList(), colMarkiert());
        ASSERT_EQ(marked.size(), 1u);
        const long id = marked.front()->ID();
        startRefresh(marked);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(stored(item, QStringLiteral("Preis, Gebote, \"Höchstbieter\", Sofortkaufen, "
                                              "bneu, bBeendet, Endet, Bezeichnung")),
                  c.expectStored);
        // The row calls name the record's ID, not the item number, which is why the ID was kept
        // before the run.
        EXPECT_EQ(m_runList.calls.contains(QStringLiteral("makeBackground(%1,ffc0c0)").arg(id)),
                  c.background);
        EXPECT_EQ(m_runList.calls.contains(QStringLiteral("makeBeendet(%1)").arg(id)), c.ended);
        // An ended auction's mark stays cleared; the row is unticked at the end.
        EXPECT_EQ(stored(item, QStringLiteral("bchecked")),
                  c.ended ? QStringLiteral("0") : QStringLiteral("-1"));
        EXPECT_EQ(m_runList.calls.contains(QStringLiteral("setCheck(%1,0)").arg(id)), c.ended);
        // indexOf gives -1 for a call that was not made. For a running auction -1 is not greater
        // than the place of enableall, which matches ended = false; for an ended one the untick
        // must come after the end of the run.
        EXPECT_EQ(m_runList.calls.indexOf(QStringLiteral("setCheck(%1,0)").arg(id)) >
                      m_runList.calls.indexOf(QStringLiteral("enableall(True)")),
                  c.ended);
        EXPECT_EQ(watcherState().caption(),
                  QStringLiteral("Ausgewählte Auktionen wurden aktualisiert"));
        // The time of the last refresh is stored even when nothing on the page had changed.
        EXPECT_EQ(stored(item, QStringLiteral("letzteAktu")), now);
    }
    // Checked once after the loop, so it covers the whole series of cases.
    EXPECT_TRUE(m_reported.isEmpty());
}

// Three rows with three outcomes: 201 has a new price, 202 has ended and 203 is unchanged. Their
// different ends show that the closing steps of the run treat the rows one by one.
TEST_F(LoaderTest, RunOverSeveralAuctionsShowsProgressAndEndsOnce)
{
    for (const char* item : {"201", "202", "203"})
        store(QLatin1String(item));
    serve(QStringLiteral("201"), itemPage(price(QStringLiteral("14,00"))));
    serve(QStringLiteral("202"),
          itemPage({{kDescription, QStringLiteral("Angebot ist beendet") + kDescription}}));
    serve(QStringLiteral("203"), itemPage());
    const std::vector<AuktionPtr> rows = showList();
    ASSERT_EQ(colMarkiert().size(), 3u);
    QStringList captions;
    // The caption is taken at the moment a request reaches the marketplace, since after the run
    // only the last text could be seen.
    QObject::connect(&m_market, &test::FakeMarketplace::requestReceived,
                     [&] { captions.append(watcherState().caption()); });
    startRefresh(colMarkiert());
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(waitForAccessObjectsGone());
    // One end for three rows: a second enableall(True) would mean that the run had closed itself
    // twice.
    EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), 1);
    EXPECT_EQ(m_market.requests().size(), 3);
    // The number follows the rows already done, with 1 as its least value: at the first request it
    // says 1, at the second still 1, at the third 2.
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Info: Auktionen werden aktualisiert 1 von 3"),
                           QStringLiteral("Info: Auktionen werden aktualisiert 1 von 3"),
                           QStringLiteral("Info: Auktionen werden aktualisiert 2 von 3")}));
    EXPECT_EQ(watcherState().caption(),
              QStringLiteral("Ausgewählte Auktionen wurden aktualisiert"));
    // Each row in italics while its page is read, upright after.
    QStringList italics;
    // Only the italic calls are kept, so their order can be compared without the other row calls
    // made in between.
    for (const QString& c : m_runList.calls) {
        if (c.startsWith(QLatin1String("makeItalic")))
            italics.append(c);
    }
    const QString id1 = QString::number(rows[0]->ID()), id2 = QString::number(rows[1]->ID()),
                  id3 = QString::number(rows[2]->ID());
    EXPECT_EQ(italics, (QStringList{"makeItalic(" + id1 + ",1)", "makeItalic(" + id1 + ",0)",
                                    "makeItalic(" + id2 + ",1)", "makeItalic(" + id2 + ",0)",
                                    "makeItalic(" + id3 + ",1)", "makeItalic(" + id3 + ",0)"}));
    // The list was read anew; then only the ended auction's row was unticked.
    EXPECT_EQ(m_runList.reloads, QList<int>{0});
    // This also proves that the untick took place: a missing call would give -1 and could not be
    // greater than the place of enableall.
    EXPECT_GT(m_runList.calls.indexOf(QStringLiteral("setCheck(") + id2 + QStringLiteral(",0)")),
              m_runList.calls.indexOf(QStringLiteral("enableall(True)")));
    EXPECT_FALSE(
        m_runList.calls.contains(QStringLiteral("setCheck(") + id1 + QStringLiteral(",0)")));
    EXPECT_FALSE(
        m_runList.calls.contains(QStringLiteral("setCheck(") + id3 + QStringLiteral(",0)")));
    // A changed row turns new and keeps its mark, an ended one loses its mark, and an unchanged
    // one keeps its mark without turning new.
    EXPECT_EQ(stored(QStringLiteral("201"), QStringLiteral("Preis, bneu, bchecked")),
              QStringLiteral("14,00|-1|-1"));
    EXPECT_EQ(stored(QStringLiteral("202"), QStringLiteral("bBeendet, bchecked")),
              QStringLiteral("-1|0"));
    EXPECT_EQ(stored(QStringLiteral("203"), QStringLiteral("bneu, bchecked")),
              QStringLiteral("0|-1"));
    EXPECT_EQ(m_runList.sent, (QStringList{QStringLiteral("QL-PA")}));
}

// A refresh of one auction must update the row in place. The list is not read anew, so the list's
// own record has to receive the values although the run was given a copy.
TEST_F(LoaderTest, SingleAuctionRefreshShowsTheNewDataWithoutReadingTheList)
{
    store(QStringLiteral("301"));
    // "hansi" is the member, so putting this name in the bidder's place makes the member the
    // leader and must raise the bid flag.
    serve(QStringLiteral("301"), itemPage({{QStringLiteral("userid=hans_bieter\">42"),
                                            QStringLiteral("userid=hansi\">42")}}));
    const std::vector<AuktionPtr> rows = showList();
    // The one-record collection holds a record of its own; the row shows the list's.
    auto copy = std::make_shared<cAuktion>(*rows.front());
    // Has to be set before the start, because it chooses the refresh without a reload. The run
    // clears it again, and the check after the end relies on that.
    viewState().bEinzelAktu = true;
    startRefresh({copy});
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(viewState().bEinzelAktu);
    EXPECT_TRUE(m_runList.reloads.isEmpty());
    // The record in the list is looked at here, not the copy handed to the run. If the run wrote
    // to its copy alone, the old bidder would still be shown.
    EXPECT_EQ(rows.front()->sHöchstbieter(), QStringLiteral("hansi"));
    EXPECT_TRUE(rows.front()->bGeboten());
    EXPECT_EQ(m_runList.shownTexts, QStringList{QStringLiteral("12,50|hansi")});
    EXPECT_TRUE(m_runList.calls.contains(QStringLiteral("makeAktuText(%1)").arg(rows[0]->ID())));
    // The user leads: the bid flag is stored with the icon that says so.
    EXPECT_EQ(stored(QStringLiteral("301"), QStringLiteral("FlagGeboten, lIcon")),
              QStringLiteral("-1|6"));
    EXPECT_EQ(watcherState().caption(),
              QStringLiteral("Ausgewählte Auktionen wurden aktualisiert"));
}

// The first two kinds are made by the page served for the failing item alone. The other two change
// how the marketplace treats connections as a whole, so they also hold for requests that follow.
enum class Failure { Gone199, Check200, Refused, Silent };

struct FailureCase
{
    const char* name;
    Failure failure;
    int at; // 1-based record of the three that fails
    // Empty for an item that is gone, where no message may appear. It is also empty for the two
    // network failures, but there a message is expected and only its beginning and end are
    // compared.
    QString message;
    // Counts the requests that reached the marketplace. A refused connection never becomes a
    // request, hence 0 when the first record fails that way.
    int requests;
    // Each cancel also brings one more enableall(True), so a cancelled run shows two of them and
    // an undisturbed one shows one.
    int cancels;
};

// An item that is gone concerns its own row only and the run goes on; a page that cannot be
// understood or a failing connection cancels the whole run. In both kinds, what was read before
// the failure stays stored.
TEST_F(LoaderTest, FailuresDuringARefreshRun)
{
    const QString tail = QStringLiteral(" Bitte Überprüfung Sie Ihre Internetverbindung");
    const FailureCase cases[] = {
        {"item gone in the middle: struck, run goes on", Failure::Gone199, 2, {}, 3, 0},
        {"item gone at the end: the run ends once", Failure::Gone199, 3, {}, 3, 0},
        {"page not understood: the run is cancelled", Failure::Check200, 2,
         QStringLiteral("Fehler:Fehler bei der Überprüfung") + tail, 2, 1},
        {"connection refused at the first: the run is cancelled", Failure::Refused, 1, {}, 0, 1},
        {"server silent in the middle: the run is cancelled", Failure::Silent, 2, {}, 2, 1},
    };
    int round = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // The earlier round's rows would be marked and refreshed as well, so the table is emptied
        // to leave exactly three rows.
        run(shared(), QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        m_runList.calls.clear();
        m_runList.sent.clear();
        m_desktop.messages.clear();
        // A round may leave the marketplace refusing or silent. Without this reset the next round
        // would fail at its first record, whatever its case says.
        m_market.setMode(test::FakeMarketplace::Mode::Answer);
        QStringList items;
        for (int i = 1; i <= 3; ++i) {
            // Numbers differ between rounds: round 2 uses 2001 to 2003, and with at = 2 the
            // failing one is 2002.
            const QString item = QString::number(round * 1000 + i);
            items.append(item);
            store(item);
            serve(item, itemPage(price(QStringLiteral("20,00"))));
        }
        const QString failing = items[c.at - 1];
        // Serving the item a second time replaces the good page it was given in the loop above.
        if (c.failure == Failure::Gone199)
            serve(failing, fixturePage("item_notfound.html"));
        if (c.failure == Failure::Check200)
            serve(failing, fixturePage("item_nofields.html"));
        // The list of requests is not cleared between rounds, so the checks work with the
        // difference to this count.
        const int before = int(m_market.requests().size());
        if (c.failure == Failure::Refused)
            m_market.setMode(test::FakeMarketplace::Mode::Refuse);
        QMetaObject::Connection silence;
        if (c.failure == Failure::Silent) {
            // The silent server is noticed only when the idle time runs out, so it is cut to 300
            // ms for this round. The setting belongs to the class, not to an object, and would
            // outlast the round; it is put back after the run.
            quellin::clsEbay::setIdleTimeoutMs(300);
            silence = QObject::connect(&m_market, &test::FakeMarketplace::requestReceived, [&] {
                // The mode changes as the failing request arrives. With at = 2 the first page has
                // been answered, the second request is counted but gets no answer, and the total
                // is 2.
                if (m_market.requests().size() - before == c.at)
                    m_market.setMode(test::FakeMarketplace::Mode::NeverAnswer);
            });
        }
        showList();
        startRefresh(colMarkiert());
        ASSERT_TRUE(waitForEnd()) << qPrintable(m_runList.calls.join(QLatin1Char(' ')))
                                  << m_market.requests().size() - before;
        ASSERT_TRUE(waitForAccessObjectsGone());
        // The handler refers to this round's case and count, so it must not live on into the next
        // round. In rounds that made no connection the handle is empty and this call does nothing.
        QObject::disconnect(silence);
        quellin::clsEbay::setIdleTimeoutMs(60000);
        EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), 1 + c.cancels);
        EXPECT_EQ(m_runList.count(QStringLiteral("cmdCancel_Click")), c.cancels);
        EXPECT_EQ(m_market.requests().size() - before, c.requests);
        // The middle of the message describes the network error and is not fixed by the case, so
        // only the frame around it is compared.
        if (c.failure == Failure::Refused || c.failure == Failure::Silent) {
            ASSERT_EQ(m_desktop.messages.size(), 1);
            EXPECT_TRUE(m_desktop.messages[0].text.startsWith(QStringLiteral("Fehler:")));
            EXPECT_TRUE(m_desktop.messages[0].text.endsWith(tail));
        } else {
            EXPECT_EQ(m_desktop.texts(),
                      c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
        // The row is stored as cancelled and ended at the present moment. Its price stays at the
        // old 12,50, because the page that was served holds no auction to read one from.
        if (c.failure == Failure::Gone199) {
            EXPECT_EQ(stored(failing, QStringLiteral("bebaycancel, bBeendet, Endet, Preis")),
                      QStringLiteral("-1|-1|2005-11-20 19:50:10|12,50"));
            long failingRow = 0;
            // The row calls carry record IDs while the case knows the item number, so the ID is
            // looked up in the list. If it is not found, it stays 0 and the checks below fail.
            for (const AuktionPtr& a : listModel().records()) {
                if (a->sArtikelnummer() == failing)
                    failingRow = a->ID();
            }
            EXPECT_TRUE(m_runList.calls.contains(QStringLiteral("makestrike(%1)").arg(failingRow)));
            EXPECT_TRUE(m_runList.calls.contains(QStringLiteral("setCheck(%1,0)").arg(failingRow)));
            // The rows before and after the missing item must both have been refreshed, which
            // shows that the run went past it.
            for (const QString& item : items) {
                if (item != failing) {
                    EXPECT_EQ(stored(item, QStringLiteral("Preis")), QStringLiteral("20,00"));
                }
            }
        } else {
            // What was read before the failure stays stored; nothing after it.
            EXPECT_EQ(stored(items[0], QStringLiteral("Preis")), c.failure == Failure::Refused
                                                                     ? QStringLiteral("12,50")
                                                                     : QStringLiteral("20,00"));
            // In the cancelled cases the failure comes at the first or second record, so the third
            // is never read and keeps its old price.
            EXPECT_EQ(stored(items[2], QStringLiteral("Preis")), QStringLiteral("12,50"));
            EXPECT_EQ(watcherState().caption(), QStringLiteral("Überprüfung wurde abgebrochen"));
        }
    }
}

// Item gone at the end of a run, seen by the launcher over the real link.
TEST_F(LoaderTest, LauncherHearsOnePauseAndOneResume)
{
    // The variable is changed before the server and the link are made, and put back only after the
    // inner block has destroyed them, so both work in this directory throughout.
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
        launcher.addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
        ASSERT_TRUE(launcher.listen()) << qPrintable(launcher.errorString());
        QStringList heard;
        QObject::connect(&launcher, &dde::DdeServer::executeRequested,
                         [&](quint64, const QString& command) { heard.append(command); });
        velmora::link::LauncherLink link(QStringLiteral("TextServer"));
        link.connectToLauncher(60000);
        QDeadlineTimer deadline(60000);
        // The link comes up through events, so the wait has to process them. The deadline turns a
        // link that never comes into a failed check instead of an endless loop.
        while (!link.isLinked() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(link.isLinked());

        // The window's link carries what the state sends to the launcher.
        QObject window;
        // The window is the context of the connection. It is declared after the link and so
        // destroyed before it, which cuts the connection while the link that the lambda refers to
        // still exists.
        QObject::connect(&watcherState(), &WatcherState::launcherCommand, &window,
                         [&](const QString& command) { link.execute(command); });
        watcherState().setLauncherLinked(link.isLinked());
        m_runList.calls.clear();
        for (const char* item : {"401", "402"})
            store(QLatin1String(item));
        serve(QStringLiteral("401"), itemPage());
        // The last item is the missing one, so the end of the run falls together with the handling
        // of that item, where a second end could slip in.
        serve(QStringLiteral("402"), fixturePage("item_notfound.html"));
        showList();
        startRefresh(colMarkiert());
        deadline = QDeadlineTimer(60000);
        while (heard.size() < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(waitForAccessObjectsGone());
        // A round trip after the run: anything sent late has arrived by then.
        link.execute(QStringLiteral("QL-ENDE"));
        deadline = QDeadlineTimer(60000);
        while (!heard.contains(QStringLiteral("QL-ENDE")) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The whole list is compared, so a repeated pause or resume would show up before the
        // closing command.
        EXPECT_EQ(heard, (QStringList{QStringLiteral("QL-PA"), QStringLiteral("QL-PE"),
                                      QStringLiteral("QL-ENDE")}));
        EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), 1);
        // The state must not go on believing in a launcher once the link of this block is
        // destroyed.
        watcherState().setLauncherLinked(false);
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(LoaderTest, NewItemsRunStoresTheQueuedAuctions)
{
    settings().bEigeneauto = true;
    for (const char* item : {"501", "502", "503", "504"})
        queue(QStringLiteral("hansi"), QLatin1String(item), QStringLiteral("0"));
    // 501 the member's own, 502 led by the member with an apostrophe in its
    // title, 503 gone, 504 ended with its end still ahead.
    serve(QStringLiteral("501"),
          itemPage({{QStringLiteral("userid=vera_verkauf"), QStringLiteral("userid=hansi")},
                    {QStringLiteral(">vera_verkauf<"), QStringLiteral(">hansi<")}}));
    // The page title becomes "Peter's Uhr aus Silber"; it is stored as "Peters Uhr aus Silber",
    // with the apostrophe dropped.
    serve(
        QStringLiteral("502"),
        itemPage({{QStringLiteral("userid=hans_bieter\">42"), QStringLiteral("userid=hansi\">42")},
                  {QStringLiteral("- Alte Taschenuhr"), QStringLiteral("- Peter's Uhr")}}));
    serve(QStringLiteral("503"), fixturePage("item_notfound.html"));
    // The page gives an end in December and also says that the auction is over. The contradiction
    // is settled by storing the present moment as the end.
    serve(QStringLiteral("504"),
          itemPage({{QStringLiteral("20.11.05 18:30:00"), QStringLiteral("24.12.05 18:00:00")},
                    {kDescription, QStringLiteral("Angebot ist beendet") + kDescription}}));
    const std::vector<qint64> numbers = read_AllWatcherBad();
    ASSERT_EQ(numbers.size(), 4u);
    QStringList captions;
    QObject::connect(&m_market, &test::FakeMarketplace::requestReceived,
                     [&] { captions.append(watcherState().caption()); });
    startNewItems(numbers);
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(waitForAccessObjectsGone());
    EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), 1);
    // As in a refresh, the number trails the request: the first of four shows 1 and the last shows
    // 3.
    EXPECT_EQ(captions.first(), QStringLiteral("Info: Neue Auktionen werden eingelesen 1 von 4"));
    EXPECT_EQ(captions.last(), QStringLiteral("Neue Auktionen werden eingelesen 3 von 4"));
    EXPECT_EQ(watcherState().caption(), QStringLiteral("Neue Auktionen wurden eingelesen"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    const QString cols = QStringLiteral("FlagEigene, FlagGeboten, lIcon, Bezeichnung, bneu, "
                                        "bBeendet, bchecked, Endet");
    // The icon follows the flags: 1 for the member's own auction, 6 for one the member leads. The
    // end of 18:30 has already passed, yet a newly read auction is stored with bBeendet 0.
    EXPECT_EQ(stored(QStringLiteral("501"), cols),
              QStringLiteral("-1|0|1|Alte Taschenuhr aus Silber|-1|0|-1|2005-11-20 18:30:00"));
    EXPECT_EQ(stored(QStringLiteral("502"), cols),
              QStringLiteral("0|-1|6|Peters Uhr aus Silber|-1|0|-1|2005-11-20 18:30:00"));
    EXPECT_EQ(stored(QStringLiteral("503"), cols), QStringLiteral("<none>"));
    EXPECT_EQ(stored(QStringLiteral("504"), QStringLiteral("bBeendet, Endet")),
              QStringLiteral("0|2005-11-20 19:50:10"));
    // Read in numbers leave the queue; the one the marketplace does not know stays.
    EXPECT_EQ(read_AllWatcherBad(), std::vector<qint64>{503});
}

// Showing the refresh button during a run of new items stops it softly: the page on its way is
// still read in, and only the next request is left out. So 602 leaves the queue and 603 stays.
TEST_F(LoaderTest, NewItemsRunStopsOnceTheRefreshButtonIsBack)
{
    for (const char* item : {"601", "602", "603"}) {
        queue(QStringLiteral("hansi"), QLatin1String(item), QStringLiteral("0"));
        serve(QLatin1String(item), itemPage());
    }
    QObject::connect(&m_market, &test::FakeMarketplace::requestReceived, [&] {
        if (m_market.requests().size() == 2)
            watcherState().setRefreshButtonVisible(true);
    });
    startNewItems(read_AllWatcherBad());
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(waitForAccessObjectsGone());
    EXPECT_EQ(m_market.requests().size(), 2);
    EXPECT_EQ(read_AllWatcherBad(), std::vector<qint64>{603});
}

// Unlike the stop by the refresh button, a cancel throws away the page on its way: 701 keeps its
// new price, while 702 was requested but stays at 12,50.
TEST_F(LoaderTest, CancelledRunRequestsNothingMore)
{
    for (const char* item : {"701", "702", "703"}) {
        store(QLatin1String(item));
        serve(QLatin1String(item), itemPage(price(QStringLiteral("30,00"))));
    }
    // The user presses cancel while the second page is on its way.
    QObject::connect(&m_market, &test::FakeMarketplace::requestReceived, [&] {
        if (m_market.requests().size() == 2)
            watcherState().cancelRun();
    });
    showList();
    startRefresh(colMarkiert());
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(waitForAccessObjectsGone());
    EXPECT_EQ(m_market.requests().size(), 2);
    EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), 2); // button, then setallBack
    EXPECT_EQ(stored(QStringLiteral("701"), QStringLiteral("Preis")), QStringLiteral("30,00"));
    EXPECT_EQ(stored(QStringLiteral("702"), QStringLiteral("Preis")), QStringLiteral("12,50"));
    EXPECT_EQ(watcherState().caption(), QStringLiteral("Überprüfung wurde abgebrochen"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    // The access object must be gone after a cancel, so that no late answer can reach the finished
    // run.
    EXPECT_EQ(m_driver.clsQuellinBewertungen(), nullptr);
}

TEST_F(LoaderTest, TypedNumberCompletesAsASingleLoadAfterARefreshRun)
{
    store(QStringLiteral("801"));
    serve(QStringLiteral("801"), itemPage());
    showList();
    startRefresh(colMarkiert());
    ASSERT_TRUE(waitForEnd());
    // Cleared so that the checks below see only the calls of the typed number, not those of the
    // refresh before it.
    m_runList.calls.clear();
    m_runList.reloads.clear();
    // The refresh leaves this flag set. The typed number must still end as a load of its own and
    // not be taken for the next step of the finished run.
    ASSERT_TRUE(m_driver.bAktualisierung());

    serve(QStringLiteral("802"), itemPage());
    m_driver.LadeneueAuktionen(QStringLiteral("802"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_runList.reloads, QList<int>{0});
    // The button is showing: the load only gives the list back.
    EXPECT_EQ(watcherState().caption(),
              QStringLiteral("Ausgewählte Auktionen wurden aktualisiert"));
    EXPECT_TRUE(watcherState().refreshButtonVisible());
    for (const QString& c : m_runList.calls)
        EXPECT_FALSE(c.startsWith(QLatin1String("makeItalic"))) << qPrintable(c);
    EXPECT_EQ(stored(QStringLiteral("802"), QStringLiteral("Preis, bneu")),
              QStringLiteral("12,50|-1"));

    // A typed number the marketplace does not know: message and cancel.
    m_desktop.messages.clear();
    // In a run, a missing item is passed over without a message. Here it is the only thing asked
    // for, so the user is told and the load is cancelled.
    serve(QStringLiteral("803"), fixturePage("item_notfound.html"));
    m_driver.LadeneueAuktionen(QStringLiteral("803"));
    // The calls were not cleared after 802, whose end is still recorded, so the wait is for the
    // second one.
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(m_desktop.texts(),
              QStringList{QStringLiteral(
                  "Ungültiger Artikel Bitte Überprüfung Sie Ihre Internetverbindung")});
    EXPECT_EQ(m_runList.count(QStringLiteral("cmdCancel_Click")), 1);
}

// The run must not hold on to the marks it was started with: a row ticked meanwhile is read in the
// same run.
TEST_F(LoaderTest, MarksTickedDuringARunAreTakenIn)
{
    for (const char* item : {"901", "902", "903"}) {
        store(QLatin1String(item));
        serve(QLatin1String(item), itemPage(price(QStringLiteral("40,00"))));
    }
    const std::vector<AuktionPtr> rows = showList();
    const std::vector<AuktionPtr> first(rows.begin(), rows.begin() + 2);
    // Takes the third mark off, so that the run starts with exactly the first two records; the
    // comparison below is by record, not by content.
    setCheck(rows[2]->ID(), false);
    ASSERT_EQ(colMarkiert(), first);
    // The user ticks the third row while the first page is read.
    QObject::connect(&m_market, &test::FakeMarketplace::requestReceived, [&] {
        if (m_market.requests().size() == 1)
            setCheck(rows[2]->ID(), true);
    });
    startRefresh(first);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_market.requests().size(), 3);
    // The upper bound of the progress has to count the added row too, or the bar would reach its
    // end before the run does.
    EXPECT_EQ(listModel().progressMax(), 3);
    EXPECT_EQ(stored(QStringLiteral("903"), QStringLiteral("Preis")), QStringLiteral("40,00"));
}

} // namespace
