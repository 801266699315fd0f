/*
 * Builds the program object, starts the launcher and enters the event loop only when the start
 * reports Started; any other result ends the process with 0.
 */
#include "common/data/Globals.h"
#include "common/program/Program.h"
#include "launcher/app/LauncherApp.h"

int main(int argc, char** argv)
{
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
