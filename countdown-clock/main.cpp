#include "countdown-clock/ui/Main.h"

#include "common/db/DbMessageBox.h"
#include "common/errors/Pannix.h"
#include "controls/button/ZuvaroButtons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tikora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    velmora::controls::installZuvaroButtons();
    velmora::errors::installReportWindow(
        velmora::errors::optionsForProgram(QStringLiteral("Tikora")));
    velmora::db::installMessageBox();
    return velmora::tikora::ui::Main();
}
