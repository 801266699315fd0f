/*
 * Starts the mail manager: sets up the program object, opens the user interface and runs the event
 * loop.
 */
#include "mail-manager/ui/Postelo.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(
        argc, argv, {.name = QStringLiteral("Postelo"), .icon = &velmora::postelo::ui::programIcon});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    velmora::postelo::ui::Main();
    return program.exec();
}
