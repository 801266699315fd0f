#include "browser/core/SurfanoSettings.h"
#include "browser/ui/SurfanoUi.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    // Several browsers may run at once: no single instance is claimed.
    velmora::program::Program program(
        argc, argv,
        {.name = QStringLiteral("Surfano"),
         .memberName = &velmora::browser::settings().sStandardUser});
    return velmora::browser::ui::Main(program);
}
