#include "launcher/startup/ShownReporter.h"

#include <QApplication>
#include <QWidget>

// The yardstick of the start-up benchmark: a Qt Widgets program that shows one
// window and reports it as Velmora does.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const velmora::launcher::ShownReporter shown;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(81, 600);
    window.show();
    return app.exec();
}
