// A bar window on a real X11 display, asked one line at a time: "dock",
// "maximise", "grab <png>", "release", "quit". Each answer is one line.
#include "controls/deskbar/AppBarRegistry.h"
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"
#include "platform/appbar/X11Shell.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace velmora::appbar;
namespace {

// The X window as it is now: Qt may have made it anew since the widget last
// looked.
QString windowId(const QWidget& w)
{
    // Without a native window there is no handle, and the id reads 0.
    return QString::number(w.windowHandle() ? w.windowHandle()->winId() : 0);
}

// Waits (at most a minute) until the window manager has sized the window.
void waitForResize(QWidget& w, QSize from)
{
    QEventLoop loop;
    // The loop is the timer's context object, so a loop that ended early is not touched when the
    // minute is up.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // A changed size alone is not enough: the window must also be exposed. `from` has to be
        // the size set before the request, or the first poll could end the wait.
        if (w.windowHandle() && w.windowHandle()->isExposed() && w.size() != from)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

QString place(const QWidget& w)
{
    // Qt counts a window frame in x and y but not in width and height; the bar is frameless, so
    // the four numbers describe one rectangle.
    return QStringLiteral("%1,%2,%3,%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    X11Shell desktop;
    AppBarRegistry shell(desktop);
    QtAppBarSystem system;
    // The work area comes from the registry instead of the screen's available geometry. The lambda
    // holds `shell` by reference, which works because `shell` is declared before `system` and so
    // outlives it.
    system.setWorkAreaSource([&] { return shell.workArea(); });

    QWidget barWidget;
    barWidget.setWindowFlags(Qt::FramelessWindowHint);
    barWidget.setWindowTitle(QStringLiteral("Velmora"));
    barWidget.setStyleSheet(QStringLiteral("background: #1f4e79; color: white;"));
    auto* layout = new QVBoxLayout(&barWidget);
    // By default a layout forces its own minimum size on a top-level widget; lifting that lets the
    // bar be set as narrow as its dock size demands.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* title = new QLabel(QStringLiteral("Velmora"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    for (const char* text : {"Lotrava", "Quellin", "Zuvaro"})
        layout->addWidget(new QPushButton(QString::fromLatin1(text)));
    layout->addStretch();
    barWidget.setGeometry(200, 200, 81, 300);

    WidgetBarWindow window(&barWidget, system);
    FormAlign bar(shell, system);
    // Lives outside the handlers so that it stays on the desktop after "maximise" has answered.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Nachbar"));

    using Args = QStringList;
    return velmora::test::runPeer({
        {QStringLiteral("dock"),
         [&](const Args&) -> QString {
             // Docked before it shows, as the launcher's bar is.
             dockAsLauncherBar(bar, &window);
             barWidget.show();
             // Pending events run before the id and place are read, so the answer reflects what
             // showing the widget set off.
             QCoreApplication::processEvents();
             return QStringLiteral("docked ") + windowId(barWidget) + QLatin1Char(' ') +
                    place(barWidget);
         }},
        {QStringLiteral("maximise"),
         [&](const Args&) -> QString {
             // The same 200 x 100 is handed to waitForResize as the size to move away from.
             other.resize(200, 100);
             other.showMaximized();
             waitForResize(other, QSize(200, 100));
             return QStringLiteral("maximised ") + windowId(other);
         }},
        {QStringLiteral("grab"),
         [&](const Args& args) -> QString {
             // Window id 0 grabs the whole screen, so panels and other windows are in the picture
             // too.
             const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(args.value(0));
             return saved ? QStringLiteral("grabbed") : QStringLiteral("not grabbed");
         }},
        {QStringLiteral("release"),
         [&](const Args&) -> QString {
             bar.Detach();
             // The id is read after the events that detaching left behind, since the native window
             // may have been replaced.
             QCoreApplication::processEvents();
             return QStringLiteral("released ") + windowId(barWidget);
         }},
        {QStringLiteral("quit"),
         [&](const Args&) -> QString {
             // Quitting is queued for the event loop, so the handler can return its answer first.
             QTimer::singleShot(0, &app, &QApplication::quit);
             return QStringLiteral("quitting");
         }},
    });
}
