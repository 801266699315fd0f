/*
 * Drives the bar with synthetic mouse events and checks clicks, item states, menu opening and
 * scrolling. The main test is a table: each row is a list of steps that the fixture's run turns
 * into events, followed by the expected clicks and the item left raised. The other tests look at
 * states in the middle of a gesture, which the table cannot show. An item state of 1 means raised,
 * 0 flat and -1 sunk.
 */
#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/tests/SidebarTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using faltari::LaminoBar;
using namespace faltari::testing;

namespace {

// MoveHeld is a move with the left button down; the plain Move has no button down.
enum class Act { Press, Release, Move, MoveHeld, DoubleClick, RightPress, RightRelease };
struct Step
{
    Act act;
    int item; // 0: empty space in the item area
};

struct Sequence
{
    const char* name;
    // The steps run in order; clicks lists the item numbers expected from MenuItemClick, also in
    // order, and is empty when no click may be sent.
    std::vector<Step> steps;
    std::vector<int> clicks;
    int raisedAfter; // item drawn raised at the end, 0 for none
};

class SidebarMouse : public ::testing::Test
{
protected:
    void SetUp() override { fillBar(bar, 120, 400, 3, 4); }
    QPoint at(int item) const
    {
        // Item positions are asked from the bar's layout at the time of the call, and for menu 1,
        // so that menu must be the open one.
        return item == 0 ? QPoint(10, 300) : bar.itemView(1, item).icon.center();
    }
    void run(const Step& s)
    {
        const QPoint p = at(s.item);
        switch (s.act) {
        case Act::Press:
            press(&bar, p);
            break;
        case Act::Release:
            release(&bar, p);
            break;
        case Act::Move:
            move(&bar, p);
            break;
        case Act::MoveHeld:
            move(&bar, p, Qt::LeftButton);
            break;
        case Act::DoubleClick:
            doubleClick(&bar, p);
            break;
        case Act::RightPress:
            press(&bar, p, Qt::RightButton);
            break;
        case Act::RightRelease:
            release(&bar, p, Qt::RightButton);
            break;
        }
    }
    MessageLog log;
    LaminoBar bar;
};

TEST_F(SidebarMouse, SequencesGiveClicksAndHoverStates)
{
    using A = Act;
    // Compare the first row with the double click: an ordinary click leaves its item flat although
    // the pointer is still over it, while the release after a double click sends no second click
    // and leaves the item raised.
    const Sequence cases[] = {
        {"press and release on an item", {{A::Press, 2}, {A::Release, 2}}, {2}, 0},
        {"off and back with the button held",
         {{A::Press, 1}, {A::MoveHeld, 0}, {A::MoveHeld, 1}, {A::Release, 1}},
         {1},
         0},
        {"released elsewhere", {{A::Press, 1}, {A::MoveHeld, 0}, {A::Release, 0}}, {}, 0},
        // The release over item 1 was not started there: no click.
        {"later release over the once pressed item",
         {{A::Press, 1}, {A::MoveHeld, 0}, {A::Release, 0}, {A::Press, 0}, {A::Release, 1}},
         {},
         1},
        {"press on one item, release on another", {{A::Press, 2}, {A::Release, 3}}, {}, 3},
        {"double click starts the item once",
         {{A::Press, 2}, {A::Release, 2}, {A::DoubleClick, 2}, {A::Release, 2}},
         {2},
         2},
        {"right button does nothing",
         {{A::Move, 2}, {A::RightPress, 2}, {A::RightRelease, 2}},
         {},
         2},
        {"hover raises, leaving flattens", {{A::Move, 3}, {A::Move, 0}}, {}, 0},
        {"hover with a button held", {{A::MoveHeld, 4}}, {}, 4},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows use the same bar, so the pointer is first moved to the corner to clear any
        // hover left by the row before.
        move(&bar, QPoint(0, 0));
        QSignalSpy clicks(&bar, &LaminoBar::MenuItemClick);
        for (const Step& s : c.steps)
            run(s);
        std::vector<int> got;
        for (const auto& args : clicks) {
            // The signal carries the menu first and the item second; all rows play in menu 1.
            EXPECT_EQ(args.at(0).toInt(), 1);
            got.push_back(args.at(1).toInt());
        }
        EXPECT_EQ(got, c.clicks);
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bar.itemView(1, i).state, i == c.raisedAfter ? 1 : 0);
        }
    }
}

TEST_F(SidebarMouse, PressedItemSinksAndTheClickRunsWhileItIsRaised)
{
    const QPoint p = at(2);
    press(&bar, p);
    EXPECT_EQ(bar.itemView(1, 2).state, -1);
    move(&bar, at(0), Qt::LeftButton);
    // Dragging off flattens the pressed item without cancelling the press, and coming back sinks
    // it again.
    EXPECT_EQ(bar.itemView(1, 2).state, 0);
    move(&bar, p, Qt::LeftButton);
    EXPECT_EQ(bar.itemView(1, 2).state, -1);
    // 99 is not a real state, so the check fails if the handler never runs.
    int stateInHandler = 99;
    QObject::connect(&bar, &LaminoBar::MenuItemClick, &bar,
                     [&](int, int item) { stateInHandler = bar.itemView(1, item).state; });
    release(&bar, p);
    // The handler runs inside release, where the item is raised; it is flat once release has
    // returned.
    EXPECT_EQ(stateInHandler, 1);
    EXPECT_EQ(bar.itemView(1, 2).state, 0);
}

TEST_F(SidebarMouse, HeaderPressOpensItsMenu)
{
    QSignalSpy changed(&bar, &LaminoBar::propertyChanged);
    press(&bar, bar.headerRect(3).center());
    release(&bar, bar.headerRect(3).center());
    EXPECT_EQ(bar.MenuCur(), 3);
    bar.finishAnimation();
    // Headers are 18 pixels high. With menu 3 open all three are stacked at the top, so the third
    // starts at 2 * 18 = 36 and the second at 18.
    EXPECT_EQ(bar.headerRect(3), QRect(0, 36, 120, 18));
    EXPECT_EQ(bar.headerRect(2), QRect(0, 18, 120, 18));
    bool notified = false;
    // Opening a menu may announce several properties, so the whole list is searched for MenuCur.
    for (const auto& args : changed)
        notified = notified || args.at(0).toString() == QStringLiteral("MenuCur");
    EXPECT_TRUE(notified);
    // The open menu's own header only repaints.
    press(&bar, bar.headerRect(3).center());
    EXPECT_FALSE(bar.isAnimating());
    EXPECT_EQ(bar.MenuCur(), 3);
}

TEST_F(SidebarMouse, EachArrowClickScrollsOneRowWithoutRepeat)
{
    LaminoBar tall;
    // Ten items do not fit into a height of 250, which is what makes the scroll arrows usable.
    fillBar(tall, 100, 250, 2, 10);
    const QPoint down = tall.arrowRect(1, false).center();
    press(&tall, down);
    for (int k = 0; k < 5; ++k)
        move(&tall, down, Qt::LeftButton);
    // Neither the press nor the held moves scroll; the row advances on release, from 1 to 2.
    EXPECT_EQ(tall.topMenuItem(1), 1);
    release(&tall, down);
    tall.finishAnimation();
    EXPECT_EQ(tall.topMenuItem(1), 2);
    press(&tall, down);
    release(&tall, down);
    tall.finishAnimation();
    EXPECT_EQ(tall.topMenuItem(1), 3);
    // Pressed elsewhere, released on the arrow: no scroll.
    press(&tall, QPoint(5, 100));
    release(&tall, down);
    tall.finishAnimation();
    EXPECT_EQ(tall.topMenuItem(1), 3);
    // The second argument of arrowRect selects the arrow: true for up, false for down.
    const QPoint up = tall.arrowRect(1, true).center();
    press(&tall, up);
    release(&tall, up);
    tall.finishAnimation();
    EXPECT_EQ(tall.topMenuItem(1), 2);
}

TEST_F(SidebarMouse, EdgesAreErasedInTheColourLastReadFromAnySidebar)
{
    LaminoBar other;
    other.resize(120, 400);
    other.InitProperties();
    other.setBackgroundcolor(0x0000FF);
    bar.setBackgroundcolor(0x00FF00);
    move(&bar, at(2));
    const QRect edge = bar.itemView(1, 2).borderRect;
    // The result is ignored on purpose, since reading the property is what counts. It makes this
    // bar's colour the one used when the other bar next erases an edge.
    other.Backgroundcolor();
    move(&bar, at(0));
    // The colour 0x0000FF has red in its lowest byte, so the erased edge is pure red although the
    // bar under the pointer is set to 0x00FF00.
    EXPECT_EQ(bar.surface().pixelColor(edge.topLeft()), QColor(255, 0, 0));
}

} // namespace
