/*
 * Drives a real widget through WidgetBarWindow and FormAlign with hand-made events, while the
 * shell and the system are fakes. The tests dock the bar, send mouse, timer or shell events, and
 * then check the widget's geometry and flags, the bar's state and the recorded shell messages. The
 * fake cursor and button are set together with each mouse event, so both sources tell the same
 * story.
 */
#include "controls/deskbar/FakeShell.h"
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora::appbar;

namespace {

// Counts what reaches the widget itself, so a test can tell events the binding kept from those it
// passed on.
class BarWidget : public QWidget
{
public:
    int presses = 0;
    int ownEvents = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Type(QEvent::User + 1))
            ++ownEvents;
        return QWidget::event(e);
    }
};

// A bar widget on an 800 x 600 screen, bound to a recording shell.
class WidgetBar : public ::testing::Test
{
protected:
    WidgetBar()
    {
        system.screen = QSize(800, 600);
        system.work = Rect{0, 0, 800, 600};
        widget.setWindowFlags(Qt::FramelessWindowHint); // the launcher's bar has no border
        // This size comes back when the bar floats: the drag tests expect 81 x 300 again.
        widget.setGeometry(100, 100, 81, 300);
        widget.show();
    }

    void mouse(QEvent::Type type, QPoint global, bool down)
    {
        // The fake system is updated before the event goes out, so code that asks it while
        // handling the event finds the matching button and cursor.
        system.left = down;
        system.setCursor(global.x(), global.y());
        // As in Qt's own events, a move names no button of its own and shows the held one only in
        // the button set; a release leaves that set empty.
        QMouseEvent e(type, widget.mapFromGlobal(QPointF(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &e);
    }
    // One move jumps straight to the target; no points in between are sent.
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from, true);
        mouse(QEvent::MouseMove, to, true);
        mouse(QEvent::MouseButtonRelease, to, false);
    }

    // The order matters: window points to widget and bar is given shell and system, so these are
    // built first and destroyed last.
    fake::FakeShell shell;
    fake::FakeSystem system;
    BarWidget widget;
    WidgetBarWindow window{&widget, system};
    FormAlign bar{shell, system};
};

TEST_F(WidgetBar, DockedRightAsTheLauncherSetsItUp)
{
    dockAsLauncherBar(bar, &window);
    EXPECT_EQ(widget.geometry(), QRect(720, 0, 80, 600));
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(widget.windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no taskbar button
    EXPECT_TRUE(widget.isVisible());
    EXPECT_EQ(bar.HorzDockSize(), 81);
}

TEST_F(WidgetBar, RepeatedBindingRoutesEachEventOnce)
{
    // If repeated binding stacked up handlers, the counts below would come out above one.
    for (int i = 0; i < 11; ++i)
        dockAsLauncherBar(bar, &window);
    QEvent own(QEvent::Type(QEvent::User + 1));
    QApplication::sendEvent(&widget, &own);
    EXPECT_EQ(widget.ownEvents, 1);

    shell.clear();
    AppBarCallbackEvent changed(ABN_POSCHANGED, 0);
    QApplication::sendEvent(&widget, &changed);
    EXPECT_EQ(shell.messages().count(ABM_SETPOS), 1);

    // Pressing the body starts a drag; the widget's own handling does not see it.
    mouse(QEvent::MouseButtonPress, QPoint(760, 300), true);
    mouse(QEvent::MouseButtonRelease, QPoint(760, 300), false);
    EXPECT_EQ(widget.presses, 0);

    // After Detach the shell callback causes no shell call, and a press reaches the widget again.
    bar.Detach();
    shell.clear();
    QApplication::sendEvent(&widget, &changed);
    EXPECT_TRUE(shell.calls.isEmpty());
    mouse(QEvent::MouseButtonPress, QPoint(760, 300), true);
    mouse(QEvent::MouseButtonRelease, QPoint(760, 300), false);
    EXPECT_EQ(widget.presses, 1);
    QApplication::sendEvent(&widget, &own);
    // One event from before Detach and one from after it.
    EXPECT_EQ(widget.ownEvents, 2);
}

TEST_F(WidgetBar, DragOffTheEdgeAndBack)
{
    dockAsLauncherBar(bar, &window);
    drag(QPoint(760, 300), QPoint(400, 300));
    EXPECT_EQ(bar.Edge(), EdgeFloat);
    // The floating bar is centred on the pointer across its width: 400 - 81 / 2 = 360. Its top is
    // at the pointer's height, 300.
    EXPECT_EQ(widget.geometry(), QRect(360, 300, 81, 300));
    EXPECT_FALSE(widget.windowFlags().testFlag(Qt::FramelessWindowHint));

    drag(QPoint(400, 400), QPoint(799, 300));
    EXPECT_EQ(bar.Edge(), EdgeRight);
    EXPECT_EQ(widget.geometry(), QRect(720, 0, 80, 600));

    // Dragged to the middle near the bottom: kept on the screen.
    drag(QPoint(760, 300), QPoint(400, 580));
    EXPECT_EQ(bar.Edge(), EdgeFloat);
    // With its top at 580 the bar would end at 880, so it is moved up to 600 - 300 = 300.
    EXPECT_EQ(widget.geometry(), QRect(360, 300, 81, 300));
}

TEST_F(WidgetBar, SizingAcrossTheInnerSide)
{
    dockAsLauncherBar(bar, &window);
    drag(QPoint(721, 300), QPoint(700, 320)); // the left band of a bar docked right
    // The pointer goes 21 pixels to the left, so the width grows from 80 to 101 and the left side
    // moves from 720 to 699.
    EXPECT_EQ(bar.VertDockSize(), 101);
    EXPECT_EQ(widget.geometry(), QRect(699, 0, 101, 600));

    bar.setMaxVertDockSize(120); // the tracking limit holds
    // Without the limit, 100 more pixels would give 201.
    drag(QPoint(700, 300), QPoint(600, 300));
    EXPECT_EQ(bar.VertDockSize(), 120);

    drag(QPoint(798, 300), QPoint(780, 300)); // the outer band does not size
    EXPECT_EQ(bar.VertDockSize(), 120);
    EXPECT_EQ(bar.Edge(), EdgeRight);
}

TEST_F(WidgetBar, ControlsKeepTheirClicksAndTimerAndFrameMovesReachTheBar)
{
    QPushButton button(&widget);
    button.setGeometry(10, 10, 50, 30);
    button.show();
    dockAsLauncherBar(bar, &window);
    shell.clear();
    // The press goes to the child button, not to the bar's body, so no drag may start and the
    // shell must stay silent.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_EQ(bar.Edge(), EdgeRight);

    // Without sliding, the new place can be checked right after the call.
    bar.setSlideEffect(false);
    bar.setAutoHide(true);
    bar.setEdge(EdgeRight);
    EXPECT_EQ(widget.geometry().left(), 798);          // hidden, two pixels in sight
    mouse(QEvent::MouseMove, QPoint(799, 300), false); // over the frame band
    EXPECT_EQ(widget.geometry().left(), 720);
    // The cursor leaves the bar before the tick, so the tick finds it outside and the bar hides
    // again.
    system.setCursor(100, 300);
    QTimerEvent tick(4711);
    QApplication::sendEvent(&widget, &tick);
    EXPECT_EQ(widget.geometry().left(), 798);
}

} // namespace
