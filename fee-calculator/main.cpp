#include "fee-calculator/ui/Main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Presido"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    return velmora::presido::Main();
}
