/*
 * Starts the viewer: the first instance stores the executable's base name as program name and
 * hands over to ui::Main, whose result is the exit code.
 */
#include "template-viewer/ui/Main.h"
#include "template-viewer/core/GlintavoGlobal.h"

#include "common/program/Program.h"

#include <QFileInfo>

int main(int argc, char** argv)
{
    velmora::program::Program program(argc, argv, {.name = QStringLiteral("Glintavo")});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    velmora::glintavo::global().programName =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return velmora::glintavo::ui::Main();
}
