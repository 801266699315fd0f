#include "rating-analysis/ui/Main.h"

#include "common/db/DbMessageBox.h"
#include "common/errors/Pannix.h"
#include "controls/button/ZuvaroButtons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rezumo"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    velmora::controls::installZuvaroButtons();
    velmora::db::installMessageBox();
    velmora::errors::installReportWindow(
        velmora::errors::optionsForProgram(QStringLiteral("Rezumo")));
    return velmora::rating::ui::Main();
}
