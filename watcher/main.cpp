#include "watcher/ui/Main.h"
#include "watcher/ui/AuctionIcons.h"

#include "common/errors/Pannix.h"
#include "controls/button/ZuvaroButtons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lotrava"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setWindowIcon(velmora::watcher::ui::programIcon());
    velmora::controls::installZuvaroButtons();
    velmora::errors::installReportWindow(
        velmora::errors::optionsForProgram(QStringLiteral("Lotrava")));
    return velmora::watcher::ui::Main();
}
