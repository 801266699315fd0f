#include "rating-analysis/ui/Main.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(argc, argv, {.name = QStringLiteral("Rezumo")});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    return velmora::rating::ui::Main();
}
