/*
 * Pins down how a bar moves: the interpolation in slidePosition, the steps SlideWindow makes of it
 * over time, and the places where an auto-hide bar lies shown and hidden. A settable clock gives
 * the slide its start time, and the shell log and window.rect show the result. Tests about places
 * switch the slide effect off, so that the bar jumps straight to its target. OnNcMouseMove brings
 * a hidden bar out, ShowHiddenAppBar(false) or OnAppBarTimer sends it back, and bHiddenBarShown
 * tells which state it is in.
 */
#include "controls/deskbar/tests/AppBarFixture.h"

using namespace velmora::appbar;

namespace {

TEST(SlidePosition, FollowsTheElapsedTime)
{
    const Rect start{0, 0, 100, 50};
    const Rect end{100, 200, 300, 250};
    const struct
    {
        qint64 elapsed;
        qint32 slideTime;
        // At 399 of 400 the right side is 298, which fits left 99 plus a width cut from 199.75 to
        // 199. Cutting the right side itself, 299.5, would give 299.
        Rect expected;
    } cases[] = {
        {0, 400, start},
        {100, 400, {25, 50, 150, 100}},
        {399, 400, {99, 199, 298, 249}}, // truncated toward zero
        {400, 400, end},
        {5000, 400, end},
        {0, 0, end}, // no slide time: a jump
        {0, -5, end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << "/" << c.slideTime);
        EXPECT_EQ(FormAlign::slidePosition(start, end, c.elapsed, c.slideTime), c.expected);
    }
    // Truncation toward zero going the other way.
    EXPECT_EQ(FormAlign::slidePosition(end, start, 399, 400).left, 1);
}

using Slide = AppBarFixture;

// The way is 78 pixels, and the four moves fit 100, 200, 300 and 400 ms of 400: 944 + 19, + 39, +
// 58 and + 78, with 19.5 and 58.5 cut down.
TEST_F(Slide, StepsFollowTheClockAndEndAtTheTarget)
{
    const struct
    {
        qint64 startMs;
        qint32 slideTime;
        // Both must be on, and the slide time above 0, for a slide in steps; otherwise a single
        // move goes to the target.
        bool effect, fullDrag;
        QStringList moves;
    } cases[] = {
        {1'700'000'000'000,
         400,
         true,
         true,
         {"move 963,0,1043,768", "move 983,0,1063,768", "move 1002,0,1082,768",
          "move 1022,0,1102,768"}},
        // across the 2^31 and the 2^32 wrap of a 32-bit millisecond counter
        {(qint64(1) << 31) - 150,
         400,
         true,
         true,
         {"move 963,0,1043,768", "move 983,0,1063,768", "move 1002,0,1082,768",
          "move 1022,0,1102,768"}},
        {(qint64(1) << 32) - 1,
         400,
         true,
         true,
         {"move 963,0,1043,768", "move 983,0,1063,768", "move 1002,0,1082,768",
          "move 1022,0,1102,768"}},
        {1'700'000'000'000, 0, true, true, {"move 1022,0,1102,768"}},
        {1'700'000'000'000, -1, true, true, {"move 1022,0,1102,768"}},
        {1'700'000'000'000, 400, false, true, {"move 1022,0,1102,768"}},
        {1'700'000'000'000, 400, true, false, {"move 1022,0,1102,768"}},
    };
    extend();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startMs << " " << c.slideTime);
        clock.set(QDateTime::fromMSecsSinceEpoch(c.startMs));
        // The slide before left the window at the target, so each case puts it back at the start.
        window.rect = Rect{944, 0, 1024, 768};
        bar.setSlideEffect(c.effect);
        bar.setSlideTime(c.slideTime);
        system.fullDrag = c.fullDrag;
        shell.clear();
        bar.SlideWindow(Rect{1022, 0, 1102, 768});
        // The filter minds case, so it picks the window moves and passes over messages in
        // capitals.
        EXPECT_EQ(shell.log.filter(QStringLiteral("move")), c.moves);
        EXPECT_EQ(window.rect, (Rect{1022, 0, 1102, 768}));
    }
}

TEST_F(Slide, AutoHidePlaces)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setAutoHide(true);
    const struct
    {
        qint32 edge;
        int border;
        // Hidden, a bar leaves two border widths in sight: with a width of 80 and a border of 1 it
        // spans -78 to 2, with a border of 2 it spans -76 to 4.
        Rect shown, hidden;
    } cases[] = {
        {EdgeLeft, 1, {0, 0, 80, 768}, {-78, 0, 2, 768}},
        {EdgeLeft, 2, {0, 0, 80, 768}, {-76, 0, 4, 768}},
        {EdgeRight, 1, {944, 0, 1024, 768}, {1022, 0, 1102, 768}},
        {EdgeTop, 1, {0, 0, 1024, 32}, {0, -30, 1024, 2}},
        {EdgeBottom, 1, {0, 736, 1024, 768}, {0, 766, 1024, 798}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        system.border = QSize(c.border, c.border);
        bar.setEdge(c.edge); // docks hidden until the mouse comes
        EXPECT_EQ(window.rect, c.hidden);
        EXPECT_FALSE(bar.bHiddenBarShown());
        bar.OnNcMouseMove();
        EXPECT_EQ(window.rect, c.shown);
        EXPECT_TRUE(bar.bHiddenBarShown());
        bar.setEdge(c.edge); // a write keeps the bar where it was
        EXPECT_EQ(window.rect, c.shown);
        // The next case relies on this: the left edge comes twice in a row, and a bar still out
        // would stay out when the same edge is written again.
        bar.ShowHiddenAppBar(false);
        EXPECT_EQ(window.rect, c.hidden);
    }
    Rect rc{5, 6, 55, 106};
    // Auto-hide is still on, so a place is computed: the 50 by 100 rectangle keeps its size and
    // only its origin moves.
    bar.setEdge(9); // out of range: the screen's top-left corner
    EXPECT_TRUE(bar.AdjustLocationForAutohide(false, rc));
    EXPECT_EQ(rc, (Rect{0, 0, 50, 100}));
}

TEST_F(Slide, NoAutoHideBarStaysAndCountsAsShown)
{
    extend();
    bar.setSlideEffect(false);
    for (qint32 edge : {qint32(EdgeRight), qint32(EdgeFloat), qint32(EdgeNone)}) {
        SCOPED_TRACE(edge);
        bar.setEdge(edge);
        const Rect before = window.rect;
        // Arbitrary values, there to show that a refused adjustment leaves the rectangle
        // untouched.
        Rect rc{1, 2, 3, 4};
        EXPECT_FALSE(bar.AdjustLocationForAutohide(true, rc));
        EXPECT_EQ(rc, (Rect{1, 2, 3, 4}));
        bar.ShowHiddenAppBar(false);
        EXPECT_TRUE(bar.bHiddenBarShown());
        EXPECT_EQ(window.rect, before);
    }
}

TEST_F(Slide, TimerSlidesBackWhenTheMouseHasGone)
{
    extend();
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setAutoHide(true);
    bar.setEdge(EdgeRight);
    // The bar shows at 944,0,1024,768. The points put the limit 8 pixels out, with the border
    // itself counted as inside: 944 - 8 is 936 and 768 + 8 is 776.
    const struct
    {
        int x, y;
        bool active;
        bool staysOut;
    } cases[] = {
        {936, 300, false, true},  // on the border of the grown rectangle
        {935, 300, false, false}, // just outside it
        {1023, 776, false, true}, {1023, 777, false, false},
        {10, 10, true, true}, // an active bar stays out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Brings the bar out again, as the case before may have ended with it hidden.
        bar.OnNcMouseMove();
        ASSERT_EQ(window.rect, (Rect{944, 0, 1024, 768}));
        window.active = c.active;
        system.setCursor(c.x, c.y);
        bar.OnAppBarTimer();
        EXPECT_EQ(bar.bHiddenBarShown(), c.staysOut);
        EXPECT_EQ(window.rect.left, c.staysOut ? 944 : 1022);
    }
}

} // namespace
