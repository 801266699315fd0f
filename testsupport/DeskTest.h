#pragma once

#include "testsupport/X11Desk.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

// One desk for a whole test suite; each test starts its own program on it, a
// peer that answers one line per request. Skips where the desk cannot stand.
class DeskTest : public ::testing::Test
{
protected:
    using Window = X11Desk::Window;

    static void SetUpTestSuite() { s_desk = new X11Desk; }
    static void TearDownTestSuite()
    {
        delete s_desk;
        s_desk = nullptr;
    }
    void SetUp() override
    {
        if (!s_desk->missing().isEmpty())
            GTEST_SKIP() << s_desk->missing().toStdString();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        s_desk->nameTest(QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') +
                         QString::fromUtf8(test->name()));
    }

    X11Desk& desk() { return *s_desk; }

    static std::string ask(PeerProcess& peer, const std::string& request)
    {
        return peer.ask(QString::fromStdString(request)).toStdString();
    }
    static Window windowOf(const std::string& answer)
    {
        return QString::fromStdString(answer).toUInt();
    }

    // Where the keyboard is, for a failure's message.
    std::string keyboardAt()
    {
        return "the window manager's active window " + std::to_string(desk().activeWindow()) +
               ", the server's input focus " + std::to_string(desk().inputFocus());
    }
    // The window manager's stacking, bottom first, for a failure's message.
    std::string stackingNow()
    {
        std::string text = "stacking (bottom first):";
        for (const Window w : desk().stacking())
            text += " " + std::to_string(w);
        return text;
    }

    // The window the desk and the server both give the keyboard to.
    bool hasKeyboard(Window w) { return desk().activeWindow() == w && desk().inputFocus() == w; }
    bool comesToKeyboard(Window w)
    {
        return X11Desk::waitFor([&] { return hasKeyboard(w); });
    }

    // The program itself has read that its window titled `title` is active,
    // and so has asked for whatever it asks for as that window shows.
    bool programHasActive(PeerProcess& peer, const std::string& title)
    {
        return X11Desk::waitFor([&] { return ask(peer, "active") == title; });
    }

    // Whatever the program asked of the window manager has been handled.
    void settle(PeerProcess& peer)
    {
        ASSERT_EQ(ask(peer, "settle"), "settled");
        ASSERT_TRUE(desk().settle()) << "the window manager did not answer within 30 s";
    }

    // A click at x,y in `window` once no other window covers that point (a
    // window manager may raise a window a moment after it gave it the
    // keyboard); done once the program has read it.
    void clickInto(PeerProcess& peer, Window window, int x, int y)
    {
        ASSERT_TRUE(X11Desk::waitFor([&] { return desk().uncovered(window, x, y); }))
            << "another window covers " << x << "," << y << ": the frame there "
            << desk().frameAt(window, x, y) << ", its own " << desk().frameOf(window) << "; "
            << stackingNow() << "; the window " << window;
        const int presses = std::stoi(ask(peer, "presses"));
        desk().click(window, x, y);
        ASSERT_TRUE(X11Desk::waitFor([&] { return std::stoi(ask(peer, "presses")) > presses; }))
            << "the program never read the click";
    }

    // A click where `window` shows, once the window manager has placed the
    // windows it was asked to, by the program too: a program that has just
    // passed the keyboard on may still be asking to keep a window above
    // another, which may put it over the point.
    void clickWhereShown(PeerProcess& peer, Window window)
    {
        ASSERT_NO_FATAL_FAILURE(settle(peer));
        int x = 0, y = 0;
        ASSERT_TRUE(X11Desk::waitFor([&] { return desk().shownPoint(window, x, y); }))
            << "the window " << window << " shows nowhere; " << stackingNow();
        clickInto(peer, window, x, y);
    }

    // The window the peer names for `request` once the desk shows it; 0 if
    // it never does.
    Window shownWindow(PeerProcess& peer, const std::string& request)
    {
        Window w = 0;
        const bool shown = X11Desk::waitFor([&] {
            w = windowOf(ask(peer, request));
            return w != 0 && desk().viewable(w);
        });
        return shown ? w : 0;
    }

    inline static X11Desk* s_desk = nullptr;
};

} // namespace velmora::test
