/*
 * Opens the windows of the clock in the states a user meets and passes them to a sweep that looks
 * at their texts in different fonts. The rows are inserted first, then load() opens the window
 * that serves as parent of the dialogs. The main window cases each build their own window from the
 * same rows.
 */
#include "countdown-clock/tests/TikoraFixture.h"

#include "countdown-clock/ui/frmOptionen.h"
#include "countdown-clock/ui/frmartikelinput.h"

#include "common/widgets/frmAbout.h"
#include "controls/button/ZuvaroButtons.h"
#include "controls/countdown-list/CountdownList.h"
#include "testsupport/FontSweep.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

namespace velmora::tikora::test {
namespace {

using velmora::test::WindowCase;

class Fonts : public TikoraFixture
{
protected:
    // The window as the program opens it, with its list filled.
    std::unique_ptr<ui::frmmain> mainWindow()
    {
        // The list is filled and the window shown before Form_Resize lays it out at the size it
        // really has.
        auto w = std::make_unique<ui::frmmain>();
        EXPECT_TRUE(w->Form_Load());
        w->show();
        w->Form_Resize();
        return w;
    }
};

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    // An ended auction, one of today's long item numbers and a title that
    // runs under the date column.
    addTikora(QStringLiteral("4711000100"), kNow.addSecs(-600), QStringLiteral("hansi"), 0,
              QStringLiteral("Alte Taschenuhr aus Silber"));
    addTikora(QStringLiteral("4711000101"), kNow.addSecs(3600), QStringLiteral("hansi"), 30,
              QStringLiteral("Königsberger Klopse: Kochbuch, Erstausgabe"));
    // Ending exactly one day after the fixed time, this row has the remaining time "1T  00:00:00",
    // the longer form with days.
    addTikora(QStringLiteral("123456789012"), kNow.addSecs(86400), QStringLiteral("hansi"), 15,
              QStringLiteral("Große Wanduhr mit Pendel und Schlagwerk, Eiche massiv, "
                             "voll funktionsfähig, aus Nachlass, nur Abholung in Göttingen"));
    load();

    // Each case is a function that builds its window and hands over ownership, so no state passes
    // from one case to another.
    velmora::test::sweepFonts({
        {"frmmain, first auction marked", [&] { return std::unique_ptr<QWidget>(mainWindow()); }},
        {"frmmain, running auction marked",
         [&] {
             auto w = mainWindow();
             // Row 1 is the header and row 2 the ended auction, so row 3 is the one with an hour
             // left.
             w->list()->labClick_Click(3);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"frmmain, loading an item",
         [&] {
             auto w = mainWindow();
             // The progress bar is shown by hand, since no load runs here.
             w->prbStatus()->show();
             w->prbStatus()->setValue(40);
             w->setWebStatus(QStringLiteral("Artikel wird eingelesen....."));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"frmOptionen", [&] { return std::unique_ptr<QWidget>(new ui::frmOptionen(m_win.get())); }},
        {"frmartikelinput",
         [&] { return std::unique_ptr<QWidget>(new ui::frmartikelinput(*m_win)); }},
        {"frmAbout", [&] { return std::unique_ptr<QWidget>(new widgets::frmAbout(m_win.get())); }},
        {"removal question",
         [&] {
             // The box is built but not executed, so the sweep can look at it without an answer.
             return std::unique_ptr<QWidget>(ui::criticalQuestion(
                 m_win.get(),
                 QStringLiteral("Sind Sie sicher das die beendeten Auktionen aus der Tikora "
                                "entfernt werden sollen?")));
         }},
    });
}

} // namespace
} // namespace velmora::tikora::test
