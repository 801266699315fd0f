/*
 * Checks how an auction record becomes a list row, and how the open window recolours, ticks,
 * counts down and scrolls its two lists. The GridRowTest cases work on plain values: record()
 * makes a cAuktion, recordRow() builds a GridRow from it and rewriteRow() updates such a row. The
 * GridTest cases need a window, so they store or append rows around open() and read back the lists
 * or the stored columns. In the auction grid row 1 is the header and the first record is row 2;
 * the seller list starts at row 1 without one.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/GridRow.h"
#include "watcher/window/SellerList.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>

using namespace velmora::watcher;
using namespace velmora::watcher::fakes;
using window::GridRow;

namespace {

// Gives a plain watched auction, with "---" for the missing buy-it-now price and quantity. The
// change runs after these defaults, so a case names just the fields it is about.
cAuktion record(const std::function<void(cAuktion&)>& change = {})
{
    cAuktion a;
    a.setsArtikelnummer(QStringLiteral("4711"));
    a.setsBezeichnung(QStringLiteral("Taschenuhr"));
    a.setsPreis(QStringLiteral("12,50"));
    a.setsSofortkaufen(QStringLiteral("---"));
    a.setlGebote(3);
    a.setsHöchstbieter(QStringLiteral("bieter"));
    a.setlBewertungK(42);
    a.setsverkauf(QStringLiteral("otto"));
    a.setsMenge(QStringLiteral("---"));
    // A case without a change passes an empty std::function, and calling that would throw.
    if (change)
        change(a);
    return a;
}

TEST(GridRowTest, TextsOfARowAsBuilt)
{
    struct Case
    {
        const char* name;
        std::function<void(cAuktion&)> change;
        // Null for the two long titles: the loop skips them and they are compared after it.
        const char* title;
        const char* price;
        const char* bids;
        const char* bidder;
    } cases[] = {
        {"plain", {}, " Taschenuhr", "12,50 ", "3", " bieter (42)"},
        {"no price shows buy-it-now",
         [](cAuktion& a) {
             // A price of 0,00 counts as no price, so the buy-it-now price takes the cell. With
             // both missing, as in the next case, the cell shows "---".
             a.setsPreis(QStringLiteral("0,00"));
             a.setsSofortkaufen(QStringLiteral("99,00"));
         },
         " Taschenuhr", "99,00 ", "3", " bieter (42)"},
        {"no price, no buy-it-now", [](cAuktion& a) { a.setsPreis(QString()); }, " Taschenuhr",
         "--- ", "3", " bieter (42)"},
        {"no bidder", [](cAuktion& a) { a.setsHöchstbieter(QStringLiteral("---")); }, " Taschenuhr",
         "12,50 ", "3", " ---"},
        {"quantities",
         [](cAuktion& a) {
             // With -1 bids the cell shows the quantity instead: "3 von 10" becomes "3/10", while
             // the "---" from record() gives "--" in the case after.
             a.setlGebote(-1);
             a.setsMenge(QStringLiteral("3 von 10"));
         },
         " Taschenuhr", "12,50 ", "3/10", " bieter (42)"},
        {"quantities unknown", [](cAuktion& a) { a.setlGebote(-1); }, " Taschenuhr", "12,50 ", "--",
         " bieter (42)"},
        {"title of 52", [](cAuktion& a) { a.setsBezeichnung(QString(52, QLatin1Char('x'))); },
         nullptr, "12,50 ", "3", " bieter (42)"},
        {"title of 53", [](cAuktion& a) { a.setsBezeichnung(QString(53, QLatin1Char('x'))); },
         nullptr, "12,50 ", "3", " bieter (42)"},
        {"bidder of 23", [](cAuktion& a) { a.setsHöchstbieter(QString(23, QLatin1Char('b'))); },
         " Taschenuhr", "12,50 ", "3", " bbbbbbbbbbbbbbbbbbb... (42)"},
        {"bidder of 22", [](cAuktion& a) { a.setsHöchstbieter(QString(22, QLatin1Char('b'))); },
         " Taschenuhr", "12,50 ", "3", " bbbbbbbbbbbbbbbbbbbbbb (42)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cAuktion a = record(c.change);
        const GridRow row = window::recordRow(a);
        if (c.title) {
            EXPECT_EQ(row.title, QString::fromUtf8(c.title));
        }
        EXPECT_EQ(row.price, QString::fromUtf8(c.price));
        EXPECT_EQ(row.bids, QString::fromUtf8(c.bids));
        EXPECT_EQ(row.bidder, QString::fromUtf8(c.bidder));
        // The tips hold the text uncut and without the leading blank, so a shortened name or title
        // can still be read in full.
        EXPECT_EQ(row.bidderTip, a.sHöchstbieter());
        EXPECT_EQ(row.titleTip, a.sBezeichnung());
        EXPECT_EQ(row.tag, QStringLiteral("4711"));
        EXPECT_TRUE(row.strips);
    }
    // 53 characters are one too many: 49 stay and "..." brings the text back to 52. The leading
    // blank is not counted.
    cAuktion longTitle =
        record([](cAuktion& a) { a.setsBezeichnung(QString(53, QLatin1Char('x'))); });
    EXPECT_EQ(window::recordRow(longTitle).title,
              QLatin1Char(' ') + QString(49, QLatin1Char('x')) + QStringLiteral("..."));
    cAuktion fitting =
        record([](cAuktion& a) { a.setsBezeichnung(QString(52, QLatin1Char('x'))); });
    EXPECT_EQ(window::recordRow(fitting).title, QLatin1Char(' ') + QString(52, QLatin1Char('x')));
}

TEST(GridRowTest, IconsTooltipsAndEndedLook)
{
    EXPECT_EQ(window::iconKey(5), QStringLiteral("biete"));
    EXPECT_EQ(window::iconTipAtBuild(5), QString());
    EXPECT_EQ(window::iconKey(0), QString());
    EXPECT_EQ(window::iconKey(10), QString());
    // Icon 2 has one wording at build and another at rewrite, so the two functions cannot share
    // one text table as it stands.
    EXPECT_EQ(window::iconTipAtBuild(2),
              QStringLiteral("Standard Icon für eigene Auktionen ohne Gebote"));
    EXPECT_EQ(
        window::iconTipAtRewrite(2),
        QStringLiteral("Standard Icon für eigene Auktionen wo noch keine Gebote abgegeben wurden"));
    EXPECT_EQ(window::iconTipAtBuild(9), QStringLiteral("Dies ist eine Sofort-Kaufen Auktion."));
    cAuktion watched = record();
    GridRow row = window::recordRow(watched);
    EXPECT_EQ(row.icon, 4);
    EXPECT_EQ(row.iconTip, QStringLiteral("Diese Auktion wird beobachtet."));
    EXPECT_TRUE(row.checkVisible);
    EXPECT_FALSE(row.placeVisible);
    cAuktion ended = record([](cAuktion& a) {
        a.setbBeendet(true);
        a.setbEbaycancel(true);
    });
    row = window::recordRow(ended);
    EXPECT_FALSE(row.checkVisible);
    EXPECT_TRUE(row.placeVisible);
    EXPECT_TRUE(row.strike);
    // The present time is handed in, so the tick rules do not depend on the real clock.
    const QDateTime now(QDate(2005, 11, 20), QTime(12, 0));
    // The ended flag wins over the date: this record is a day over and starts unticked, while the
    // unflagged one below, a second over, starts ticked.
    ended.setdEndet(now.addDays(-1));
    EXPECT_FALSE(window::startsTicked(ended, wallClockMsecs(now)));
    cAuktion past = record([&](cAuktion& a) { a.setdEndet(now.addSecs(-1)); });
    EXPECT_TRUE(window::startsTicked(past, wallClockMsecs(now)));
    // While the end is still ahead, the stored mark decides the tick.
    cAuktion marked = record([&](cAuktion& a) {
        a.setdEndet(now.addDays(1));
        a.setbchecked(true);
    });
    EXPECT_TRUE(window::startsTicked(marked, wallClockMsecs(now)));
    marked.setbchecked(false);
    EXPECT_FALSE(window::startsTicked(marked, wallClockMsecs(now)));
}

TEST(GridRowTest, RewriteKeepsTitleAndPowerOrBuyItNowIcons)
{
    cAuktion a = record();
    GridRow row = window::recordRow(a);
    // Planted values that differ from the 4 and its tip set by recordRow(); finding them again
    // shows that the rewrite left both alone.
    row.icon = 8;
    row.iconTip = QStringLiteral("alt");
    a.setsSofortkaufen(QStringLiteral("50,00"));
    a.setsHöchstbieter(QStringLiteral("---"));
    a.setlGebote(0);
    // Watched with a buy-it-now price and no bids: icon 9, which a rewrite leaves alone.
    window::rewriteRow(row, a);
    EXPECT_EQ(row.icon, 8);
    EXPECT_EQ(row.iconTip, QStringLiteral("alt"));
    // A rewrite writes the bidder without the leading blank that a build puts before it.
    EXPECT_EQ(row.bidder, QStringLiteral("---"));
    EXPECT_EQ(row.bidderTip, QStringLiteral("---"));
    a.setsSofortkaufen(QStringLiteral("---"));
    a.setsHöchstbieter(QStringLiteral("neuer_bieter_mit_langem_namen"));
    // A rewrite shows "--" for -1 bids even though a quantity is set; a build would show it in the
    // form "3/10".
    a.setlGebote(-1);
    a.setsMenge(QStringLiteral("2 von 5"));
    window::rewriteRow(row, a);
    EXPECT_EQ(row.bidder, QStringLiteral("neuer_bieter_mit_la... (42)"));
    EXPECT_EQ(row.bidderTip, QStringLiteral("neuer_bieter_mit_langem_namen"));
    EXPECT_EQ(row.bids, QStringLiteral("--"));
    EXPECT_EQ(row.price, QStringLiteral("12,50 "));
    // Without the buy-it-now price the record is plainly watched again, so this time the planted 8
    // gives way to 4.
    EXPECT_EQ(row.icon, 4);
    EXPECT_EQ(row.title, QStringLiteral(" Taschenuhr"));
}

class GridTest : public WindowFixture
{
};

TEST_F(GridTest, RowLooksOfTheWindow)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"), [](cAuktion& a) {
        a.setbNeu(true);
        a.setdEndet(kNow.addDays(4));
    });
    auto& w = open();
    auto* g = w.grid();
    // Row 2 is selected; row 3 shows light blue until it is selected.
    EXPECT_EQ(g->row(2).back, kSelected);
    EXPECT_EQ(g->row(3).back, kNewRow);
    // True is stored as -1 and false as 0. Opening the window leaves the flag set; the
    // makeBackground() call with kNewRow clears it in the database.
    EXPECT_EQ(stored(QStringLiteral("402"), QStringLiteral("bneu")), QStringLiteral("-1"));
    makeBackground(3, kNewRow);
    EXPECT_EQ(stored(QStringLiteral("402"), QStringLiteral("bneu")), QStringLiteral("0"));
    // Loading look and back.
    makeItalic(3, true);
    EXPECT_EQ(g->row(3).back, kLoading);
    EXPECT_TRUE(g->row(3).italic);
    // Ending the loading look brings back the light blue the row had before, not white.
    makeItalic(3, false);
    EXPECT_EQ(g->row(3).back, kNewRow);
    EXPECT_FALSE(g->row(3).italic);
    // Ended during a run keeps its tick until the run's end.
    ASSERT_TRUE(g->row(2).checked);
    makeBeendet(2, true);
    EXPECT_TRUE(g->row(2).checked);
    EXPECT_FALSE(g->row(2).checkVisible);
    EXPECT_TRUE(g->row(2).placeVisible);
    // An empty list of item numbers unticks nothing. Naming 401 clears the tick of its row, after
    // which the mark of 402 is the one left.
    makecolQuellin({});
    EXPECT_TRUE(g->row(2).checked);
    makecolQuellin({QStringLiteral("401")});
    EXPECT_FALSE(g->row(2).checked);
    EXPECT_EQ(colMarkiert().size(), 1u);
    // Ended outside a run unticks at once and stores the mark cleared.
    makeBeendet(3, false);
    EXPECT_FALSE(g->row(3).checked);
    EXPECT_TRUE(colMarkiert().empty());
    EXPECT_EQ(stored(QStringLiteral("402"), QStringLiteral("bchecked")), QStringLiteral("0"));
    makestrike(3);
    EXPECT_TRUE(g->row(3).strike);
    // Seller highlight: white makes the cell transparent and keeps the colour.
    w.makeBackground2(1, kSelected);
    w.makeBackground2(1, kWhite);
    EXPECT_FALSE(w.sellers()->row(1).opaque);
    EXPECT_EQ(w.sellers()->row(1).back, kSelected);
}

TEST_F(GridTest, CountdownAcrossADayAndAtTheEnd)
{
    store(QStringLiteral("401"), [](cAuktion& a) { a.setdEndet(kNow.addSecs(86400 + 5)); });
    // Stored second but ending first, so it takes row 2: rows stand in the order of their end.
    store(QStringLiteral("402"), [](cAuktion& a) {
        a.setdEndet(kNow.addSecs(3));
        a.setbBeendet(true);
    });
    auto& w = open();
    auto* g = w.grid();
    ASSERT_EQ(g->row(3).tag, QStringLiteral("401"));
    EXPECT_EQ(g->row(3).time, QStringLiteral("1T  00:00:05 "));
    EXPECT_EQ(g->row(2).time, QStringLiteral("00:00:03 "));
    // Of 86405 seconds 401 has 86395 left, so the day part disappears and 23:59:55 remains; 402 is
    // now 7 seconds over. Calling makeTime() directly saves waiting for a timer.
    m_clock.advanceSecs(10);
    makeTime();
    EXPECT_EQ(g->row(3).time, QStringLiteral("23:59:55 "));
    EXPECT_EQ(g->row(3).fore, 0);
    // Ended and flagged so: red only, its blank cell stays.
    EXPECT_EQ(g->row(2).time, QStringLiteral("beendet "));
    EXPECT_EQ(g->row(2).fore, kRedText);
    EXPECT_FALSE(g->row(2).checkVisible);
    EXPECT_TRUE(colMarkiert().size() == 1u);
    // 86410 seconds have now passed, 5 more than 401 had. It is not flagged as ended, so it keeps
    // its tick and its box is merely disabled.
    m_clock.advanceSecs(86400);
    makeTime();
    EXPECT_EQ(g->row(3).time, QStringLiteral("beendet "));
    EXPECT_TRUE(g->row(3).checked);
    EXPECT_FALSE(g->row(3).checkEnabled);
    EXPECT_TRUE(w.Timer1().isActive());
}

TEST_F(GridTest, ScrollLimitsFollowTheRows)
{
    for (const int n : {0, 1, 10, 100}) {
        SCOPED_TRACE(n);
        // Leaves exactly the n records added next, whatever the pass before stored.
        shared().exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        addMany(n);
        auto& w = open();
        auto* bar = w.grid()->scrListe();
        EXPECT_EQ(bar->minimum(), 1);
        // The bar's value is the number of the top row, and the header counts as one: 10 records
        // give 11. The slider ends at the same number, except that an empty list gives it 10.
        EXPECT_EQ(bar->maximum(), n + 1);
        EXPECT_EQ(w.Slider1()->maximum(), n ? n + 1 : 10);
        bar->setValue(bar->maximum());
        long top = 0;
        w.grid()->cellAt(QPoint(100, 2), &top);
        EXPECT_EQ(top, n + 1);
        // The slider and the bar follow each other.
        w.Slider1()->setValue(1);
        EXPECT_EQ(bar->value(), 1);
        closeWindow();
        // The next pass uses the database again after closeWindow(), so the test stops here if
        // InitDB() fails.
        ASSERT_TRUE(InitDB());
    }
}

TEST_F(GridTest, SellerRowsCountsAndScrolling)
{
    auto& w = open();
    auto* s = w.sellers();
    w.subClearListe2();
    w.subAddListe2(QStringLiteral("40"), QStringLiteral("Verkäufer"), QStringLiteral("Alle"));
    w.subAddListe2(QStringLiteral("1000"), QStringLiteral("otto (5)"), QStringLiteral("otto"));
    w.subAddListe2(QStringLiteral("999"), QStringLiteral("anna (7)"), QStringLiteral("anna"));
    // A count below four digits gets a single leading blank, not padding to a width: "40" becomes
    // " 40".
    EXPECT_EQ(s->row(1).count, QStringLiteral(" 40"));
    EXPECT_TRUE(s->row(1).underline);
    EXPECT_EQ(s->row(2).count, QStringLiteral("1000"));
    EXPECT_EQ(s->row(3).count, QStringLiteral(" 999"));
    EXPECT_EQ(s->row(2).toolTip(), QStringLiteral("1000 :  otto (5)"));
    // Asks whether the bar would show along with its list, which does not depend on the window
    // being on screen.
    EXPECT_FALSE(s->scrListe2()->isVisibleTo(s));
    // Adding v rows to the three makes v + 3, three more than fit. If v were 10, the bar would end
    // at 13 - 10 + 1 = 4, with rows 4 to 13 in view.
    const long v = s->visibleRows();
    for (long i = 4; i <= v + 3; ++i)
        w.subAddListe2(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("x%1").arg(i));
    EXPECT_TRUE(s->scrListe2()->isVisibleTo(s));
    EXPECT_EQ(s->scrListe2()->maximum(), s->lzeilen2() - v + 1);
    s->scrListe2()->setValue(s->scrListe2()->maximum());
    // The last row is shown at or above the bottom edge.
    EXPECT_LE(s->rowRect(s->lzeilen2()).bottom(), s->height());
    EXPECT_GE(s->rowRect(s->lzeilen2() - v + 1).top(), 0);
}

// A left release is what reports a click in both lists, so the release that ends a double click
// has to be swallowed; otherwise one gesture would report both.
TEST(RowListTest, ReleaseEndingADoubleClickIsNoClick)
{
    window::AuctionGrid grid;
    grid.resize(1000, 300);
    grid.append(window::headerRow(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("Z"),
                                  QStringLiteral("G"), QStringLiteral("B")));
    grid.append(GridRow{});
    grid.show();
    window::SellerList sellers;
    sellers.resize(300, 300);
    sellers.append(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("x"));
    sellers.show();
    const struct
    {
        const char* name;
        QWidget* list;
        QPoint at;
        // A QSignalSpy cannot be copied, so each is built in place in the table; it listens from
        // then on, before the first event is sent.
        QSignalSpy clicked, doubleClicked;
    } cases[] = {
        {"auction list", &grid, grid.cellRect(2, window::Cell::Title).center(),
         QSignalSpy(&grid, &window::AuctionGrid::clicked),
         QSignalSpy(&grid, &window::AuctionGrid::doubleClicked)},
        {"seller list", &sellers, sellers.rowRect(1).center(),
         QSignalSpy(&sellers, &window::SellerList::clicked),
         QSignalSpy(&sellers, &window::SellerList::doubleClicked)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // sendEvent() delivers before it returns, so the spies can be read straight afterwards.
        const auto send = [&](QEvent::Type type, Qt::MouseButton button) {
            QMouseEvent e(type, c.at, c.list->mapToGlobal(c.at), button, button, {});
            QApplication::sendEvent(c.list, &e);
        };
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(c.doubleClicked.size(), 1);
        EXPECT_EQ(c.clicked.size(), 0);
        send(QEvent::MouseButtonRelease, Qt::RightButton);
        EXPECT_EQ(c.clicked.size(), 0);
        // The swallowing is over after one left release: this one counts again, even without a
        // press before it.
        send(QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(c.clicked.size(), 1);
    }
}

TEST_F(GridTest, RenderedPageAtNamedPixels)
{
    store(QStringLiteral("401"));
    store(QStringLiteral("402"), [](cAuktion& a) {
        a.setbNeu(true);
        a.setdEndet(kNow.addDays(4));
    });
    auto& w = open();
    w.resize(1280, 900);
    const QImage img = w.grid()->grab().toImage();
    const auto at = [&](long row, window::Cell cell) {
        const QRect r = w.grid()->cellRect(row, cell);
        // Reads near the right edge at mid height to meet the cell's background.
        return img.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(at(2, window::Cell::Price), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(at(3, window::Cell::Price), QColor(192, 192, 255));
    EXPECT_EQ(at(1, window::Cell::Price), QColor(Qt::white));
    // Rows step by 18 pixels but are 17 high, and the pixel left over is the grey line. Row 2
    // starts at 19, so the pixel read here is at 18.
    EXPECT_EQ(img.pixelColor(w.grid()->cellRect(2, window::Cell::Icon).center().x(),
                             w.grid()->cellRect(2, window::Cell::Icon).top() - 1),
              QColor(0x80, 0x80, 0x80));
    // Row n's top at 1 + 18 (n - 1) pixels, 17 high.
    EXPECT_EQ(w.grid()->cellRect(3, window::Cell::Title).top(), 37);
    EXPECT_EQ(w.grid()->cellRect(3, window::Cell::Title).height(), 17);
    EXPECT_EQ(w.grid()->cellRect(3, window::Cell::Title).left(), 22);
}

} // namespace
