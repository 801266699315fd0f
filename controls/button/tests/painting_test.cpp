/*
 * Draws real buttons and checks the resulting pixels. Most tests go through render(), which sets
 * up a button without a window, puts it into a state with synthetic events and returns its image;
 * at() then reads a pixel as an OleColor. Single probes explain the expected shade of a line,
 * while the golden sheet compares each drawn look and state as a whole. The transparent look needs
 * a visible parent, so that test opens a window. Captions stay empty except in the relief test,
 * which counts pixels of a colour instead of fixing their places.
 */
#include "controls/button/Zuvaro.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace velmora::controls;

namespace {

// The states a button is drawn in. Down is requested through the argument of renderImage; Hover,
// Focus and Disabled are entered beforehand by enterState.
enum class Mode { Up, Down, Hover, Focus, Disabled };
constexpr Mode kModes[] = {Mode::Up, Mode::Down, Mode::Hover, Mode::Focus, Mode::Disabled};
// Look 10 is absent because it draws nothing but its face, which OutsideLooksShowTheFaceOnly
// covers. Adding a look or reordering the list changes the golden sheet.
constexpr int kLooks[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
constexpr int W = 60, H = 24;

// "Force Standard" colours, the same on every system.
constexpr OleColor Face = 0xC0C0C0, Light = 0xDFDFDF, Hi = 0xFFFFFF, Sh = 0x808080, Dk = 0;
// 0xC0 + 48 = 0xF0 in each channel, the starting colour of look 3.
constexpr OleColor BF = 0xF0F0F0; // the face 48 lighter

const char* modeName(Mode m)
{
    switch (m) {
    case Mode::Up:
        return "up";
    case Mode::Down:
        return "down";
    case Mode::Hover:
        return "hover";
    case Mode::Focus:
        return "focus";
    case Mode::Disabled:
        return "disabled";
    }
    return "";
}

void enterState(Zuvaro& b, Mode m)
{
    // sendEvent delivers at once, so the button has changed state when this function returns and
    // neither a real pointer nor an active window is needed. Up and Down send nothing.
    if (m == Mode::Hover) {
        const QPointF c(b.width() / 2.0, b.height() / 2.0);
        QMouseEvent e(QEvent::MouseMove, c, b.mapToGlobal(c), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&b, &e);
    } else if (m == Mode::Focus) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&b, &e);
    } else if (m == Mode::Disabled) {
        b.setEnabledProperty(false);
    }
}

// A button of the look in the state, drawn without a window; the caption is
// left empty since its pixels depend on the fonts installed.
QImage render(int look, Mode m, bool soft = false)
{
    Zuvaro b;
    b.resize(W, H);
    b.setButtonType(look);
    b.setColorScheme(ForceStandard);
    b.setSoftBevel(soft);
    enterState(b, m);
    // 2 asks for the pressed drawing and 0 for the others, where hover, focus and disabled come
    // from the state entered above.
    return b.renderImage(m == Mode::Down ? 2 : 0);
}

OleColor at(const QImage& img, int x, int y)
{
    // Red ends up in the lowest byte, so an expected 0x733C00 is a dark blue: blue 0x73, green
    // 0x3C, red 0.
    return fromQColor(img.pixelColor(x, y));
}

int r(float v)
{
    // Rounds to nearest where a cast would cut: in row 20 the shade step is 20 * 25 / 24 = 20.83,
    // which must become 21 and not 20.
    return int(std::nearbyint(v));
}

// One pixel of one look in one state and the colour expected there.
struct Probe
{
    int look;
    Mode mode;
    int x, y;
    OleColor expected;
};

} // namespace

TEST(ButtonPainting, Look3UpHoverFocusDownDisabled)
{
    const QImage up = render(3, Mode::Up);
    // Rows 3 to 20 lie between the bevel lines at the top and bottom. The face darkens downwards
    // by 25 / 24 per row, from a step of 3 in row 3 to 21 in row 20.
    for (int y = 3; y <= H - 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(up, 30, y), ShiftColor(BF, -r(float(y) * (25.0f / H)), true));
    }
    const QImage down = render(3, Mode::Down);
    // The pressed face starts 32 darker and runs the other way, darkest at the top: row 3 is
    // shifted by 22, row 20 by 4.
    const OleColor f = ShiftColor(BF, -32, true);
    for (int y = 3; y <= H - 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(down, 30, y), ShiftColor(f, -r(float(H - y) * (25.0f / H)), true));
    }
    // Soft bevels halve both steps. The face is 192 + 24 = 216, and the 21 of row 20 becomes 10,
    // leaving red and green at 206.
    const QImage soft = render(3, Mode::Up, true);
    const OleColor softBF = ShiftColor(Face, 48, true, true);
    EXPECT_EQ(softBF, 0xD8D8D8u);
    EXPECT_EQ(at(soft, 30, H - 4), ShiftColor(softBF, -r(float(H - 4) * (25.0f / H)), true, true));

    // Proportional shift, as look 3 uses it. Blue moves by its own share, so greys pick up a tint:
    // 0xF0F0F0 by -48 gives 192 for red and green, but 240 - 60 = 180 for blue.
    const auto Sb = [](OleColor c, int n) { return ShiftColor(c, n, true); };
    const Probe probes[] = {
        // frame, corners and the eight bevel lines
        {3, Mode::Up, 5, 0, 0x733C00},
        {3, Mode::Up, 0, 5, 0x733C00},
        {3, Mode::Up, 59, 5, 0x733C00},
        {3, Mode::Up, 5, 23, 0x733C00},
        {3, Mode::Up, 1, 1, 0x7B4D10},
        {3, Mode::Up, 58, 22, 0x7B4D10},
        {3, Mode::Up, 1, 22, 0x7B4D10},
        {3, Mode::Up, 58, 1, 0x7B4D10},
        {3, Mode::Up, 30, 22, Sb(BF, -48)},
        {3, Mode::Up, 30, 21, Sb(BF, -32)},
        {3, Mode::Up, 58, 10, Sb(BF, -36)},
        {3, Mode::Up, 57, 10, Sb(BF, -24)},
        {3, Mode::Up, 30, 1, Sb(BF, 16)},
        {3, Mode::Up, 30, 2, Sb(BF, 10)},
        {3, Mode::Up, 1, 10, Sb(BF, -5)},
        {3, Mode::Up, 2, 10, Sb(BF, -10)},
        {3, Mode::Up, 4, 4, Sb(BF, -r(4 * (25.0f / H)))}, // no focus rectangle
        // the orange ring while hovered
        {3, Mode::Hover, 1, 10, 0x31B2FF},
        {3, Mode::Hover, 58, 10, 0x31B2FF},
        {3, Mode::Hover, 30, 21, 0x31B2FF},
        {3, Mode::Hover, 30, 22, 0x0096E7},
        {3, Mode::Hover, 30, 1, 0xCEF3FF},
        {3, Mode::Hover, 30, 2, 0x8CDBFF},
        {3, Mode::Hover, 2, 10, 0x6BCBFF},
        {3, Mode::Hover, 57, 10, 0x6BCBFF},
        {3, Mode::Hover, 1, 1, 0x7B4D10},
        // the blue ring with the focus
        {3, Mode::Focus, 1, 10, 0xE7AE8C},
        {3, Mode::Focus, 30, 22, 0xEF826B},
        {3, Mode::Focus, 30, 1, 0xFFE7CE},
        {3, Mode::Focus, 30, 2, 0xF7D7BD},
        {3, Mode::Focus, 2, 10, 0xF0D1B5},
        {3, Mode::Focus, 57, 10, 0xF0D1B5},
        // pressed: no ring, lines of the down face
        {3, Mode::Down, 5, 0, 0x733C00},
        {3, Mode::Down, 1, 1, 0x7B4D10},
        {3, Mode::Down, 30, 22, Sb(Sb(BF, -32), 16)},
        {3, Mode::Down, 30, 21, Sb(Sb(BF, -32), 10)},
        {3, Mode::Down, 58, 10, Sb(Sb(BF, -32), 5)},
        {3, Mode::Down, 57, 10, BF},
        {3, Mode::Down, 30, 1, Sb(Sb(BF, -32), -32)},
        {3, Mode::Down, 30, 2, Sb(Sb(BF, -32), -24)},
        {3, Mode::Down, 1, 10, Sb(Sb(BF, -32), -32)},
        {3, Mode::Down, 2, 10, Sb(Sb(BF, -32), -22)},
        // disabled
        {3, Mode::Disabled, 30, 10, Sb(BF, -24)},
        {3, Mode::Disabled, 5, 0, Sb(BF, -84)},
        {3, Mode::Disabled, 1, 1, Sb(BF, -72)},
        {3, Mode::Disabled, 58, 22, Sb(BF, -72)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << modeName(p.mode) << " at " << p.x << "," << p.y);
        // Each probe draws a fresh button, so no state carries over from the one before.
        EXPECT_EQ(at(render(p.look, p.mode), p.x, p.y), p.expected);
    }
}

TEST(ButtonPainting, OtherLooksAtTheirPixels)
{
    // The focus rectangle inverts the face, 0xC0 to 0x3F, on alternate pixels. Look 1 therefore
    // shows the dot at (4, 4) and plain face at (5, 4). The first dot sits at the corner of the
    // inner rectangle, which is (3, 3) for look 7.
    const OleColor focusDot = Face ^ 0xFFFFFF; // inverted face
    // Looks 8, 9 and 12 have no visible edge until they are hovered or pressed, so their edge
    // pixels are probed in several states. Where a frame swaps its light and dark sides when
    // pressed, the same side is probed both up and down.
    const Probe probes[] = {
        {1, Mode::Up, 5, 0, Dk},
        {1, Mode::Up, 5, 1, Hi},
        {1, Mode::Up, 1, 5, Hi},
        {1, Mode::Up, 58, 1, Sh},
        {1, Mode::Up, 5, 22, Sh},
        {1, Mode::Up, 57, 5, Sh},
        {1, Mode::Up, 4, 4, Face},
        {1, Mode::Focus, 4, 4, focusDot},
        {1, Mode::Focus, 5, 4, Face},
        {1, Mode::Down, 5, 1, Sh},
        {1, Mode::Down, 58, 5, Hi},
        {1, Mode::Disabled, 5, 1, Hi},
        {1, Mode::Disabled, 4, 4, Face},
        {2, Mode::Up, 5, 0, Hi},
        {2, Mode::Up, 59, 5, Dk},
        {2, Mode::Up, 5, 23, Dk},
        {2, Mode::Up, 5, 1, Light},
        {2, Mode::Up, 58, 5, Sh},
        {2, Mode::Focus, 4, 4, Face},
        {2, Mode::Down, 5, 0, Dk},
        {2, Mode::Down, 59, 5, Hi},
        {2, Mode::Down, 5, 1, Sh},
        {4, Mode::Up, 30, 10, Light},
        {4, Mode::Up, 5, 0, Dk},
        {4, Mode::Up, 1, 1, Dk},
        {4, Mode::Up, 30, 2, Hi},
        {4, Mode::Up, 2, 10, Hi},
        {4, Mode::Up, 58, 10, Sh},
        {4, Mode::Up, 30, 22, Sh},
        {4, Mode::Up, 57, 10, Face},
        {4, Mode::Up, 30, 21, Face},
        {4, Mode::Down, 30, 10, 0x707070},
        {4, Mode::Down, 5, 1, 0x404040},
        {4, Mode::Down, 5, 2, 0x606060},
        {4, Mode::Disabled, 30, 10, Light},
        {5, Mode::Up, 30, 10, 0xCCCCCC},
        {5, Mode::Up, 30, 1, Hi},
        {5, Mode::Up, 59, 10, Hi},
        {5, Mode::Up, 30, 0, 0x666666},
        {5, Mode::Up, 58, 10, 0x666666},
        {5, Mode::Up, 1, 22, 0x9A9A9A},
        {5, Mode::Down, 30, 10, 0x909090},
        {5, Mode::Down, 59, 10, Hi},
        {5, Mode::Down, 30, 23, Hi},
        {5, Mode::Disabled, 5, 0, Sh},
        {6, Mode::Up, 5, 0, 0xE7E7E7},
        {6, Mode::Up, 59, 5, Sh},
        {6, Mode::Down, 5, 0, Sh},
        {7, Mode::Up, 5, 0, Hi},
        {7, Mode::Up, 59, 5, Sh},
        {7, Mode::Up, 5, 1, Face},
        {7, Mode::Focus, 3, 3, focusDot},
        {7, Mode::Down, 5, 0, Sh},
        {8, Mode::Up, 5, 0, Face},
        {8, Mode::Hover, 5, 0, Hi},
        {8, Mode::Hover, 59, 5, Sh},
        {8, Mode::Down, 5, 0, Sh},
        {8, Mode::Disabled, 5, 0, Face},
        {9, Mode::Up, 5, 0, Face},
        {9, Mode::Hover, 5, 0, 0x800000},
        {9, Mode::Hover, 30, 10, 0xD1ADAD},
        {9, Mode::Down, 5, 0, 0x800000},
        {9, Mode::Down, 30, 10, Face},
        {12, Mode::Up, 5, 0, Face},
        {12, Mode::Hover, 5, 0, Hi},
        {12, Mode::Hover, 59, 5, Dk},
        {12, Mode::Hover, 58, 5, Sh},
        {12, Mode::Down, 5, 0, Dk},
        {13, Mode::Up, 30, 12, Face},
        {13, Mode::Down, 30, 12, 0xA0A0A0},
        {14, Mode::Up, 30, 10, 0xE7E7E7},
        {14, Mode::Up, 5, 0, 0x4E4E4E},
        {14, Mode::Up, 5, 1, 0xB7B7B7},
        {14, Mode::Up, 30, 2, Hi},
        {14, Mode::Up, 30, 3, Hi},
        {14, Mode::Up, 3, 10, Hi},
        {14, Mode::Hover, 30, 10, Light},
        {14, Mode::Down, 30, 10, 0xB7B7B7},
        {14, Mode::Down, 5, 0, 0x505050},
        {14, Mode::Down, 30, 22, Hi},
        {14, Mode::Down, 58, 10, Hi},
        {14, Mode::Disabled, 30, 10, 0xE7E7E7},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "look " << p.look << " " << modeName(p.mode) << " at "
                                        << p.x << "," << p.y);
        EXPECT_EQ(at(render(p.look, p.mode), p.x, p.y), p.expected);
    }
}

TEST(ButtonPainting, OutsideLooksShowTheFaceOnly)
{
    // Numbers below, inside and above the range of drawn looks. No state may leave a trace at the
    // corners, the edge or the middle.
    for (int look : {0, 10, 15}) {
        for (Mode m : kModes) {
            SCOPED_TRACE(testing::Message() << look << " " << modeName(m));
            const QImage img = render(look, m);
            for (QPoint p : {QPoint(0, 0), QPoint(5, 0), QPoint(30, 12), QPoint(59, 23)})
                EXPECT_EQ(at(img, p.x(), p.y()), Face);
        }
    }
}

TEST(ButtonPainting, TransparentLookShowsTheParentsPixels)
{
    QWidget host;
    host.resize(200, 100);
    QPalette pal = host.palette();
    // A colour found in no scheme, so a match can only come from the parent. In OleColor order 12,
    // 34, 56 reads 0x38220C.
    pal.setColor(QPalette::Window, QColor(12, 34, 56));
    host.setPalette(pal);
    // Makes the host paint its window colour, which is what the button has to pick up from behind
    // itself.
    host.setAutoFillBackground(true);
    // Owned by the host and deleted with it.
    auto* b = new Zuvaro(&host);
    b->setGeometry(20, 30, W, H);
    b->setButtonType(11);
    b->setColorScheme(ForceStandard);
    host.show();
    // The parent's pixels are wanted, so the window must be on screen before the surface is read.
    // The wait returns as soon as it is exposed; the long limit only matters on slow machines.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 60000));
    EXPECT_EQ(b->geometry(), QRect(20, 30, W, H));
    EXPECT_EQ(at(b->surface(), 30, 12), 0x0038220Cu);
    EXPECT_EQ(at(b->surface(), 0, 0), 0x0038220Cu);
}

TEST(ButtonPainting, GoldenImages)
{
    // One sheet: a row per look, a column per state.
    const int gap = 2;
    // Five states by thirteen looks, each cell 60 by 24 plus the gap, give a sheet of 310 by 338
    // pixels.
    QImage sheet(std::size(kModes) * (W + gap), std::size(kLooks) * (H + gap),
                 QImage::Format_RGB32);
    sheet.setDevicePixelRatio(1);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the sheet is saved or compared.
        QPainter p(&sheet);
        for (size_t row = 0; row < std::size(kLooks); ++row)
            for (size_t col = 0; col < std::size(kModes); ++col)
                p.drawImage(QPoint(int(col) * (W + gap), int(row) * (H + gap)),
                            render(kLooks[row], kModes[col]));
    }
    const QString path = QStringLiteral(ZUVARO_GOLDEN_DIR "/looks.png");
    // With the variable set to 1 the sheet becomes the new reference and nothing is compared, so
    // the test is reported as skipped and not as passed.
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(sheet.save(path));
        GTEST_SKIP() << "golden image written";
    }
    // Converted to the sheet's format so that the comparison is of like with like. A file that
    // cannot be loaded stays a null image and is caught by the next check.
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "no golden image; run with VELMORA_UPDATE_GOLDEN=1";
    // Fails when looks, states or the button size have changed since the reference was written. It
    // must stop here, because the cells would no longer line up.
    ASSERT_EQ(golden.size(), sheet.size());
    for (size_t row = 0; row < std::size(kLooks); ++row)
        for (size_t col = 0; col < std::size(kModes); ++col) {
            // Comparing cell by cell names the look and state that differ. The gaps between the
            // cells are not checked.
            const QRect cell(int(col) * (W + gap), int(row) * (H + gap), W, H);
            EXPECT_EQ(golden.copy(cell), sheet.copy(cell))
                << "look " << kLooks[row] << " " << modeName(kModes[col]);
        }
}

TEST(ButtonPainting, CaptionReliefCopies)
{
    // Counts exact matches only, so blended pixels at the edges of smoothed glyphs do not count.
    const auto count = [](const QImage& img, OleColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += fromQColor(img.pixelColor(x, y)) == c;
        return n;
    };
    const struct
    {
        int effect;
        bool soft;
        // A shadow is the dark copy alone; embossed and engraved captions show both copies. Their
        // difference in direction is not tested here, only which colours appear.
        bool dark, light; // which copies show
    } cases[] = {{zvNone, false, false, false},
                 {zvShadowed, false, true, false},
                 {zvEmbossed, false, true, true},
                 {zvEngraved, false, true, true},
                 {zvEngraved, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << (c.soft ? " soft" : ""));
        Zuvaro b;
        b.resize(120, 40);
        b.setButtonType(2);
        b.setColorScheme(ForceStandard);
        b.setSoftBevel(c.soft);
        // Large bold letters with straight strokes leave some pixels of each offset copy fully
        // covered and not hidden by the caption on top.
        b.setFontSize(16);
        b.setFontBold(true);
        b.setCaption(QStringLiteral("HIH"));
        b.setSpecialEffect(c.effect);
        const QImage img = b.renderImage(0);
        // The copies lie 40 away from the face, 192 - 40 = 152 and 192 + 40 = 232, or 20 away with
        // soft bevels, 172 and 212. With no effect neither colour may occur anywhere in the image,
        // including the frame.
        const int amount = c.soft ? 20 : 40;
        EXPECT_EQ(count(img, ShiftColor(Face, -amount)) > 0, c.dark);
        EXPECT_EQ(count(img, ShiftColor(Face, amount)) > 0, c.light);
        EXPECT_GT(count(img, 0), 0); // the caption itself
    }
}
