#include "common/program/Program.h"
#include "updater/ui/UpdaterUi.h"

int main(int argc, char** argv)
{
    // Renuvik may run more than once, so it claims no single instance.
    velmora::program::Program program(argc, argv, {.name = QStringLiteral("Renuvik")});
    return velmora::updater::Main(program.arguments());
}
