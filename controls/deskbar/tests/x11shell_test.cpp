#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"
#include "platform/appbar/X11Shell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora::appbar;

namespace {

// Two bars of one program on the shell's own bookkeeping (no display needed).
TEST(X11ShellBookkeeping, StripsWorkAreaAndNotifications)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    X11Shell shell;
    QtAppBarSystem system;
    system.setWorkAreaSource([&] { return shell.workArea(); });

    QWidget first;
    QWidget second;
    for (QWidget* w : {&first, &second}) {
        w->setWindowFlags(Qt::FramelessWindowHint);
        w->setGeometry(100, 100, 81, 300);
        w->show();
    }
    WidgetBarWindow firstWindow(&first, system);
    WidgetBarWindow secondWindow(&second, system);
    FormAlign firstBar(shell, system);
    FormAlign secondBar(shell, system);

    dockAsLauncherBar(firstBar, &firstWindow);
    dockAsLauncherBar(secondBar, &secondWindow);
    const int right = screen.right() + 1;
    EXPECT_EQ(first.geometry(), QRect(right - 80, 0, 80, screen.height()));
    EXPECT_EQ(second.geometry(), QRect(right - 160, 0, 80, screen.height())); // inside the first
    EXPECT_EQ(shell.workArea(), (Rect{0, 0, right - 160, screen.height()}));

    // The right edge's auto-hide slot is the first bar's.
    AppBarData query;
    query.uEdge = EdgeRight;
    EXPECT_EQ(quintptr(shell.message(ABM_GETAUTOHIDEBAR, query)), firstWindow.handle());
    query.hWnd = secondWindow.handle();
    query.lParam = -1;
    EXPECT_EQ(shell.message(ABM_SETAUTOHIDEBAR, query), 0);

    // The first bar goes: the second hears of it and takes the outer strip.
    firstBar.setEdge(EdgeNone);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(second.geometry(), QRect(right - 80, 0, 80, screen.height()));
    EXPECT_EQ(shell.workArea(), (Rect{0, 0, right - 80, screen.height()}));

    secondBar.setEdge(EdgeFloat); // floating reserves nothing
    EXPECT_EQ(shell.workArea(), Rect::fromQRect(screen));
    secondBar.Detach();
    AppBarData gone;
    gone.hWnd = secondWindow.handle();
    EXPECT_EQ(shell.message(ABM_SETPOS, gone), 0); // no longer registered
}

} // namespace
