#include "testsupport/DeskTest.h"

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

using RezumoOnADesk = velmora::test::DeskTest;

} // namespace

// The user starts the check for new ratings and turns to another program while
// it downloads. The download dialog closes by itself and the box that nothing
// came opens by itself: the other program keeps the keyboard and Rezumo waits
// for the box. Once the user turns to Rezumo the box has the keyboard; once it
// is answered, the main window has it.
TEST_F(RezumoOnADesk, TheBoxAfterADownloadWaitsForTheUserWithoutTakingTheKeyboard)
{
    for (const char* turnTo : {"main window", "box"}) {
        SCOPED_TRACE(turnTo);
        PeerProcess peer(QStringLiteral(REZUMO_KEYBOARD_PEER), desk().environment());
        ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
        const Window main = windowOf(ask(peer, "main"));
        ASSERT_TRUE(comesToKeyboard(main));

        ASSERT_EQ(ask(peer, "check"), "checking");
        const Window dialog = shownWindow(peer, "dialog");
        ASSERT_NE(dialog, 0u);
        ASSERT_TRUE(comesToKeyboard(dialog));
        const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
        ASSERT_TRUE(comesToKeyboard(other));

        ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "finish") == "finished"; }));
        const Window box = shownWindow(peer, "boxshown");
        ASSERT_NE(box, 0u);
        EXPECT_EQ(ask(peer, "boxtext"), "Es sind keine neuen Bewertungen eingegangen");
        EXPECT_EQ(ask(peer, "dialog"), "0");
        settle(peer);
        EXPECT_TRUE(hasKeyboard(other));
        EXPECT_EQ(ask(peer, "active"), "-");
        EXPECT_EQ(ask(peer, "waits"), "yes");

        desk().turnTo(QLatin1String(turnTo) == QLatin1String("box") ? box : main);
        EXPECT_TRUE(comesToKeyboard(box));
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "focus") == "QMessageBox"; }));

        ASSERT_EQ(ask(peer, "answer"), "answered");
        EXPECT_TRUE(comesToKeyboard(main));
        EXPECT_EQ(ask(peer, "waits"), "no");
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "running") == "no"; }));
    }
}
