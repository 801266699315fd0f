/*
 * Sets up the program's shared hooks, loads the main window and runs the event loop. The settings
 * reader and the dialog hooks are in place before frmmain is created, and a failed load returns 1
 * without showing the window.
 */
#include "countdown-clock/ui/Main.h"
#include "countdown-clock/ui/frmOptionen.h"
#include "countdown-clock/ui/frmartikelinput.h"
#include "countdown-clock/ui/frmmain.h"

#include "countdown-clock/core/TikoraSettings.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/widgets/frmAbout.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>

namespace velmora::tikora::ui {

int Main()
{
    VELMORA_PROC("modGlobal", "Sub main()");
    db::setSettingsReader([] { fnGetPfadeFaktorFromINI(); });
    Desktop& d = desktop();
    d.showOptions = [](QWidget* parent) { frmOptionen(parent).exec(); };
    d.showAbout = [](QWidget* parent) { widgets::frmAbout(parent).exec(); };
    // The cast needs a frmmain as parent; runCommand passes itself.
    d.showArtikelInput = [](QWidget* parent) {
        frmartikelinput(*static_cast<frmmain*>(parent)).exec();
    };
    // Closing a window does not end the loop; frmmain::closeEvent calls quit().
    QApplication::setQuitOnLastWindowClosed(false);
    frmmain w;
    bool loaded = false;
    if (!errors::guard([&] { loaded = w.Form_Load(); }) || !loaded)
        return 1;
    w.showMaximized();
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::tikora::ui
