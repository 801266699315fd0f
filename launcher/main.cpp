#include "common/data/WatcherTable.h"
#include "common/db/DbMessageBox.h"
#include "common/db/modData.h"
#include "common/errors/Pannix.h"
#include "controls/button/ZuvaroButtons.h"
#include "launcher/startup/ShownReporter.h"
#include "launcher/startup/StartupUi.h"
#include "launcher/startup/modGlobal.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    velmora::errors::installReportWindow(
        velmora::errors::optionsForProgram(QStringLiteral("Velmora")));
    velmora::db::installMessageBox();
    velmora::controls::installZuvaroButtons();
    // The auction records compare with the launcher's member name.
    velmora::launcher::useLauncherStandardUser();

    const velmora::launcher::ShownReporter shown;
    velmora::instance::SingleInstance instance(QStringLiteral("Velmora"));
    velmora::launcher::StartupUi ui;
    const auto started = velmora::launcher::Main(app.arguments().mid(1), ui, instance);
    if (started != velmora::launcher::StartResult::Started)
        return 0;
    const int rc = app.exec();
    velmora::db::CloseDB();
    return rc;
}
