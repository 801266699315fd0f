#include "common/program/ShownReporter.h"

#include <QApplication>
#include <QWidget>

#include <memory>

// The yardstick of the start-up benchmark: a Qt Widgets program that shows one
// window and reports it as Velmora does.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<velmora::program::ShownReporter> shown;
    if (!qEnvironmentVariableIsEmpty("VELMORA_REPORT_SHOWN"))
        shown = std::make_unique<velmora::program::ShownReporter>();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(81, 600);
    window.show();
    return app.exec();
}
