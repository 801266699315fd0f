#include "testsupport/DeskTest.h"

#include <gtest/gtest.h>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

class ClockOnADesk : public velmora::test::DeskTest
{
};

} // namespace

// A failure inside the item-number dialog: the report is answered "next", the
// dialog is closed with Escape, and the clock has the keyboard again (its
// menu keys work), though another program's window appeared meanwhile.
TEST_F(ClockOnADesk, TheReportAndTheItemNumberDialogGiveTheKeyboardBackToTheClock)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();

    const Window clock = windowOf(ask(peer, "clock"));
    ASSERT_TRUE(comesToKeyboard(clock));
    ASSERT_TRUE(programHasActive(peer, "Tikora"));
    ASSERT_EQ(ask(peer, "input"), "opening");
    const Window input = shownWindow(peer, "inputshown");
    ASSERT_TRUE(comesToKeyboard(input));

    ASSERT_EQ(ask(peer, "report"), "asking");
    const Window report = shownWindow(peer, "reportshown");
    ASSERT_TRUE(comesToKeyboard(report));
    // A window of another program shows up without being turned to.
    desk().openOtherProgram(QStringLiteral("Andere"), false);
    settle(peer);
    ASSERT_TRUE(hasKeyboard(report));

    ASSERT_EQ(ask(peer, "next"), "answered");
    EXPECT_TRUE(comesToKeyboard(input));
    // Escape goes to Qt's focus, which it sets as it takes the window for active.
    ASSERT_TRUE(programHasActive(peer, "Auktions- / Artikelnummer"));
    ASSERT_EQ(ask(peer, "escape"), "pressed");
    EXPECT_TRUE(comesToKeyboard(clock));
    EXPECT_TRUE(programHasActive(peer, "Tikora"));
}

// A report that comes up while the user works in another program (a failure in
// the clock's timer work) leaves that program the keyboard, and answered,
// gives the keyboard back to no window.
TEST_F(ClockOnADesk, AReportOpeningByItselfLeavesTheKeyboardWithAnotherProgram)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const Window clock = windowOf(ask(peer, "clock"));
    ASSERT_TRUE(comesToKeyboard(clock));
    ASSERT_TRUE(programHasActive(peer, "Tikora"));
    const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
    ASSERT_TRUE(comesToKeyboard(other));

    ASSERT_EQ(ask(peer, "report"), "asking");
    ASSERT_NE(shownWindow(peer, "reportshown"), 0u);
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));

    ASSERT_EQ(ask(peer, "next"), "answered");
    ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "reportshown") == "0"; }));
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other));
}
