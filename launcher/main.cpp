#include "common/data/Globals.h"
#include "common/program/Program.h"
#include "launcher/startup/StartupUi.h"
#include "launcher/startup/modGlobal.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Velmora"), .memberName = &velmora::launcher::globals().sStandardUser});
    // The start refuses a second instance itself, with its message.
    velmora::launcher::StartupUi ui;
    if (velmora::launcher::Main(program.arguments(), ui, program.instance()) !=
        velmora::launcher::StartResult::Started)
        return 0;
    return program.exec();
}
