#include "testsupport/DeskTest.h"

using velmora::test::PeerProcess;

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
