/*
 * Builds the watcher's windows in several states and hands them to a font sweep that checks
 * whether their texts are shown whole. The auctions are stored first, since the main window reads
 * them in Form_Load. Each case is a name and a function that makes the window, so a window is
 * built only when the sweep asks for it, and the sweep then owns it.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/core/WatcherState.h"
#include "watcher/dialogs/frmVerkaufinput.h"
#include "watcher/dialogs/frmartikelinput.h"
#include "watcher/dialogs/frmsuche.h"
#include "watcher/ui/AuctionIcons.h"
#include "watcher/ui/frmLegende.h"
#include "watcher/ui/frmOptionen.h"
#include "watcher/ui/frmSplash.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/frmmain.h"

#include "controls/button/ZuvaroButtons.h"
#include "common/widgets/frmAbout.h"
#include "testsupport/FontSweep.h"

#include <QDialog>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class Fonts : public WindowFixture
{
protected:
    // The watch window as a user sees it on a 1280 x 800 screen, after `then`;
    // on a laptop's desk, maximized as the program opens it.
    test::WindowCase mainWindow(std::string name, std::function<void(window::frmmain&)> then = {})
    {
        // `then` is captured by copy, because the function is called after mainWindow has
        // returned.
        return {std::move(name), [this, then] {
                    auto w = std::make_unique<window::frmmain>();
                    // Stands in for the real connection check and, on the next line, for modal
                    // dialogs, which would otherwise wait for a user.
                    w->ping = [] { return true; };
                    w->showModal = [](QDialog&) {};
                    w->Form_Load();
                    if (!test::onLaptopDesk()) {
                        // Leaves the maximized state first, so that the size given next is the one
                        // the window really has.
                        w->showNormal();
                        w->resize(1280, 800);
                    }
                    // Comes after the loading and the resizing, so the step finds the rows there
                    // and the window in its final size.
                    if (then)
                        then(*w);
                    return std::unique_ptr<QWidget>(std::move(w));
                }};
    }

    template <typename Make>
    static test::WindowCase dialog(std::string name, Make make)
    {
        // Turns the differing dialog types into the one type a case returns, and takes over the
        // object that `make` created with new.
        return {std::move(name), [make] { return std::unique_ptr<QWidget>(make()); }};
    }
};

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    // Installed before the first window is built, so that the windows measured have the suite's
    // buttons.
    controls::installZuvaroButtons();
    // Rows whose texts run as long as the list lets them: a shortened title and
    // high bidder, a withdrawn auction, a sale of several pieces, a seller with
    // a long name and a big rating count, and an ended auction.
    store(QStringLiteral("3001234567"), [](cAuktion& a) {
        a.setsBezeichnung(QStringLiteral("Große Wanduhr mit Westminster-Schlagwerk, Eiche, um 1920 WOW"));
        a.setsHöchstbieter(QStringLiteral("wilhelmine_mustermann_1"));
        a.setlBewertungK(12345);
        a.setsPreis(QStringLiteral("12.345,67"));
        a.setlGebote(108);
        a.setsverkauf(QStringLiteral("antiquitaeten_haendler_m"));
        a.setlBewertungV(98765);
        a.setbNeu(true);
    });
    store(QStringLiteral("3001234568"), [](cAuktion& a) {
        a.setbEbaycancel(true);
        // Ends on 22.11. at 01:51:09, which leaves 1 day, 6 hours and 59 seconds by the standing
        // clock.
        a.setdEndet(kNow.addSecs(3600 * 30 + 59));
    });
    store(QStringLiteral("3001234569"), [](cAuktion& a) {
        a.setlGebote(-1);
        a.setsMenge(QStringLiteral("5 von 10"));
        a.setsPreis(QStringLiteral("0,00"));
        a.setsSofortkaufen(QStringLiteral("1.999,00"));
    });
    store(QStringLiteral("3001234570"), [](cAuktion& a) {
        a.setsHöchstbieter(QStringLiteral("---"));
        // Ended a minute before the standing clock, and flagged as ended to match.
        a.setdEndet(kNow.addSecs(-60));
        a.setbBeendet(true);
    });
    // Written straight into the table, so it has just the columns addRow fills, unlike the stored
    // auctions that start from an item page.
    addRow({.item = QStringLiteral("3001234571"), .end = kNow.addDays(-2), .redlist = true, .ended = true});
    const QList<CategoryEntry> categories = {
        {QStringLiteral("Antiquitäten & Kunst"), QStringLiteral("353")},
        {QStringLiteral("Briefmarken"), QStringLiteral("260")},
        {QStringLiteral("Uhren & Schmuck"), QStringLiteral("281")}};

    test::sweepFonts({
        dialog("frmSplash", [] { return new ui::frmSplash; }),
        dialog("frmOptionen", [] { return new ui::frmOptionen; }),
        dialog("frmLegende", [] { return new ui::frmLegende; }),
        dialog("frmsuche", [categories] { return new ui::frmsuche(categories); }),
        dialog("frmartikelinput", [this] { return new ui::frmartikelinput(m_driver); }),
        dialog("frmVerkaufinput", [] { return new ui::frmVerkaufinput; }),
        dialog("frmAbout", [] { return new widgets::frmAbout(nullptr, ui::programIcon()); }),
        mainWindow("frmmain, all auctions, a refresh running"),
        mainWindow("frmmain, all auctions",
                   [](window::frmmain& w) {
                       // Form_Load has started a refresh, which the first case leaves running;
                       // this and the later cases cancel it, so their view stands still.
                       w.cmdCancel_Click();
                       // List rows count from 2, so this is the second auction shown.
                       w.labBezeichnung_Click(3);
                   }),
        mainWindow("frmmain, a withdrawn auction in the detail pane",
                   [](window::frmmain& w) {
                       w.cmdCancel_Click();
                       // Shows the full list first, so the withdrawn auction is among the rows
                       // searched.
                       w.cmdAllelist_Click();
                       for (long row = 2; row <= w.lZeilen(); ++row) {
                           // Found by its item number, so the case does not depend on how the list
                           // is sorted. lZeilen is the number of the last row, hence the loop
                           // includes it.
                           if (w.grid()->row(row).tag == QLatin1String("3001234568"))
                               w.labBezeichnung_Click(row);
                       }
                   }),
        mainWindow("frmmain, one seller chosen",
                   [](window::frmmain& w) {
                       w.cmdCancel_Click();
                       w.labClick2_Click(2);
                   }),
        mainWindow("frmmain, ended auctions",
                   [](window::frmmain& w) {
                       w.cmdCancel_Click();
                       w.cmdendelist_Click();
                   }),
        mainWindow("frmmain, a long status line",
                   [](window::frmmain& w) {
                       w.cmdCancel_Click();
                       // Set after the cancel, so that a text written while cancelling cannot
                       // replace it.
                       watcherState().setCaption(
                           QStringLiteral("Anzeige: 1001 - 1100 von 12345 Auktion(en)"));
                   }),
    });
}

} // namespace
