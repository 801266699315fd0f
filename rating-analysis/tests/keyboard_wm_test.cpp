#include "testsupport/DeskTest.h"

#include <QStringList>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;
using namespace velmora::test::keys;

namespace {

class RezumoOnADesk : public velmora::test::DeskTest
{
protected:
    // A key the user types lands in `window` and nowhere else.
    bool keyLandsIn(PeerProcess& peer, Window window)
    {
        ask(peer, "keyreached");
        desk().pressKey(kLetterX);
        return X11Desk::waitFor([&] { return windowOf(ask(peer, "keyreached")) == window; });
    }
};

} // namespace

// The user starts the check for new ratings in Rezumo, maximised as it
// starts, and turns to another program while it downloads. The download dialog
// closes by itself and the box that nothing came opens by itself: the other
// program keeps the keyboard and its place above Rezumo. Once the user turns
// back to Rezumo (through the task list, or with a click into its main window,
// which the box holds back) the box has the keyboard: a key typed lands in it,
// not in the window behind, and Return answers it. Then the window the box
// took the keyboard from has it again: the main window, or the other program
// where the user turned to the box itself; the main window takes keys again.
TEST_F(RezumoOnADesk, TheBoxAfterADownloadWaitsForTheUserWithoutTakingTheKeyboard)
{
    for (const char* way :
         {"task list to the main window", "task list to the box", "click into the main window"}) {
        SCOPED_TRACE(way);
        desk().closeOtherPrograms();
        PeerProcess peer(QStringLiteral(REZUMO_KEYBOARD_PEER), desk().environment());
        ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
        const Window main = windowOf(ask(peer, "main"));
        ASSERT_TRUE(comesToKeyboard(main));
        ASSERT_TRUE(programHasActive(peer, "Rezumo"));
        ASSERT_TRUE(X11Desk::waitFor([&] { return desk().maximised(main); }));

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
        EXPECT_TRUE(desk().stackedAbove(other, main));
        EXPECT_EQ(ask(peer, "active"), "-");

        const std::string w = way;
        if (w == "task list to the main window") {
            desk().turnTo(main);
        } else if (w == "task list to the box") {
            desk().turnTo(box);
        } else {
            const QStringList at =
                QString::fromStdString(ask(peer, "listat")).split(QLatin1Char(' '));
            ASSERT_EQ(at.size(), 2);
            ASSERT_TRUE(desk().uncovered(main, at[0].toInt(), at[1].toInt()));
            desk().click(main, at[0].toInt(), at[1].toInt());
        }
        ASSERT_TRUE(comesToKeyboard(box));
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "focus") == "QMessageBox"; }));
        EXPECT_TRUE(keyLandsIn(peer, box));

        desk().pressKey(kReturn);
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "boxshown") == "0"; }));
        if (w == "task list to the box") {
            EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
            desk().turnTo(main);
        }
        EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt();
        EXPECT_TRUE(keyLandsIn(peer, main));
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "running") == "no"; }));
    }
}
