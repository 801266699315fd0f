#include "testsupport/DeskTest.h"

#include <QFile>
#include <QLibraryInfo>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

class LauncherOnADesk : public velmora::test::DeskTest
{
protected:
    // The user works in another program while the launcher runs.
    Window userWorksElsewhere(PeerProcess& peer)
    {
        EXPECT_TRUE(peer.ready()) << peer.errors().toStdString();
        const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
        EXPECT_TRUE(comesToKeyboard(other));
        return other;
    }
};

} // namespace

// A notice comes while the user types in another program: it shows, and the
// other program keeps the keyboard, also when a second notice grows the window.
TEST_F(LauncherOnADesk, ANoticeLeavesTheKeyboardWithAnotherProgram)
{
    PeerProcess peer(QStringLiteral(LAUNCHER_KEYBOARD_PEER), desk().environment());
    const Window other = userWorksElsewhere(peer);

    ASSERT_EQ(ask(peer, "notice 1"), "1");
    const Window notice = shownWindow(peer, "noticewindow");
    ASSERT_NE(notice, 0u);
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));

    ASSERT_EQ(ask(peer, "notice 2"), "2");
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));
    EXPECT_EQ(ask(peer, "active"), "-");
}

// A reminder window opens from the launcher's timer, and a later reminder of
// the same auction brings it forward: the other program keeps the keyboard.
TEST_F(LauncherOnADesk, AReminderWindowLeavesTheKeyboardWithAnotherProgram)
{
    PeerProcess peer(QStringLiteral(LAUNCHER_KEYBOARD_PEER), desk().environment());
    const Window other = userWorksElsewhere(peer);

    ASSERT_EQ(ask(peer, "reminder"), "1");
    const Window reminder = shownWindow(peer, "reminderwindow");
    ASSERT_NE(reminder, 0u);
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));

    ASSERT_EQ(ask(peer, "later"), "1");
    EXPECT_EQ(windowOf(ask(peer, "reminderwindow")), reminder);
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));
    EXPECT_EQ(ask(peer, "active"), "-");
}

// The user clicks on the docked bar while typing in another program: on the
// entry of a tool that runs already, whose second start ends without a word,
// and on the tab of another menu. The keys typed next still reach the other
// program.
TEST_F(LauncherOnADesk, AClickOnTheBarLeavesTheKeyboardWithAnotherProgram)
{
    PeerProcess peer(QStringLiteral(LAUNCHER_KEYBOARD_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const Window bar = shownWindow(peer, "bar");
    ASSERT_NE(bar, 0u);
    settle(peer);
    const Window other = userWorksElsewhere(peer);

    struct Case
    {
        const char* click;
        std::string at;     // asks where it lies in the bar
        std::string effect; // asks for what it did
        std::string done;
    };
    const Case cases[] = {
        {"the entry of a running tool", "entryat 1 2", "toolruns", "1"},
        {"the tab of another menu", "tabat 2", "menu", "2"},
        {"the tab of the first menu", "tabat 1", "menu", "1"},
        {"the entry of a running tool, again", "entryat 1 2", "toolruns", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        const QStringList at = QString::fromStdString(ask(peer, c.at)).split(QLatin1Char(' '));
        ASSERT_EQ(at.size(), 2);
        const int x = at[0].toInt(), y = at[1].toInt();
        ASSERT_TRUE(desk().uncovered(bar, x, y)) << stackingNow();
        desk().click(bar, x, y);
        ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, c.effect) == c.done; }))
            << "the click did nothing: " << ask(peer, c.effect);
        settle(peer);
        EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << "; the bar " << bar;
        const int typed = desk().keysTypedInto(other);
        desk().pressKey(velmora::test::keys::kLetterX);
        EXPECT_TRUE(X11Desk::waitFor([&] { return desk().keysTypedInto(other) > typed; }))
            << "the key went elsewhere: " << keyboardAt();
    }
}

// The options under the desktop's GTK theme, with the program's own buttons:
// Return in a field, a switch, a check box or a closed list applies and closes
// them as OK; Return on a focused button presses that button.
TEST_F(LauncherOnADesk, ReturnInTheOptionsUnderTheDesktopsTheme)
{
    const QString theme = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                          QStringLiteral("/platformthemes/libqgtk3.so");
    if (!QFile::exists(theme))
        GTEST_SKIP() << "Qt's GTK theme is not installed";
    QProcessEnvironment env = desk().environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    PeerProcess peer(QStringLiteral(LAUNCHER_KEYBOARD_PEER), env);
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();

    struct Case
    {
        const char* focus;
        // Open or closed, applied, the check log, clock synchronisations,
        // delete questions, the name field, the member name.
        const char* did;
    };
    const Case cases[] = {
        {"name", "closed 1 0 0 0 [xx] [xx]"},
        {"server", "closed 1 0 0 0 [hansi] [hansi]"},
        {"port", "closed 1 0 0 0 [hansi] [hansi]"},
        {"proxybox", "closed 1 0 0 0 [hansi] [hansi]"},
        {"switch", "closed 1 0 0 0 [hansi] [hansi]"},
        {"list", "closed 1 0 0 0 [hansi] [hansi]"},
        {"log", "open 0 1 0 0 [hansi] [hansi]"},
        {"clock", "open 0 0 1 0 [hansi] [hansi]"},
        {"delete", "open 0 0 0 1 [hansi] [hansi]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        ASSERT_EQ(ask(peer, "member hansi"), "hansi");
        const Window options = windowOf(ask(peer, "options"));
        ASSERT_NE(options, 0u);
        ASSERT_TRUE(comesToKeyboard(options)) << keyboardAt();
        ASSERT_EQ(ask(peer, std::string("focus ") + c.focus), "asked");
        ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "focused") == c.focus; }))
            << "Qt's focus: " << ask(peer, "focused") << ", its active window "
            << ask(peer, "active") << "; " << keyboardAt();
        if (std::string(c.focus) == "name") {
            desk().pressKey(velmora::test::keys::kLetterX);
            desk().pressKey(velmora::test::keys::kLetterX);
            ASSERT_TRUE(X11Desk::waitFor([&] {
                return ask(peer, "optionsdid") == "open 0 0 0 0 [xx] [hansi]";
            })) << ask(peer, "optionsdid");
        }
        desk().pressKey(velmora::test::keys::kReturn);
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "optionsdid") == c.did; }))
            << ask(peer, "optionsdid");
    }
}

// The user opens the launcher's options from the bar's menu, gets a box the
// launcher shows without an opener, then opens its About window from the bar,
// each over another program's window, works in it, and turns to that program
// through the task list: it comes above them, and a click and the keys there
// go there. The bar stays above it and never takes the keyboard.
TEST_F(LauncherOnADesk, AWindowTheUserTurnsToComesAboveTheLaunchersDialogs)
{
    PeerProcess peer(QStringLiteral(LAUNCHER_KEYBOARD_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    ASSERT_EQ(ask(peer, "optionsettings"), "set");
    const Window bar = shownWindow(peer, "bar");
    ASSERT_NE(bar, 0u);
    // Another window kept above others, as the bar is.
    ASSERT_EQ(ask(peer, "notice 1"), "1");
    ASSERT_NE(shownWindow(peer, "noticewindow"), 0u);
    settle(peer);
    // At 600,300, 300 x 200 pixels.
    const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
    ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();
    constexpr int kX = 100, kY = 100; // where the launcher's windows cover it
    const auto clickOnBar = [&](const std::string& at) {
        const QStringList xy = QString::fromStdString(ask(peer, at)).split(QLatin1Char(' '));
        ASSERT_EQ(xy.size(), 2);
        desk().click(bar, xy[0].toInt(), xy[1].toInt());
    };
    clickOnBar("tabat 3");
    ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "menu") == "3"; }));

    struct Case
    {
        const char* opens;
        std::string entry;   // its entry in the bar's menu, or
        std::string request; // what opens it by itself
        std::string name;
        int x, y; // where it is put, over the other program's window
        bool closeAfter;
    };
    const Case cases[] = {
        {"the options", "entryat 3 1", "", "frmOptions", 560, 260, false},
        {"a box without an opener, over the options", "", "box", "QMessageBox", 640, 340, true},
        {"the About window, beside the options", "entryat 3 3", "", "frmAbout", 620, 320, true},
    };
    std::vector<std::pair<std::string, Window>> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        if (!c.entry.empty())
            ASSERT_NO_FATAL_FAILURE(clickOnBar(c.entry));
        else
            ASSERT_EQ(ask(peer, c.request), "asked");
        const Window window = shownWindow(peer, "window " + c.name);
        ASSERT_NE(window, 0u);
        open.emplace_back(c.name, window);
        // The user works in it, over the other program's window, once the
        // window manager has taken it on: xfwm4 gave the keyboard back to the
        // other program when a box was turned to right as it showed.
        settle(peer);
        desk().turnTo(window);
        ASSERT_TRUE(comesToKeyboard(window)) << keyboardAt();
        settle(peer);
        // A window manager may place a window anew as it takes it on.
        const std::string place =
            "place " + c.name + " " + std::to_string(c.x) + " " + std::to_string(c.y);
        ASSERT_TRUE(X11Desk::waitFor([&] {
            return ask(peer, place) == "placed" &&
                   desk().frameAt(other, kX, kY) == desk().frameOf(window);
        })) << stackingNow();

        desk().turnTo(other);
        ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();
        settle(peer);
        for (const auto& [name, w] : open)
            EXPECT_TRUE(desk().stackedAbove(other, w)) << name << " " << w << "; " << stackingNow();
        EXPECT_TRUE(desk().stackedAbove(bar, other)) << stackingNow();
        ASSERT_TRUE(desk().uncovered(other, kX, kY))
            << "the frame there " << desk().frameAt(other, kX, kY) << "; " << stackingNow();
        const int presses = std::stoi(ask(peer, "presses"));
        desk().click(other, kX, kY);
        settle(peer);
        EXPECT_EQ(std::stoi(ask(peer, "presses")), presses) << "the click went to the launcher";
        EXPECT_TRUE(hasKeyboard(other)) << keyboardAt();
        const int typed = desk().keysTypedInto(other);
        desk().pressKey(velmora::test::keys::kLetterX);
        EXPECT_TRUE(X11Desk::waitFor([&] { return desk().keysTypedInto(other) > typed; }))
            << "the key went elsewhere: " << keyboardAt();

        if (c.closeAfter) {
            ASSERT_EQ(ask(peer, "close " + c.name), "closed");
            open.pop_back();
        }
    }
    ASSERT_EQ(ask(peer, "close frmOptions"), "closed");
    desk().closeOtherPrograms();
}
