#include "testsupport/DeskTest.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;
using namespace velmora::test::keys;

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
        EXPECT_TRUE(programHasActive(peer, "Hauptfenster"));
        return main;
    }

    // A dialog the user opens in the program: it has the keyboard, and the
    // program has read its showing, and so asked for whatever it asks for
    // then, before the user does anything else.
    Window openDialog(PeerProcess& peer, const std::string& modality)
    {
        const Window dialog = windowOf(ask(peer, "dialog " + modality));
        EXPECT_TRUE(comesToKeyboard(dialog));
        EXPECT_TRUE(programHasActive(peer, "Dialog"));
        return dialog;
    }

    Window boxShown(PeerProcess& peer) { return shownWindow(peer, "boxshown"); }

    // The topmost box has decided whether it takes the keyboard, and the
    // window manager has handled what the program asked for then.
    void boxDecided(PeerProcess& peer)
    {
        ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "decided") == "yes"; }))
            << "the box never decided";
        settle(peer);
    }

    bool answered(PeerProcess& peer, int left = 0)
    {
        return X11Desk::waitFor([&] { return ask(peer, "boxes") == std::to_string(left); });
    }

    // A box comes up while the user works in another program: it shows,
    // the other program keeps the keyboard, and the program's main window
    // stays behind the other program.
    Window boxWhileTheUserIsElsewhere(PeerProcess& peer, Window main, Window other,
                                      const std::string& over = "")
    {
        EXPECT_EQ(ask(peer, "box " + over), "opening");
        const Window box = boxShown(peer);
        EXPECT_NE(box, 0u);
        boxDecided(peer);
        EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << ", the box " << box;
        EXPECT_TRUE(desk().stackedAbove(other, main))
            << stackingNow() << "; the other program " << other << ", the box " << box;
        return box;
    }

    struct Scene
    {
        Window main = 0;
        Window other = 0;
        Window box = 0;
    };
    // The program started, another program in front with the keyboard, and a
    // box of the program's that came up meanwhile.
    Scene boxOfAProgramInTheBack(PeerProcess& peer)
    {
        Scene s;
        s.main = startProgram(peer);
        s.other = desk().openOtherProgram("Andere");
        EXPECT_TRUE(comesToKeyboard(s.other));
        s.box = boxWhileTheUserIsElsewhere(peer, s.main, s.other);
        return s;
    }

    // A program whose only window is a bar that never takes the keyboard,
    // its button doing `slot`, beside another program's window that has the
    // keyboard.
    std::unique_ptr<PeerProcess> barBesideAnotherProgram(const char* slot, Window& other,
                                                         Window& bar)
    {
        desk().closeOtherPrograms();
        other = desk().openOtherProgram("Andere");
        EXPECT_TRUE(comesToKeyboard(other));
        QProcessEnvironment env = desk().environment();
        env.insert(QStringLiteral("KEYBOARD_PEER_BAR"), QString::fromLatin1(slot));
        auto peer = std::make_unique<PeerProcess>(QStringLiteral(KEYBOARD_PEER), env);
        EXPECT_TRUE(peer->ready()) << peer->errors().toStdString();
        bar = shownWindow(*peer, "main");
        return peer;
    }

    // A click in the middle of the bar's button.
    void clickTheBarsButton(PeerProcess& peer, Window bar)
    {
        const QStringList at =
            QString::fromStdString(ask(peer, "buttonat")).split(QLatin1Char(' '));
        ASSERT_EQ(at.size(), 4);
        const int x = at[0].toInt() + at[2].toInt() / 2, y = at[1].toInt() + at[3].toInt() / 2;
        ASSERT_TRUE(desk().uncovered(bar, x, y));
        desk().click(bar, x, y);
    }

    // A box that opens by itself, the program busy from the moment it shows
    // until `endWork(until)`; 0 if it never shows.
    Window boxOfABusyProgram(PeerProcess& peer, const QString& until)
    {
        if (ask(peer, "boxthenwork " + until.toStdString()) != "opening" ||
            !X11Desk::waitFor([&] { return QFile::exists(until + QStringLiteral(".busy")); }))
            return 0;
        QFile named(until + QStringLiteral(".busy"));
        if (!named.open(QIODevice::ReadOnly))
            return 0;
        const Window box = QString::fromUtf8(named.readAll()).toUInt();
        return box != 0 && X11Desk::waitFor([&] { return desk().viewable(box); }) ? box : 0;
    }
    static void endWork(const QString& until)
    {
        QFile free(until);
        EXPECT_TRUE(free.open(QIODevice::WriteOnly));
    }

    // The user's ways back to a waiting box; true if the way answered it.
    bool comeBack(const std::string& way, PeerProcess& peer, Window box, Window under)
    {
        if (way == "task list to the box") {
            desk().turnTo(box);
        } else if (way == "task list to the window under it") {
            desk().turnTo(under);
        } else if (way == "click into the window under it") {
            clickWhereShown(peer, under);
        } else if (way == "click on the box's title") {
            desk().clickTitle(box);
        } else if (way == "click on the box's button") {
            const QStringList at =
                QString::fromStdString(ask(peer, "okat")).split(QLatin1Char(' '));
            const int x = at.value(0).toInt(), y = at.value(1).toInt();
            // A waiting box stands behind the other program's window: the
            // user brings it forward first.
            if (!desk().uncovered(box, x, y)) {
                desk().turnTo(box);
                EXPECT_TRUE(comesToKeyboard(box));
                settle(peer);
            }
            clickInto(peer, box, x, y);
            return true;
        } else if (way == "close of the box") {
            desk().closeByWindowManager(box);
            return true;
        }
        return false;
    }

    inline static const char* const kWaysBack[] = {
        "task list to the box",           "task list to the window under it",
        "click into the window under it", "click on the box's title",
        "click on the box's button",      "close of the box",
    };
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
        openDialog(peer, modality);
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
        openDialog(peer, modality);

        ASSERT_EQ(ask(peer, "finish"), "finished");
        EXPECT_TRUE(comesToKeyboard(main));
        EXPECT_TRUE(programHasActive(peer, "Hauptfenster"));
    }
}

// A box that opens by itself while the user works in another program shows
// without taking the keyboard and without raising the program's windows over
// the other program. Every natural way back reaches it; answered, it gives the
// keyboard back to the window it took it from: the main window where the user
// came back through it, else the other program. The main window takes keys
// again.
TEST_F(KeyboardOnADesk, ABoxOpeningByItselfWaitsForTheUserWithoutTakingTheKeyboard)
{
    for (const char* way : kWaysBack) {
        SCOPED_TRACE(way);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const auto [main, other, box] = boxOfAProgramInTheBack(peer);
        ASSERT_NE(box, 0u);

        if (!comeBack(way, peer, box, main)) {
            ASSERT_TRUE(comesToKeyboard(box));
            // A key goes to the box, not to the window it holds back.
            desk().pressKey(kLetterX);
            desk().pressKey(kReturn);
        }
        ASSERT_TRUE(answered(peer)) << keyboardAt() << ", box " << box << ", presses "
                                    << ask(peer, "presses") << ", boxes " << ask(peer, "boxes");
        const std::string w = way;
        if (w.find("under it") == std::string::npos) {
            // Closed from the window manager, not from the box: the user
            // never came back. Else the user turned to the box itself.
            if (w != "close of the box") {
                EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
            }
            settle(peer);
            EXPECT_TRUE(hasKeyboard(other)) << keyboardAt();
            desk().turnTo(main);
        }
        EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt();
        desk().pressKey(kLetterX);
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "typed") == "x"; }))
            << ask(peer, "typed");
    }
}

// A box that comes up while a modal dialog is open belongs to that dialog once
// the user is back: the user reaches it from the dialog too, answers it there,
// and the dialog goes on with the keyboard.
TEST_F(KeyboardOnADesk, ABoxOverAModalDialogIsAnsweredFromTheDialog)
{
    struct Case
    {
        const char* way;
        const char* madeOver; // the active window (none here), or the main window
    };
    for (const auto& [way, madeOver] : {Case{"click into the window under it", "active"},
                                        Case{"click into the window under it", "main"},
                                        Case{"task list to the window under it", "active"},
                                        Case{"task list to the main window", "active"},
                                        Case{"task list to the main window", "main"},
                                        Case{"close of the dialog first", "active"}}) {
        SCOPED_TRACE(std::string(way) + ", made over " + madeOver);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);
        const Window dialog = openDialog(peer, "modal");
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other))
            << keyboardAt() << "; the other program " << other << ", the dialog " << dialog;
        const Window box = boxWhileTheUserIsElsewhere(peer, dialog, other, madeOver);
        ASSERT_NE(box, 0u);

        const std::string w = way;
        if (w == "task list to the main window") {
            desk().turnTo(main);
        } else if (w == "close of the dialog first") {
            // The dialog waits for the box, as under any modal window.
            desk().closeByWindowManager(dialog);
            settle(peer);
            clickWhereShown(peer, dialog);
        } else {
            comeBack(way, peer, box, dialog);
        }
        ASSERT_TRUE(comesToKeyboard(box));
        // In sight, over the dialog it holds back and belongs to.
        settle(peer);
        EXPECT_EQ(desk().transientFor(box), dialog);
        EXPECT_TRUE(desk().stackedAbove(box, dialog));
        desk().pressKey(kReturn);
        ASSERT_TRUE(answered(peer));
        EXPECT_TRUE(comesToKeyboard(dialog));
        EXPECT_TRUE(desk().viewable(dialog));
    }
}

// Two boxes in a row: the second opens while the user answers the first, or
// both open by themselves. Each is answered in turn, the latest first, and
// gives the keyboard back to the window it took it from.
TEST_F(KeyboardOnADesk, TwoBoxesInARowAreAnsweredInTurn)
{
    for (const bool userAtTheFirst : {true, false}) {
        SCOPED_TRACE(userAtTheFirst ? "the user at the first" : "both by themselves");
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const auto [main, other, first] = boxOfAProgramInTheBack(peer);
        ASSERT_NE(first, 0u);
        if (userAtTheFirst) {
            desk().turnTo(first);
            ASSERT_TRUE(comesToKeyboard(first));
        }
        ASSERT_EQ(ask(peer, "box"), "opening");
        Window second = 0;
        ASSERT_TRUE(X11Desk::waitFor([&] {
            second = windowOf(ask(peer, "boxshown"));
            return second != first && second != 0 && desk().viewable(second);
        }));
        boxDecided(peer);
        if (userAtTheFirst) {
            EXPECT_TRUE(comesToKeyboard(second));
        } else {
            EXPECT_TRUE(hasKeyboard(other));
            desk().turnTo(main);
            EXPECT_TRUE(comesToKeyboard(second));
        }
        desk().pressKey(kReturn);
        ASSERT_TRUE(answered(peer, 1));
        EXPECT_TRUE(comesToKeyboard(first));
        desk().pressKey(kEscape);
        ASSERT_TRUE(answered(peer));
        // Back where the user turned from to the first: the main window, or
        // the other program where the user turned to the box itself.
        EXPECT_TRUE(comesToKeyboard(userAtTheFirst ? other : main)) << keyboardAt();
    }
}

// The program is minimised while the user works elsewhere; a box that comes up
// leaves the other program the keyboard, and the user answers it from the
// task list.
TEST_F(KeyboardOnADesk, ABoxOfAMinimisedProgramLeavesTheKeyboardWithAnotherProgram)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    desk().minimise(main);
    ASSERT_TRUE(X11Desk::waitFor([&] { return desk().minimised(main); }));

    ASSERT_EQ(ask(peer, "box"), "opening");
    ASSERT_TRUE(X11Desk::waitFor([&] { return windowOf(ask(peer, "boxshown")) != 0; }));
    const Window box = windowOf(ask(peer, "boxshown"));
    boxDecided(peer);
    EXPECT_TRUE(hasKeyboard(other));

    desk().turnTo(box);
    ASSERT_TRUE(comesToKeyboard(box));
    desk().pressKey(kReturn);
    EXPECT_TRUE(answered(peer));
}

// While a box waits, code of the program still closes its windows (the last
// one ends the program) and ends it.
TEST_F(KeyboardOnADesk, CodeClosesAndQuitsWhileABoxWaits)
{
    for (const char* command : {"close", "quit"}) {
        SCOPED_TRACE(command);
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        ASSERT_NE(boxOfAProgramInTheBack(peer).box, 0u);

        EXPECT_EQ(ask(peer, command), std::string(command) == "close" ? "closed" : "quitting");
        EXPECT_TRUE(peer.ends());
    }
}

// A box that opens while the user works in the program takes the keyboard;
// keys go to it, not to the window it holds back.
TEST_F(KeyboardOnADesk, ABoxOpeningWhileTheUserWorksInTheProgramTakesTheKeyboard)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    ASSERT_EQ(ask(peer, "box"), "opening");
    const Window box = boxShown(peer);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(comesToKeyboard(box));
    desk().pressKey(kLetterX);
    desk().pressKey(kReturn);
    ASSERT_TRUE(answered(peer));
    EXPECT_EQ(ask(peer, "typed"), "");
    EXPECT_TRUE(comesToKeyboard(main));
}

// A question right after the user answered another keeps the keyboard; the
// main window gets it once the last is answered.
TEST_F(KeyboardOnADesk, ABoxRightAfterAnotherKeepsTheKeyboard)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    ASSERT_EQ(ask(peer, "box twice"), "opening");
    const Window first = boxShown(peer);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(comesToKeyboard(first));
    desk().pressKey(kReturn);
    Window second = 0;
    ASSERT_TRUE(X11Desk::waitFor([&] {
        second = windowOf(ask(peer, "boxshown"));
        return second != first && second != 0 && desk().viewable(second);
    }));
    ASSERT_TRUE(comesToKeyboard(second));
    settle(peer);
    EXPECT_TRUE(hasKeyboard(second));
    desk().pressKey(kLetterX);
    desk().pressKey(kReturn);
    ASSERT_TRUE(answered(peer));
    EXPECT_TRUE(comesToKeyboard(main));
    EXPECT_EQ(ask(peer, "typed"), "");
}

// A box that a program shows as the user starts it is one the user asked for:
// it takes the keyboard, though its only other window never takes it.
TEST_F(KeyboardOnADesk, ABoxAtTheProgramsStartTakesTheKeyboard)
{
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    QProcessEnvironment env = desk().environment();
    env.insert(QStringLiteral("KEYBOARD_PEER_START_BOX"), QStringLiteral("1"));
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), env);
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const Window box = boxShown(peer);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(comesToKeyboard(box));
}

// A box the user asks for with a click on a window that never takes the
// keyboard, as the desk bar, takes the keyboard from the other program.
TEST_F(KeyboardOnADesk, ABoxAfterAClickOnABarTakesTheKeyboard)
{
    desk().closeOtherPrograms();
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    QProcessEnvironment env = desk().environment();
    env.insert(QStringLiteral("KEYBOARD_PEER_BAR"), QStringLiteral("1"));
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), env);
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const Window bar = shownWindow(peer, "main");
    ASSERT_NE(bar, 0u);
    settle(peer);
    ASSERT_TRUE(hasKeyboard(other));

    // Where the button shows: the other program's window may cover some of it.
    const QStringList at = QString::fromStdString(ask(peer, "buttonat")).split(QLatin1Char(' '));
    ASSERT_EQ(at.size(), 4);
    int x = at[0].toInt();
    const int y = at[1].toInt() + at[3].toInt() / 2;
    while (x < at[0].toInt() + at[2].toInt() && !desk().uncovered(bar, x, y))
        x += 2;
    ASSERT_TRUE(desk().uncovered(bar, x, y)) << "the button shows nowhere";
    desk().click(bar, x, y);
    const Window box = boxShown(peer);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(comesToKeyboard(box));
}

// Settings opened from a window that never takes the keyboard, as the desk
// bar's options, closed by the user: the keyboard goes back to the program the
// user came from, never nowhere.
TEST_F(KeyboardOnADesk, SettingsOpenedFromABarGiveTheKeyboardBackWhereTheUserCameFrom)
{
    for (const char* opens : {"options-modal", "options-modeless"}) {
        for (const char* close : {"Escape", "the window manager's close"}) {
            SCOPED_TRACE(std::string(opens) + ", closed by " + close);
            Window other = 0, bar = 0;
            const auto owner = barBesideAnotherProgram(opens, other, bar);
            PeerProcess& peer = *owner;
            ASSERT_NE(bar, 0u);

            ASSERT_NO_FATAL_FAILURE(clickTheBarsButton(peer, bar));
            const Window options = shownWindow(peer, "options");
            ASSERT_NE(options, 0u);
            ASSERT_TRUE(comesToKeyboard(options)) << keyboardAt();

            if (std::string(close) == "Escape")
                desk().pressKey(kEscape);
            else
                desk().closeByWindowManager(options);
            ASSERT_TRUE(X11Desk::waitFor([&] { return ask(peer, "options") == "0"; }));
            EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
        }
    }
}

// The program works on its main thread while the user turns to another
// program; it reads the focus changes of that time only afterwards. What it
// shows or closes then leaves the other program the keyboard and its place:
// a box at the end of the work, a dialog whose answer started the work, a
// modal dialog opened just before the work.
TEST_F(KeyboardOnADesk, WorkOnTheMainThreadLeavesTheKeyboardWhereTheUserWentMeanwhile)
{
    for (const char* shape : {"a box after the work", "the work after a dialog's answer",
                              "a modal dialog before the work"}) {
        SCOPED_TRACE(shape);
        const std::string s = shape;
        desk().closeOtherPrograms();
        QTemporaryDir dir;
        const QString until = dir.filePath(QStringLiteral("free"));
        const auto busy = [&] {
            return X11Desk::waitFor([&] { return QFile::exists(until + QStringLiteral(".busy")); });
        };
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);
        Window dialog = 0;

        if (s == "a box after the work") {
            peer.tell(QStringLiteral("work ") + until + QStringLiteral(" box"));
            ASSERT_TRUE(busy());
        } else if (s == "the work after a dialog's answer") {
            openDialog(peer, "modal");
            ASSERT_EQ(ask(peer, "workafteranswer " + until.toStdString()), "set");
            desk().pressKey(kEscape);
            ASSERT_TRUE(busy());
        } else {
            peer.tell(QStringLiteral("work ") + until + QStringLiteral(" dialog"));
            ASSERT_TRUE(busy());
            QFile shown(until + QStringLiteral(".busy"));
            ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
            dialog = QString::fromUtf8(shown.readAll()).toUInt();
            ASSERT_NE(dialog, 0u);
            ASSERT_TRUE(comesToKeyboard(dialog)) << keyboardAt() << ", the dialog " << dialog;
        }
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other));
        QFile free(until);
        ASSERT_TRUE(free.open(QIODevice::WriteOnly));
        free.close();
        if (s != "the work after a dialog's answer") {
            EXPECT_EQ(peer.answer().toStdString(), "worked");
        }
        if (s == "a box after the work") {
            EXPECT_NE(boxShown(peer), 0u);
            boxDecided(peer);
        }
        settle(peer);
        EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << ", the other program " << other
                                        << ", main " << main << ", box " << ask(peer, "boxshown");
        EXPECT_TRUE(desk().stackedAbove(other, main));

        // The user comes back with a click into the main window, and Return
        // answers whatever waits there.
        clickWhereShown(peer, main);
        if (s == "a box after the work") {
            const Window box = windowOf(ask(peer, "boxshown"));
            ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
            desk().pressKey(kReturn);
            ASSERT_TRUE(answered(peer));
        } else if (s == "a modal dialog before the work") {
            ASSERT_TRUE(comesToKeyboard(dialog)) << keyboardAt();
            desk().pressKey(kEscape);
        }
        EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt();
    }
}

// A box made without an opener, or over the window Qt took for active, while
// the user works in the program's main window, another program's window
// beside it: answered, the keyboard goes back to the main window, which stays
// above the other program.
TEST_F(KeyboardOnADesk, ABoxWithoutAnOpenerGivesTheKeyboardBackToTheWindowTheUserWorksIn)
{
    for (const char* over : {"none", "active"}) {
        SCOPED_TRACE(over);
        desk().closeOtherPrograms();
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);
        // The user was in the other program before, and came back.
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other));
        clickWhereShown(peer, main);
        ASSERT_TRUE(comesToKeyboard(main)) << keyboardAt();
        ASSERT_TRUE(programHasActive(peer, "Hauptfenster"));

        ASSERT_EQ(ask(peer, std::string("box ") + over), "opening");
        const Window box = boxShown(peer);
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
        desk().pressKey(kReturn);
        ASSERT_TRUE(answered(peer));
        EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt() << ", the other program " << other;
        settle(peer);
        EXPECT_TRUE(hasKeyboard(main)) << keyboardAt();
        EXPECT_TRUE(desk().stackedAbove(main, other)) << stackingNow();
    }
}

// The program is busy on its main thread while the user turns to another
// program and works there; what the program reads afterwards, in the order the
// server sent it, takes nothing from the other program: a box that comes up
// after the work waits for the user, also where a dialog's close with the
// keyboard came just before the work, or where the user clicked into the main
// window during the work before turning away.
TEST_F(KeyboardOnADesk, AReportAfterABusyStepWaitsWhereTheUserTurnedAway)
{
    for (const char* shape :
         {"a dialog's close before the work", "a click into the main window during the work"}) {
        SCOPED_TRACE(shape);
        const std::string s = shape;
        desk().closeOtherPrograms();
        QTemporaryDir dir;
        const QString until = dir.filePath(QStringLiteral("free"));
        PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
        const Window main = startProgram(peer);

        if (s == "a dialog's close before the work") {
            openDialog(peer, "modal");
            ASSERT_EQ(ask(peer, "workafteranswer " + until.toStdString() + " box-none"), "set");
            desk().pressKey(kEscape);
        } else {
            peer.tell(QStringLiteral("work ") + until + QStringLiteral(" box-none"));
        }
        ASSERT_TRUE(
            X11Desk::waitFor([&] { return QFile::exists(until + QStringLiteral(".busy")); }));
        if (s == "a click into the main window during the work") {
            int x = 0, y = 0;
            ASSERT_TRUE(desk().shownPoint(main, x, y));
            desk().click(main, x, y);
        }
        const Window other = desk().openOtherProgram("Andere");
        ASSERT_TRUE(comesToKeyboard(other));
        desk().pressKey(kLetterX);
        QFile free(until);
        ASSERT_TRUE(free.open(QIODevice::WriteOnly));
        free.close();
        if (s != "a dialog's close before the work") {
            EXPECT_EQ(peer.answer().toStdString(), "worked");
        }
        const Window box = boxShown(peer);
        ASSERT_NE(box, 0u);
        boxDecided(peer);
        // And stays so.
        for (int look = 0; look < 2; ++look) {
            settle(peer);
            EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << ", the box " << box;
            EXPECT_TRUE(desk().stackedAbove(other, main)) << stackingNow();
        }

        // Turned to directly, the box took the keyboard from the other
        // program, whatever the dialog's close gave back before the work.
        const bool toTheBox = s == "a dialog's close before the work";
        if (toTheBox)
            desk().turnTo(box);
        else
            clickWhereShown(peer, main);
        ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
        desk().pressKey(kReturn);
        ASSERT_TRUE(answered(peer));
        EXPECT_TRUE(comesToKeyboard(toTheBox ? other : main)) << keyboardAt();
    }
}

// A box over a dialog is answered, and the dialog ends its work at once,
// before the window manager has given it the keyboard back: the keyboard, on
// its way to the dialog, goes on to the main window, not to another program's
// window.
TEST_F(KeyboardOnADesk, ADialogClosingRightAfterItsBoxGivesTheKeyboardOnToTheMainWindow)
{
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    openDialog(peer, "modal");
    ASSERT_EQ(ask(peer, "box closing"), "opening");
    const Window box = boxShown(peer);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();

    desk().pressKey(kReturn);
    ASSERT_TRUE(answered(peer));
    EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt();
    settle(peer);
    EXPECT_TRUE(hasKeyboard(main)) << keyboardAt();
}

// A box that opened by itself waits; while the program is busy, the user
// clicks into the main window and then into the other program. The program
// reads the click's focus change only after the work: the other program keeps
// the keyboard.
TEST_F(KeyboardOnADesk, AFocusChangeReadLateHandsNothingOnFromAWindowTheUserLeft)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const auto [main, other, box] = boxOfAProgramInTheBack(peer);
    ASSERT_NE(box, 0u);
    QTemporaryDir dir;
    const QString until = dir.filePath(QStringLiteral("free"));
    peer.tell(QStringLiteral("work ") + until);
    ASSERT_TRUE(X11Desk::waitFor([&] { return QFile::exists(until + QStringLiteral(".busy")); }));

    int x = 0, y = 0;
    ASSERT_TRUE(desk().shownPoint(main, x, y));
    desk().click(main, x, y);
    ASSERT_TRUE(X11Desk::waitFor([&] { return desk().inputFocus() == main; })) << keyboardAt();
    ASSERT_TRUE(desk().shownPoint(other, x, y));
    desk().click(other, x, y);
    ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();
    QFile free(until);
    ASSERT_TRUE(free.open(QIODevice::WriteOnly));
    free.close();
    EXPECT_EQ(peer.answer().toStdString(), "worked");
    settle(peer);
    EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << ", the box " << box;
}

// A modal dialog the user opened waits while the user works in another
// program; the program is busy. A click into the main window gives the dialog
// the keyboard at once: the window manager knows it for modal.
TEST_F(KeyboardOnADesk, AClickIntoAWindowAModalDialogHoldsBackReachesTheDialogWhileTheProgramIsBusy)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    const Window dialog = openDialog(peer, "modal");
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    QTemporaryDir dir;
    const QString until = dir.filePath(QStringLiteral("free"));
    peer.tell(QStringLiteral("work ") + until);
    ASSERT_TRUE(X11Desk::waitFor([&] { return QFile::exists(until + QStringLiteral(".busy")); }));

    int x = 0, y = 0;
    ASSERT_TRUE(desk().shownPoint(main, x, y)) << stackingNow();
    desk().click(main, x, y);
    EXPECT_TRUE(comesToKeyboard(dialog)) << keyboardAt() << ", the dialog " << dialog;
    QFile free(until);
    ASSERT_TRUE(free.open(QIODevice::WriteOnly));
    free.close();
    EXPECT_EQ(peer.answer().toStdString(), "worked");
    settle(peer);
    EXPECT_TRUE(hasKeyboard(dialog)) << keyboardAt();
}

// A click on a bar whose slot works a second and a half before its box, or
// asks a second question right after the first: each box takes the keyboard,
// as the user's last act was in the program, and the last gives it back to
// the other program.
TEST_F(KeyboardOnADesk, BoxesAfterAClickOnABarTakeTheKeyboard)
{
    for (const char* slot : {"work", "twice"}) {
        SCOPED_TRACE(slot);
        Window other = 0, bar = 0;
        const auto owner = barBesideAnotherProgram(slot, other, bar);
        PeerProcess& peer = *owner;
        ASSERT_NE(bar, 0u);
        settle(peer);

        ASSERT_NO_FATAL_FAILURE(clickTheBarsButton(peer, bar));
        const Window box = boxShown(peer);
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
        desk().pressKey(kReturn);
        if (std::string(slot) == "twice") {
            Window second = 0;
            ASSERT_TRUE(X11Desk::waitFor([&] {
                second = windowOf(ask(peer, "boxshown"));
                return second != box && second != 0 && desk().viewable(second);
            }));
            ASSERT_TRUE(comesToKeyboard(second)) << keyboardAt();
            desk().pressKey(kReturn);
        }
        ASSERT_TRUE(answered(peer));
        EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
    }
}

// The keyboard went back to another program after an answer; the user works
// there. A box that opens by itself afterwards waits below the other
// program's window and asks for attention: the user answered the program and
// turned away. The answer was a box reached through the task list, or a
// dialog opened from a bar that never takes the keyboard.
TEST_F(KeyboardOnADesk, ABoxAfterTheKeyboardWentBackToAnotherProgramWaitsThere)
{
    for (const char* first : {"a box reached through the task list", "a dialog from a bar"}) {
        SCOPED_TRACE(first);
        desk().closeOtherPrograms();
        std::unique_ptr<PeerProcess> owner;
        Window other = 0, main = 0;
        if (std::string(first) == "a dialog from a bar") {
            owner = barBesideAnotherProgram("options-modal", other, main);
            ASSERT_NE(main, 0u);
            ASSERT_NO_FATAL_FAILURE(clickTheBarsButton(*owner, main));
            const Window options = shownWindow(*owner, "options");
            ASSERT_TRUE(comesToKeyboard(options)) << keyboardAt();
            desk().pressKey(kEscape);
            ASSERT_TRUE(X11Desk::waitFor([&] { return ask(*owner, "options") == "0"; }));
        } else {
            owner =
                std::make_unique<PeerProcess>(QStringLiteral(KEYBOARD_PEER), desk().environment());
            const auto scene = boxOfAProgramInTheBack(*owner);
            ASSERT_NE(scene.box, 0u);
            main = scene.main;
            other = scene.other;
            desk().turnTo(scene.box);
            ASSERT_TRUE(comesToKeyboard(scene.box)) << keyboardAt();
            desk().pressKey(kReturn);
            ASSERT_TRUE(answered(*owner));
        }
        PeerProcess& peer = *owner;
        ASSERT_TRUE(comesToKeyboard(other)) << keyboardAt();
        settle(peer);
        // The user types in the other program.
        desk().pressKey(kLetterX);
        settle(peer);

        ASSERT_EQ(ask(peer, "box"), "opening");
        const Window box = boxShown(peer);
        ASSERT_NE(box, 0u);
        boxDecided(peer);
        EXPECT_TRUE(hasKeyboard(other)) << keyboardAt() << ", the box " << box;
        EXPECT_TRUE(desk().stackedAbove(other, box)) << stackingNow() << ", the box " << box;
        EXPECT_TRUE(desk().stackedAbove(other, main)) << stackingNow() << ", the box " << box;
        // Some window managers mark only a window that something covers.
        if (desk().windowManagerName() == QLatin1String("openbox")) {
            EXPECT_TRUE(X11Desk::waitFor([&] { return desk().demandsAttention(box); }));
        }
        desk().turnTo(box);
        ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
        desk().pressKey(kReturn);
        ASSERT_TRUE(answered(peer));
        EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
    }
}

// A box opens by itself while the user works in another program, and the
// program is busy as it shows, so that it decides only after the user has
// turned to the box through the task list: the box stays a window of its
// own, which the window manager raises alone, and the answer gives the
// keyboard back to the other program, the main window still behind it.
TEST_F(KeyboardOnADesk, ABoxTheUserTurnedToBeforeItDecidedStaysAWindowOfItsOwn)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    QTemporaryDir dir;
    const QString until = dir.filePath(QStringLiteral("free"));
    const Window box = boxOfABusyProgram(peer, until);
    ASSERT_NE(box, 0u);

    desk().turnTo(box);
    ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
    endWork(until);
    boxDecided(peer);
    EXPECT_EQ(desk().transientFor(box), 0u);
    EXPECT_TRUE(hasKeyboard(box)) << keyboardAt();
    EXPECT_TRUE(desk().stackedAbove(other, main)) << stackingNow();

    desk().pressKey(kReturn);
    ASSERT_TRUE(answered(peer));
    EXPECT_TRUE(comesToKeyboard(other)) << keyboardAt();
    settle(peer);
    EXPECT_TRUE(desk().stackedAbove(other, main)) << stackingNow();
}

// The same, but the user turns to the main window through the task list while
// the program is busy: the program has the keyboard as the box decides, and the
// box takes it over the main window, which stays in front.
TEST_F(KeyboardOnADesk, ABoxDecidingAfterTheUserTurnedToTheProgramTakesTheKeyboard)
{
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk().environment());
    const Window main = startProgram(peer);
    const Window other = desk().openOtherProgram("Andere");
    ASSERT_TRUE(comesToKeyboard(other));
    QTemporaryDir dir;
    const QString until = dir.filePath(QStringLiteral("free"));
    const Window box = boxOfABusyProgram(peer, until);
    ASSERT_NE(box, 0u);

    desk().turnTo(main);
    ASSERT_TRUE(desk().settle());
    endWork(until);
    boxDecided(peer);
    EXPECT_TRUE(comesToKeyboard(box)) << keyboardAt();
    EXPECT_TRUE(desk().stackedAbove(main, other)) << stackingNow();
    EXPECT_FALSE(desk().demandsAttention(box));

    desk().pressKey(kReturn);
    ASSERT_TRUE(answered(peer));
    EXPECT_TRUE(comesToKeyboard(main)) << keyboardAt();
}
