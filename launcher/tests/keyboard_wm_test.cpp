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
