/*
 * Loads the main window under the error guard and returns 1 if that fails; otherwise shows it
 * maximized and runs the event loop.
 */
#include "template-viewer/ui/Main.h"

#include "template-viewer/ui/frmMain.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>

namespace velmora::glintavo::ui {

int Main()
{
    VELMORA_PROC("modGlobal", "Sub main()");
    frmMain w;
    if (!errors::guard([&] { w.Form_Load(); }))
        return 1;
    w.showMaximized();
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::glintavo::ui
