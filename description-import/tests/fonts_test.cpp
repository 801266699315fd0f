/*
 * Hands a font sweep a list of labelled factories, each building one window in the state to be
 * checked: the browser window twice, then the number dialog and the about box. The factories lean
 * on the start page, runtime directory and import object set up before the sweep, so these must
 * outlive it.
 */
#include "description-import/core/DescriptionImport.h"
#include "description-import/tests/HolventoTesting.h"
#include "description-import/ui/frmBrowser.h"
#include "description-import/ui/frmartikelinput.h"

#include "controls/button/ZuvaroButtons.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/frmAbout.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/FontSweep.h"
#include "testsupport/TempSuite.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The window on a 1024 x 768 screen, or as large as a smaller work area
// allows, showing the local start page; no page comes from the network.
std::unique_ptr<QWidget> browser(const QString& status = {})
{
    auto w = std::make_unique<holvento::ui::frmBrowser>();
    // The unique_ptr owns the window; if closing deleted it too, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(widgets::innerWithin(QSize(1024, 768), widgets::frameOf(*w),
                                   widgets::workAreaOf(*w).size()));
    w->show();
    // Feeds a finished page straight to the import, so the status line gets its title without any
    // load; an empty status leaves the start page alone.
    if (!status.isEmpty())
        w->import().documentCompleted(QStringLiteral("<!-- Begin Description -->Kanne"), status);
    return w;
}

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    test::TempSuite suite;
    QTemporaryDir runtime;
    test::ScopedRuntimeDir runtimeDir(runtime.path());
    suite.writeFile(QStringLiteral("anzeige.html"), "<html><body>Start</body></html>");
    // Declared before the import that is built on it, and so destroyed after it.
    holvento::test::QuietPorts ports;
    holvento::DescriptionImport import(ports, runtime.path());

    test::sweepFonts({
        {"frmBrowser, start page", [] { return browser(); }},
        {"frmBrowser, the page title of a loaded item in the status line",
         [] {
             // A long title with umlauts, so that a status line too narrow or too low for its text
             // shows up.
             return browser(QStringLiteral(
                 "Große Wanduhr mit Westminster-Schlagwerk, Eiche, um 1920, voll funktionsfähig, "
                 "mit Schlüssel und Pendel, aus Nachlass, Abholung oder Versand, Gehäuse mit kleinen "
                 "Gebrauchsspuren, Zifferblatt und Zeiger original, Glas ohne Sprünge | eBay"));
         }},
        {"frmartikelinput", [&import] { return std::make_unique<holvento::ui::frmartikelinput>(import, nullptr); }},
        {"frmAbout", [] { return std::make_unique<widgets::frmAbout>(); }},
    });
}

} // namespace
