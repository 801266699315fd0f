#include "updater/ui/UpdaterUi.h"

#include "controls/button/ZuvaroButtons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Renuvik"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    velmora::controls::installZuvaroButtons();
    return velmora::updater::Main(QApplication::arguments().mid(1));
}
