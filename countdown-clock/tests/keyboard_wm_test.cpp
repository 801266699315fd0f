#include "testsupport/X11Desk.h"

#include <gtest/gtest.h>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;
using Window = X11Desk::Window;

namespace {

std::string ask(PeerProcess& peer, const std::string& request)
{
    return peer.ask(QString::fromStdString(request)).toStdString();
}

// The window a peer names once it shows.
Window shown(X11Desk& desk, PeerProcess& peer, const std::string& request)
{
    Window w = 0;
    X11Desk::waitFor([&] {
        w = QString::fromStdString(ask(peer, request)).toUInt();
        return w != 0 && desk.viewable(w);
    });
    return w;
}

} // namespace

// A failure inside the item-number dialog: the report is answered "next", the
// dialog is closed with Escape, and the clock has the keyboard again (its
// menu keys work), though another program's window appeared meanwhile.
TEST(ClockOnADesk, TheReportAndTheItemNumberDialogGiveTheKeyboardBackToTheClock)
{
    X11Desk desk;
    if (!desk.missing().isEmpty())
        GTEST_SKIP() << desk.missing().toStdString();
    PeerProcess peer(QStringLiteral(KEYBOARD_PEER), desk.environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const auto hasKeyboard = [&](Window w) {
        return X11Desk::waitFor(
            [&] { return desk.activeWindow() == w && desk.inputFocus() == w; });
    };

    const Window clock = QString::fromStdString(ask(peer, "clock")).toUInt();
    ASSERT_TRUE(hasKeyboard(clock));
    ASSERT_EQ(ask(peer, "input"), "opening");
    const Window input = shown(desk, peer, "inputshown");
    ASSERT_TRUE(hasKeyboard(input));

    ASSERT_EQ(ask(peer, "report"), "asking");
    const Window report = shown(desk, peer, "reportshown");
    ASSERT_TRUE(hasKeyboard(report));
    // A window of another program shows up without being turned to.
    desk.openOtherProgram(QStringLiteral("Andere"), false);
    ASSERT_TRUE(hasKeyboard(report));

    ASSERT_EQ(ask(peer, "next"), "answered");
    EXPECT_TRUE(hasKeyboard(input));
    EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "active") == "Auktions- / Artikelnummer"; }))
        << ask(peer, "active");
    ASSERT_EQ(ask(peer, "escape"), "pressed");
    EXPECT_TRUE(hasKeyboard(clock));
    EXPECT_TRUE(X11Desk::waitFor([&] { return ask(peer, "active") == "Tikora"; }));
}
