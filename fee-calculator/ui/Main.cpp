/*
 * Names the settings file after the running program and runs the main window until the event loop
 * ends.
 */
#include "fee-calculator/ui/Main.h"

#include "fee-calculator/ui/frmMain.h"

#include "platform/appdir/AppDir.h"
#include "platform/instance/SingleInstance.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora::presido {

QString iniFilePath()
{
    // completeBaseName drops only the last extension, so a program called Presido.exe gets
    // Presido.ini.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(appdir::binDir()).filePath(name + QStringLiteral(".ini"));
}

int Main(instance::SingleInstance& running)
{
    frmMain window(iniFilePath());
    QObject::connect(&running, &instance::SingleInstance::anotherStart, &window, [&window] {
        // Only the minimised flag is cleared; other window states stay.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.show();
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::presido
