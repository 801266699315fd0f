/*
 * Plays the messages of a move or size drag to a bar and checks the rectangles, hit codes and
 * stored settings that come back. Hit tests take a packed screen point and rewrite a code in
 * place. A drag runs from OnEnterSizeMove through OnMoving or OnSizing to OnExitSizeMove, and the
 * tests apply each answered rectangle to the fake window themselves, as the next step starts from
 * it. The sizing tests at the end need no window at all.
 */
#include "controls/deskbar/tests/AppBarFixture.h"

using namespace velmora::appbar;

namespace {

// Packs x into the low word and y into the high word. The cast to 16 bits keeps a negative x from
// spilling into y's half: (200, 120) becomes 120 * 65536 + 200.
quint32 pack(int x, int y)
{
    return quint32(quint16(x)) | (quint32(quint16(y)) << 16);
}

using HitTest = AppBarFixture;

TEST_F(HitTest, BodyDragAndControls)
{
    extend();
    window.rect = Rect{100, 100, 300, 140};
    // The two flags are visible and enabled, in that order. Rectangles are in client coordinates,
    // so screen point (115, 110) is (15, 10) and lands on the first control.
    window.controls = {{Rect{10, 5, 40, 30}, true, true},  // enabled button
                       {Rect{50, 5, 80, 30}, true, false}, // disabled
                       {Rect{90, 5, 120, 30}, false, true}};
    const struct
    {
        int x, y;
        bool left, right, swapped;
        qint32 expected;
    } cases[] = {
        {200, 120, true, false, false, HTCAPTION}, // body, button down
        {200, 120, false, false, false, HTCLIENT}, // body, no button
        {115, 110, true, false, false, HTCLIENT},  // enabled control
        {140, 130, true, false, false, HTCLIENT},  // its corner counts
        {155, 110, true, false, false, HTCAPTION}, // disabled control
        {195, 110, true, false, false, HTCAPTION}, // hidden control
        {200, 120, false, true, true, HTCAPTION},  // exchanged buttons: the right one drags
        {200, 120, true, false, true, HTCLIENT},
    };
    // Point (140, 130) is client (40, 30), the first control's right and bottom limit, which still
    // counts as inside. Only a control that is both visible and enabled keeps the press from
    // dragging the bar.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        system.left = c.left;
        system.right = c.right;
        system.swapped = c.swapped;
        // OnNcHitTest reads and overwrites the code, so each row starts again from the client
        // code.
        qint32 code = HTCLIENT;
        bar.OnNcHitTest(pack(c.x, c.y), code);
        EXPECT_EQ(code, c.expected);
    }
    qint32 code = HTCAPTION; // codes other than the client's stand
    // With no button down, the caption code cannot stem from the drag rule; it has to be the one
    // passed in.
    system.left = false;
    bar.OnNcHitTest(pack(200, 120), code);
    EXPECT_EQ(code, HTCAPTION);
}

TEST_F(HitTest, SizingCodesByStateAndSteps)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setHorzDockSize(40);
    // Leaves a 3 pixel frame around the client area, which the points in the docked rows are
    // measured against.
    window.clientInset = 3;
    // A docked bar sizes only at its inner side, so corners there shrink to that side and other
    // frame codes become HTBORDER. Left and right docks depend on the horizontal step, top and
    // bottom docks on the vertical one: at the top, steps 0 and 1 still give HTBOTTOM, while 1 and
    // 0 give HTBORDER.
    const struct
    {
        qint32 edge;
        qint32 horz, vert;
        int x, y;
        qint32 code, expected;
    } cases[] = {
        // docked left, window 0,0,80,768, client 3..77
        {EdgeLeft, 1, 1, 78, 300, HTRIGHT, HTRIGHT},
        {EdgeLeft, 1, 1, 78, 1, HTTOPRIGHT, HTRIGHT},
        {EdgeLeft, 1, 1, 79, 766, HTBOTTOMRIGHT, HTRIGHT},
        {EdgeLeft, 1, 1, 1, 300, HTLEFT, HTBORDER},
        {EdgeLeft, 1, 1, 40, 1, HTTOP, HTBORDER},
        {EdgeLeft, 0, 1, 78, 300, HTRIGHT, HTBORDER},
        {EdgeLeft, 1, 1, 78, 300, HTCAPTION, HTCAPTION},
        // docked right, window 944..1024, client 947..1021
        {EdgeRight, 1, 1, 945, 300, HTLEFT, HTLEFT},
        {EdgeRight, 1, 1, 945, 1, HTTOPLEFT, HTLEFT},
        {EdgeRight, 1, 1, 1023, 300, HTRIGHT, HTBORDER},
        // docked at the top, window 0,0,1024,40, client y 3..37
        {EdgeTop, 1, 1, 500, 39, HTBOTTOM, HTBOTTOM},
        {EdgeTop, 1, 1, 1023, 39, HTBOTTOMRIGHT, HTBOTTOM},
        {EdgeTop, 1, 0, 500, 39, HTBOTTOM, HTBORDER},
        {EdgeTop, 0, 1, 500, 39, HTBOTTOM, HTBOTTOM},
        // docked at the bottom, window y 728..768, client y 731..765
        {EdgeBottom, 1, 1, 500, 729, HTTOP, HTTOP},
        {EdgeBottom, 1, 1, 500, 767, HTBOTTOM, HTBORDER},
        // floating: a dimension whose step is 0 does not size
        {EdgeFloat, 0, 5, 0, 0, HTTOPLEFT, HTTOP},
        {EdgeFloat, 0, 5, 0, 0, HTLEFT, HTBORDER},
        {EdgeFloat, 0, 5, 0, 0, HTBOTTOM, HTBOTTOM},
        {EdgeFloat, 0, 5, 0, 0, HTBOTTOMRIGHT, HTBOTTOM},
        {EdgeFloat, 5, 0, 0, 0, HTTOPRIGHT, HTRIGHT},
        {EdgeFloat, 5, 0, 0, 0, HTBOTTOMLEFT, HTLEFT},
        {EdgeFloat, 5, 0, 0, 0, HTTOP, HTBORDER},
        {EdgeFloat, 5, 0, 0, 0, HTLEFT, HTLEFT},
        {EdgeFloat, 0, 0, 0, 0, HTBOTTOMRIGHT, HTBORDER},
        {EdgeFloat, 0, 0, 0, 0, HTCLIENT, HTCLIENT},
        {EdgeFloat, 3, 3, 0, 0, HTTOPLEFT, HTTOPLEFT},
        // no edge: the code stands
        {EdgeNone, 1, 1, 0, 0, HTLEFT, HTLEFT},
    };
    // For floating rows the point plays no part in the expected code. With steps 0 and 5,
    // HTTOPLEFT loses its horizontal half and becomes HTTOP; with both steps 0 nothing is left but
    // HTBORDER.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.edge << " " << c.x << "," << c.y << " code " << c.code);
        bar.setEdge(c.edge);
        bar.setHorzSizeInc(c.horz);
        bar.setVertSizeInc(c.vert);
        qint32 code = c.code;
        bar.OnNcHitTest(pack(c.x, c.y), code);
        EXPECT_EQ(code, c.expected);
    }
}

using MoveDrag = AppBarFixture;

TEST_F(MoveDrag, OffTheEdgeUnderTheCursorAndBack)
{
    extend(); // float rectangle 100,100,181,400
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setEdge(EdgeRight);
    EXPECT_EQ(bar.OnEnterSizeMove(), 0);
    // Until the first move the proposal is the edge the bar is docked at.
    EXPECT_EQ(bar.abEdgeDragging(), EdgeRight);

    // The float size is 81 x 300. Leaving the edge at (500, 300) puts left at 500 - 81 / 2 = 460
    // and top at 300. At (1005, 740) the same sum gives 965 to 1046 and 740 to 1040, which is
    // pushed back by 22 and 272 to end at 1024 and 768.
    const struct
    {
        int x, y;
        qint32 proposed;
        Rect rect;
    } steps[] = {
        {500, 300, EdgeFloat, {460, 300, 541, 600}}, // top at the cursor, centred on it
        {520, 310, EdgeFloat, {470, 310, 551, 610}}, // a floating bar follows the drag
        {1020, 300, EdgeRight, {944, 0, 1024, 768}}, // snapped to the edge's strip
        {500, 5, EdgeTop, {0, 0, 1024, 32}},
        {1005, 740, EdgeFloat, {943, 468, 1024, 768}}, // kept on the screen
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        system.setCursor(s.x, s.y);
        // The proposed rectangle is the window moved by 10 both ways. Only the second step,
        // floating before and after, keeps it: 460 + 10 = 470.
        Rect rc = window.rect;
        rc.left += 10;
        rc.right += 10;
        rc.top += 10;
        rc.bottom += 10;
        EXPECT_EQ(bar.OnMoving(rc), 0);
        EXPECT_EQ(rc, s.rect);
        EXPECT_EQ(bar.abEdgeDragging(), s.proposed);
        EXPECT_EQ(bar.Edge(), s.proposed);
        // The frame bits come and go with the proposal during the drag, not just at its end.
        EXPECT_EQ(window.windowStyle, s.proposed == EdgeFloat ? FrameBits : 0u);
        // Applies the answer, as the next step's proposal is built from the window's rectangle.
        window.setGeometry(rc);
    }
    // Edge() has followed the proposal all along, but the stored setting keeps the old edge until
    // the drag ends.
    EXPECT_EQ(bar.settings().Edge, EdgeRight);
    EXPECT_EQ(bar.OnExitSizeMove(), 0);
    EXPECT_EQ(bar.Edge(), EdgeFloat);
    EXPECT_EQ(bar.abEdgeDragging(), EdgeNone);
    EXPECT_EQ((Rect{bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()}),
              (Rect{943, 468, 1024, 768}));
    EXPECT_EQ(window.rect, (Rect{943, 468, 1024, 768}));
}

TEST_F(MoveDrag, OutlineDragKeepsTheFrame)
{
    extend();
    bar.setSlideEffect(false);
    bar.setEdge(EdgeRight);
    // When only an outline is dragged, the window stays docked in looks: the cursor at (500, 300)
    // proposes floating, yet the style does not change.
    system.fullDrag = false;
    bar.OnEnterSizeMove();
    system.setCursor(500, 300);
    Rect rc = window.rect;
    bar.OnMoving(rc);
    EXPECT_EQ(window.windowStyle, 0u);
}

TEST_F(MoveDrag, ExitStoresDockSizeOrFloatRectangle)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setEdge(EdgeRight);

    // Sized across the inner side: the new width is the dock size.
    bar.OnEnterSizeMove();
    // Left moves to 900 with right fixed at 1024, so the width to be stored on exit is 124.
    Rect rc{900, 0, 1024, 768};
    bar.OnSizing(WMSZ_LEFT, rc);
    window.setGeometry(rc);
    bar.OnExitSizeMove();
    EXPECT_EQ(bar.VertDockSize(), 124);
    EXPECT_EQ(window.rect, (Rect{900, 0, 1024, 768}));

    // Dragged off while as tall as the work area: the earlier float size at the window's corner.
    bar.OnEnterSizeMove();
    // Ctrl asks for floating wherever the cursor is, as long as the flags allow it.
    system.ctrl = true;
    system.setCursor(1000, 300);
    // The answer is deliberately not given to the window, which therefore ends the drag still 768
    // tall.
    Rect ignored = window.rect;
    bar.OnMoving(ignored);
    bar.OnExitSizeMove();
    EXPECT_EQ(bar.Edge(), EdgeFloat);
    // The corner (900, 0) is the window's own, and the size is the earlier 81 x 300, so the docked
    // height does not become the float height.
    EXPECT_EQ(window.rect, (Rect{900, 0, 981, 300}));
    EXPECT_EQ(bar.VertDockSize(), 124);

    // A floating bar moved or sized keeps its window rectangle.
    bar.OnEnterSizeMove();
    // This height of 100 differs from the work area's, so the rectangle is stored as it is.
    window.setGeometry(Rect{10, 20, 210, 120});
    bar.OnExitSizeMove();
    EXPECT_EQ((Rect{bar.FloatLeft(), bar.FloatTop(), bar.FloatRight(), bar.FloatBottom()}),
              (Rect{10, 20, 210, 120}));
}

TEST(Sizing, StepsKeepTheOppositeSide)
{
    velmora::appbar::fake::FakeShell shell;
    velmora::appbar::fake::FakeSystem system;
    FormAlign bar(shell, system); // floating
    // Sizes snap to the minimum plus whole steps, to the nearest one: with step 10, 14 gives 10
    // and 15 gives 20; with minimum 5, 21 gives 5 + 2 * 10 = 25. The dragged side moves and the
    // opposite one stays, so WMSZ_TOP turns 10..23 into 11..23. A step of 0 leaves that dimension
    // alone, and the unknown code 9 leaves the whole rectangle alone.
    const struct
    {
        qint32 horz, vert, minW, minH, code;
        Rect in, out;
    } cases[] = {
        {10, 0, 0, 0, WMSZ_RIGHT, {100, 100, 114, 133}, {100, 100, 110, 133}},
        {10, 0, 0, 0, WMSZ_RIGHT, {100, 100, 115, 133}, {100, 100, 120, 133}},
        {10, 0, 0, 0, WMSZ_LEFT, {100, 100, 115, 133}, {95, 100, 115, 133}},
        {10, 0, 5, 0, WMSZ_RIGHT, {0, 0, 14, 10}, {0, 0, 15, 10}},
        {10, 0, 5, 0, WMSZ_RIGHT, {0, 0, 21, 10}, {0, 0, 25, 10}},
        {0, 4, 0, 0, WMSZ_TOP, {0, 10, 33, 23}, {0, 11, 33, 23}},
        {0, 4, 0, 0, WMSZ_BOTTOM, {0, 10, 33, 24}, {0, 10, 33, 26}},
        {10, 4, 0, 0, WMSZ_TOPLEFT, {3, 3, 20, 20}, {0, 4, 20, 20}},
        {10, 4, 0, 0, WMSZ_TOPRIGHT, {3, 3, 20, 20}, {3, 4, 23, 20}},
        {10, 4, 0, 0, WMSZ_BOTTOMLEFT, {3, 3, 20, 20}, {0, 3, 20, 19}},
        {10, 4, 0, 0, WMSZ_BOTTOMRIGHT, {3, 3, 20, 20}, {3, 3, 23, 19}},
        {10, 4, 0, 0, 9, {3, 3, 20, 20}, {3, 3, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.in.width() << "x" << c.in.height());
        bar.setHorzSizeInc(c.horz);
        bar.setVertSizeInc(c.vert);
        bar.setMinWidth(c.minW);
        bar.setMinHeight(c.minH);
        Rect rc = c.in;
        EXPECT_EQ(bar.OnSizing(c.code, rc), 0);
        EXPECT_EQ(rc, c.out);
    }
}

TEST(Sizing, TrackingLimitsByState)
{
    velmora::appbar::fake::FakeShell shell;
    velmora::appbar::fake::FakeSystem system;
    FormAlign bar(shell, system);
    bar.setMinWidth(20);
    bar.setMinHeight(10);
    bar.setMaxWidth(600);
    bar.setMaxHeight(500);
    bar.setMinVertDockSize(30);
    bar.setMinHorzDockSize(15);
    bar.setMaxVertDockSize(300);
    bar.setMaxHorzDockSize(200);
    // Floating uses the plain limits and docking the dock limits. Along the docked edge the
    // maximum is the screen's size: 768 high at the sides, 1024 wide at top and bottom. EdgeNone
    // has no such direction and takes both dock maxima.
    const struct
    {
        qint32 edge;
        Point min, max;
    } cases[] = {
        {EdgeFloat, {20, 10}, {600, 500}},   {EdgeLeft, {30, 15}, {300, 768}},
        {EdgeRight, {30, 15}, {300, 768}},   {EdgeTop, {30, 15}, {1024, 200}},
        {EdgeBottom, {30, 15}, {1024, 200}}, {EdgeNone, {30, 15}, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        bar.setEdge(c.edge);
        MinMaxInfo info;
        // Odd values that no limit would produce, so the checks below show that these two fields
        // are left untouched.
        info.maxSize = Point{7, 8};
        info.maxPosition = Point{-4, -4};
        EXPECT_EQ(bar.OnGetMinMaxInfo(info), 0);
        EXPECT_EQ(info.minTrackSize, c.min);
        EXPECT_EQ(info.maxTrackSize, c.max);
        EXPECT_EQ(info.maxSize, (Point{7, 8}));
        EXPECT_EQ(info.maxPosition, (Point{-4, -4}));
    }
}

} // namespace
