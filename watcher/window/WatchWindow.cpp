/*
 * Registers a loader that creates the watch window, deletes it on close and runs Form_Load, which
 * shows it once InitDB has succeeded.
 */
#include "watcher/window/WatchWindow.h"

#include "watcher/ui/Main.h"
#include "watcher/window/frmmain.h"

#include <QApplication>

namespace velmora::watcher::window {

void installWatchWindow()
{
    ui::setListWindowLoader([] {
        auto* w = new frmmain;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the window ends the program.
        QObject::connect(w, &QObject::destroyed, qApp, &QCoreApplication::quit);
        w->Form_Load();
    });
}

} // namespace velmora::watcher::window
