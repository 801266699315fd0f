/*
 * Stores 300 made-up auctions, opens the real window on them and clicks through its pages, lists,
 * a run and its menus, saving a PNG at each stop. The steps build on one another, so their order
 * decides what a picture shows. Nothing compares the pictures; the assertions cover the run's
 * request and the existence of the menus.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/core/WatcherSave.h"

#include "common/widgets/MenuAdapter.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>

using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

// Pictures of the window for a person to look at, written only when
// $VELMORA_SHOT_DIR names a folder.
class WindowPictureTest : public WindowFixture
{
protected:
    void shoot(const char* name)
    {
        // grab() renders the widget itself, so other windows on the screen stay out of the
        // picture. save() takes the format from the .png suffix.
        m_window->grab().save(QDir(m_dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    QString m_dir = qEnvironmentVariable("VELMORA_SHOT_DIR");
};

TEST_F(WindowPictureTest, PagesViewsAndARun)
{
    if (m_dir.isEmpty())
        GTEST_SKIP() << "no VELMORA_SHOT_DIR";
    for (int i = 0; i < 300; ++i) {
        const QString item = QString::number(220000 + i);
        store(item, [&](cAuktion& a) {
            a.setsBezeichnung(QStringLiteral("Taschenuhr Nr. %1 aus Silber mit Kette und Etui, "
                                             "sehr guter Zustand, Sammlerstück")
                                  .arg(i));
            // End times lie half an hour apart: i = 0 ends 1200 seconds after kNow, i = 1 after
            // 3000.
            a.setdEndet(kNow.addSecs(1800 * (i + 1) - 600));
            a.setsverkauf(i % 3 ? QStringLiteral("vera_verkauf") : QStringLiteral("uhrenhaus_23"));
            // Every fourth auction pairs "---" with 0 bids, so the pictures show rows with and
            // without a bidder.
            a.setsHöchstbieter(i % 4 ? QStringLiteral("hans_bieter") : QStringLiteral("---"));
            a.setlGebote(i % 4 ? i % 9 : 0);
            a.setbNeu(i % 7 == 0);
            a.setbchecked(i % 2 == 0);
        });
        serve(item, itemPage());
    }
    // With no answer ever coming, the run started below is still under way when 05-run is taken
    // and ends through cmdCancel_Click.
    m_market.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
    auto& w = open();
    w.resize(1280, 900);
    w.show();
    shoot("01-start");
    w.cmdnext_Click();
    shoot("02-page2");
    w.cmdFremdelist_Click();
    w.labClick2_Click(2);
    shoot("03-seller");
    w.cmdEigene_Click();
    shoot("04-own-empty");
    w.cmdAllelist_Click();
    w.labClick_Click(5);
    w.cmdaktu_Click();
    ASSERT_TRUE(m_market.waitForRequests(1));
    shoot("05-run");
    w.cmdCancel_Click();
    shoot("06-cancelled");
    // Every menu of the bar and every popup, each on its own.
    const auto menu = [&](velmora::widgets::MenuAdapter* m, const char* key) {
        QMenu* opened = m->menuOf(m->idOf(QLatin1String(key)));
        // A failed assertion leaves just this lambda, so the remaining menus are still tried.
        ASSERT_TRUE(opened) << key;
        // popup() returns at once, where exec() would block until somebody closed the menu.
        opened->popup(QPoint(100, 100));
        opened->grab().save(QDir(m_dir).filePath(QStringLiteral("menu-") + QLatin1String(key) +
                                                 QStringLiteral(".png")));
        opened->close();
    };
    for (const char* key : {"keyEinstellungen", "keyAktion", "keyAnsicht", "keysortmenue",
                            "keyMarkierung", "keyBild"})
        menu(w.menuBar(), key);
    w.labBieter_Click(3);
    for (const char* key : {"keypop1", "keypop2", "keysort", "keypop3", "keypop4"})
        menu(w.popups(), key);
}

} // namespace
