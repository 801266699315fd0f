#include "fee-calculator/ui/Main.h"

#include "common/program/Program.h"
#include "platform/instance/SingleInstance.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Presido"),
         // The running window comes forward; this start shows nothing, whatever happens.
         .onSecondStart = [](velmora::instance::SingleInstance& running) {
             running.tellRunning(QStringLiteral("show"));
         }});
    if (!program.first())
        return 0;
    return velmora::presido::Main(program.instance());
}
