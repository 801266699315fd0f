/*
 * Checks the colour arithmetic and the palettes built from it. The first tests fix shifting,
 * blending and the translation of system colour references. The later ones feed PaletteInputs to
 * MakePalette once per colour scheme and compare the resulting shades, partly as literal numbers
 * and partly through the functions tested above. Colours hold red in the lowest byte. Tests that
 * change the application palette create a PaletteGuard first, since that palette is shared by the
 * whole process.
 */
#include "controls/button/ButtonLayout.h"
#include "controls/button/ColorMath.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace velmora::controls;

namespace {

// One call of ShiftColor with its expected result. With proportional set, blue moves by blue * n /
// 192 while red and green move by n; soft halves the step.
struct ShiftCase
{
    OleColor c;
    int n;
    bool proportional;
    bool soft;
    OleColor expected;
};

// Restores the application palette after a test that changes system colours.
class PaletteGuard
{
public:
    // The palette is saved on construction, so the guard has to exist before the first setPalette.
    // The destructor also runs when a failed assertion leaves the test early.
    PaletteGuard() : m_saved(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

} // namespace

TEST(ColorMath, ShiftColor)
{
    // Each channel is clamped to 0..255 by itself. In the third row red and green become 255 - 72
    // = 183, while blue loses 255 * 72 / 192 = 95 and ends at 160. Divisions cut towards zero, so
    // negative steps come out slightly smaller than rounding down would make them.
    const ShiftCase cases[] = {
        {0x00C0C0C0, 48, true, false, rgbColor(240, 240, 240)},
        {0x00C0C0C0, 48, true, true, rgbColor(216, 216, 216)},
        {0x00FFFFFF, -72, true, false, rgbColor(183, 183, 160)},
        {0x00FFFFFF, 47, false, false, 0x00FFFFFF}, // clamps, never carries
        {0x00000000, -64, false, false, 0x00000000},
        {rgbColor(100, 100, 100), 31, false, true, rgbColor(115, 115, 115)}, // 31 \ 2 = 15
        {rgbColor(100, 100, 100), -5, false, true, rgbColor(98, 98, 98)},    // -5 \ 2 = -2
        {rgbColor(10, 20, 30), 0, true, false, rgbColor(10, 20, 30)},
        {rgbColor(250, 5, 96), 10, false, false, rgbColor(255, 15, 106)},
        {rgbColor(250, 5, 96), -10, false, false, rgbColor(240, 0, 86)},
        {rgbColor(0, 0, 96), 48, true, false, rgbColor(48, 48, 120)}, // blue + 96*48/192
        {rgbColor(0, 0, 100), -7, true, false, rgbColor(0, 0, 97)},   // -700/192 = -3 towards 0
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.c << " by " << std::dec << c.n
                     << (c.proportional ? " prop" : "") << (c.soft ? " soft" : ""));
        EXPECT_EQ(ShiftColor(c.c, c.n, c.proportional, c.soft), c.expected);
    }
}

TEST(ColorMath, BlendColor)
{
    // Blending moves each channel towards white by the given share of 255. Here blue is 128 + 127
    // * 176 / 255 = 215 after cutting the fraction, and the zero channels become 176. Share 0
    // changes nothing and share 255 gives white.
    EXPECT_EQ(BlendColor(0x00800000, 176), rgbColor(176, 176, 215));
    EXPECT_EQ(BlendColor(0x00000000, 176), rgbColor(176, 176, 176));
    EXPECT_EQ(BlendColor(0x00FFFFFF, 176), 0x00FFFFFFu);
    EXPECT_EQ(BlendColor(rgbColor(10, 20, 30), 0), rgbColor(10, 20, 30));
    EXPECT_EQ(BlendColor(rgbColor(10, 20, 30), 255), 0x00FFFFFFu);
}

TEST(ColorMath, ToRGBTranslatesReferences)
{
    PaletteGuard guard;
    QPalette pal = QApplication::palette();
    // Three colours that differ in every channel, so a mix-up of roles or of red and blue shows
    // up.
    pal.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    QApplication::setPalette(pal);

    // A top byte of 0x80 marks a system colour, with its index in the remaining bits. Index 0x0F
    // is thus the button face, while 0x10005 is out of range and gives 0.
    EXPECT_EQ(ToRGB(0x8000000F), rgbColor(1, 2, 3)); // button face
    EXPECT_EQ(ToRGB(0x80000012), rgbColor(4, 5, 6)); // button text
    EXPECT_EQ(ToRGB(0x8000000D), rgbColor(7, 8, 9)); // selection
    EXPECT_EQ(ToRGB(0x00123456), 0x00123456u);       // plain
    EXPECT_EQ(ToRGB(0x02123456), 0x00123456u);       // palette-relative
    EXPECT_EQ(ToRGB(0x80000019), 0u);                // index 25 names nothing
    EXPECT_EQ(ToRGB(0x800000FF), 0u);
    EXPECT_EQ(ToRGB(0x80010005), 0u);
    EXPECT_EQ(ToRGB(0x01000003), 0u); // palette index: no palette here
    EXPECT_EQ(toQColor(0x8000000F), QColor(1, 2, 3));
    // The bytes appear reversed because red sits lowest: 0x11, 0x22, 0x33 becomes 0x332211.
    EXPECT_EQ(fromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);

    bool ok = false;
    // The ok flag tells an index without a colour from one that is really black, which the
    // returned 0 alone cannot do.
    for (int i = 0; i <= 30; ++i) {
        SysColor(i, &ok);
        EXPECT_EQ(ok, i != 25) << i;
    }
}

TEST(ButtonPalette, ForceStandardIgnoresSystemColours)
{
    PaletteGuard guard;
    QPalette pal = QApplication::palette();
    // Both the system face and BackColor are set to striking values, so an expected grey can only
    // come from the fixed scheme.
    pal.setColor(QPalette::Button, QColor(10, 200, 30));
    QApplication::setPalette(pal);
    PaletteInputs in;
    in.ColorScheme = ForceStandard;
    in.BackColor = 0x00123456;
    const ButtonPalette p = MakePalette(in);
    EXPECT_EQ(p.FaceColor, 0x00C0C0C0u);
    EXPECT_EQ(p.ShadowColor, 0x00808080u);
    EXPECT_EQ(p.LightColor, 0x00DFDFDFu);
    EXPECT_EQ(p.HighlightColor, 0x00FFFFFFu);
    EXPECT_EQ(p.DarkShadowColor, 0u);
    EXPECT_EQ(p.TextColor, 0u);
    EXPECT_EQ(p.TextOverColor, 0u);
    EXPECT_EQ(p.HotBorderColor, 0x00800000u);
    EXPECT_EQ(p.HotFaceColor, 0x00D1ADADu);
    EXPECT_EQ(p.MaskRGB, 0x00C0C0C0u);
    EXPECT_EQ(p.BrightFaceColor, rgbColor(240, 240, 240));
}

TEST(ButtonPalette, CustomDerivesShadesFromBackColor)
{
    // The shades are steps from red 128, clamped per channel: the shadow is 128 - 64 = 64, the
    // highlight 128 + 47 = 175 and the light edge 128 + 31 = 159. Green and blue start at 0, so
    // they stay there for the darker shades and show the bare step for the lighter ones.
    PaletteInputs in;
    in.ColorScheme = Custom;
    in.BackColor = 0x00000080; // dark red
    in.ForeColor = 0x00FFFFFF;
    in.ForeOver = 0x0000FFFF;
    const ButtonPalette p = MakePalette(in);
    EXPECT_EQ(p.FaceColor, 0x00000080u);
    EXPECT_EQ(p.ShadowColor, rgbColor(64, 0, 0));
    EXPECT_EQ(p.DarkShadowColor, 0u);
    EXPECT_EQ(p.HighlightColor, rgbColor(175, 47, 47));
    EXPECT_EQ(p.LightColor, rgbColor(159, 31, 31));
    EXPECT_EQ(p.HotBorderColor, rgbColor(0, 0, 0));
    EXPECT_EQ(p.HotFaceColor, 0x00000080u);
    EXPECT_EQ(p.TextColor, 0x00FFFFFFu);
    EXPECT_EQ(p.TextOverColor, 0x0000FFFFu);

    // Soft bevels halve the steps: the shadow is 128 - 32 = 96 and the highlight 128 + 23 = 151,
    // as 47 / 2 is cut to 23.
    in.SoftBevel = true;
    const ButtonPalette soft = MakePalette(in);
    EXPECT_EQ(soft.ShadowColor, rgbColor(96, 0, 0));
    EXPECT_EQ(soft.HighlightColor, rgbColor(151, 23, 23));
    EXPECT_EQ(soft.HotBorderColor, rgbColor(64, 0, 0));
}

TEST(ButtonPalette, UseWindowsFollowsSystemColours)
{
    PaletteGuard guard;
    // Schemes 0 and 5 have no meaning of their own and must behave like UseWindows.
    for (int scheme : {int(UseWindows), 0, 5}) {
        SCOPED_TRACE(scheme);
        PaletteInputs in;
        in.ColorScheme = scheme;
        in.ButtonType = 2;
        const ButtonPalette p = MakePalette(in);
        EXPECT_EQ(p.FaceColor, SysColor(SysButtonFace));
        EXPECT_EQ(p.ShadowColor, SysColor(SysButtonShadow));
        EXPECT_EQ(p.LightColor, SysColor(Sys3DLight));
        EXPECT_EQ(p.HighlightColor, SysColor(SysButtonHighlight));
        EXPECT_EQ(p.DarkShadowColor, SysColor(Sys3DDarkShadow));
        EXPECT_EQ(p.TextColor, SysColor(SysButtonText));
        EXPECT_EQ(p.TextOverColor, SysColor(SysButtonText));
        EXPECT_EQ(p.HotBorderColor, SysColor(SysHighlight));
        EXPECT_EQ(p.HotFaceColor, BlendColor(SysColor(SysHighlight), 176));
        EXPECT_EQ(p.BrightFaceColor, ShiftColor(p.FaceColor, 48));
    }
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Active, QPalette::Button, QColor(0x10, 0x20, 0x30));
    QApplication::setPalette(pal);
    // The scheme is left at its default here, and the system face is still expected. Look 3 with
    // soft bevels uses the proportional, halved step for the bright face: 0x10, 0x20, 0x30 (16,
    // 32, 48) becomes 40, 56, 54.
    PaletteInputs in;
    in.ButtonType = 3;
    in.SoftBevel = true;
    const ButtonPalette p = MakePalette(in);
    EXPECT_EQ(p.FaceColor, rgbColor(0x10, 0x20, 0x30));
    EXPECT_EQ(p.BrightFaceColor, ShiftColor(p.FaceColor, 48, true, true));
}

TEST(ButtonPalette, UseContainerTakesTheHostsColours)
{
    PaletteInputs in;
    in.ColorScheme = UseContainer;
    in.ContainerBack = rgbColor(200, 100, 50);
    in.ContainerText = rgbColor(1, 2, 3);
    in.MaskColor = 0x8000000F;
    const ButtonPalette p = MakePalette(in);
    EXPECT_EQ(p.FaceColor, rgbColor(200, 100, 50));
    // The host's back colour is darkened by 64 per channel, and blue stops at 0 since 50 - 64 is
    // negative. The hover colours still come from the system highlight.
    EXPECT_EQ(p.ShadowColor, rgbColor(136, 36, 0));
    EXPECT_EQ(p.TextColor, rgbColor(1, 2, 3));
    EXPECT_EQ(p.TextOverColor, rgbColor(1, 2, 3));
    EXPECT_EQ(p.HotBorderColor, SysColor(SysHighlight));
    EXPECT_EQ(p.HotFaceColor, BlendColor(SysColor(SysHighlight), 176));
    EXPECT_EQ(p.MaskRGB, SysColor(SysButtonFace));
}
