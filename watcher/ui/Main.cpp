/*
 * Starts the program in a fixed order: the desktop is installed first, then the tool inventory is
 * read, then the list window's loader runs, or the splash appears if none was set. A failure in
 * the inventory or the loader ends with exit code 1 before the event loop starts.
 */
#include "watcher/ui/Main.h"

#include "watcher/core/WatcherSettings.h"
#include "watcher/ui/DesktopUi.h"
#include "watcher/ui/frmSplash.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>

namespace velmora::watcher::ui {

namespace {

ListWindowLoader& loader()
{
    // Built on first use, so a loader can be installed even during static initialisation.
    static ListWindowLoader l;
    return l;
}

} // namespace

void setListWindowLoader(ListWindowLoader l)
{
    loader() = std::move(l);
}

int Main()
{
    VELMORA_PROC("modGlobal", "Sub Main()");
    // Static, because setDesktop receives its address.
    static DesktopUi realDesktop;
    setDesktop(&realDesktop);
    VELMORA_LINE;
    if (!errors::guard([] { readToolInventory(); }))
        return 1;

    if (loader()) {
        if (!errors::guard([] { loader()(); }))
            return 1;
    } else {
        auto* splash = new frmSplash;
        splash->show();
        errors::guard([] { fnGetPfadeFaktorFromINI(); });
        QObject::connect(splash, &QObject::destroyed, qApp, &QCoreApplication::quit);
    }
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::watcher::ui
