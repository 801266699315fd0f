#include "template-viewer/ui/Main.h"

#include "template-viewer/ui/frmMain.h"

#include "common/errors/ErrorReporter.h"

#include <QApplication>

namespace velmora::glintavo::ui {

int Main()
{
    VELMORA_PROC("modGlobal", "Sub main()");
    frmMain w;
    if (!errors::guard([&] { w.Form_Load(); }))
        return 1;
    w.showMaximized();
    return QApplication::exec();
}

} // namespace velmora::glintavo::ui
