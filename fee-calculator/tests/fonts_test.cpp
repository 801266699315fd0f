/*
 * Builds the main window once for each panel, with prices and a photo count typed in, and hands
 * the builders to the font sweep.
 */
#include "fee-calculator/ui/frmMain.h"

#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"
#include "testsupport/TempSuite.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::presido {

namespace {

// The window on one of its three panels, with inputs typed so that every
// sum and frame title shows a value.
std::function<std::unique_ptr<QWidget>()> panel(const test::TempSuite& suite, int i)
{
    // The lambda holds the suite by reference, so the suite must outlive the sweep that calls it.
    // The ini path lies in the suite's own directory.
    return [&suite, i] {
        auto w = std::make_unique<frmMain>(suite.binDir() + QStringLiteral("/Presido.ini"));
        const std::pair<const char*, const char*> inputs[] = {
            {"txtStartpreis", "1.234,00"}, {"txtSofortKaufenPreis", "9.999,00"}, {"txtAnzahlFotos", "12"}};
        for (const auto& [box, text] : inputs) {
            // findChild returns null for an object name it does not find, and that box then stays
            // empty.
            if (auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box)))
                QTest::keyClicks(edit, QString::fromUtf8(text));
        }
        w->showPanel(i);
        return std::unique_ptr<QWidget>(std::move(w));
    };
}

} // namespace

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    const test::TempSuite suite;
    test::sweepFonts({
        {"frmMain, Auktionskosten", panel(suite, 0)},
        {"frmMain, Versandkosten", panel(suite, 1)},
        {"frmMain, Erlösrechnung", panel(suite, 2)},
    });
}

} // namespace velmora::presido
