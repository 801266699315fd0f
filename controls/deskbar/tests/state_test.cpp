/*
 * Fixes which shell messages and window changes, and in what order, answer binding, edge changes,
 * notifications and activation. Messages and window operations go into one log, which the tests
 * compare as a whole or search for single entries. Extends registers the bar, setEdge then
 * releases the auto-hide slot it holds, claims one at the new edge and places the window, and
 * Detach takes back slot, registration and hook. Clearing the log between steps separates what one
 * call sent from what came before.
 */
#include "controls/deskbar/tests/AppBarFixture.h"

#include "controls/deskbar/modAlign.h"

using namespace velmora::appbar;

namespace {

// Makes string lists that can be joined with + and compared with the log in one go, so an extra,
// absent or misplaced entry fails the test.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromLatin1(t));
    return out;
}

// The search for a slot held by the bar when it holds none: all four edges are asked. A search
// that finds the bar's own slot stops there, so after docking right it ends at edge 2.
const QStringList FreeSlots = lines({"GETAUTOHIDEBAR edge=0", "GETAUTOHIDEBAR edge=1",
                                     "GETAUTOHIDEBAR edge=2", "GETAUTOHIDEBAR edge=3"});

using StateChange = AppBarFixture;

TEST_F(StateChange, ExtendsFloatsAtTheWindowsOwnPlace)
{
    bar.Extends(&window);
    // Floating still sends a position, with an empty rectangle, so that no strip of the screen is
    // reserved.
    EXPECT_EQ(shell.log, lines({"NEW edge=5"}) + FreeSlots +
                             lines({"SETPOS edge=5 rc=0,0,0,0", "topmost", "ACTIVATE edge=5"}));
    EXPECT_EQ(bar.Edge(), EdgeFloat);
    EXPECT_EQ(window.rect, (Rect{100, 100, 181, 400}));
    // The floating rectangle, 0,0,0,0 by default, is taken over from the window when it is bound.
    EXPECT_EQ((Rect{bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()}),
              window.rect);
    EXPECT_EQ(window.windowStyle, FrameBits); // title bar while floating
    EXPECT_EQ(window.exStyle, AppWindowBit);  // and a taskbar button
    EXPECT_TRUE(window.timerRunning);
    // The default slide time also sets the timer's interval.
    EXPECT_EQ(window.timerInterval, 400);
    EXPECT_EQ(window.hookedBar(), &bar);
}

TEST_F(StateChange, DockingRightThenAgainThenDetach)
{
    extend();
    bar.setVertDockSize(80);
    bar.setSlideEffect(false);
    bar.setEdge(EdgeRight);
    // The slot is claimed first, then the whole screen is offered and cut to the dock size: 1024 -
    // 80 is 944. The extended style changes between hide and show, because the taskbar takes note
    // of it when a window is shown. ACTIVATE carries edge=5 though the bar is docked at 2, so that
    // field does not tell the bar's edge there.
    EXPECT_EQ(shell.log,
              FreeSlots + lines({"SETAUTOHIDEBAR edge=2 l=-1", "QUERYPOS edge=2 rc=0,0,1024,768",
                                 "SETPOS edge=2 rc=944,0,1024,768", "move 944,0,1024,768",
                                 "WINDOWPOSCHANGED edge=5", "topmost", "ACTIVATE edge=5", "style=0",
                                 "frame", "hide", "exstyle=0", "show"}));
    EXPECT_EQ(window.rect, (Rect{944, 0, 1024, 768}));
    EXPECT_EQ(shell.autoHide.value(EdgeRight), window.id); // holds the slot though not auto-hide

    // The same edge again: slot released and claimed, position set anew, style kept.
    shell.clear();
    bar.setEdge(EdgeRight);
    // SETAUTOHIDEBAR without l=-1 gives the slot back, with it claims the slot. The window already
    // stands at its place, so no move follows.
    EXPECT_EQ(shell.log, lines({"GETAUTOHIDEBAR edge=0", "GETAUTOHIDEBAR edge=1",
                                "GETAUTOHIDEBAR edge=2", "SETAUTOHIDEBAR edge=2",
                                "SETAUTOHIDEBAR edge=2 l=-1", "QUERYPOS edge=2 rc=0,0,1024,768",
                                "SETPOS edge=2 rc=944,0,1024,768", "topmost", "ACTIVATE edge=5"}));
    EXPECT_TRUE(window.visible);

    shell.clear();
    bar.Detach();
    // The slot is given back before the registration is removed.
    EXPECT_EQ(shell.log,
              lines({"GETAUTOHIDEBAR edge=0", "GETAUTOHIDEBAR edge=1", "GETAUTOHIDEBAR edge=2",
                     "SETAUTOHIDEBAR edge=2", "REMOVE edge=5", "topmost", "ACTIVATE edge=5"}));
    EXPECT_EQ(bar.Edge(), EdgeNone);
    EXPECT_FALSE(window.timerRunning);
    EXPECT_EQ(window.hookedBar(), nullptr);
    // The bar still knows its window after detaching, although the hook is gone.
    EXPECT_EQ(bar.ExtendedForm(), &window);
    EXPECT_TRUE(shell.autoHide.isEmpty());
}

TEST_F(StateChange, FloatingKeepsTheRegistrationWithAnEmptyRectangle)
{
    extend();
    bar.setSlideEffect(false);
    bar.setEdge(EdgeLeft);
    // Set while the bar is docked; the move below shows that floating goes to these values and not
    // to where the window was first bound.
    bar.setFloatLeft(200);
    bar.setFloatTop(150);
    bar.setFloatRight(500);
    bar.setFloatBottom(190);
    shell.clear();
    bar.setEdge(EdgeFloat);
    // The slot is found at the first edge asked, so the search ends after one query. No REMOVE is
    // sent, and the frame and taskbar button that docking took away come back.
    EXPECT_EQ(shell.log,
              lines({"GETAUTOHIDEBAR edge=0", "SETAUTOHIDEBAR edge=0", "SETPOS edge=5 rc=0,0,0,0",
                     "move 200,150,500,190", "WINDOWPOSCHANGED edge=5", "topmost",
                     "ACTIVATE edge=5", "style=c80000", "frame", "hide", "exstyle=40000", "show"}));
}

TEST_F(StateChange, AutoHideClaimedOrRefused)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setAutoHide(true);
    bar.setEdge(EdgeRight);
    // No position query; the bar reserves nothing and lies hidden, two border widths in sight.
    EXPECT_EQ(shell.log.mid(4, 3), lines({"SETAUTOHIDEBAR edge=2 l=-1", "SETPOS edge=0 rc=0,0,0,0",
                                          "move 1022,0,1102,768"}));
    EXPECT_TRUE(bar.AutoHide());
    EXPECT_TRUE(window.messageBoxes.isEmpty());

    // Another bar holds the left edge's slot: docked there without auto-hide.
    shell.clear();
    // A foreign window id in the slot makes the bar's own claim fail.
    shell.holdAutoHide(EdgeLeft, 0x999);
    bar.setEdge(EdgeLeft);
    // The refusal switches the setting itself off, so the bar goes on as an ordinary one and
    // reserves its full 80 pixels.
    EXPECT_FALSE(bar.AutoHide());
    ASSERT_EQ(window.messageBoxes.size(), 1);
    EXPECT_EQ(window.messageBoxes[0],
              QStringLiteral("Velmora|There is already an auto hidden window on this edge.\n\r"
                             "Only one auto hidden window is allowed on each edge."));
    EXPECT_TRUE(shell.log.contains(QStringLiteral("SETPOS edge=0 rc=0,0,80,768")));
    EXPECT_EQ(window.rect, (Rect{0, 0, 80, 768}));

    // Without auto-hide a refused claim is ignored silently.
    bar.setEdge(EdgeLeft);
    // Auto-hide has been off since the first refusal, so the count stays at 1 although the slot is
    // still taken.
    EXPECT_EQ(window.messageBoxes.size(), 1);
}

TEST_F(StateChange, OutOfRangeEdgeTakesTheDockedPath)
{
    extend();
    bar.setSlideEffect(false);
    bar.setEdge(9);
    // Neither dock size is applied to such an edge, so the bar takes the whole screen, and the
    // edge reads back unchanged.
    EXPECT_TRUE(shell.log.contains(QStringLiteral("SETPOS edge=9 rc=0,0,1024,768")));
    EXPECT_EQ(window.rect, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(bar.Edge(), 9);
}

TEST_F(StateChange, TaskbarButtonByTaskEntry)
{
    // exstyle after the write, from a window with and without the button
    const struct
    {
        qint32 task;
        qint32 edge;
        // The columns differ where the write leaves the button as it was: an undocked bar with
        // WhenFloating, and the unknown entry 7. Equal columns mean that the button is set or
        // removed whatever was there.
        bool withButton, withoutButton;
    } cases[] = {
        {TaskEntryShow, EdgeRight, true, true},
        {TaskEntryShow, EdgeFloat, true, true},
        {TaskEntryShow, EdgeNone, true, true},
        {TaskEntryHide, EdgeRight, false, false},
        {TaskEntryHide, EdgeFloat, false, false},
        {TaskEntryHide, EdgeNone, false, false},
        {TaskEntryWhenFloating, EdgeRight, false, false},
        {TaskEntryWhenFloating, EdgeFloat, true, true},
        {TaskEntryWhenFloating, EdgeNone, true, false},
        {7, EdgeRight, true, false},
    };
    extend();
    bar.setSlideEffect(false);
    for (const auto& c : cases) {
        for (bool start : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.task << " edge " << c.edge << " from " << start);
            // Set directly on the window, so that the result of the case before does not carry
            // over.
            window.exStyle = start ? AppWindowBit : 0;
            bar.setTaskEntry(c.task);
            bar.setEdge(c.edge);
            EXPECT_EQ(window.exStyle == AppWindowBit, start ? c.withButton : c.withoutButton);
            // Changing the button hides the window for a moment; it must be back in sight
            // afterwards.
            EXPECT_TRUE(window.visible);
        }
    }
}

TEST_F(StateChange, ShellNotifications)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setEdge(EdgeRight);
    const struct
    {
        qint32 code, lParam;
        bool alwaysOnTop;
        // A full-screen program sends a topmost bar to the bottom, and its end brings the bar back
        // up. A bar that is not kept on top gets notopmost both times.
        const char* zOrder; // nullptr: no state change
    } cases[] = {
        {ABN_FULLSCREENAPP, 1, true, "bottom"},     {ABN_FULLSCREENAPP, 0, true, "topmost"},
        {ABN_FULLSCREENAPP, 1, false, "notopmost"}, {ABN_FULLSCREENAPP, 0, false, "notopmost"},
        {ABN_POSCHANGED, 0, true, "topmost"},       {ABN_STATECHANGE, 0, true, nullptr},
        {ABN_WINDOWARRANGE, 1, true, nullptr},      {42, 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.lParam);
        bar.setAlwaysOnTop(c.alwaysOnTop);
        // Cleared after the setter, so that only the notification's own messages are counted.
        shell.clear();
        EXPECT_EQ(bar.OnAppBarCallbackMsg(c.code, c.lParam), 0);
        if (c.zOrder) {
            // Entries are compared whole, so topmost is not satisfied by notopmost.
            EXPECT_TRUE(shell.log.contains(QString::fromLatin1(c.zOrder)));
            // The same notification also has the docked bar set its position again.
            EXPECT_TRUE(shell.log.contains(QStringLiteral("SETPOS edge=2 rc=944,0,1024,768")));
        } else {
            EXPECT_TRUE(shell.log.isEmpty());
        }
    }
    // A floating or auto-hide bar ignores a changed layout.
    bar.setEdge(EdgeFloat);
    shell.clear();
    bar.OnAppBarCallbackMsg(ABN_POSCHANGED, 0);
    EXPECT_TRUE(shell.log.isEmpty());
    bar.setAutoHide(true);
    // An auto-hide bar reserves no strip, so a changed layout gives it nothing to redo.
    bar.setEdge(EdgeTop);
    shell.clear();
    bar.OnAppBarCallbackMsg(ABN_POSCHANGED, 0);
    EXPECT_TRUE(shell.log.isEmpty());
}

TEST_F(StateChange, ActivationAndMoves)
{
    extend();
    bar.setSlideEffect(false);
    bar.setAutoHide(true);
    bar.setEdge(EdgeBottom);
    bar.OnNcMouseMove(); // slid out
    ASSERT_EQ(window.rect, (Rect{0, 736, 1024, 768}));
    shell.clear();
    // The whole value is compared with 0, not its low word, so the bar stays out and only the
    // activation is passed on.
    bar.OnActivate(0x10000); // minimised, low word 0: not a loss of activation
    EXPECT_EQ(shell.log, lines({"ACTIVATE edge=5"}));
    EXPECT_TRUE(bar.bHiddenBarShown());
    bar.OnActivate(0);
    EXPECT_FALSE(bar.bHiddenBarShown());
    EXPECT_EQ(window.rect, (Rect{0, 766, 1024, 798}));
    // The bar slides back first and tells the shell about the activation last.
    EXPECT_EQ(shell.log.last(), QStringLiteral("ACTIVATE edge=5"));
}

TEST_F(StateChange, RepeatedBindingHooksOnce)
{
    for (int i = 0; i < 11; ++i)
        bar.Extends(&window);
    // Binding the same window again must not hook it a second time, though each call registers
    // with the shell anew.
    EXPECT_EQ(window.hooks, 1);
    EXPECT_EQ(modAlign::hwndLinked(), &window);
    EXPECT_EQ(shell.messages().count(ABM_NEW), 11); // registration runs every time
    bar.Detach();
    EXPECT_EQ(window.hookedBar(), nullptr);
    // Detaching also clears the module's link to the window, and the next binding hooks again,
    // which makes two hooks in all.
    EXPECT_EQ(modAlign::hwndLinked(), nullptr);
    bar.Extends(&window);
    EXPECT_EQ(window.hooks, 2);
    EXPECT_EQ(bar.Edge(), EdgeNone); // a bar detached before stays removed until an edge is set
}

TEST_F(StateChange, LauncherSetUpDocksRightWithPixelSizes)
{
    // At 15 twips to a pixel, 1215 twips are 81 pixels, the horizontal dock size expected below.
    // At the right edge the vertical size counts instead: 1024 - 80 is 944.
    window.rect = Rect{0, 0, 1215 / TwipsPerPixel, 768};
    dockAsLauncherBar(bar, &window);
    EXPECT_EQ(bar.Edge(), EdgeRight);
    EXPECT_EQ(bar.VertDockSize(), 80);
    EXPECT_EQ(bar.HorzDockSize(), 81);
    EXPECT_FALSE(bar.SlideEffect());
    EXPECT_EQ(window.rect, (Rect{944, 0, 1024, 768}));
}

TEST_F(StateChange, SlideTimeRestartsTheTimer)
{
    extend();
    const int starts = window.timerStarts;
    // The value is the one already set, yet the timer starts again, so each write begins a new
    // interval.
    bar.setSlideTime(400);
    EXPECT_EQ(window.timerStarts, starts + 1);
    bar.setSlideTime(150);
    EXPECT_EQ(window.timerInterval, 150);
    EXPECT_TRUE(window.timerRunning);
}

} // namespace
