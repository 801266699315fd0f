#include "testsupport/DeskTest.h"

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

using WindowLayers = velmora::test::DeskTest;

} // namespace

// A program whose bar the user never types in shows dialogs and boxes over
// another program's window. The user turns to that program: it comes above
// every one of them but a box that belongs to a window kept on top, which
// stays above that window. The bar, kept on top or docked, stays above all.
TEST_F(WindowLayers, AWindowTheUserTurnsToComesAboveTheProgramsDialogs)
{
    PeerProcess peer(QStringLiteral(LAYERS_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    // At 600,300, 300 x 200 pixels.
    const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
    ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();

    struct Case
    {
        const char* shows;
        std::vector<std::string> opens; // the last one, on top, the user works in
        // Each stands above the other program once the user has turned to it
        // ('y') or below it ('n').
        std::string above;
    };
    const Case cases[] = {
        {"a dialog of its own", {"dialog"}, "n"},
        {"a dialog over the bar", {"dialogoverbar"}, "n"},
        {"a box of its own over a dialog", {"dialog", "box"}, "nn"},
        {"a box over a window kept on top", {"ontop", "boxoverontop"}, "yy"},
    };
    for (const char* barKind : {"ontop", "dock"}) {
        SCOPED_TRACE(std::string("the bar: ") + barKind);
        const Window bar = windowOf(ask(peer, std::string("newbar ") + barKind));
        ASSERT_TRUE(X11Desk::waitFor([&] { return desk().viewable(bar); }));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.shows);
            std::vector<Window> windows;
            for (const std::string& opens : c.opens) {
                windows.push_back(windowOf(ask(peer, opens)));
                ASSERT_TRUE(X11Desk::waitFor([&] { return desk().viewable(windows.back()); }))
                    << opens;
            }
            // Where one window belongs to the other, it stays above it.
            const auto ownOrder = [&] {
                return windows.size() == 1 || desk().stackedAbove(windows.back(), windows.front());
            };
            // The user works in the last one.
            desk().turnTo(windows.back());
            ASSERT_TRUE(comesToKeyboard(windows.back())) << keyboardAt();
            settle(peer);
            EXPECT_TRUE(desk().stackedAbove(windows.back(), other)) << stackingNow();
            EXPECT_TRUE(ownOrder()) << stackingNow();

            desk().turnTo(other);
            ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();
            settle(peer);
            for (std::size_t i = 0; i < windows.size(); ++i) {
                EXPECT_EQ(desk().stackedAbove(windows[i], other), c.above[i] == 'y')
                    << c.opens[i] << " " << windows[i] << "; " << stackingNow();
            }
            EXPECT_TRUE(ownOrder()) << stackingNow();
            EXPECT_TRUE(desk().stackedAbove(bar, other)) << stackingNow();
            ASSERT_EQ(ask(peer, "closeall"), "closed");
        }
    }
}
