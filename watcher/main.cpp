/*
 * Builds the program object, which outlives the whole run of Main(), and passes Main()'s result on
 * as the exit code.
 */
#include "watcher/ui/AuctionIcons.h"
#include "watcher/ui/Main.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Lotrava"), .icon = &velmora::watcher::ui::programIcon});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    return velmora::watcher::ui::Main();
}
