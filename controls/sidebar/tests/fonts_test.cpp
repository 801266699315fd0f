/*
 * Checks that texts are shown whole in the bar, the About dialog and three property pages. Each
 * case pairs a name with a factory that builds a fresh widget, and the finished list goes to
 * sweepFonts.
 */
#include "controls/button/ZuvaroButtons.h"
#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/SidebarPages.h"
#include "testsupport/FontSweep.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace faltari {

namespace {

// A bar as a host fills it: three menus with long and short captions, the
// second open.
void fill(LaminoBar& bar)
{
    bar.resize(81, 420);
    bar.InitProperties();
    bar.setMenusMax(3);
    // Menus and items count from 1 and these lists from 0, hence the m - 1 and i - 1 below.
    const QStringList captions{QStringLiteral("Kauf/Verkauf"), QStringLiteral("Verkauf"),
                               QStringLiteral("Einstellungen")};
    for (int m = 1; m <= 3; ++m) {
        bar.setMenuCur(m);
        bar.setMenuCaption(captions[m - 1]);
        bar.setMenuItemsMax(4);
        const QStringList items{QStringLiteral("Beobachten"), QStringLiteral("Bastrino"),
                                QStringLiteral("Internet-Update"), QStringLiteral("Info")};
        for (int i = 1; i <= 4; ++i) {
            bar.setMenuItemCur(i);
            bar.setMenuItemCaption(items[i - 1]);
        }
    }
    bar.setMenuCur(2);
    bar.finishAnimation();
}

} // namespace

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    velmora::controls::installZuvaroButtons();
    std::vector<velmora::test::WindowCase> cases{
        {"LaminoBar",
         [] {
             auto w = std::make_unique<LaminoBar>();
             fill(*w);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"dlgAbout", [] { return std::unique_ptr<QWidget>(std::make_unique<dlgAbout>()); }},
    };
    for (int page = 0; page < 3; ++page) {
        // The page number is captured by value because the factory is called after this loop has
        // moved on. Names count from 1, tab indexes from 0.
        cases.push_back({"LaminoBarPropertyPages, page " + std::to_string(page + 1), [page] {
                             // The pages read the control they edit: it goes with them.
                             auto* bar = new LaminoBar();
                             fill(*bar);
                             auto w = std::make_unique<LaminoBarPropertyPages>(bar);
                             // Until here nothing owns the bar; as a child of the dialog it is
                             // deleted along with it.
                             bar->setParent(w.get());
                             // An explicitly hidden child stays hidden when its parent is shown,
                             // so the bar does not appear over the pages.
                             bar->hide();
                             w->findChild<QTabWidget*>()->setCurrentIndex(page);
                             return std::unique_ptr<QWidget>(std::move(w));
                         }});
    }
    velmora::test::sweepFonts(cases);
}

} // namespace faltari
