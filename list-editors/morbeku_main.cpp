#include "list-editors/ui/RunEditor.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(argc, argv, {.name = QStringLiteral("Morbeku")});
    // A second start ends without a word; the running window stays as it is.
    if (!program.first())
        return 0;
    return velmora::listeditors::ui::runEditor(velmora::listeditors::ListKind::Bidders, program);
}
