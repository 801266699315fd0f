/*
 * Checks how a bar turns a cursor position into an edge and an edge into a rectangle. The first
 * tests go from the point through the allowed flags and Ctrl to a proposed edge; the later ones
 * let the fake shell answer a position query and cut the bar's strip from that answer. The fake
 * system supplies cursor, Ctrl key and work area, and no bar here is bound to a window.
 */
#include "controls/deskbar/tests/AppBarFixture.h"

using namespace velmora::appbar;

namespace {

using EdgeFromPoint = AppBarFixture;

TEST_F(EdgeFromPoint, DiagonalsFlagsAndCtrl)
{
    // With floating allowed, a point within the inner area, 16 pixels in from the work area's
    // sides, floats: (1008, 752) is still inside, (1009, 752) is not. Elsewhere the nearest
    // allowed edge wins. If the edge found is not allowed, the bar floats where it may and
    // otherwise keeps its stored edge.
    const struct
    {
        int x, y;
        qint32 flags;
        bool ctrl;
        qint32 stored;
        qint32 expected;
    } cases[] = {
        {512, 384, 15, false, EdgeFloat, EdgeRight},  // centre: left or right, then right
        {0, 0, 15, false, EdgeFloat, EdgeLeft},       // on the diagonal: left or right
        {1023, 767, 15, false, EdgeFloat, EdgeRight}, // near the other diagonal
        {1024, 0, 15, false, EdgeFloat, EdgeRight},   // on the diagonal
        {500, 5, 31, false, EdgeFloat, EdgeTop},      // near an edge, outside the inner area
        {500, 760, 31, false, EdgeFloat, EdgeBottom},
        {3, 300, 31, false, EdgeFloat, EdgeLeft},
        {16, 16, 31, false, EdgeFloat, EdgeFloat}, // corner of the inner area counts inside
        {1008, 752, 31, false, EdgeFloat, EdgeFloat},
        {1009, 752, 31, false, EdgeFloat, EdgeRight},
        {500, 300, 31, false, EdgeFloat, EdgeFloat},
        {500, 300, 16, false, EdgeRight, EdgeFloat}, // float only: float everywhere
        {3, 300, 16, false, EdgeRight, EdgeFloat},
        {3, 300, 0, false, EdgeTop, EdgeTop},          // nothing allowed: the stored edge
        {3, 300, AllowRight, false, EdgeTop, EdgeTop}, // left not allowed, no float
        {3, 300, AllowRight | AllowFloat, false, EdgeTop, EdgeFloat},
        {500, 5, AllowLeft | AllowTop, false, EdgeRight, EdgeTop},
        {3, 300, 31, true, EdgeRight, EdgeFloat}, // Ctrl floats where floating is allowed
        {3, 300, 15, true, EdgeRight, EdgeLeft},  // Ctrl without float changes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " flags " << c.flags);
        // A new bar for each row keeps one row's flags and stored edge out of the next.
        FormAlign b(shell, system);
        b.setFlags(c.flags);
        b.setEdge(c.stored);
        system.ctrl = c.ctrl;
        system.setCursor(c.x, c.y);
        EXPECT_EQ(b.CalcProposedState(b.GetMessagePosition()), c.expected);
    }
}

TEST_F(EdgeFromPoint, WorkAreaDecidesTheInnerRectangle)
{
    system.work = Rect{0, 0, 1024, 728}; // a panel at the bottom
    bar.setFlags(31);
    // The inner area ends at 728 - 16 = 712, and that last row counts as inside.
    EXPECT_EQ(bar.GetEdgeFromPoint(31, Point{500, 712}), EdgeFloat);
    EXPECT_EQ(bar.GetEdgeFromPoint(31, Point{500, 713}), EdgeBottom);
}

TEST(AppBarHelpers, MessagePositionAndPointInRectangle)
{
    // The top bit of each half is dropped: 0xFFFF reads as 32767 and 0x8001 as 1.
    EXPECT_EQ(splitPosition(0x0005FFFFu), (Point{32767, 5}));
    EXPECT_EQ(splitPosition(0x80010002u), (Point{2, 1}));
    const Rect rc{10, 20, 30, 40};
    // Right and bottom belong to the rectangle here, unlike in the Windows function of the same
    // name.
    EXPECT_TRUE(PtInRect(rc, Point{30, 40}));
    EXPECT_TRUE(PtInRect(rc, Point{10, 20}));
    EXPECT_FALSE(PtInRect(rc, Point{31, 40}));
    EXPECT_FALSE(PtInRect(rc, Point{9, 25}));
    EXPECT_TRUE(IsDockable(AllowBottom) && !IsDockable(AllowFloat));
    EXPECT_TRUE(IsDockableVertically(AllowRight) && !IsDockableVertically(AllowTop));
    EXPECT_TRUE(IsDockableHorizontally(AllowTop) && !IsDockableHorizontally(AllowLeft));
}

using RectOfState = AppBarFixture;

TEST_F(RectOfState, StripCutFromTheShellsAnswer)
{
    shell.answer(ABM_QUERYPOS, [](AppBarData& d) {
        d.rc = Rect{0, 0, 1024, 740}; // the shell keeps a strip at the bottom for someone else
        return 1;
    });
    bar.setVertDockSize(80);
    bar.setHorzDockSize(30);
    // The strip is measured from the shell's answer, not from the screen: at the bottom it runs
    // from 740 - 30 = 710 to 740. EdgeNone takes the answer uncut.
    const struct
    {
        qint32 edge;
        Rect expected;
    } cases[] = {{EdgeRight, {944, 0, 1024, 740}},
                 {EdgeLeft, {0, 0, 80, 740}},
                 {EdgeTop, {0, 0, 1024, 30}},
                 {EdgeBottom, {0, 710, 1024, 740}},
                 {EdgeNone, {0, 0, 1024, 740}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        shell.clear();
        Rect rc{1, 2, 3, 4};
        bar.GetRect(c.edge, rc);
        EXPECT_EQ(rc, c.expected);
        // Whatever the edge, the query offers the full screen, and the values already in `rc` are
        // not passed on.
        EXPECT_EQ(shell.log,
                  QStringList{QStringLiteral("QUERYPOS edge=%1 rc=0,0,1024,768").arg(c.edge)});
    }
}

TEST_F(RectOfState, AutoHideAndFloatAskNobody)
{
    bar.setVertDockSize(80);
    Rect rc{1, 2, 3, 4};
    bar.GetRect(EdgeFloat, rc);
    // Floating leaves the caller's rectangle as it came in.
    EXPECT_EQ(rc, (Rect{1, 2, 3, 4}));
    bar.setAutoHide(true);
    bar.GetRect(EdgeRight, rc);
    // An auto-hiding bar is cut from the full screen, so its strip reaches down to 768.
    EXPECT_EQ(rc, (Rect{944, 0, 1024, 768}));
    EXPECT_TRUE(shell.calls.isEmpty());
}

} // namespace
