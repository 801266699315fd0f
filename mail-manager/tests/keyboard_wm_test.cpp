#include "mail-manager/tests/SmtpPeers.h"
#include "testsupport/DeskTest.h"

#include <QElapsedTimer>
#include <QStringList>

#include <memory>
#include <ostream>

using velmora::postelo::test::SmtpPeer;
using velmora::test::PeerProcess;
using velmora::test::X11Desk;
using namespace velmora::test::keys;

namespace {

// The server answers a while after the click, as a slow one does.
constexpr qint64 kAnswerLaterMs = 1500;

// Postelo over a sale, sending to an SMTP server that answers a mail only once
// the test releases it.
class PosteloOnADesk : public velmora::test::DeskTest
{
protected:
    struct Postelo
    {
        SmtpPeer smtp;
        std::unique_ptr<PeerProcess> peer;
        Window main = 0;
        Window mail = 0;

        explicit Postelo(const QProcessEnvironment& desk) : smtp({}, {}, false, /*hold=*/true)
        {
            QProcessEnvironment env = desk;
            env.insert(QStringLiteral("POSTELO_PEER_SMTP_PORT"), QString::number(smtp.port()));
            peer = std::make_unique<PeerProcess>(QStringLiteral(POSTELO_KEYBOARD_PEER), env);
        }
    };

    // Postelo's main window in front with the keyboard, and "Mailvorlagen"
    // opened over it by a click on "Email Senden". The other programs of
    // earlier cases are gone.
    void startAndOpenTheMailWindow(Postelo& p)
    {
        desk().closeOtherPrograms();
        ASSERT_TRUE(p.smtp.started());
        ASSERT_TRUE(p.peer->ready()) << p.peer->errors().toStdString();
        p.main = shownWindow(*p.peer, "main");
        ASSERT_NE(p.main, 0u);
        ASSERT_TRUE(comesToKeyboard(p.main));
        clickOn(*p.peer, p.main, "senden");
        p.mail = shownWindow(*p.peer, "mail");
        ASSERT_NE(p.mail, 0u);
        ASSERT_TRUE(comesToKeyboard(p.mail));
    }

    // Where the keyboard went instead, for a failure's message.
    std::string keyboardIsAt(Postelo& p)
    {
        const Window at = desk().inputFocus();
        std::string name = at == p.main   ? "the main window"
                           : at == p.mail ? "Mailvorlagen"
                                          : "another window";
        return "the keyboard is at " + name + " (" + std::to_string(at) + "), active " +
               std::to_string(desk().activeWindow()) + ", Mailvorlagen " +
               (desk().viewable(p.mail) ? "shown" : "not shown") + ", the main window " +
               (desk().minimised(p.main) ? "minimised" : "not minimised") + ", boxes " +
               ask(*p.peer, "boxes");
    }

    // A click on the control Postelo names by `what`, once nothing covers
    // it; done once Postelo has read it.
    void clickOn(PeerProcess& peer, Window window, const std::string& what)
    {
        const QStringList at =
            QString::fromStdString(ask(peer, "at " + what)).split(QLatin1Char(' '));
        ASSERT_EQ(at.size(), 2) << what;
        clickInto(peer, window, at[0].toInt(), at[1].toInt());
    }

    // The user clicks "Mail versenden" and, while the server has not yet
    // answered, turns to another program; then the server answers and the
    // box opens by itself. The other program keeps the keyboard and stays
    // above Postelo's windows.
    Window sendWhileTheUserIsElsewhere(Postelo& p, Window& other)
    {
        const int sent = p.smtp.held();
        clickOn(*p.peer, p.mail, "versenden");
        EXPECT_TRUE(X11Desk::waitFor([&] { return p.smtp.held() > sent; }))
            << "the mail did not reach the server";
        // The click came before the mail reached the server.
        QElapsedTimer sinceClick;
        sinceClick.start();
        if (other == 0)
            other = desk().openOtherProgram(QStringLiteral("Andere"));
        else
            desk().turnTo(other);
        EXPECT_TRUE(comesToKeyboard(other));
        answerLater(p, sinceClick);
        const Window box = shownWindow(*p.peer, "boxshown");
        EXPECT_NE(box, 0u);
        EXPECT_EQ(ask(*p.peer, "boxtext"), "Email wurde erfolgreich versendet");
        settle(*p.peer);
        EXPECT_TRUE(hasKeyboard(other));
        EXPECT_TRUE(desk().stackedAbove(other, p.main));
        EXPECT_TRUE(desk().stackedAbove(other, p.mail));
        return box;
    }

    static void answerLater(Postelo& p, const QElapsedTimer& sinceClick)
    {
        X11Desk::waitFor([&] { return sinceClick.elapsed() > kAnswerLaterMs; });
        p.smtp.release();
    }

    bool answered(PeerProcess& peer, int left = 0)
    {
        return X11Desk::waitFor([&] { return ask(peer, "boxes") == std::to_string(left); });
    }

    // A key the user types lands in `window` and nowhere else.
    bool keyLandsIn(PeerProcess& peer, Window window)
    {
        ask(peer, "keyreached");
        desk().pressKey(kLetterX);
        return X11Desk::waitFor([&] { return windowOf(ask(peer, "keyreached")) == window; });
    }

    // The box has the keyboard: a key goes to it, not to the windows behind,
    // and `key` answers it.
    void answerWithKey(Postelo& p, Window box, quint32 key, int left = 0)
    {
        ASSERT_TRUE(comesToKeyboard(box)) << keyboardIsAt(p);
        EXPECT_TRUE(keyLandsIn(*p.peer, box));
        desk().pressKey(key);
        ASSERT_TRUE(answered(*p.peer, left));
    }

    // "Mailvorlagen" goes on: it has the keyboard and takes keys; closed,
    // the main window has it; the program ends when asked.
    void goesOn(Postelo& p)
    {
        ASSERT_TRUE(comesToKeyboard(p.mail)) << keyboardIsAt(p);
        EXPECT_TRUE(keyLandsIn(*p.peer, p.mail));
        desk().pressKey(kEscape);
        EXPECT_TRUE(X11Desk::waitFor([&] { return ask(*p.peer, "mail") == "0"; }));
        EXPECT_TRUE(comesToKeyboard(p.main)) << keyboardIsAt(p);
        EXPECT_EQ(ask(*p.peer, "quit"), "quitting");
        EXPECT_TRUE(p.peer->ends());
    }
};

// The user's ways back to the box.
enum class Way {
    ClickOnTheButton,
    ClickOnTheTitleThenReturn,
    TaskListToTheBoxThenReturn,
    TaskListToTheBoxThenEscape,
    TaskListToTheMainWindowThenReturn,
    ClickIntoMailvorlagenThenReturn,
    ClickIntoTheMainWindowThenReturn,
    CloseOfTheBox,
    CloseOfMailvorlagenRefusedThenClickIntoItAndReturn,
};

struct WayBack
{
    Way way;
    const char* name;
};

const WayBack kWaysBack[] = {
    {Way::ClickOnTheButton, "ClickOnTheButton"},
    {Way::ClickOnTheTitleThenReturn, "ClickOnTheTitleThenReturn"},
    {Way::TaskListToTheBoxThenReturn, "TaskListToTheBoxThenReturn"},
    {Way::TaskListToTheBoxThenEscape, "TaskListToTheBoxThenEscape"},
    {Way::TaskListToTheMainWindowThenReturn, "TaskListToTheMainWindowThenReturn"},
    {Way::ClickIntoMailvorlagenThenReturn, "ClickIntoMailvorlagenThenReturn"},
    {Way::ClickIntoTheMainWindowThenReturn, "ClickIntoTheMainWindowThenReturn"},
    {Way::CloseOfTheBox, "CloseOfTheBox"},
    {Way::CloseOfMailvorlagenRefusedThenClickIntoItAndReturn,
     "CloseOfMailvorlagenRefusedThenClickIntoItAndReturn"},
};

void PrintTo(const WayBack& way, std::ostream* out)
{
    *out << way.name;
}

class PosteloWayBack : public PosteloOnADesk, public ::testing::WithParamInterface<WayBack>
{
};

} // namespace

// The user sends a mail from "Mailvorlagen" and turns to another program while
// the server takes its time. The box that the mail went out opens by itself:
// it leaves the other program the keyboard and its place above Postelo. Every
// natural way back reaches it, a key typed lands in it, and once it is
// answered the keyboard goes back where the box took it from and
// "Mailvorlagen" goes on.
TEST_P(PosteloWayBack, TheBoxAfterASendWaitsForTheUserWithoutTakingTheKeyboard)
{
    Postelo p(desk().environment());
    ASSERT_NO_FATAL_FAILURE(startAndOpenTheMailWindow(p));
    Window other = 0;
    const Window box = sendWhileTheUserIsElsewhere(p, other);
    ASSERT_NE(box, 0u);

    bool titleUnderMail = false;
    switch (GetParam().way) {
    case Way::ClickOnTheButton:
        // The waiting box stands behind the other program's window: the user
        // brings it forward first.
        if (const QStringList at =
                QString::fromStdString(ask(*p.peer, "at ok")).split(QLatin1Char(' '));
            !desk().uncovered(box, at.value(0).toInt(), at.value(1).toInt())) {
            desk().turnTo(box);
            ASSERT_TRUE(comesToKeyboard(box)) << keyboardAt();
            settle(*p.peer);
        }
        clickOn(*p.peer, box, "ok");
        ASSERT_TRUE(answered(*p.peer));
        break;
    case Way::ClickOnTheTitleThenReturn:
        // xfwm4 keeps "Mailvorlagen" above the waiting box, over its title:
        // the click there turns to "Mailvorlagen", which the box holds back.
        titleUnderMail = desk().stackedAbove(p.mail, box);
        desk().clickTitle(box);
        answerWithKey(p, box, kReturn);
        break;
    case Way::TaskListToTheBoxThenReturn:
        desk().turnTo(box);
        answerWithKey(p, box, kReturn);
        break;
    case Way::TaskListToTheBoxThenEscape:
        desk().turnTo(box);
        answerWithKey(p, box, kEscape);
        break;
    case Way::TaskListToTheMainWindowThenReturn:
        desk().turnTo(p.main);
        answerWithKey(p, box, kReturn);
        break;
    case Way::ClickIntoMailvorlagenThenReturn:
        clickWhereShown(*p.peer, p.mail);
        answerWithKey(p, box, kReturn);
        break;
    case Way::ClickIntoTheMainWindowThenReturn: {
        // "Mailvorlagen" stands over most of it; the list shows beside.
        const QStringList list =
            QString::fromStdString(ask(*p.peer, "at list")).split(QLatin1Char(' '));
        ASSERT_EQ(list.size(), 3);
        int x = list[0].toInt();
        while (x < list[1].toInt() && !desk().uncovered(p.main, x, list[2].toInt()))
            ++x;
        clickInto(*p.peer, p.main, x, list[2].toInt());
        answerWithKey(p, box, kReturn);
        break;
    }
    case Way::CloseOfTheBox:
        desk().closeByWindowManager(box);
        ASSERT_TRUE(answered(*p.peer));
        // Closed from the window manager, not from the box: the user never
        // came back, and turns to the program afterwards.
        settle(*p.peer);
        EXPECT_TRUE(hasKeyboard(other));
        desk().turnTo(p.mail);
        break;
    case Way::CloseOfMailvorlagenRefusedThenClickIntoItAndReturn:
        // "Mailvorlagen" waits for the box, as under any modal window.
        desk().closeByWindowManager(p.mail);
        settle(*p.peer);
        EXPECT_TRUE(desk().viewable(p.mail));
        EXPECT_EQ(ask(*p.peer, "boxes"), "1");
        clickWhereShown(*p.peer, p.mail);
        answerWithKey(p, box, kReturn);
        break;
    }
    // A box the user turned to itself gives the keyboard back to the other
    // program it came from; the user turns to "Mailvorlagen" there.
    const Way way = GetParam().way;
    if (way == Way::ClickOnTheButton ||
        (way == Way::ClickOnTheTitleThenReturn && !titleUnderMail) ||
        way == Way::TaskListToTheBoxThenReturn || way == Way::TaskListToTheBoxThenEscape) {
        EXPECT_TRUE(comesToKeyboard(other)) << keyboardIsAt(p);
        desk().turnTo(p.mail);
    }
    EXPECT_EQ(p.smtp.count(), 1);
    goesOn(p);
}

INSTANTIATE_TEST_SUITE_P(Ways, PosteloWayBack, ::testing::ValuesIn(kWaysBack),
                         [](const ::testing::TestParamInfo<WayBack>& info) {
                             return std::string(info.param.name);
                         });

// Two boxes in a row: a second send after the first box was answered, or a
// later box that opens over the first while the user is still elsewhere (the
// latest is answered first).
TEST_F(PosteloOnADesk, TwoBoxesInARowAreAnsweredInTurn)
{
    for (const bool secondSend : {true, false}) {
        SCOPED_TRACE(secondSend ? "a second send" : "a later box over the first");
        Postelo p(desk().environment());
        ASSERT_NO_FATAL_FAILURE(startAndOpenTheMailWindow(p));
        Window other = 0;
        const Window first = sendWhileTheUserIsElsewhere(p, other);
        ASSERT_NE(first, 0u);
        if (secondSend) {
            desk().turnTo(p.main);
            answerWithKey(p, first, kReturn);
            ASSERT_TRUE(comesToKeyboard(p.mail));
            const Window second = sendWhileTheUserIsElsewhere(p, other);
            ASSERT_NE(second, 0u);
            clickWhereShown(*p.peer, p.mail);
            answerWithKey(p, second, kReturn);
            EXPECT_EQ(p.smtp.count(), 2);
        } else {
            ASSERT_EQ(ask(*p.peer, "notice"), "opening");
            Window second = 0;
            ASSERT_TRUE(X11Desk::waitFor([&] {
                second = windowOf(ask(*p.peer, "boxshown"));
                return second != first && second != 0 && desk().viewable(second);
            }));
            EXPECT_EQ(ask(*p.peer, "boxtext"),
                      "Email konnte nicht versendet werden, Verbindungsfehler");
            settle(*p.peer);
            EXPECT_TRUE(hasKeyboard(other));
            EXPECT_TRUE(desk().stackedAbove(other, p.main));
            desk().turnTo(p.main);
            answerWithKey(p, second, kReturn, 1);
            answerWithKey(p, first, kEscape);
        }
        goesOn(p);
    }
}

// The user minimises Postelo while the mail goes out and works elsewhere; the
// box leaves the other program the keyboard, and the task list leads back to it.
TEST_F(PosteloOnADesk, TheBoxOfAMinimisedPosteloWaitsForTheTaskList)
{
    for (const char* turnTo : {"the box", "the main window"}) {
        SCOPED_TRACE(turnTo);
        Postelo p(desk().environment());
        ASSERT_NO_FATAL_FAILURE(startAndOpenTheMailWindow(p));
        clickOn(*p.peer, p.mail, "versenden");
        ASSERT_TRUE(X11Desk::waitFor([&] { return p.smtp.held() == 1; }));
        QElapsedTimer sinceClick;
        sinceClick.start();
        desk().minimise(p.main);
        ASSERT_TRUE(X11Desk::waitFor([&] { return desk().minimised(p.main); }));
        const Window other = desk().openOtherProgram(QStringLiteral("Andere"));
        ASSERT_TRUE(comesToKeyboard(other));

        answerLater(p, sinceClick);
        Window box = 0;
        ASSERT_TRUE(
            X11Desk::waitFor([&] { return (box = windowOf(ask(*p.peer, "boxshown"))) != 0; }));
        settle(*p.peer);
        EXPECT_TRUE(hasKeyboard(other));

        const bool toTheBox = std::string(turnTo) == "the box";
        desk().turnTo(toTheBox ? box : p.main);
        if (toTheBox) {
            answerWithKey(p, box, kReturn);
            // The task list brought back the box alone; the user turns to
            // "Mailvorlagen" there too.
            desk().turnTo(p.mail);
        } else {
            // Back on the desk, "Mailvorlagen" still waits for the box: a
            // click into it leads there too.
            ASSERT_TRUE(comesToKeyboard(box)) << keyboardIsAt(p);
            clickWhereShown(*p.peer, p.mail);
            answerWithKey(p, box, kReturn);
        }
        goesOn(p);
    }
}

// While the box waits, code of the program still closes its main window (which
// ends it) and quits.
TEST_F(PosteloOnADesk, CodeClosesAndQuitsWhileTheBoxWaits)
{
    for (const char* command : {"close", "quit"}) {
        SCOPED_TRACE(command);
        Postelo p(desk().environment());
        ASSERT_NO_FATAL_FAILURE(startAndOpenTheMailWindow(p));
        Window other = 0;
        ASSERT_NE(sendWhileTheUserIsElsewhere(p, other), 0u);

        EXPECT_EQ(ask(*p.peer, command), std::string(command) == "close" ? "closed" : "quitting");
        EXPECT_TRUE(p.peer->ends());
    }
}
