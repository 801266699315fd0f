#include "controls/deskbar/AppBarRegistry.h"
#include "controls/deskbar/tests/AppBarFixture.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace velmora::appbar;

namespace {

constexpr Rect kLaptop{0, 0, 1366, 768};

// A panel that stands where it keeps its strip.
Strip panel(qint32 edge, const Rect& rc)
{
    return Strip{edge, rc, rc};
}
const Strip kPanelBottom = panel(EdgeBottom, Rect{0, 736, 1366, 768});

// Bars of the launcher's make on a laptop's screen, docked through the
// registry, with the other docks of a desktop of the test's own.
class DockedBars : public ::testing::Test
{
protected:
    DockedBars()
    {
        system.screen = QSize(kLaptop.width(), kLaptop.height());
        desktop.screenRect = kLaptop;
        registry.emplace(desktop);
    }

    struct Bar
    {
        fake::FakeBarWindow window;
        std::unique_ptr<FormAlign> align;
    };

    Bar& dockOne()
    {
        auto& bar = bars.emplace_back(std::make_unique<Bar>());
        bar->window.id = 0x100 + bars.size();
        bar->window.rect = Rect{200, 200, 281, 500};
        bar->align = std::make_unique<FormAlign>(*registry, system);
        dockAsLauncherBar(*bar->align, &bar->window);
        return *bar;
    }

    // Hands on the notifications as the event loop would, until the bars
    // have settled; false if they never do.
    [[nodiscard]] bool deliver()
    {
        for (int round = 0; round < 20 && !desktop.notices.isEmpty(); ++round) {
            const QList<fake::FakeDesktop::Notice> notices = std::exchange(desktop.notices, {});
            for (const auto& notice : notices) {
                for (const auto& bar : bars) {
                    if (bar->window.handle() == notice.bar)
                        bar->align->OnAppBarCallbackMsg(notice.code, 0);
                }
            }
        }
        return desktop.notices.isEmpty();
    }

    // Where the bar stands and what the window manager was told it keeps.
    void expectAt(const Bar& bar, const Rect& rc)
    {
        EXPECT_EQ(bar.window.rect, rc);
        const Strip told = desktop.published.value(bar.window.handle());
        EXPECT_EQ(told.edge, EdgeRight);
        EXPECT_EQ(told.rc, rc);
    }

    fake::FakeDesktop desktop;
    fake::FakeSystem system;
    std::optional<AppBarRegistry> registry;
    std::vector<std::unique_ptr<Bar>> bars;
};

// Where the bars dock, and the work area they and the panels leave.
TEST_F(DockedBars, DockWithinWhatTheOtherDocksLeave)
{
    const struct
    {
        const char* name;
        QList<Strip> docks;
        std::vector<Rect> expected; // one bar of the suite each
        Rect workArea;
    } cases[] = {
        {"no panel", {}, {{1286, 0, 1366, 768}}, {0, 0, 1286, 768}},
        {"a panel at the bottom", {kPanelBottom}, {{1286, 0, 1366, 736}}, {0, 0, 1286, 736}},
        {"a panel at the top",
         {panel(EdgeTop, {0, 0, 1366, 24})},
         {{1286, 24, 1366, 768}},
         {0, 24, 1286, 768}},
        {"a panel at the left",
         {panel(EdgeLeft, {0, 0, 40, 768})},
         {{1286, 0, 1366, 768}},
         {40, 0, 1286, 768}},
        {"a panel at the right",
         {panel(EdgeRight, {1334, 0, 1366, 768})},
         {{1254, 0, 1334, 768}},
         {0, 0, 1254, 768}},
        {"panels at the top and the bottom",
         {panel(EdgeTop, {0, 0, 1366, 24}), kPanelBottom},
         {{1286, 24, 1366, 736}},
         {0, 24, 1286, 736}},
        {"a panel on a screen beside this one",
         {panel(EdgeBottom, {1366, 1048, 3286, 1080})},
         {{1286, 0, 1366, 768}},
         {0, 0, 1286, 768}},
        {"two bars of the suite",
         {},
         {{1286, 0, 1366, 768}, {1206, 0, 1286, 768}},
         {0, 0, 1206, 768}},
        {"two bars of the suite over a panel at the bottom",
         {kPanelBottom},
         {{1286, 0, 1366, 736}, {1206, 0, 1286, 736}},
         {0, 0, 1206, 736}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bars.clear();
        registry.reset();
        desktop = fake::FakeDesktop{};
        desktop.screenRect = kLaptop;
        desktop.docks = c.docks;
        registry.emplace(desktop);
        for (size_t i = 0; i < c.expected.size(); ++i)
            dockOne();
        ASSERT_TRUE(deliver()) << "the bars push each other without end";
        for (size_t i = 0; i < c.expected.size(); ++i)
            expectAt(*bars[i], c.expected[i]);
        EXPECT_EQ(registry->workArea(), c.workArea);
    }
}

// A panel comes and goes while the bar is docked: the bar follows, and
// nothing else makes it dock anew.
TEST_F(DockedBars, FollowThePanelsAsTheyComeAndGo)
{
    Bar& bar = dockOne();
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1286, 0, 1366, 768});

    desktop.setDocks({kPanelBottom});
    ASSERT_EQ(desktop.notices.size(), 1);
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1286, 0, 1366, 736});

    // The bar's own strip changed the window manager's work area: the same docks as before.
    desktop.setDocks({kPanelBottom});
    EXPECT_TRUE(desktop.notices.isEmpty());

    desktop.setDocks({});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1286, 0, 1366, 768});

    // Another program's bar at the same edge, laid out around ours, keeps
    // our strip too and leaves ours where it is; a panel standing at the
    // edge pushes it in, the wider than the bar as well as the narrow.
    desktop.setDocks({{EdgeRight, {1206, 0, 1366, 768}, {1206, 0, 1286, 768}}});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1286, 0, 1366, 768});
    desktop.setDocks({panel(EdgeRight, {1334, 0, 1366, 768})});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1254, 0, 1334, 768});
    desktop.setDocks({});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1286, 0, 1366, 768});
    desktop.setDocks({panel(EdgeRight, {1266, 0, 1366, 768})});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1186, 0, 1266, 768});
    // Where the dock stands is not known: its strip is all there is to go by.
    desktop.setDocks({});
    ASSERT_TRUE(deliver());
    desktop.setDocks({{EdgeRight, {1266, 0, 1366, 768}, {}}});
    ASSERT_TRUE(deliver());
    expectAt(bar, Rect{1186, 0, 1266, 768});
}

// Two bars of one program: strips, the auto-hide slot, and the second bar
// taking the outer strip once the first goes; a floating bar keeps nothing.
TEST_F(DockedBars, SecondBarLiesInsideTheFirstUntilItGoes)
{
    Bar& first = dockOne();
    Bar& second = dockOne();
    ASSERT_TRUE(deliver());
    expectAt(first, Rect{1286, 0, 1366, 768});
    expectAt(second, Rect{1206, 0, 1286, 768});

    // The right edge's auto-hide slot is the first bar's.
    AppBarData query;
    query.uEdge = EdgeRight;
    EXPECT_EQ(quintptr(registry->message(ABM_GETAUTOHIDEBAR, query)), first.window.handle());
    query.hWnd = second.window.handle();
    query.lParam = -1;
    EXPECT_EQ(registry->message(ABM_SETAUTOHIDEBAR, query), 0);

    first.align->setEdge(EdgeNone);
    EXPECT_FALSE(desktop.published.contains(first.window.handle()));
    ASSERT_TRUE(deliver());
    expectAt(second, Rect{1286, 0, 1366, 768});
    EXPECT_EQ(registry->workArea(), (Rect{0, 0, 1286, 768}));

    second.align->setEdge(EdgeFloat);
    EXPECT_EQ(registry->workArea(), kLaptop);
    EXPECT_EQ(desktop.published.value(second.window.handle()).edge, EdgeFloat);
    second.align->Detach();
    AppBarData gone;
    gone.hWnd = second.window.handle();
    EXPECT_EQ(registry->message(ABM_SETPOS, gone), 0); // no longer registered
}

} // namespace
