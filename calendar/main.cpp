/*
 * Starts the calendar program: reads the clock's path, loads the window and enters the event loop,
 * or returns 1 when Form_Load fails.
 */
#include "calendar/core/DorvimoSettings.h"
#include "calendar/ui/frmmain.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    using namespace velmora;
    // memberName points into the settings object, which still holds its defaults at this moment.
    program::Program program(argc, argv,
                             {.name = QStringLiteral("Dorvimo"),
                              .memberName = &calendar::settings().StandardUser});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    calendar::readTikoraPath();
    calendar::ui::frmmain window;
    if (!window.Form_Load())
        return 1;
    window.show();
    return program.exec();
}
