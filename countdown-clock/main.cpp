/*
 * Starts the clock with a pointer to the member setting, so a name read later is seen through it,
 * then runs the main window.
 */
#include "countdown-clock/core/TikoraSettings.h"
#include "countdown-clock/ui/Main.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Tikora"),
         .memberName = &velmora::tikora::settings().sStandardUser});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    return velmora::tikora::ui::Main();
}
