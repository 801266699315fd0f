/*
 * Fills the calendar's table with awkward rows and then hands the font sweep one factory per
 * window or window state. The rows have to be stored before open(), because windows take their
 * auctions from the table. The main-window factories each build a window of their own, while the
 * other factories construct their dialogs from the fixture's window, so open() must also come
 * before the sweep.
 */
#include "calendar/tests/WindowFixture.h"

#include "calendar/controls/cal.h"
#include "calendar/ui/Dialogs.h"

#include "common/widgets/frmAbout.h"
#include "controls/button/Zuvaro.h"
#include "controls/button/ZuvaroButtons.h"
#include "controls/countdown-list/CountdownList.h"
#include "testsupport/FontSweep.h"

#include <QLabel>
#include <QProgressBar>

namespace velmora::calendar::test {
namespace {

using Fonts = WindowFixture;

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    // A busy hour with own and others' auctions, so that the cells carry their
    // longest counts, one title past the list's cut, and a few other days.
    for (int i = 0; i < 24; ++i)
        addRow({QString::number(4711000000LL + i),
                QStringLiteral("2026-12-13 10:%1:00").arg(2 * i, 2, 10, QLatin1Char('0')),
                i % 4 == 0 ? QStringLiteral("hansi") : QStringLiteral("verk%1").arg(i)});
    // Ends in the same hour as the 24 rows above, whose minutes run from 00 to 46, so that one
    // hour holds 25 auctions.
    addRow({QStringLiteral("123456789012"), QStringLiteral("2026-12-13 10:59:00")});
    run(QStringLiteral("UPDATE TabAuktionenWatcher SET Bezeichnung = ? WHERE Artikelnummer = ?"),
        {QStringLiteral("Große Wanduhr mit Pendel und Schlagwerk, Eiche massiv, voll "
                        "funktionsfähig, aus Nachlass"),
         QStringLiteral("123456789012")});
    for (int day = 14; day <= 19; ++day)
        addRow(
            {QString::number(4712000000LL + day), QStringLiteral("2026-12-%1 23:30:00").arg(day)});
    open();

    // The window in a view, the busy cell's auctions listed.
    const auto window = [&](int view) {
        // The view is captured by value because the factory runs after the outer lambda has
        // returned; a reference to that parameter would dangle.
        return [&, view] {
            auto w = std::make_unique<ui::frmmain>();
            EXPECT_TRUE(w->Form_Load());
            w->show();
            EXPECT_TRUE(waitFor([&] { return !w->filling(); }));
            w->Tagesansicht(view)->setValue(true);
            w->Tagesansicht_Click(view);
            // Changing the view starts another fill, and the click below needs its finished rows.
            EXPECT_TRUE(waitFor([&] { return !w->filling(); }));
            w->calendario(0)->clickRow(10);
            EXPECT_GT(w->list()->lZeilen(), 1);
            return std::unique_ptr<QWidget>(std::move(w));
        };
    };
    velmora::test::sweepFonts({
        {"frmmain, 2 days", window(1)},
        {"frmmain, 5 days", window(2)},
        {"frmmain, 7 days", window(3)},
        {"frmmain, loading an item",
         [&] {
             // Puts up the text and progress bar of a load by hand, so no marketplace is needed.
             auto w = window(1)();
             auto* main = static_cast<ui::frmmain*>(w.get());
             main->lblinfo()->setText(QStringLiteral("Artikel wird eingelesen....."));
             main->prbStatus()->show();
             return w;
         }},
        {"frmOptionen", [&] { return std::unique_ptr<QWidget>(new ui::frmOptionen(*m_win)); }},
        {"frmartikelinput",
         [&] { return std::unique_ptr<QWidget>(new ui::frmartikelinput(*m_win)); }},
        {"frmAbout",
         [&] {
             return std::unique_ptr<QWidget>(new widgets::frmAbout(m_win.get(), m_win->windowIcon(),
                                                                   QStringLiteral("Dorvimo")));
         }},
    });
}

} // namespace
} // namespace velmora::calendar::test
