// A bar window on a real X11 display, steered line by line on stdin:
// "dock", "maximise", "grab <png>", "release", "quit". Each answer is one line.
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"
#include "platform/appbar/X11Shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>

using namespace velmora::appbar;

namespace {

void answer(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Waits (at most a minute) until the window manager has sized the window.
void waitForResize(QWidget& w, QSize from)
{
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (w.windowHandle() && w.windowHandle()->isExposed() && w.size() != from)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    X11Shell shell;
    QtAppBarSystem system;
    system.setWorkAreaSource([&] { return shell.workArea(); });

    QWidget barWidget;
    barWidget.setWindowFlags(Qt::FramelessWindowHint);
    barWidget.setWindowTitle(QStringLiteral("Velmora"));
    barWidget.setStyleSheet(QStringLiteral("background: #1f4e79; color: white;"));
    auto* layout = new QVBoxLayout(&barWidget);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* title = new QLabel(QStringLiteral("Velmora"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    for (const char* text : {"Lotrava", "Quellin", "Zuvaro"})
        layout->addWidget(new QPushButton(QString::fromLatin1(text)));
    layout->addStretch();
    barWidget.setGeometry(200, 200, 81, 300);
    barWidget.show();

    WidgetBarWindow window(&barWidget, system);
    FormAlign bar(shell, system);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Nachbar"));

    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        const QString line = QString::fromUtf8(input.readLine()).trimmed();
        if (line.isEmpty() && input.atEnd()) {
            app.quit();
        } else if (line == QLatin1String("dock")) {
            dockAsLauncherBar(bar, &window);
            QCoreApplication::processEvents();
            answer(QStringLiteral("docked %1 %2,%3,%4,%5")
                       .arg(barWidget.windowHandle()->winId())
                       .arg(barWidget.x())
                       .arg(barWidget.y())
                       .arg(barWidget.width())
                       .arg(barWidget.height()));
        } else if (line == QLatin1String("maximise")) {
            other.resize(200, 100);
            other.showMaximized();
            waitForResize(other, QSize(200, 100));
            answer(QStringLiteral("maximised %1").arg(other.windowHandle()->winId()));
        } else if (line.startsWith(QLatin1String("grab "))) {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(line.mid(5));
            answer(saved ? QStringLiteral("grabbed") : QStringLiteral("not grabbed"));
        } else if (line == QLatin1String("release")) {
            bar.Detach();
            QCoreApplication::processEvents();
            answer(QStringLiteral("released %1").arg(barWidget.windowHandle()->winId()));
        } else if (line == QLatin1String("quit")) {
            app.quit();
        }
    });
    answer(QStringLiteral("ready"));
    return app.exec();
}
