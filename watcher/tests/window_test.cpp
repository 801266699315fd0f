/*
 * Drives the watcher's main window through its click and command methods and checks the grid,
 * captions, buttons, messages and stored rows that result. A test fills the database first, then
 * calls open() and works on the window it returns. The grid's row 1 is its header, so the first
 * auction is row 2 and rows() is one more than the auctions shown. Marketplace runs go on after
 * their command returns, so tests wait for bGesperrt() to drop before they look at results.
 * Closing the window drops the shared connection, so a reopening needs InitDB() in between.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/core/ListHelpers.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/SellerList.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/suite/SuiteConfig.h"
#include "common/widgets/MenuAdapter.h"
#include "testsupport/FormChecks.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class WindowTest : public WindowFixture
{
protected:
    // Puts the page state into one string as first-last/total, so a single comparison covers three
    // fields: the second page of 250 rows reads "101-200/250", and an empty view reads "1-0/0".
    QString page() const
    {
        const ViewState& v = viewState();
        return QStringLiteral("%1-%2/%3")
            .arg(v.lErsteZeile)
            .arg(v.lLetzteZeile)
            .arg(v.lAnzahlAuktionen);
    }

    // Three auctions for the refresh command to compare: queued new ones, or
    // watched ones to be read again.
    void threeToCompare(bool reread)
    {
        // The window goes first, because its close takes the shared connection with it; InitDB()
        // then opens one for the two deletes. Both tables are emptied so that a second case does
        // not inherit auctions or queue entries from the first. The assertion leaves just this
        // helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        closeWindow();
        ASSERT_TRUE(InitDB());
        shared().exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        shared().exec(QStringLiteral("DELETE FROM TabMorbekuEigene"));
        for (const char* item : {"401", "402", "403"}) {
            if (reread)
                store(QLatin1String(item));
            else
                queue(QStringLiteral("hansi"), QLatin1String(item), QStringLiteral("0"));
        }
    }

    // Both ways end in the same comparison of queue and list. The re-read asks a question first,
    // so it needs one Yes ready; the plain refresh gets there without an answer.
    void compareQueue(window::frmmain& w, bool reread)
    {
        if (reread) {
            // A single Yes, for the re-read question alone. A later offer to read the auctions in
            // would find no prepared answer.
            m_asking.answers = {true};
            w.readArtikelNew();
        } else {
            w.cmdaktu_Click();
        }
    }
};

// Covers the state right after opening with no stored view. hansi is the own member, so one own
// and three foreign auctions give four rows in the view of all, sorted by end; the own one ends
// after the first of the others, which leaves item 1000 in row 2 and selected.
TEST_F(WindowTest, FirstStartOpensAllAuctionsByEndOnTheFirstPage)
{
    addMany(3);
    Row own;
    own.item = QStringLiteral("77");
    own.seller = QStringLiteral("hansi");
    own.end = kNow.addDays(1);
    addRow(own);
    auto& w = open();
    EXPECT_EQ(settings().sTabindex, QStringLiteral("S3"));
    EXPECT_EQ(page(), QStringLiteral("1-4/4"));
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Endet asc"));
    EXPECT_EQ(viewState().lVerkaeuferZeile, 1);
    EXPECT_EQ(caption(), QStringLiteral("Anzeige: 1 - 4 von 4 Auktion(en)"));
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1000"));
    EXPECT_EQ(w.state().iAktZeile, 2);
    EXPECT_EQ(w.info(QStringLiteral("lblArtikelnr"))->text(), QStringLiteral("1000"));
    EXPECT_FALSE(enabled("cmdAllelist"));
    EXPECT_TRUE(enabled("cmdEigene"));
    // Four auctions fit on one page of a hundred, so there is nowhere to move in either direction.
    EXPECT_FALSE(enabled("cmdprev"));
    EXPECT_FALSE(enabled("cmdnext"));
    EXPECT_FALSE(enabled("cmdandereartikel"));
    EXPECT_FALSE(w.bGesperrt());
    EXPECT_TRUE(w.Timermain().isActive());
    EXPECT_TRUE(watcherState().refreshButtonVisible());
    // Sellers of the view: "Alle" with the number of sellers, then each.
    ASSERT_EQ(w.sellers()->lzeilen2(), 3);
    // The count in the "Alle" row is of sellers, here hansi and otto, while the count in a
    // seller's row is of that seller's auctions.
    EXPECT_EQ(w.sellers()->row(1).count, QStringLiteral(" 2"));
    EXPECT_EQ(w.sellers()->row(1).key, QStringLiteral("Alle"));
    EXPECT_EQ(w.sellers()->row(3).seller, QStringLiteral(" otto (0)"));
    EXPECT_EQ(w.sellers()->row(3).count, QStringLiteral(" 3"));
}

// Four auctions are spread so that the views differ in size: one own, two foreign, and one foreign
// that is ended and on the red list. The last shows in the ended view only, so the view of all has
// three rows and not four.
TEST_F(WindowTest, ViewCommandsShowTheirRowsCountsAndButtons)
{
    addMany(2, QStringLiteral("otto"), 100);
    Row own;
    own.item = QStringLiteral("200");
    own.seller = QStringLiteral("hansi");
    own.end = kNow.addDays(1);
    addRow(own);
    Row gone = own;
    gone.item = QStringLiteral("300");
    gone.seller = QStringLiteral("otto");
    gone.redlist = true;
    gone.ended = true;
    gone.end = kNow.addDays(-2);
    addRow(gone);
    auto& w = open();
    // One line for each view command: the call, the view code it must set, the auctions it must
    // show, the button that goes off because its view is on, and whether refreshing is offered.
    // The ended view is the one without refresh.
    struct Case
    {
        std::function<void()> press;
        const char* code;
        long auctions;
        const char* off;
        bool refresh;
    } cases[] = {
        {[&] { w.cmdEigene_Click(); }, "S1", 1, "cmdEigene", true},
        {[&] { w.cmdFremdelist_Click(); }, "S2", 2, "cmdFremdelist", true},
        {[&] { w.cmdendelist_Click(); }, "S4", 1, "cmdendelist", false},
        {[&] { w.cmdAllelist_Click(); }, "S3", 3, "cmdAllelist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        c.press();
        EXPECT_EQ(settings().sTabindex, QLatin1String(c.code));
        EXPECT_EQ(rows(), c.auctions + 1);
        // QString::arg replaces each place marked %1, so three auctions give "Anzeige: 1 - 3 von 3
        // Auktion(en)".
        EXPECT_EQ(caption(), QStringLiteral("Anzeige: 1 - %1 von %1 Auktion(en)").arg(c.auctions));
        EXPECT_FALSE(enabled(c.off));
        EXPECT_EQ(enabled("cmdaktu"), c.refresh);
        // A view command leaves no seller row chosen, unlike the opening, which starts on row 1.
        EXPECT_EQ(viewState().lVerkaeuferZeile, 0);
        EXPECT_FALSE(w.pb1()->isVisible());
    }
}

// Walks 250 auctions as 100, 100 and 50. The last page is cut at the total, so it reads 201-250
// and the grid has 51 rows with the header. The buttons are checked at both ends because they are
// what keeps the user from paging past them.
TEST_F(WindowTest, PagesMoveByHundredAndClampAtTheEnds)
{
    addMany(250);
    auto& w = open();
    EXPECT_EQ(page(), QStringLiteral("1-100/250"));
    EXPECT_TRUE(enabled("cmdnext"));
    w.cmdnext_Click();
    EXPECT_EQ(page(), QStringLiteral("101-200/250"));
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1100"));
    w.cmdnext_Click();
    EXPECT_EQ(page(), QStringLiteral("201-250/250"));
    EXPECT_EQ(rows(), 51);
    EXPECT_FALSE(enabled("cmdnext"));
    EXPECT_TRUE(enabled("cmdprev"));
    w.cmdprev_Click();
    EXPECT_EQ(page(), QStringLiteral("101-200/250"));
    w.cmdprev_Click();
    EXPECT_EQ(page(), QStringLiteral("1-100/250"));
    EXPECT_FALSE(enabled("cmdprev"));
    // Another view keeps page 101-200 only when it has that many rows.
    w.cmdnext_Click();
    // There are no own auctions here, so the page falls back to its empty form: first row 1, last
    // row 0, only the header in the grid, no current row and a notice in place of the page line.
    w.cmdEigene_Click();
    EXPECT_EQ(page(), QStringLiteral("1-0/0"));
    EXPECT_EQ(caption(), QStringLiteral("Info: Keine Daten vorhanden"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(w.state().iAktZeile, 0);
    EXPECT_FALSE(enabled("cmdprev"));
    EXPECT_FALSE(enabled("cmdnext"));
}

// "<--" and "-->" are disabled one after the other while a page loads, and
// the focus moves on past both; between two pages the pressed one has it
// again once the page is there, and Space moves on by another page.
TEST_F(WindowTest, ThePageButtonPressedHasTheFocusAgainOnTheNextPage)
{
    const struct
    {
        const char* button;
        int nextFirst; // pages on before the press
        const char* shown;
        const char* then;
    } cases[] = {
        {"cmdprev", 2, "101-200/250", "1-100/250"},
        {"cmdnext", 0, "101-200/250", "201-250/250"},
    };
    addMany(250);
    auto& w = open();
    w.show();
    // Keyboard focus belongs to the active window, so the window is shown and activated before any
    // button is given the focus.
    w.activateWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < c.nextFirst; ++i)
            w.cmdnext_Click();
        QWidget* b = w.button(QLatin1String(c.button));
        // A disabled button takes neither focus nor key, so the test stops here if the paging
        // before did not leave the button usable.
        ASSERT_TRUE(b->isEnabled());
        b->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(w.focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return page() == QLatin1String(c.shown); }));
        EXPECT_EQ(w.focusWidget(), b);
        // The key goes to whatever widget has the focus, not to the button by name. If the focus
        // had stayed on another widget, the page would not move and the wait below would run out.
        QTest::keyClick(w.focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(waitFor([&] { return page() == QLatin1String(c.then); }));
        w.cmdAllelist_Click();
    }
}

// The smallest total that needs a second page. 101 auctions leave one on it, so the page reads
// 101-101 and the grid has two rows: the header and that auction.
TEST_F(WindowTest, AHundredAndOneRowsMakeASecondPageOfOne)
{
    addMany(101);
    auto& w = open();
    EXPECT_TRUE(enabled("cmdnext"));
    w.cmdnext_Click();
    EXPECT_EQ(page(), QStringLiteral("101-101/101"));
    EXPECT_EQ(rows(), 2);
    // A delete that empties the last page clamps to all rows on one page.
    m_asking.answers = {true};
    w.subdeleteAuktion();
    EXPECT_EQ(page(), QStringLiteral("1-100/100"));
    EXPECT_EQ(rows(), 101);
}

// The page is kept if the new view reaches its last row. On 101-200 of 400, the foreign view with
// 250 auctions keeps the page; the own view with 150 does not reach 200, so it shows 1-150
// together, even though that is more than a hundred.
TEST_F(WindowTest, ViewSwitchedOnPageTwoKeepsItOrShowsAllRowsOnOne)
{
    addMany(250);
    // The third argument is the first item number, set apart from the 1000 the other auctions
    // start at so that the numbers do not collide.
    addMany(150, QStringLiteral("hansi"), 5000);
    auto& w = open();
    w.cmdnext_Click();
    w.cmdFremdelist_Click();
    EXPECT_EQ(page(), QStringLiteral("101-200/250"));
    w.cmdEigene_Click();
    EXPECT_EQ(page(), QStringLiteral("1-150/150"));
    EXPECT_EQ(rows(), 151);
}

// A click on row 1 of a column is a click on its header and sorts. The same column again turns the
// direction, another column starts ascending, and the end date stays as second key so that equal
// values keep a sensible order.
TEST_F(WindowTest, HeaderClicksToggleTheOrder)
{
    addMany(3);
    auto& w = open();
    const QString asc = QStringLiteral(" order by Bezeichnung asc, Endet asc");
    const QString desc = QStringLiteral(" order by Bezeichnung desc, Endet asc");
    w.labBezeichnung_Click(1);
    EXPECT_EQ(viewState().sSortierung, asc);
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1000"));
    w.labBezeichnung_Click(1);
    EXPECT_EQ(viewState().sSortierung, desc);
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1002"));
    w.labBezeichnung_Click(1);
    EXPECT_EQ(viewState().sSortierung, asc);
    w.labBieter_Click(1);
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Höchstbieter asc, Endet asc"));
    // Called with 3, sortiere() leaves the order alone: the string is the same as after the click
    // on the bidder column.
    w.sortiere(3);
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Höchstbieter asc, Endet asc"));
}

// The view code goes from the settings to the suite's configuration on close and comes back with
// the next start. The chosen seller does not: the T3 view opens on the "Alle" row, with three
// auctions and the header making four lines.
TEST_F(WindowTest, CloseStoresTheViewAndTheNextStartOpensIt)
{
    addMany(2);
    addMany(1, QStringLiteral("zora"), 3000);
    auto& w = open();
    w.labClick2_Click(2);
    EXPECT_EQ(settings().sTabindex, QStringLiteral("T3"));
    closeWindow();
    EXPECT_EQ(suite::readText(suite::configFile(), QStringLiteral("QLApp"),
                              QStringLiteral("Tabindex"), QString()),
              QStringLiteral("T3"));
    // The close has dropped the shared connection, and the second open() needs a new one.
    ASSERT_TRUE(InitDB());
    auto& again = open();
    EXPECT_EQ(settings().sTabindex, QStringLiteral("T3"));
    EXPECT_EQ(viewState().lVerkaeuferZeile, 1);
    EXPECT_EQ(again.lZeilen(), 4);
    EXPECT_FALSE(enabled("cmdAllelist"));
}

TEST_F(WindowTest, SellerChoiceFiltersAndAlleShowsTheWholeView)
{
    addMany(2);
    addMany(1, QStringLiteral("zora"), 3000);
    auto& w = open();
    // Finds zora's row by key instead of assuming where the list puts her; row 1 is "Alle", so
    // with two sellers she is in row 2 or 3.
    const long zora = w.sellers()->row(2).key == QLatin1String("zora") ? 2 : 3;
    w.labClick2_Click(int(zora));
    EXPECT_EQ(settings().sTabindex, QStringLiteral("T3"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(w.state().iAktVerkaeufer, zora);
    EXPECT_TRUE(w.sellers()->row(zora).opaque);
    EXPECT_TRUE(enabled("cmdandereartikel"));
    EXPECT_TRUE(enabled("cmdBewertungV"));
    // With a seller chosen, the page line carries that seller's count and label behind the usual
    // text. The two spaces come from the label, which begins with one itself.
    EXPECT_EQ(caption(), QStringLiteral("Anzeige: 1 - 1 von 1 Auktion(en) 1 :  zora (0)"));
    w.labClick2_Click(1);
    // A click on "Alle" leaves the view code as it finds it: T3 stays T3 here, and S1 stays S1
    // after the own view below.
    EXPECT_EQ(settings().sTabindex, QStringLiteral("T3"));
    EXPECT_EQ(rows(), 4);
    // The "Alle" row adds nothing to the page line.
    EXPECT_EQ(caption(), QStringLiteral("Anzeige: 1 - 3 von 3 Auktion(en)"));
    w.cmdEigene_Click();
    w.labClick2_Click(1);
    EXPECT_EQ(settings().sTabindex, QStringLiteral("S1"));
}

// A reload text that arrives while the window is locked is remembered, not run and not lost. The
// grid stays at three rows until enableall(true) frees the window; then the reload runs by itself
// and the added auction shows.
TEST_F(WindowTest, ReloadAskedForWhileBusyRunsOnceWhenFree)
{
    addMany(2);
    auto& w = open();
    w.enableall(false);
    addMany(1, QStringLiteral("otto"), 4000);
    w.Text1_Change(QStringLiteral("QS:"));
    EXPECT_TRUE(w.reloadPending());
    EXPECT_EQ(rows(), 3);
    w.enableall(true);
    // The deferred reload need not have run when enableall(true) returns, so the test waits for
    // the fourth row.
    ASSERT_TRUE(waitFor([&] { return rows() == 4; }));
    EXPECT_FALSE(w.reloadPending());
    // Other texts reload nothing.
    addMany(1, QStringLiteral("otto"), 4100);
    // The text must begin with "QS:" in capitals and with the colon: "QS" and "qs:" do nothing.
    // Whatever follows the prefix is ignored, so "QS:irgendwas" reloads at once in a free window.
    for (const char* text : {"QS", "qs:", "nix", "", "QL:"})
        w.Text1_Change(QLatin1String(text));
    EXPECT_EQ(rows(), 4);
    w.Text1_Change(QStringLiteral("QS:irgendwas"));
    EXPECT_EQ(rows(), 5);
}

// enableall(false) must stop both timers as well as the commands, since a tick could otherwise
// touch the list in the middle of a run. The settings menu is the exception and stays open.
TEST_F(WindowTest, CommandsAreOffWhileBusy)
{
    addMany(2);
    auto& w = open();
    w.enableall(false);
    for (const char* b :
         {"cmdAllelist", "cmdEigene", "cmdendelist", "cmdFremdelist", "cmdprev", "cmdnext"})
        EXPECT_FALSE(enabled(b)) << b;
    for (const char* key : {"keyAnsicht", "keyMarkierung", "keyAktion", "keyBild"})
        EXPECT_FALSE(w.menuBar()->isEnabled(QLatin1String(key))) << key;
    EXPECT_TRUE(w.menuBar()->isEnabled(QStringLiteral("keyEinstellungen")));
    EXPECT_FALSE(w.Timer1().isActive());
    EXPECT_FALSE(w.Timermain().isActive());
    EXPECT_TRUE(w.bGesperrt());
    w.enableall(true);
    EXPECT_TRUE(w.Timer1().isActive());
    EXPECT_TRUE(w.menuBar()->isEnabled(QStringLiteral("keyaktion")));
}

// Opening the window without a connection already brings the message and sets bNurNeue. While that
// is set, the refresh looks at queued auctions only.
TEST_F(WindowTest, RefreshOfflineStartsNothingAndKeepsOfferingOnlyNewAuctions)
{
    store(QStringLiteral("401"));
    m_online = false;
    auto& w = open();
    EXPECT_EQ(m_asking.texts(), QStringList{QStringLiteral("Es besteht keine Verbindung zum "
                                                           "Internet!")});
    EXPECT_TRUE(w.state().bNurNeue);
    EXPECT_TRUE(watcherState().refreshButtonVisible());
    EXPECT_FALSE(w.bGesperrt());
    m_online = true;
    w.cmdaktu_Click();
    // Only queued auctions are offered; there are none, so the run ends.
    EXPECT_FALSE(w.state().bNurNeue);
    EXPECT_FALSE(w.bGesperrt());
    // Auction 401 is in the list, but the run limited to queued auctions does not read it, so the
    // marketplace sees no request. The flag is cleared by that run.
    EXPECT_EQ(m_market.requests().size(), 0);
}

// The opening ticks both stored auctions, and the refresh reads the ticked ones: two ticks, two
// requests. With the ticks removed the same command ends with a message and unlocks the window
// again.
TEST_F(WindowTest, RefreshReadsTickedRowsAndCancelStopsIt)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"));
    serve(QStringLiteral("401"), itemPage({{QStringLiteral("12,50"), QStringLiteral("19,99")}}));
    serve(QStringLiteral("402"), itemPage());
    auto& w = open();
    EXPECT_EQ(colMarkiert().size(), 2u);
    w.cmdaktu_Click();
    EXPECT_TRUE(w.bGesperrt());
    // The refresh button is hidden while the run lasts, so a second run cannot be started from it.
    EXPECT_FALSE(watcherState().refreshButtonVisible());
    ASSERT_TRUE(waitFor([&] { return !w.bGesperrt(); }));
    EXPECT_EQ(m_market.requests().size(), 2);
    // The list is read again; the new price shows and the changed row is marked new.
    EXPECT_EQ(w.grid()->row(2).price, QStringLiteral("19,99 "));
    EXPECT_EQ(w.grid()->row(2).back, kSelected);
    // Nothing ticked: the message, and the run ends with the list read again.
    w.runCommand(QStringLiteral("keyalledemark"), false);
    EXPECT_TRUE(colMarkiert().empty());
    w.cmdaktu_Click();
    EXPECT_TRUE(m_asking.texts().contains(
        QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!")));
    EXPECT_FALSE(w.bGesperrt());
    EXPECT_EQ(rows(), 3);
}

// The marketplace takes the request but does not answer, which holds the run open for as long as
// the test needs. Without that the run could be over before the cancel.
TEST_F(WindowTest, CancelDuringARunGivesTheWindowBack)
{
    store(QStringLiteral("401"));
    m_market.setMode(test::FakeMarketplace::Mode::NeverAnswer);
    auto& w = open();
    w.cmdaktu_Click();
    // Waits until the request has arrived, so that the cancel meets a run that is truly under way
    // and the row has its loading look.
    ASSERT_TRUE(m_market.waitForRequests(1));
    EXPECT_TRUE(w.bGesperrt());
    EXPECT_EQ(w.grid()->row(2).back, kLoading);
    w.cmdCancel_Click();
    EXPECT_FALSE(w.bGesperrt());
    EXPECT_TRUE(watcherState().refreshButtonVisible());
    EXPECT_FALSE(w.pb1()->isVisible());
    EXPECT_TRUE(w.Timermain().isActive());
    EXPECT_TRUE(viewState().bAbbruch);
    // The cancel also has to give the row its former look back; otherwise it would stay in the
    // loading colour with nothing loading.
    EXPECT_EQ(w.grid()->row(2).back, kSelected);
}

// Closing takes the same way out as a cancel: bAbbruch is set and the driver is unloaded, even
// though the request is still unanswered.
TEST_F(WindowTest, CloseDuringARunStopsItFirst)
{
    store(QStringLiteral("401"));
    m_market.setMode(test::FakeMarketplace::Mode::NeverAnswer);
    auto& w = open();
    w.cmdaktu_Click();
    ASSERT_TRUE(m_market.waitForRequests(1));
    closeWindow();
    EXPECT_TRUE(viewState().bAbbruch);
    EXPECT_FALSE(m_driver.isLoaded());
}

// A click on "Abbrechen" made while the refresh command compares the queue
// with the list ends the command there: nothing is offered, the window is free.
TEST_F(WindowTest, CancelClickedWhileTheQueueIsComparedEndsTheCommand)
{
    struct Case
    {
        const char* name;
        bool reread; // the queued numbers are watched auctions to be read again
    };
    const Case cases[] = {{"queued new auctions", false}, {"auctions to be read again", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(threeToCompare(c.reread));
        m_asking.answers.clear();
        m_asking.asked.clear();
        // The start offers queued auctions once; No keeps them queued.
        auto& w = open();
        // The start has just asked about the same three auctions in the same words. Without this
        // second clear, the check below would find that question and fail.
        m_asking.asked.clear();
        QWidget* cancel = w.button(QStringLiteral("cmdCancel"));
        // The click is posted, not made: a queued call waits in the event queue until events are
        // handled. compareQueue() runs without returning to the test, so the click can land only
        // while the command itself handles events during its comparison.
        QMetaObject::invokeMethod(
            cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
        compareQueue(w, c.reread);
        // Looks for this one question and not for an empty list, because the re-read has rightly
        // asked its own question before the comparison begins.
        EXPECT_FALSE(m_asking.asked.contains(
            QStringLiteral("Es gibt 3 neue Auktion(en). Möchten Sie diese jetzt einlesen?")));
        EXPECT_TRUE(viewState().bAbbruch);
        EXPECT_FALSE(w.bGesperrt());
        EXPECT_TRUE(watcherState().refreshButtonVisible());
        EXPECT_TRUE(w.Timermain().isActive());
        EXPECT_FALSE(m_driver.isLoaded());
        EXPECT_EQ(m_market.requests().size(), 0);
        // The last of the three numbers is still queued, so ending the command early loses none of
        // the work that waits for the next refresh.
        EXPECT_TRUE(exist_Watcher(QStringLiteral("403")));
    }
}

// The window closed while the refresh command compares the queue: the command
// ends there and leaves the closed window as its close left it.
TEST_F(WindowTest, CloseWhileTheQueueIsComparedEndsTheCommand)
{
    struct Case
    {
        const char* name;
        bool reread;
    };
    const Case cases[] = {{"queued new auctions", false}, {"auctions to be read again", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(threeToCompare(c.reread));
        m_asking.answers.clear();
        auto& w = open();
        m_asking.asked.clear();
        // Posted for the same reason as a click would be: the close has to arrive inside the
        // running command. The window object outlives its close, so it can still be asked about
        // its timer afterwards.
        QMetaObject::invokeMethod(
            &w, [&w] { w.close(); }, Qt::QueuedConnection);
        compareQueue(w, c.reread);
        EXPECT_TRUE(viewState().bAbbruch);
        EXPECT_FALSE(w.Timermain().isActive());
        // The close has let go of the connection. It must still be gone when the command returns,
        // which shows that the command did not go on working with the database behind the closed
        // window.
        EXPECT_EQ(db::sharedConnection(), nullptr);
        EXPECT_FALSE(m_driver.isLoaded());
        EXPECT_EQ(m_market.requests().size(), 0);
    }
}

// With a Yes prepared, open() itself offers the queued auction and starts the run. Once read in,
// 401 moves from the queue to the list: exist_Watcher() no longer finds it and the grid has its
// row.
TEST_F(WindowTest, QueuedAuctionsAreOfferedAndReadIn)
{
    queue(QStringLiteral("hansi"), QStringLiteral("401"), QStringLiteral("0"));
    serve(QStringLiteral("401"), itemPage());
    m_asking.answers = {true};
    auto& w = open();
    ASSERT_EQ(m_asking.asked.size(), 1);
    EXPECT_EQ(m_asking.asked.front(),
              QStringLiteral("Es gibt 1 neue Auktion(en). Möchten Sie diese jetzt einlesen?"));
    EXPECT_EQ(m_asking.askedTitles.front(), QStringLiteral("Neue Eigene Auktion(en)"));
    ASSERT_TRUE(waitFor([&] { return !w.bGesperrt() && rows() == 2; }));
    EXPECT_EQ(w.grid()->row(2).tag, QStringLiteral("401"));
    EXPECT_FALSE(exist_Watcher(QStringLiteral("401")));
    EXPECT_TRUE(watcherState().refreshButtonVisible());
    EXPECT_FALSE(viewState().bAktuOffen);
}

// A re-read queues the ticked auctions while their old rows stay in the table. The old row is
// replaced only when the new page has been read, so a refusal in between leaves both the row and
// the queue entry.
TEST_F(WindowTest, RereadKeepsTheAuctionsUntilTheyAreStoredAgain)
{
    store(QStringLiteral("401"));
    auto& w = open();
    ASSERT_EQ(colMarkiert().size(), 1u);
    // Yes to the re-read, No to reading the queued auctions: nothing is lost.
    m_asking.answers = {true, false};
    w.readArtikelNew();
    EXPECT_EQ(m_asking.asked.size(), 2);
    EXPECT_EQ(m_asking.askedIcons.front(), MessageIcon::Question);
    EXPECT_EQ(rows(), 2);
    EXPECT_NE(stored(QStringLiteral("401"), QStringLiteral("tabid")), QStringLiteral("<none>"));
    EXPECT_TRUE(exist_Watcher(QStringLiteral("401")));
    // The next refresh offers it again; read in, it replaces the old row.
    serve(QStringLiteral("401"), itemPage({{QStringLiteral("12,50"), QStringLiteral("33,00")}}));
    m_asking.answers = {true};
    w.cmdaktu_Click();
    // The questions were not cleared, so this counts two from the re-read and one from the
    // refresh.
    ASSERT_EQ(m_asking.asked.size(), 3);
    ASSERT_TRUE(waitFor([&] { return !w.bGesperrt() && !exist_Watcher(QStringLiteral("401")); }));
    w.refreshliste();
    // Exactly one row for the number: the stored page took the place of the old row and was not
    // added beside it.
    EXPECT_EQ(scalar(shared(), QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher WHERE "
                                              "Artikelnummer = '401'"))
                  .toInt(),
              1);
    EXPECT_EQ(w.grid()->row(2).price, QStringLiteral("33,00 "));
}

TEST_F(WindowTest, RereadWithNothingTickedSaysSo)
{
    auto& w = open();
    m_asking.answers = {true};
    w.readArtikelNew();
    EXPECT_EQ(m_asking.texts(),
              QStringList{QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!")});
    EXPECT_FALSE(w.bGesperrt());
}

// Two refusals come before the run that works: the view of ended auctions, then the missing
// connection. Their messages are compared before the third call, so the list holds just those two,
// in order.
TEST_F(WindowTest, SingleRefreshAndItsRefusals)
{
    store(QStringLiteral("401"));
    serve(QStringLiteral("401"), itemPage());
    auto& w = open();
    w.cmdendelist_Click();
    w.aktuAuktion();
    w.cmdAllelist_Click();
    m_online = false;
    w.aktuAuktion();
    m_online = true;
    EXPECT_EQ(m_asking.texts(),
              (QStringList{QStringLiteral("Beendete Auktionen können nicht aktualisiert werden!"),
                           QStringLiteral("Es besteht keine Verbindung zum Internet!")}));
    w.aktuAuktion();
    // bEinzelAktu marks the run as one for a single auction. It must be cleared with the lock, or
    // the next full refresh would start with it set.
    EXPECT_TRUE(viewState().bEinzelAktu);
    EXPECT_TRUE(w.bGesperrt());
    ASSERT_TRUE(waitFor([&] { return !w.bGesperrt(); }));
    EXPECT_FALSE(viewState().bEinzelAktu);
}

// The selected auction refreshed alone: the list is not read again, so the
// row itself must keep the light blue of a changed auction after its loading look.
TEST_F(WindowTest, SingleRefreshKeepsTheLightBlueOfAChangedAuction)
{
    struct Case
    {
        const char* name;
        QByteArray page;
        long back;
        const char* bneu;
    };
    // The default page matches what store() wrote, so nothing changes and bneu stays "0"; a price
    // of 19,99 differs, which gives the row the new colour and bneu "-1".
    const Case cases[] = {
        {"changed price", itemPage({{QStringLiteral("12,50"), QStringLiteral("19,99")}}), kNewRow,
         "-1"},
        {"nothing changed", itemPage(), kSelected, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly stored auction. With the price of the first case left in
        // the table, the default page of the second would count as a change.
        closeWindow();
        ASSERT_TRUE(InitDB());
        shared().exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        store(QStringLiteral("401"));
        serve(QStringLiteral("401"), c.page);
        auto& w = open();
        ASSERT_EQ(w.grid()->row(2).back, kSelected);
        w.aktuAuktion();
        // The loading colour is checked first, so that the colour after the run is known to have
        // been set again and not simply left from before.
        EXPECT_EQ(w.grid()->row(2).back, kLoading);
        ASSERT_TRUE(waitFor([&] { return !w.bGesperrt(); }));
        EXPECT_FALSE(w.grid()->row(2).italic);
        EXPECT_EQ(w.grid()->row(2).back, c.back);
        EXPECT_EQ(stored(QStringLiteral("401"), QStringLiteral("bneu")), QLatin1String(c.bneu));
    }
}

// The first answer is No and must leave both auctions in place with a notice; the second is Yes
// and removes the selected one, so 1001 moves up into row 2.
TEST_F(WindowTest, DeleteAsksAndRemovesOrKeeps)
{
    addMany(2);
    auto& w = open();
    m_asking.answers = {false};
    w.subdeleteAuktion();
    // The lines of the question are parted by a bare carriage return, character 13, and not by a
    // line feed.
    const QChar cr(13);
    EXPECT_EQ(m_asking.asked.front(), QStringLiteral("Sind Sie sicher das die Auktion: 1000") + cr +
                                          QStringLiteral("Bezeichnung: Artikel 1000") + cr +
                                          QStringLiteral("unwiederruflich gelöscht werden soll?"));
    EXPECT_EQ(m_asking.texts().last(), QStringLiteral("Löschvorgang abgebrochen!"));
    EXPECT_EQ(rows(), 3);
    m_asking.answers = {true};
    w.subdeleteAuktion();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1001"));
}

// The ticks are called by hand instead of waiting for the timer. Nineteen leave the grid at two
// rows, the twentieth reloads it to three and sets the counter back to 0.
TEST_F(WindowTest, MainTimerReloadsAfterTwentyIdleTicks)
{
    addMany(1);
    auto& w = open();
    EXPECT_EQ(&w.Timermain(), &watcherState().mainTimer());
    EXPECT_TRUE(w.Timermain().isActive());
    addMany(1, QStringLiteral("otto"), 4000);
    for (int i = 0; i < 19; ++i)
        watcherState().mainTimerTick();
    EXPECT_EQ(rows(), 2);
    watcherState().mainTimerTick();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(watcherState().reloadTicks(), 0);
    // With the setting off the ticks no longer lead to a reload: forty of them, twice the usual
    // number, leave the added auction unseen.
    settings().bProoftimer = false;
    addMany(1, QStringLiteral("otto"), 4100);
    for (int i = 0; i < 40; ++i)
        watcherState().mainTimerTick();
    EXPECT_EQ(rows(), 3);
}

// The fixed clock makes the remaining time exact. The auction ends 90 seconds ahead and shows
// 00:01:30; 30 seconds on it shows 00:01:00, and another 61 put the clock one second past the end.
TEST_F(WindowTest, RemainingTimeTimerCountsDownUnderTheClock)
{
    Row r;
    r.item = QStringLiteral("401");
    r.end = kNow.addSecs(90);
    addRow(r);
    auto& w = open();
    EXPECT_EQ(w.grid()->row(2).time, QStringLiteral("00:01:30 "));
    m_clock.advanceSecs(30);
    watcherState().remainingTimeTick();
    EXPECT_EQ(w.grid()->row(2).time, QStringLiteral("00:01:00 "));
    EXPECT_TRUE(w.Timer1().isActive());
    m_clock.advanceSecs(61);
    watcherState().remainingTimeTick();
    EXPECT_EQ(w.grid()->row(2).time, QStringLiteral("beendet "));
    EXPECT_EQ(w.grid()->row(2).fore, kRedText);
    // An ended auction keeps its tick and stays among the marked ones, but the box can no longer
    // be changed.
    EXPECT_TRUE(w.grid()->row(2).checked);
    EXPECT_FALSE(w.grid()->row(2).checkEnabled);
    EXPECT_EQ(colMarkiert().size(), 1u);
    settings().bQLTimer = false;
    // The timer is not stopped by the setting itself; the next tick sees that it is off and stops
    // it.
    watcherState().remainingTimeTick();
    EXPECT_FALSE(w.Timer1().isActive());
}

using LinkedWindowTest = LinkedWindowFixture;

// Follows the messages to the launcher over the window's life: QL at the start, QL-PA and QL-PE
// around a run, QL-Close at the end. The list of heard messages is cleared before each part, so
// the comparison also catches an extra one.
TEST_F(LinkedWindowTest, AnnouncesPausesResumesAndSaysGoodbye)
{
    store(QStringLiteral("401"));
    serve(QStringLiteral("401"), itemPage());
    auto& w = open();
    ASSERT_TRUE(heard(QStringLiteral("QL")));
    ASSERT_TRUE(waitFor([&] { return w.launcherLinked(); }));
    m_heard.clear();
    w.cmdaktu_Click();
    ASSERT_TRUE(waitFor([&] { return !w.bGesperrt(); }));
    ASSERT_TRUE(heard(QStringLiteral("QL-PE")));
    EXPECT_EQ(m_heard, (QStringList{QStringLiteral("QL-PA"), QStringLiteral("QL-PE")}));
    // The launcher's "QS:" reloads the list.
    addMany(1, QStringLiteral("otto"), 4000);
    m_launcher->setItem(QStringLiteral("TextServer"), QStringLiteral("nix"));
    // The text before it reloads nothing, so the third row can only come from this one.
    m_launcher->setItem(QStringLiteral("TextServer"), QStringLiteral("QS:"));
    ASSERT_TRUE(waitFor([&] { return rows() == 3; }));
    m_heard.clear();
    closeWindow();
    ASSERT_TRUE(heard(QStringLiteral("QL-Close")));
}

// 401 has a seller and a high bidder to hand over, while 402 has "---" as its bidder, which counts
// as none. The expected list also fixes the order in which the hand-overs reach the launcher.
TEST_F(LinkedWindowTest, HandsMembersItemsAndPicturesOver)
{
    store(QStringLiteral("401"), [](cAuktion& a) { a.setsverkauf(QStringLiteral("zora")); });
    store(QStringLiteral("402"), [](cAuktion& a) { a.setsHöchstbieter(QStringLiteral("---")); });
    settings().sToolTikora = QStringLiteral("/opt/Tikora");
    settings().sToolDorvimo = QStringLiteral("no");
    auto& w = open();
    // The announcement travels apart from the link and may come after it.
    ASSERT_TRUE(heard(QStringLiteral("QL")));
    ASSERT_TRUE(waitFor([&] { return w.launcherLinked(); }));
    m_heard.clear();
    w.labClick_Click(2);
    w.cmdBewertungKsub();
    w.givetoQH();
    w.givetoQT();
    w.givetoQN();
    w.labClick2_Click(w.sellers()->row(2).key == QLatin1String("zora") ? 2 : 3);
    w.cmdBewertungV_Click();
    w.labClick2_Click(1);
    // With "Alle" chosen there is no seller to hand over, so this click sends nothing and zora
    // appears just once in the list.
    w.cmdBewertungV_Click();
    ASSERT_TRUE(heard(QStringLiteral("QLQR:zora")));
    EXPECT_EQ(m_heard, (QStringList{QStringLiteral("QLQR:hans_bieter"), QStringLiteral("QLQH:401"),
                                    QStringLiteral("QLQT:"), QStringLiteral("QN"),
                                    QStringLiteral("QLQR:zora")}));
    EXPECT_EQ(m_asking.texts(),
              QStringList{QStringLiteral("Die Auktion: 401 wurde in die Tikora aufgenommen!")});
    EXPECT_EQ(stored(QStringLiteral("401"), QStringLiteral("bTikora")), QStringLiteral("-1"));
    // No high bidder: a message instead of a hand-over.
    w.labClick_Click(3);
    w.cmdBewertungKsub();
    EXPECT_EQ(m_asking.texts().last(), QStringLiteral("Diese Auktion hat keinen Höchstbieter"));
}

// The flags and messages do not depend on a linked launcher. The list is sorted by end, so 402,
// which ended a day ago, is in row 2 and the running 401 in row 3.
TEST_F(WindowTest, HandOversWithoutLauncherStillFlagAndRefuseEnded)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"), [](cAuktion& a) { a.setdEndet(kNow.addDays(-1)); });
    settings().sToolTikora = QStringLiteral("/opt/Tikora");
    settings().sToolDorvimo = QStringLiteral("/opt/Dorvimo");
    auto& w = open();
    EXPECT_FALSE(w.launcherLinked());
    w.labClick_Click(3);
    w.givetoQT();
    w.givetoQN();
    w.labClick_Click(2);
    w.givetoQT();
    w.givetoQN();
    EXPECT_EQ(
        m_asking.texts(),
        (QStringList{
            QStringLiteral("Die Auktion: 401 wurde in die Tikora aufgenommen!"),
            QStringLiteral("Die Auktion: 401 wurde in den Kalender aufgenommen!"),
            QStringLiteral(
                "Die Auktion: 402 kann nicht an die Tikora übergeben werden, da sie beendet ist!"),
            QStringLiteral("Die Auktion: 402 kann nicht in den Kalender übernommen werden, "
                           "da sie beendet ist!")}));
    EXPECT_EQ(stored(QStringLiteral("401"), QStringLiteral("bKalender")), QStringLiteral("-1"));
    // Item page in the default browser.
    w.cmdzurauktion_Click();
    ASSERT_EQ(m_asking.opened.size(), 1);
    // The last click selected row 2, so the address opened in the browser is that of 402; an ended
    // auction can still be looked at.
    EXPECT_TRUE(m_asking.opened.front().contains(QLatin1String("item=402")));
}

} // namespace

namespace {

// Every caption fits its button with a few pixels either side.
TEST_F(WindowTest, ButtonCaptionsFit)
{
    auto& w = open();
    EXPECT_EQ(velmora::test::clippedCaptions(w), "");
    // The captions are spelled out here and not read from the buttons, so a changed caption has to
    // be changed in this table too.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdEigene", "Eigene Auktionen"},
        {"cmdFremdelist", "Fremde Auktionen"},
        {"cmdAllelist", "Alle Auktionen"},
        {"cmdendelist", "Beendete Auktionen"},
        {"cmdaktu", "Aktualisieren"},
        {"cmdCancel", "Abbrechen"},
        {"cmdandereartikel", "Andere Artikel des Verkäufers"},
        {"cmdBewertungV", "Rezumo Verkäufer"},
    };
    for (const auto& [name, caption] : buttons) {
        SCOPED_TRACE(name);
        QWidget* b = w.button(QLatin1String(name));
        ASSERT_TRUE(b);
        // The 12 is room beyond the text: a caption 100 pixels wide needs a button of at least
        // 112. fromUtf8 is needed for the umlauts, which would otherwise be measured as two
        // characters each.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(QString::fromUtf8(caption)) + 12,
                  b->width());
    }
}

} // namespace

// A trigger makes writes to the auction table fail, and row 99 makes the pane's fill fail. In each
// case exactly one report must come, with the module, procedure and line of the command that was
// called.
TEST_F(WindowTest, AWriteOrPaneFillThatFailsIsReportedByTheCommandThatCalledIt)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"), [](cAuktion& a) { a.setdEndet(kNow.addDays(-1)); });
    run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET bBeendet = -1 WHERE "
                                 "Artikelnummer = '402'"));
    settings().sToolTikora = QStringLiteral("/opt/Tikora");
    settings().sToolDorvimo = QStringLiteral("/opt/Dorvimo");
    auto& w = open();
    w.labClick_Click(3);
    // Makes sure that the running auction is the selected one: the hand-overs refuse an ended
    // auction with a message and would then not reach the write that is to fail.
    ASSERT_EQ(w.info(QStringLiteral("lblArtikelnr"))->text(), QStringLiteral("401"));
    // Set up only after the window is open and the row selected, so that the loading is done
    // before updates are refused. RAISE(ABORT) ends the statement with an error and undoes it.
    run(shared(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TabAuktionenWatcher "
                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    struct Case
    {
        const char* procedure;
        std::function<void()> run;
        const char* module;
        int line;
    };
    // The lines are those the commands report themselves, so a change to their line marks has to
    // be followed here. moveRedList appears twice because its two calls fail at different marks.
    const Case cases[] = {
        {"givetoQT", [&] { w.givetoQT(); }, "frmmain", 50020},
        {"givetoQN", [&] { w.givetoQN(); }, "frmmain", 50020},
        {"moveRedList", [] { moveRedList(1, 1); }, "modGlobal", 50140},
        {"moveRedList", [] { moveRedList(2); }, "modGlobal", 50330},
        {"demarkcheck", [] { demarkcheck(3); }, "modGlobal", 50070},
        {"makeBeendet", [] { makeBeendet(3, false); }, "frmmain", 50150},
        // A row without a record fails the pane's fill.
        {"labBezeichnung_Click", [&] { w.labBezeichnung_Click(99); }, "frmmain", 50050},
        {"labBieter_Click", [&] { w.labBieter_Click(99); }, "frmmain", 50050},
        {"labClick_Click", [&] { w.labClick_Click(99); }, "frmmain", 50010},
        {"labClick1_Click", [&] { w.labClick1_Click(99); }, "frmmain", 50010},
    };
    // Each command runs under a caller marked at a line none of them reports,
    // so a line that is not the command's own (the body's first line above
    // all) cannot pass for it.
    static constexpr errors::Procedure caller{"frmmain", "Private Sub Caller()"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        m_reported.clear();
        errors::ProcedureScope callerScope(caller, 0);
        callerScope.at(90);
        errors::guard(c.run);
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module, QLatin1String(c.module));
        EXPECT_EQ(m_reported[0].procedure, QLatin1String(c.procedure));
        EXPECT_EQ(m_reported[0].line, c.line);
    }
    // The mark box's own write passes a failure over.
    m_reported.clear();
    // The trigger is still in place. Two opposite values are set, so at least one of them is a
    // change whatever the box held before.
    setCheck(2, false);
    setCheck(2, true);
    EXPECT_TRUE(m_reported.isEmpty());
}

// Here the error prompt answers that the work should go on after the failed fill. The click must
// then still finish its job and make row 3 the current one, although its details could not be
// shown.
TEST_F(WindowTest, AfterAFailedPaneFillGoingOnSelectsTheClickedRow)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"));
    auto& w = open();
    w.labClick_Click(2);
    // Row 3 stays in the list without its record behind it.
    colAuktionen().pop_back();
    // Records the error as usual but answers Next, so execution carries on behind the failed step
    // instead of leaving the procedure.
    const errors::Prompt old = errors::setPrompt([this](const errors::ErrorInfo& e) -> short {
        m_reported.append(e);
        return errors::Next;
    });
    struct Case
    {
        const char* procedure;
        void (window::frmmain::*click)(long);
        int line;
    };
    const Case cases[] = {
        {"labBezeichnung_Click", &window::frmmain::labBezeichnung_Click, 50050},
        {"labBieter_Click", &window::frmmain::labBieter_Click, 50050},
        {"labClick_Click", &window::frmmain::labClick_Click, 50010},
        {"labClick1_Click", &window::frmmain::labClick1_Click, 50010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        // Goes back to row 2 before each case. Without it, row 3 would still be current from the
        // case before, and the last check would pass even if the click had done nothing.
        w.labClick_Click(2);
        m_reported.clear();
        errors::guard([&] { (w.*c.click)(3); });
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].procedure, QLatin1String(c.procedure));
        EXPECT_EQ(m_reported[0].line, c.line);
        EXPECT_EQ(w.state().iAktZeile, 3);
    }
    errors::setPrompt(old);
}
