#include "testsupport/DeskTest.h"

#include <QStringList>

#include <sstream>
#include <vector>

using velmora::test::PeerProcess;
using velmora::test::X11Desk;

namespace {

std::string describe(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
    return out.str();
}

std::string describe(const std::vector<quint32>& values)
{
    std::ostringstream out;
    for (const quint32 v : values)
        out << v << " ";
    return out.str();
}

// The bar on a laptop's screen with a desktop panel at its foot, the panel
// going and coming back while the bar stays docked.
class BarOnALaptop : public velmora::test::DeskTest
{
protected:
    static void SetUpTestSuite() { s_desk = new X11Desk(QSize(1366, 768)); }

    void dockBesideThePanel(QSize screen);

    // The window manager's windows with their places and struts, for a failure's message.
    std::string windowsNow()
    {
        std::ostringstream out;
        out << "windows:";
        for (const Window w : desk().stacking())
            out << " " << w << " at " << describe(desk().placeOf(w)) << " strut "
                << describe(desk().cardinals(w, "_NET_WM_STRUT_PARTIAL")) << ";";
        return out.str();
    }

    // The bar stands at `place` on a screen `width` wide and tells the window
    // manager so: a strut from the right edge along its own height alone; the
    // work area leaves it out.
    void expectDocked(Window bar, const QRect& place, int width, const char* panel)
    {
        const QRect area(0, 0, place.x(), place.height());
        const bool there = X11Desk::waitFor(
            [&] { return desk().placeOf(bar) == place && desk().workArea() == area; });
        EXPECT_TRUE(there) << "the bar " << bar << " at " << describe(desk().placeOf(bar))
                           << " instead of " << describe(place) << ", the work area "
                           << describe(desk().workArea()) << " with " << panel << "; "
                           << windowsNow();
        const std::vector<quint32> strut{0, quint32(width - place.x()),  0, 0, 0, 0,
                                         0, quint32(place.height() - 1), 0, 0, 0, 0};
        EXPECT_EQ(desk().cardinals(bar, "_NET_WM_STRUT_PARTIAL"), strut)
            << describe(desk().cardinals(bar, "_NET_WM_STRUT_PARTIAL"));
    }
};

void BarOnALaptop::dockBesideThePanel(QSize screen)
{
    ASSERT_TRUE(desk().addPanel(32)) << "the window manager kept no room for the panel";
    PeerProcess peer(QStringLiteral(APPBAR_X11_PEER), desk().environment());
    ASSERT_TRUE(peer.ready()) << peer.errors().toStdString();
    const QStringList docked = QString::fromStdString(ask(peer, "dock")).split(QLatin1Char(' '));
    ASSERT_EQ(docked.value(0), QStringLiteral("docked")) << peer.errors().toStdString();
    const Window bar = docked.value(1).toUInt();
    const int left = screen.width() - 80;

    const int width = screen.width();
    expectDocked(bar, QRect(left, 0, 80, screen.height() - 32), width, "a panel at the foot");
    ASSERT_TRUE(desk().removePanels());
    expectDocked(bar, QRect(left, 0, 80, screen.height()), width, "no panel");
    ASSERT_TRUE(desk().addPanel(32)) << "the window manager kept no room for the panel";
    expectDocked(bar, QRect(left, 0, 80, screen.height() - 32), width, "a panel at the foot");

    const QString shot = qEnvironmentVariable("APPBAR_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_EQ(ask(peer, "grab " + shot.toStdString()), "grabbed");
    }
    // A panel wider than the bar along the right side, coming after the bar
    // docked: its strut holds the bar's whole place, yet it stands there.
    ASSERT_TRUE(desk().removePanels());
    expectDocked(bar, QRect(left, 0, 80, screen.height()), width, "no panel");
    ASSERT_TRUE(desk().addPanel(100, X11Desk::PanelEdge::Right))
        << "the window manager kept no room for the panel";
    expectDocked(bar, QRect(left - 100, 0, 80, screen.height()), width,
                 "a panel at the right side");
    ASSERT_TRUE(desk().removePanels());
    expectDocked(bar, QRect(left, 0, 80, screen.height()), width, "no panel");
}

TEST_F(BarOnALaptop, DocksAboveThePanelAndFollowsIt)
{
    dockBesideThePanel(QSize(1366, 768));
}

class BarOnAScaledLaptop : public BarOnALaptop
{
protected:
    static void SetUpTestSuite() { s_desk = new X11Desk(QSize(1280, 800)); }
};

TEST_F(BarOnAScaledLaptop, DocksAboveThePanelAndFollowsIt)
{
    dockBesideThePanel(QSize(1280, 800));
}

} // namespace
