/*
 * Drives the watcher's main window through clicks, menu commands and direct handler calls, and
 * checks the selected row, the detail pane, the popup entries and the stored records. Tests store
 * their auctions first and then call open(), after which grid row 1 is the header and the auctions
 * start at row 2. Menu and popup clicks are carried out later by timers, so those tests wait for
 * the timer to stop, whereas runCommand acts at once. Item pages, messages and dialogs are
 * recorded by fakes, which lets the tests count and read them.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/SellerList.h"

#include "common/widgets/MenuAdapter.h"
#include "testsupport/FormChecks.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;
using window::Cell;

namespace {

class RowClicksTest : public WindowFixture
{
protected:
    // Clicks the middle of a cell with real mouse events. Rows count from 1 with the header first.
    // Popups are closed afterwards because an open one would catch the next click.
    void click(long row, Cell cell, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* g = m_window->grid();
        QTest::mouseClick(g, button, {}, g->cellRect(row, cell).center());
        closePopups();
    }
    void closePopups()
    {
        // Closing one popup can leave another active, so this goes on until none is left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    bool popupEnabled(const char* key) const
    {
        return m_window->popups()->isEnabled(QLatin1String(key));
    }
    QString pane(const char* name) const { return m_window->info(QLatin1String(name))->text(); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_market.port()) + path;
    }
    // Encodes a real 20 by 10 image in memory, as the window has to decode it before it can show
    // anything but the placeholder.
    static QByteArray png()
    {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }
};

TEST_F(RowClicksTest, ClickTargetsOfARow)
{
    // The items are numbered from 1000, so 1000, 1001 and 1002 stand in rows 2, 3 and 4.
    addMany(3);
    auto& w = open();
    w.resize(1280, 900);
    // Title strip, price strip and bidder select the row and fill the pane.
    click(3, Cell::TitleStrip);
    EXPECT_EQ(w.state().iAktZeile, 3);
    EXPECT_EQ(pane("lblArtikelnr"), QStringLiteral("1001"));
    EXPECT_EQ(w.grid()->row(2).back, kWhite);
    EXPECT_EQ(w.grid()->row(3).back, kSelected);
    click(4, Cell::PriceStrip);
    EXPECT_EQ(w.state().iAktZeile, 4);
    click(2, Cell::Bidder);
    EXPECT_EQ(w.state().iAktZeile, 2);
    EXPECT_EQ(pane("lblArtikelnr"), QStringLiteral("1000"));
    // The header's title and bidder sort; the header is never selected.
    click(1, Cell::Title);
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Bezeichnung asc, Endet asc"));
    click(1, Cell::Bidder);
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Höchstbieter asc, Endet asc"));
    // Sorting through the header has left the selection at row 2.
    EXPECT_EQ(w.state().iAktZeile, 2);
    // The mark box: key of view and row, the record and the stored mark follow.
    click(3, Cell::Check);
    // An assertion that ends the test, because front() on an empty list would be undefined.
    ASSERT_EQ(listModel().marks().size(), 1u);
    // The key joins the view "S3" and the row 3.
    EXPECT_EQ(listModel().marks().front().first, QStringLiteral("S33"));
    EXPECT_TRUE(listModel().marks().front().second->bchecked());
    // The table keeps a set flag as -1 and a cleared one as 0.
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("bchecked")), QStringLiteral("-1"));
    EXPECT_EQ(w.state().iAktZeile, 3);
    click(3, Cell::Check);
    EXPECT_TRUE(listModel().marks().empty());
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("bchecked")), QStringLiteral("0"));
    // A double click opens the item page.
    QTest::mouseDClick(w.grid(), Qt::LeftButton, {},
                       w.grid()->cellRect(4, Cell::TitleStrip).center());
    ASSERT_EQ(m_asking.opened.size(), 1);
    EXPECT_TRUE(m_asking.opened.front().contains(QLatin1String("item=1002")));
    EXPECT_EQ(w.state().iAktZeile, 4);
}

// Auction 401 is running and has a bidder; 402 is ended, has none and sorts to row 3 through its
// later end. The popup is shared by all rows, so each click has to switch the entries again for
// the row it hits.
TEST_F(RowClicksTest, RowPopupItemsFollowTheRowAndView)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"), [](cAuktion& a) {
        a.setsHöchstbieter(QStringLiteral("---"));
        a.setbBeendet(true);
        a.setdEndet(kNow.addDays(5));
    });
    auto& w = open();
    w.resize(1280, 900);
    click(2, Cell::TitleStrip, Qt::RightButton);
    EXPECT_TRUE(popupEnabled("keyAktu"));
    EXPECT_TRUE(popupEnabled("keybewertungK"));
    EXPECT_TRUE(popupEnabled("keybeendetalle"));
    EXPECT_FALSE(popupEnabled("keybeendeteinzeln"));
    click(3, Cell::Bidder, Qt::RightButton);
    EXPECT_FALSE(popupEnabled("keyAktu"));
    EXPECT_FALSE(popupEnabled("keybewertungK"));
    EXPECT_TRUE(popupEnabled("keybeendeteinzeln"));
    EXPECT_EQ(w.state().iAktZeile, 3);
    // During a run rows open nothing and keep their selection; the mark box still does.
    w.enableall(false);
    click(2, Cell::TitleStrip, Qt::RightButton);
    EXPECT_EQ(w.state().iAktZeile, 3);
    click(2, Cell::Check, Qt::RightButton);
    EXPECT_EQ(w.state().iAktZeile, 2);
    w.enableall(true);
    // In the ended views both "move" entries are off.
    settings().sTabindex = QStringLiteral("S4");
    // Row 3 offered keybeendeteinzeln before, so finding it off now is the work of the view alone.
    // The click must come after the setting changes.
    w.labBieter_Click(3);
    EXPECT_FALSE(popupEnabled("keybeendetalle"));
    EXPECT_FALSE(popupEnabled("keybeendeteinzeln"));
}

TEST_F(RowClicksTest, SellerPopupActsOnTheRowRightClicked)
{
    addMany(1, QStringLiteral("anna"), 100);
    addMany(1, QStringLiteral("otto"), 200);
    addMany(1, QStringLiteral("hansi"), 300);
    auto& w = open();
    auto* s = w.sellers();
    // Four rows are "Alle" in row 1 and one for each of the three sellers.
    ASSERT_EQ(s->lzeilen2(), 4);
    // Anna is selected first so that the row clicked with the right button differs from the
    // selection; otherwise the address with "userid=otto" would not tell which of the two was
    // used.
    w.labClick2_Click(2);
    ASSERT_EQ(s->row(2).key, QStringLiteral("anna"));
    EXPECT_EQ(w.state().iAktVerkaeufer, 2);
    // The rows are looked up by key instead of relying on the list's order. Rows start at 1, so 0
    // means not found.
    long otto = 0, own = 0;
    for (long r = 1; r <= s->lzeilen2(); ++r) {
        if (s->row(r).key == QLatin1String("otto"))
            otto = r;
        if (s->row(r).key == QLatin1String("hansi"))
            own = r;
    }
    // Right click on otto, then the popup's entries.
    w.labClick2_MouseUp(int(otto), Qt::RightButton, QPoint(10, 10));
    // The popup is gone before its command runs, so the row clicked with the right button has to
    // be remembered beyond the popup's closing.
    closePopups();
    w.runCommand(QStringLiteral("keyalleartikel"), true);
    ASSERT_EQ(m_asking.opened.size(), 1);
    EXPECT_TRUE(m_asking.opened.front().contains(QLatin1String("userid=otto")));
    // "Alle" and the member's own row open no popup.
    for (long row : {1L, own}) {
        w.labClick2_MouseUp(int(row), Qt::RightButton, QPoint(10, 10));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << row;
    }
}

TEST_F(RowClicksTest, MenuClicksRunFromTheTimerOnce)
{
    addMany(2);
    auto& w = open();
    auto* bar = w.menuBar();
    w.tmrMenue_Timer();
    // Both clicks come before the event loop can run the timer. The first key stays pending and
    // the second click is dropped, so the sort order ends up as that of keysort21.
    w.SmartMenuXP1_Click(bar->idOf(QStringLiteral("keysort21")));
    w.SmartMenuXP1_Click(bar->idOf(QStringLiteral("keysort3")));
    EXPECT_EQ(w.pendingMenuKey(), QStringLiteral("keysort21"));
    ASSERT_TRUE(waitFor([&] { return !w.tmrMenue().isActive(); }));
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Bezeichnung desc, Endet asc"));
    EXPECT_TRUE(w.pendingMenuKey().isEmpty());
    // Descending by title puts the later of the two items, 1000 and 1001, in the first row below
    // the header.
    EXPECT_EQ(rowTitle(2), QStringLiteral(" Artikel 1001"));
    // The popup's repeated sort entries act as their keys do.
    auto* pop = w.popups();
    QMenu* sort = pop->menuOf(pop->idOf(QStringLiteral("keysort")));
    ASSERT_TRUE(sort);
    const auto actions = sort->actions();
    // Positions 8 and 9 are used below, counted from 0, so the menu needs at least ten actions;
    // separators count as actions too.
    ASSERT_GE(actions.size(), 10);
    EXPECT_EQ(actions.at(8)->text(), QStringLiteral("nach Höchstbieter"));
    actions.at(8)->trigger();
    // Popup entries run from a timer of their own, tmPopup, so waiting for the menu bar's timer
    // would not do here.
    ASSERT_TRUE(waitFor([&] { return !w.tmPopup().isActive(); }));
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Höchstbieter asc, Endet asc"));
    actions.at(9)->trigger();
    ASSERT_TRUE(waitFor([&] { return !w.tmPopup().isActive(); }));
    EXPECT_EQ(viewState().sSortierung, QStringLiteral(" order by Endet asc"));
    // Dialogs open modally; keys the bar does not carry run nothing from it.
    for (const char* key :
         {"keyOptionen", "keyInfo", "keyLegende", "keyArtikel", "keySuche", "keySucheUser"})
        w.runCommand(QLatin1String(key), false);
    EXPECT_EQ(m_dialogs.size(), 6);
    // The same key is run twice and only the second argument differs: false stands for the menu
    // bar and opens nothing, true stands for the popup and opens the item page.
    w.runCommand(QStringLiteral("keyzurauktion"), false);
    EXPECT_TRUE(m_asking.opened.isEmpty());
    w.runCommand(QStringLiteral("keyzurauktion"), true);
    EXPECT_EQ(m_asking.opened.size(), 1);
}

TEST_F(RowClicksTest, MenuBarItemsAndShortcuts)
{
    auto& w = open();
    auto* bar = w.menuBar();
    // The ampersand belongs to the caption; Qt turns it into the underlined access key.
    EXPECT_EQ(bar->caption(QStringLiteral("keyOptionen")), QStringLiteral("&Optionen"));
    EXPECT_EQ(bar->action(bar->idOf(QStringLiteral("keyrefresh")))->shortcut(),
              QKeySequence(Qt::Key_F5));
    // The shortcuts are read from the actions themselves, so this also shows that the keys lead to
    // valid menu ids.
    EXPECT_EQ(bar->action(bar->idOf(QStringLiteral("keyExit")))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(bar->caption(QStringLiteral("keynewread")),
              QStringLiteral("Alle Auktionen neu einlesen"));
    EXPECT_TRUE(w.popups()->contains(QStringLiteral("keypop4")));
    EXPECT_EQ(w.popups()->caption(QStringLiteral("keybewertungV")),
              QStringLiteral("Bewertungen anzeigen"));
}

TEST_F(RowClicksTest, ExitDuringARunStopsItAndCloses)
{
    store(QStringLiteral("401"));
    m_market.setMode(test::FakeMarketplace::Mode::NeverAnswer);
    auto& w = open();
    w.cmdaktu_Click();
    // Waits until the run has really sent a request. The server never answers it, so the exit
    // comes while the run is still busy; without this wait there might be nothing to stop yet.
    ASSERT_TRUE(m_market.waitForRequests(1));
    w.runCommand(QStringLiteral("keyExit"), false);
    EXPECT_TRUE(viewState().bAbbruch);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RowClicksTest, DetailPaneFields)
{
    // Only category 123 gets a name, so the pane is expected to show the bare number for 456.
    addCategory(123, true, QStringLiteral("Uhren & Schmuck"));
    store(QStringLiteral("401"), [](cAuktion& a) {
        a.setlCat0(123);
        a.setlCat2(456);
        // A price of "0,00", a bid count of -1 and the 1970 date below all stand for a value that
        // is not known, and the pane shows "---" for each.
        a.setsPreis(QStringLiteral("0,00"));
        a.setsSofortkaufen(QStringLiteral("99,00"));
        a.setlGebote(-1);
        a.setsMenge(QStringLiteral("3 von 5"));
        a.setdLetzteAktu(QDateTime(QDate(1970, 11, 19), QTime(0, 0)));
    });
    store(QStringLiteral("402"), [](cAuktion& a) {
        a.setsHöchstbieter(QStringLiteral("---"));
        // An end at midnight is shown as a date without a time, "25.11.2005", while 401 shows
        // "23.11.2005 19:50:10".
        a.setdEndet(QDateTime(kNow.date().addDays(5), QTime(0, 0)));
    });
    // Written straight into the table, and before open(), so that the window reads the flag
    // together with the record.
    run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET bebaycancel = -1 WHERE "
                                 "Artikelnummer = '402'"));
    auto& w = open();
    w.labClick_Click(2);
    EXPECT_EQ(pane("lblArtikelnr"), QStringLiteral("401"));
    EXPECT_EQ(pane("lblPreis"), QStringLiteral("---"));
    EXPECT_EQ(pane("lblsofort"), QStringLiteral("99,00 EUR"));
    EXPECT_EQ(pane("lblGebote"), QStringLiteral("---"));
    EXPECT_EQ(pane("lblMenge"), QStringLiteral("3 von 5"));
    EXPECT_EQ(pane("lblBieter"), QStringLiteral("hans_bieter (42)"));
    EXPECT_EQ(pane("lblVerkauf"), QStringLiteral("vera_verkauf (0)"));
    // A label takes a single ampersand as an access key marker, so the name's own one is doubled
    // to appear as one.
    EXPECT_EQ(pane("lblKategorie"), QStringLiteral("Uhren && Schmuck / 456"));
    EXPECT_EQ(pane("lblEndet"), QStringLiteral("23.11.2005 19:50:10"));
    EXPECT_EQ(pane("lblletzteAktu"), QStringLiteral("---"));
    EXPECT_FALSE(w.info(QStringLiteral("lblBezeichnung"))->font().strikeOut());
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(w.button(QStringLiteral("cmdzurauktion"))->isVisibleTo(&w));
    w.labClick_Click(3);
    EXPECT_EQ(pane("lblBieter"), QStringLiteral("---"));
    EXPECT_EQ(pane("lblPreis"), QStringLiteral("12,50 EUR"));
    EXPECT_EQ(pane("lblEndet"), QStringLiteral("25.11.2005"));
    // A withdrawn auction was last seen when it ended.
    EXPECT_EQ(pane("lblletzteAktu"), QStringLiteral("25.11.2005"));
    EXPECT_EQ(pane("lblKategorie"), QStringLiteral("!!Dieser Artikel wurde von ebay gelöscht!!"));
    EXPECT_TRUE(w.info(QStringLiteral("lblBezeichnung"))->font().strikeOut());
    EXPECT_EQ(w.info(QStringLiteral("lblKategorie"))->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    // Emptying the pane also hides the button and brings back the placeholder, so nothing of the
    // withdrawn auction stays usable.
    w.FillInfoleer();
    EXPECT_EQ(pane("lblArtikelnr"), QString());
    EXPECT_FALSE(w.button(QStringLiteral("cmdzurauktion"))->isVisibleTo(&w));
    EXPECT_TRUE(w.showsPlaceholder());
}

// In a larger desktop font the pane's fixed button keeps its design font and
// shows its caption whole.
TEST_F(RowClicksTest, ZurAuktionCaptionStaysWholeInALargerDesktopFont)
{
    for (const QFont& font : velmora::test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        // Made before open(), so that the window comes up under the larger font, and local to the
        // loop, so that each font ends with its own pass.
        const velmora::test::DesktopFont desktop(font);
        auto& w = open();
        QWidget* zur = w.button(QStringLiteral("cmdzurauktion"));
        ASSERT_NE(zur, nullptr);
        // Room for the frame and a few pixels either side.
        EXPECT_LE(zur->fontMetrics().horizontalAdvance(QStringLiteral("Zur Auktion")) + 12,
                  zur->width());
        EXPECT_LE(zur->fontMetrics().height() + 8, zur->height());
    }
}

// The four auctions sort by their end into rows 2 to 5: a local file, a web address, an address
// with an empty reply and a missing file. For a file that exists only keyQJ is on, for an address
// only keyanzeigen, and for a missing file neither.
TEST_F(RowClicksTest, PictureFromFileFromTheWebAndAfterAFailedDownload)
{
    const QString folder = m_suite.programDir() + QStringLiteral("/bilder/");
    QDir().mkpath(folder);
    settings().sAuktionsbilder = folder;
    const QString local = folder + QStringLiteral("401.png");
    {
        // The inner block closes the file, so its bytes are on disk before the window reads it.
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png());
    }
    m_market.setReply("/pics/402.png", test::FakeMarketplace::httpOk(png(), "image/png"));
    m_market.setReply("/pics/none.png", test::FakeMarketplace::httpOk("", "image/png"));
    store(QStringLiteral("401"), [&](cAuktion& a) { a.setsBild(local); });
    store(QStringLiteral("402"), [&](cAuktion& a) {
        a.setsBild(url(QStringLiteral("/pics/402.png")));
        a.setdEndet(kNow.addDays(4));
    });
    store(QStringLiteral("403"), [&](cAuktion& a) {
        a.setsBild(QStringLiteral("HTTP://127.0.0.1:%1/pics/none.png").arg(m_market.port()));
        a.setdEndet(kNow.addDays(5));
    });
    store(QStringLiteral("404"), [&](cAuktion& a) {
        a.setsBild(folder + QStringLiteral("fehlt.png"));
        a.setdEndet(kNow.addDays(6));
    });
    auto& w = open();
    // Set once more after open(), so the folder holds whatever opening the window did to the
    // settings.
    settings().sAuktionsbilder = folder;
    // From a file: shown, the picture tool offered, nothing to load.
    w.labClick_Click(2);
    EXPECT_FALSE(w.showsPlaceholder());
    EXPECT_FALSE(popupEnabled("keyanzeigen"));
    EXPECT_TRUE(popupEnabled("keyQJ"));
    // From the web: placeholder until loaded, then the stored file.
    w.labClick_Click(3);
    EXPECT_TRUE(w.showsPlaceholder());
    EXPECT_TRUE(popupEnabled("keyanzeigen"));
    EXPECT_FALSE(popupEnabled("keyQJ"));
    // The command returns only when the download is finished, so the checks follow without
    // waiting.
    w.runCommand(QStringLiteral("keyanzeigen"), false);
    EXPECT_FALSE(w.showsPlaceholder());
    EXPECT_EQ(pane("lblBildpfad"), folder + QStringLiteral("402.png"));
    // The path replaces the address in the table as well as in the pane, so the picture counts as
    // local from here on.
    EXPECT_EQ(stored(QStringLiteral("402"), QStringLiteral("Bild")),
              folder + QStringLiteral("402.png"));
    // Loading locks the window and puts its own text in the caption; both must be undone once the
    // picture is there.
    EXPECT_FALSE(w.bGesperrt());
    EXPECT_EQ(caption(), QStringLiteral("Anzeige: 1 - 4 von 4 Auktion(en)"));
    // A second run finds no address left to load and only reports that, without a new download.
    w.runCommand(QStringLiteral("keyanzeigen"), false);
    EXPECT_EQ(m_asking.texts().last(), QStringLiteral("Kein Bild vorhanden oder schon geladen"));
    // A failed download, its address in capitals: the address is never stored as the path.
    w.labClick_Click(4);
    w.runCommand(QStringLiteral("keyanzeigen"), true);
    EXPECT_EQ(m_asking.texts().last(), QStringLiteral("Bild konnte nicht geladen werden!"));
    EXPECT_TRUE(w.showsPlaceholder());
    // The address stays in the record, so the picture can be requested again later.
    EXPECT_TRUE(
        stored(QStringLiteral("403"), QStringLiteral("Bild")).startsWith(QLatin1String("HTTP://")));
    EXPECT_TRUE(pane("lblBildpfad").startsWith(QLatin1String("HTTP://")));
    // A missing file: placeholder, both items off; the picture tool refuses it.
    w.labClick_Click(5);
    EXPECT_TRUE(w.showsPlaceholder());
    EXPECT_FALSE(popupEnabled("keyanzeigen"));
    EXPECT_FALSE(popupEnabled("keyQJ"));
    // Called directly because the menu entry is off for this row; the method checks for a picture
    // itself.
    w.givePictoQB();
    EXPECT_EQ(m_asking.texts().last(), QStringLiteral("Kein Bild vorhanden"));
}

} // namespace
