#include "testsupport/DeskTest.h"

#include <QStringList>

#include <sstream>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

std::string describe(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
    return out.str();
}

// A window of the suite with a least or a fixed size, at a desktop's scale,
// and the buttons that answer it.
struct FitCase
{
    const char* window;
    int fontDpi;
    std::vector<const char*> buttons;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.window << " at " << c.fontDpi << " dpi";
}

// A laptop's screen with a desktop panel of 32 pixels at its foot.
class WindowsOnALaptop : public velmora::test::DeskTest,
                         public ::testing::WithParamInterface<FitCase>
{
protected:
    static void SetUpTestSuite() { standUp(QSize(1366, 768)); }
    static void standUp(QSize screen)
    {
        s_desk = new X11Desk(screen);
        s_panel = s_desk->missing().isEmpty() && s_desk->addPanel(32);
    }
    void SetUp() override
    {
        DeskTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(s_panel) << "the window manager kept no room for the panel";
        }
    }

    // The program at the desktop's font scale, as Qt takes it from the
    // desktop's settings.
    QProcessEnvironment scaled(int fontDpi)
    {
        QProcessEnvironment env = desk().environment();
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(fontDpi));
        return env;
    }

    // The button's place on the screen, from what the program says of it.
    QRect buttonOnScreen(PeerProcess& peer, Window window, const char* caption)
    {
        const QStringList place =
            QString::fromStdString(ask(peer, std::string("button ") + caption))
                .split(QLatin1Char(' '));
        if (place.size() != 4)
            return QRect();
        return QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt())
            .translated(desk().placeOf(window).topLeft());
    }

    void expectFits(const FitCase& c);

    inline static bool s_panel = false;
};

} // namespace

// The window's frame stands within the work area, and each of its buttons
// shows there, uncovered, where the mouse reaches it.
TEST_P(WindowsOnALaptop, KeepsItsFrameAndButtonsInTheWorkArea)
{
    expectFits(GetParam());
}

void WindowsOnALaptop::expectFits(const FitCase& c)
{
    PeerProcess peer(QStringLiteral(WORKAREA_PEER), scaled(c.fontDpi));
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const Window window = windowOf(ask(peer, c.window));
    ASSERT_NE(window, 0u) << peer.errors().toStdString();
    ASSERT_TRUE(X11Desk::waitFor([&] { return desk().viewable(window); }));
    settle(peer);
    const QRect area = desk().workArea();
    ASSERT_TRUE(area.isValid());
    QRect outer;
    // Placed, framed and grown to what its frame asks for.
    X11Desk::waitFor(
        [&] {
            settle(peer);
            outer = desk().outerPlaceOf(window);
            return area.contains(outer);
        },
        5000);
    EXPECT_TRUE(area.contains(outer))
        << "the frame " << describe(outer) << " in the work area " << describe(area);
    for (const char* caption : c.buttons) {
        SCOPED_TRACE(caption);
        const QRect button = buttonOnScreen(peer, window, caption);
        ASSERT_TRUE(button.isValid()) << "the button shows nowhere";
        EXPECT_TRUE(area.contains(button))
            << "at " << describe(button) << " in the work area " << describe(area);
        const QPoint centre = button.center() - desk().placeOf(window).topLeft();
        EXPECT_TRUE(desk().uncovered(window, centre.x(), centre.y()));
    }
}

// One that desktops scale to 133 % and 155 %.
class WindowsOnAScaledLaptop : public WindowsOnALaptop
{
protected:
    static void SetUpTestSuite() { standUp(QSize(1280, 800)); }
};

TEST_P(WindowsOnAScaledLaptop, KeepsItsFrameAndButtonsInTheWorkArea)
{
    expectFits(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Suite, WindowsOnALaptop,
    ::testing::Values(FitCase{"calendar", 96, {}}, FitCase{"calendar", 128, {}},
                      FitCase{"calendar", 149, {}},
                      FitCase{"options", 96, {"OK", "Übernehmen", "Schließen"}},
                      FitCase{"options", 128, {"OK", "Übernehmen", "Schließen"}},
                      FitCase{"options", 149, {"OK", "Übernehmen", "Schließen"}}));

INSTANTIATE_TEST_SUITE_P(
    Suite, WindowsOnAScaledLaptop,
    ::testing::Values(FitCase{"calendar", 128, {}}, FitCase{"calendar", 149, {}},
                      FitCase{"options", 128, {"OK", "Übernehmen", "Schließen"}},
                      FitCase{"options", 149, {"OK", "Übernehmen", "Schließen"}}));
