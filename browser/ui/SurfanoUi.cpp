/*
 * Starts the browser in steps that can end it early: a failed tool inventory or database returns 0
 * before a window exists.
 */
#include "browser/ui/SurfanoUi.h"

#include "browser/core/SurfanoSettings.h"
#include "browser/ui/frmMain.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/program/Program.h"

#include <QApplication>

namespace velmora::browser::ui {

int Main(program::Program& program)
{
    bool go = errors::guard([] {
        VELMORA_PROC("modGlobal", "Sub Main()");
        readToolInventory();
    });
    if (!go)
        return 0;
    // The settings are read anew at every open, as each browser process does.
    db::setSettingsReader([] { errors::guard([] { fnGetPfadeFaktorFromINI(); }); });
    if (!db::InitDB())
        return 0;
    auto* window = new frmMain(program.arguments().join(QLatin1Char(' ')));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own quit on the last closed window is turned off below, so the window's closeEvent ends
    // the event loop, and this flag tells it to.
    window->setQuitOnClose(true);
    QApplication::setQuitOnLastWindowClosed(false);
    window->show();
    window->runLayout();
    return program.exec();
}

} // namespace velmora::browser::ui
