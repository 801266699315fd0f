#include "common/data/Globals.h"
#include "common/program/Program.h"
#include "launcher/app/LauncherApp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The web engine, loaded later with the first information page, shares
    // its contexts only when asked before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Velmora"), .memberName = &velmora::data::globals().sStandardUser});
    // The start refuses a second instance itself, with its message.
    velmora::launcher::LauncherApp launcher;
    if (launcher.start(program.arguments(), program.instance()) !=
        velmora::launcher::StartResult::Started)
        return 0;
    return program.exec();
}
