/*
 * Sets the application-wide proxy before the browser window is created, shows that window, then
 * calls its makeconnection and hands control to the event loop.
 */
#include "description-import/core/DescriptionImport.h"
#include "description-import/ui/frmBrowser.h"

#include "common/program/Program.h"

int main(int argc, char** argv)
{
    velmora::program::Program program(argc, argv, {.name = QStringLiteral("Holvento")});
    // A second start ends without a word.
    if (!program.first())
        return 0;
    velmora::holvento::useSuiteProxy();
    auto* window = new velmora::holvento::ui::frmBrowser;
    window->showMaximized();
    window->makeconnection();
    return program.exec();
}
