#include <QApplication>
#include <QScreen>
#include <QWidget>

// The bar window; the full start-up builds on this.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QWidget bar;
    bar.setObjectName(QStringLiteral("frmmain"));
    bar.setWindowTitle(QStringLiteral("Center"));
    // 1215 twips wide at 15 twips per pixel, full height of the work area, right edge.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    bar.setGeometry(area.right() - 81 + 1, area.top(), 81, area.height());
    bar.setStyleSheet(QStringLiteral("background-color: #F3F3F3;"));
    bar.show();
    return app.exec();
}
