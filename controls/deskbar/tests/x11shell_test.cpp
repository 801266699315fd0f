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

// The strut goes to the window manager in the screen's own pixels: at a scale
// factor of 2 an 80-pixel bar reserves 160 device pixels over the full height.
TEST(X11ShellStrut, IsGivenInDevicePixels)
{
    const QRect root(0, 0, 640, 512);
    const Rect right{560, 0, 640, 512};
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const auto s = strutFor(EdgeRight, right, root, ratio);
        EXPECT_EQ(s[1], quint32(80 * ratio));
        EXPECT_EQ(s[6], 0u);
        EXPECT_EQ(s[7], quint32(512 * ratio) - 1);
        EXPECT_EQ(s[0] + s[2] + s[3], 0u);
    }
    const auto left = strutFor(EdgeLeft, Rect{0, 10, 80, 500}, root, 2.0);
    EXPECT_EQ(left[0], 160u);
    EXPECT_EQ(left[4], 20u);
    EXPECT_EQ(left[5], 999u);
}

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
