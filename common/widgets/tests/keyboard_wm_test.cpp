#include "testsupport/DeskTest.h"

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

class KeyboardOnADesk : public velmora::test::DeskTest
{
protected:
    // The program, its main window in front with the keyboard.
    Window startProgram(PeerProcess& peer)
    {
        EXPECT_TRUE(peer.ready()) << peer.errors().toStdString();
        const Window main = windowOf(ask(peer, "main"));
        EXPECT_TRUE(comesToKeyboard(main));
        return main;
    }

    Window boxShown(PeerProcess& peer) { return shownWindow(peer, "boxshown"); }
};

} // namespace

// The user turned to another program while a dialog worked; the dialog ends
// its work and closes: the other program keeps the keyboard.
TEST_F(KeyboardOnADesk, ADialogClosingByItselfLeavesTheKeyboardWithAnotherProgram)
{
    for (const char* modality : {"modal", "modeless"}) {
        SCOPED_TRACE(modality);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        startProgram(peer);
        const Window dialog = windowOf(ask(peer, std::string("dialog ") + modality));
        ASSERT_TRUE(comesToKeyboard(dialog));
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other));

        ASSERT_EQ(ask(peer, "finish"), "finished");
        settle(peer);
        EXPECT_TRUE(hasKeyboard(other));
        EXPECT_EQ(ask(peer, "active"), "-");
    }
}

// A dialog that had the keyboard when it closed gives it to its opener.
TEST_F(KeyboardOnADesk, ADialogClosingWithTheKeyboardGivesItBackToItsOpener)
{
    for (const char* modality : {"modal", "modeless"}) {
        SCOPED_TRACE(modality);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);
        const Window dialog = windowOf(ask(peer, std::string("dialog ") + modality));
        ASSERT_TRUE(comesToKeyboard(dialog));

        ASSERT_EQ(ask(peer, "finish"), "finished");
        EXPECT_TRUE(comesToKeyboard(main));
        EXPECT_EQ(ask(peer, "active"), "Hauptfenster");
    }
}

// A box that opens by itself while the user works in another program shows
// without taking the keyboard; the program waits for it. Once the user turns to the program, the box has the keyboard, and once
// answered, the main window has it again.
TEST_F(KeyboardOnADesk, ABoxOpeningByItselfWaitsForTheUserWithoutTakingTheKeyboard)
{
    for (const char* turnTo : {"main window", "box"}) {
        SCOPED_TRACE(turnTo);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other));

        ASSERT_EQ(ask(peer, "box"), "opening");
        const Window box = boxShown(peer);
        ASSERT_NE(box, 0u);
        settle(peer);
        EXPECT_TRUE(hasKeyboard(other));
        EXPECT_EQ(ask(peer, "waits"), "yes");

        desk().turnTo(QLatin1String(turnTo) == QLatin1String("box") ? box : main);
        EXPECT_TRUE(comesToKeyboard(box));
        EXPECT_TRUE(X11Desk::waitFor(
            [&] { return ask(peer, "focus") == "QMessageBox"; }));

        ASSERT_EQ(ask(peer, "answer"), "answered");
        EXPECT_EQ(ask(peer, "held"), "yes");
        EXPECT_TRUE(comesToKeyboard(main));
        EXPECT_EQ(ask(peer, "waits"), "no");
    }
}

// A box that opens while the user works in the program takes the keyboard.
TEST_F(KeyboardOnADesk, ABoxOpeningWhileTheUserWorksInTheProgramTakesTheKeyboard)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    startProgram(peer);
    ASSERT_EQ(ask(peer, "box"), "opening");
    const Window box = boxShown(peer);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(comesToKeyboard(box));
    EXPECT_EQ(ask(peer, "waits"), "yes");
}
