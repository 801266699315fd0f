/*
 * Puts the field and the palette into fixed states and compares each render with its stored
 * picture pixel by pixel. The Golden fixture builds and shows the window, the test moves the
 * pointer or presses to reach the state, and compareWithGolden does the rest. For palettes with
 * captions, paletteText works out from the layout which areas to mask. The custom colour ring is
 * shared by the whole process, so the picture that shows it depends on what ran before.
 */
#include "controls/colour-picker/ColorPicker.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Renders of the closed field and of the palette against checked-in PNGs.
// Text is painted over before comparing, so fonts do not matter. Set
// VELMORA_UPDATE_GOLDEN=1 to write the PNGs anew.

using namespace velmora::tintaro;

namespace {

QImage normalised(const QImage& image, const std::vector<WinRect>& textAreas)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    for (const WinRect& r : textAreas)
        p.fillRect(r.toQRect(), Qt::magenta);
    return out;
}

void compareWithGolden(const QString& name, const QImage& rendered,
                       const std::vector<WinRect>& textAreas = {})
{
    // The stored pictures and the masked rectangles count one image pixel per layout pixel, which
    // a scaled display would upset.
    ASSERT_EQ(rendered.devicePixelRatio(), 1.0);
    const QImage actual = normalised(rendered, textAreas);
    const QString path = QStringLiteral(TINTARO_GOLDEN_DIR "/") + name + QStringLiteral(".png");
    // Writing replaces comparing: the test returns here, so such a run says nothing about whether
    // the render had changed.
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(actual.save(path));
        return;
    }
    // A file that cannot be loaded gives a null image, and converting that stays null, so the next
    // check catches it.
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(actual.size(), golden.size());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            differing += actual.pixel(x, y) != golden.pixel(x, y);
    if (differing != 0) {
        const QString saved =
            QDir::temp().filePath(QStringLiteral("tintaro-") + name + QStringLiteral(".png"));
        actual.save(saved);
        ADD_FAILURE() << differing << " pixels differ from " << path.toStdString()
                      << "; this render is in " << saved.toStdString();
    }
}

std::vector<WinRect> paletteText(const frmColorPalette& palette)
{
    std::vector<WinRect> areas;
    const PaletteLayout& l = palette.layout();
    if (!l.cell(kDefaultCell).isEmpty()) {
        const WinRect& r = l.cell(kDefaultCell);
        // Only the caption area is masked. The left 18 pixels and a 4 pixel border of the default
        // cell are still compared.
        areas.push_back({r.left + 18, r.top + 4, r.right - 4, r.bottom - 4});
    }
    for (int cell = kNormalCell; cell <= kMoreCell; ++cell) {
        if (!l.cell(cell).isEmpty())
            areas.push_back(l.cell(cell).adjusted(1, 1, -1, -1));
    }
    return areas;
}

QPoint centre(const WinRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class Golden : public testing::Test
{
protected:
    ColorPicker* field(int appearance, OleColor color, bool focusable = false)
    {
        // A second call destroys the picker made by the first, so a pointer returned earlier must
        // not be used again.
        picker = std::make_unique<ColorPicker>();
        // The window's activation must not hand it the focus behind our back.
        if (!focusable)
            picker->setFocusPolicy(Qt::NoFocus);
        picker->resize(100, 21);
        picker->setAppearance(appearance);
        picker->setColor(color);
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get(), 60000));
        return picker.get();
    }
    frmColorPalette* open(const PaletteOptions& o)
    {
        palette = std::make_unique<frmColorPalette>(o);
        palette->move(100, 100);
        palette->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(palette.get(), 60000));
        QTest::mouseMove(palette.get(), QPoint(1, 1));
        return palette.get();
    }

    std::unique_ptr<ColorPicker> picker;
    std::unique_ptr<frmColorPalette> palette;
};

} // namespace

TEST_F(Golden, ClosedField)
{
    ColorPicker* p = field(ThreeD, 0x0000FF);
    ASSERT_FALSE(p->HasFocus());
    compareWithGolden(QStringLiteral("field_3d"), p->grab().toImage());
    p = field(Flat, 0xC0C000);
    ASSERT_FALSE(p->HasFocus());
    compareWithGolden(QStringLiteral("field_flat"), p->grab().toImage());

    p = field(ThreeD, 0x8000000D, true);
    p->setFocus();
    QTest::mousePress(p, Qt::LeftButton, {}, QPoint(90, 10));
    ASSERT_TRUE(p->DropPressed() && p->HasFocus());
    compareWithGolden(QStringLiteral("field_3d_pressed_focus"), p->grab().toImage());
    // At y = 40 the release falls below the 21 pixel high field, so the drop button is let go
    // without opening a palette.
    QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(90, 40));
}

TEST_F(Golden, PaletteWithEveryPart)
{
    // Colours added earlier in the same process cannot be taken out here and would show in the
    // custom row, so the test runs only while the ring is untouched.
    if (customColors().position() != 0)
        GTEST_SKIP() << "the custom colour ring was already used in this process";
    for (const OleColor c : {0x3366CCu, 0x99FF33u, 0x000000u})
        customColors().AddCustomColor(c);
    frmColorPalette* p = open(PaletteOptions{});
    QTest::mouseMove(p, centre(p->layout().cell(20)));
    compareWithGolden(QStringLiteral("palette_standard_hover"), p->grab().toImage(),
                      paletteText(*p));
}

TEST_F(Golden, PaletteInSystemModeWithAPressedCell)
{
    PaletteOptions o;
    // Leaving the custom row out keeps this picture independent of the ring.
    o.ShowCustomColors = false;
    frmColorPalette* p = open(o);
    const QPoint system = centre(p->layout().cell(kSystemCell));
    QTest::mouseMove(p, system);
    QTest::mousePress(p, Qt::LeftButton, {}, system);
    QTest::mouseRelease(p, Qt::LeftButton, {}, system);
    const QPoint face = centre(p->layout().cell(17));
    QTest::mouseMove(p, face);
    // There is no release before the render, because the cell has to be shown pressed.
    QTest::mousePress(p, Qt::LeftButton, {}, face);
    compareWithGolden(QStringLiteral("palette_system_pressed"), p->grab().toImage(),
                      paletteText(*p));
}

TEST_F(Golden, PaletteWithNoOptionalPart)
{
    PaletteOptions o;
    o.ShowDefault = o.ShowCustomColors = o.ShowMoreColors = o.ShowSysColorButton = false;
    frmColorPalette* p = open(o);
    compareWithGolden(QStringLiteral("palette_minimal"), p->grab().toImage());
}
