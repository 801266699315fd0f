/*
 * Drives the closed colour field through its properties, signals and simulated input, and compares
 * what it reports with what it paints. The first tests use a bare control, while those on the
 * Picker fixture work with a shown window. The palette tests share one path: a press and release
 * on the field open the palette, a pick, Escape or an outside click ends it, and the field is then
 * checked. Colours are numbers with red in the lowest byte, so 0x0000FF is red.
 */
#include "controls/colour-picker/ColorPicker.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace velmora::tintaro;

namespace {

// Shows a fresh 100 by 21 field for each test. Rectangles and pointer positions further down are
// worked out for that size, so changing it in SetUp means working them out again.
class Picker : public testing::Test
{
protected:
    void SetUp() override
    {
        picker = std::make_unique<ColorPicker>();
        picker->resize(100, 21);
        picker->move(200, 100);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get(), 60000));
    }
    QRgb pixel(QPoint p) const { return picker->grab().toImage().pixel(p); }
    // Press, optionally move, release; with the pointer coming in from outside.
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseMove(picker.get(), p);
        QTest::mousePress(picker.get(), b, {}, p);
    }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(picker.get(), b, {}, p);
    }
    // Picks a cell of the open palette as a user would.
    static void pick(frmColorPalette* palette, int cell)
    {
        // The rectangle comes from the palette's own layout, so the click follows the cell when
        // options move it. Going to (1, 1) first makes the step onto the cell a real change of
        // position.
        const WinRect r = palette->layout().cell(cell);
        const QPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QTest::mouseMove(palette, QPoint(1, 1));
        QTest::mouseMove(palette, c);
        QTest::mousePress(palette, Qt::LeftButton, {}, c);
        QTest::mouseRelease(palette, Qt::LeftButton, {}, c);
    }

    std::unique_ptr<ColorPicker> picker;
};

} // namespace

TEST(PickerInstance, NewInstanceDefaultsAndHeight)
{
    ColorPicker p;
    EXPECT_EQ(p.height(), 21);
    EXPECT_EQ(p.Color(), 0xFFFFFFu);
    EXPECT_EQ(p.DefaultColor(), 0xFFFFFFu);
    EXPECT_EQ(p.Appearance(), ThreeD);
    EXPECT_EQ(p.BackColor(), 0x8000000Cu);
    EXPECT_EQ(p.DefaultCaption(), QStringLiteral("Default"));
    EXPECT_EQ(p.MoreColorsCaption(), QStringLiteral("Mehr Farben..."));
    EXPECT_TRUE(p.ShowDefault() && p.ShowCustomColors() && p.ShowMoreColors() &&
                p.ShowSysColorButton() && p.ShowToolTips());
    EXPECT_TRUE(p.WriteProperties().isEmpty());
    // The default property is reachable by its name.
    EXPECT_EQ(p.property("Color").toUInt(), 0xFFFFFFu);
}

TEST(PickerProperties, BagRoundTripWritesOnlyWhatDiffers)
{
    struct Case
    {
        const char* what;
        std::function<void(ColorPicker&)> set;
        QVariantMap stored;
    };
    // Colours are stored as signed 32-bit numbers. A system colour has its top bit set, so
    // 0x8000000F goes into the bag as -2147483633, while 0x0000FF stays 255.
    const Case cases[] = {
        {"colour", [](ColorPicker& p) { p.setColor(0x0000FF); }, {{"Value", 0x0000FF}}},
        {"system colour",
         [](ColorPicker& p) { p.setColor(0x8000000F); },
         {{"Value", qint32(0x8000000F)}}},
        {"default colour", [](ColorPicker& p) { p.setDefaultColor(0); }, {{"DefaultColor", 0}}},
        {"flat", [](ColorPicker& p) { p.setAppearance(Flat); }, {{"Appearance", 0}}},
        {"back colour",
         [](ColorPicker& p) { p.setBackColor(0xFFFFFF); },
         {{"BackColor", 0xFFFFFF}}},
        {"flags",
         [](ColorPicker& p) {
             p.setShowDefault(false);
             p.setShowCustomColors(false);
             p.setShowMoreColors(false);
             p.setShowSysColorButton(false);
             p.setShowToolTips(false);
         },
         {{"ShowDefault", false},
          {"ShowCustomColors", false},
          {"ShowMoreColors", false},
          {"ShowSysColorButton", false},
          {"ShowToolTips", false}}},
        {"captions",
         [](ColorPicker& p) {
             p.setDefaultCaption(QStringLiteral("Automatisch"));
             p.setMoreColorsCaption(QStringLiteral("Weitere..."));
         },
         {{"DefaultCaption", QStringLiteral("Automatisch")},
          {"MoreColorsCaption", QStringLiteral("Weitere...")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorPicker source;
        c.set(source);
        const QVariantMap bag = source.WriteProperties();
        EXPECT_EQ(bag, c.stored);
        ColorPicker loaded;
        loaded.ReadProperties(bag);
        EXPECT_EQ(loaded.WriteProperties(), bag);
    }
}

TEST(PickerProperties, LoadMatchesKeysWithoutCaseAndDefaultsTheRest)
{
    ColorPicker p;
    // Both are moved off their defaults first. Otherwise the checks on missing keys would pass
    // even if loading left these properties alone.
    p.setShowToolTips(false);
    p.setDefaultColor(0x123456);
    p.ReadProperties({{"value", qint32(0x80000005)},
                      {"BACKCOLOR", 0x00FF00},
                      {"showdefault", false},
                      {"Appearance", 0}});
    EXPECT_EQ(p.Color(), 0x80000005u);
    EXPECT_EQ(p.BackColor(), 0x00FF00u);
    EXPECT_FALSE(p.ShowDefault());
    EXPECT_EQ(p.Appearance(), Flat);
    // Keys missing from the bag take their defaults.
    EXPECT_TRUE(p.ShowToolTips());
    EXPECT_EQ(p.DefaultColor(), 0xFFFFFFu);
    // Loading draws: the swatch shows the loaded system colour.
    EXPECT_EQ(p.grab().toImage().pixel(40, 10), sysColor(5).rgb());
}

TEST(PickerProperties, AssignmentsNotifyAndOnlyVisibleOnesRedraw)
{
    ColorPicker p;
    p.resize(100, 21);
    QSignalSpy changed(&p, &ColorPicker::propertyChanged);
    const QImage before = p.grab().toImage();
    p.setShowDefault(false);
    p.setDefaultCaption(QStringLiteral("x"));
    p.setShowToolTips(false);
    EXPECT_EQ(p.grab().toImage(), before);
    p.setColor(0x00FF00);
    EXPECT_EQ(p.grab().toImage().pixel(40, 10), qRgb(0, 255, 0));
    // The three changes that leave the picture alone notify as well, so the colour is the fourth
    // signal, at index 3.
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(3).at(0).toString(), QStringLiteral("Color"));
}

TEST_F(Picker, FaceRectanglesAndEdgesPerAppearance)
{
    struct Case
    {
        int appearance;
        WinRect swatch, drop;
        QRgb corner;
    };
    // Right and bottom lie one past the last pixel. The 3D drop button {85, 2, 98, 19} is 13 wide
    // and stays 2 pixels inside the field's outer sides; the flat one {85, 0, 100, 21} is 15 wide
    // and reaches them.
    const Case cases[] = {
        {ThreeD, {4, 4, 83, 17}, {85, 2, 98, 19}, sysColor(kColorBtnShadow).rgb()},
        {Flat, {3, 3, 83, 18}, {85, 0, 100, 21}, sysColor(kColorWindowFrame).rgb()},
    };
    picker->setColor(0x0000FF);
    picker->setBackColor(0x00FF00);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearance);
        picker->setAppearance(c.appearance);
        EXPECT_EQ(picker->SwatchRect(), c.swatch);
        EXPECT_EQ(picker->DropRect(), c.drop);
        const QImage face = picker->grab().toImage();
        EXPECT_EQ(face.pixel(0, 0), c.corner);
        EXPECT_EQ(face.pixel(2, 10), qRgb(0, 255, 0)); // back colour between edge and swatch
        EXPECT_EQ(face.pixel(c.swatch.left, c.swatch.top), sysColor(kColorGrayText).rgb());
        EXPECT_EQ(face.pixel(c.swatch.left + 1, c.swatch.top + 1), qRgb(255, 0, 0));
        EXPECT_EQ(face.pixel(c.drop.left + 2, c.drop.top + 2), sysColor(kColorBtnFace).rgb());
        // The arrow: a downward triangle in the button text colour.
        const QRgb text = sysColor(kColorBtnText).rgb();
        // Counts pixels in the text colour, leaving out two columns at each side of the button.
        // Rows of 7, 5, 3 and 1 make 16, so an arrow of another size fails.
        int arrow = 0;
        for (int y = c.drop.top; y < c.drop.bottom; ++y)
            for (int x = c.drop.left + 2; x < c.drop.right - 2; ++x)
                arrow += face.pixel(x, y) == text;
        EXPECT_EQ(arrow, 7 + 5 + 3 + 1);
    }
}

TEST_F(Picker, FocusDrawsTheDottedRectangle)
{
    picker->setColor(0x0000FF);
    picker->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(picker->HasFocus());
    // Every other pixel of (6, 6, 81, 15) is inverted.
    EXPECT_EQ(pixel({6, 6}), qRgb(0, 255, 255));
    // The samples fit a pattern where x + y is even: 6 + 6 = 12 and 80 + 14 = 94 turn from red to
    // cyan, while 7 + 6 = 13 stays red. (80, 14) is the rectangle's last pixel.
    EXPECT_EQ(pixel({7, 6}), qRgb(255, 0, 0));
    EXPECT_EQ(pixel({80, 14}), qRgb(0, 255, 255));
    picker->clearFocus();
    EXPECT_FALSE(picker->HasFocus());
    EXPECT_EQ(pixel({6, 6}), qRgb(255, 0, 0));
}

TEST_F(Picker, ResizeKeepsTheMinimumHeight)
{
    QSignalSpy resized(picker.get(), &ColorPicker::Resize);
    // A height of 10 is raised to 19, while 40 is kept. In the 120 by 40 field the drop button
    // then runs from 120 - 15 = 105 to 118 across and from 2 to 38 down.
    picker->resize(120, 10);
    EXPECT_EQ(picker->height(), 19);
    EXPECT_GE(resized.count(), 1);
    picker->resize(120, 40);
    EXPECT_EQ(picker->height(), 40);
    EXPECT_EQ(picker->DropRect(), (WinRect{105, 2, 118, 38}));
}

TEST_F(Picker, PointerOpensThePaletteOnlyForALeftReleaseInside)
{
    struct Case
    {
        const char* what;
        QPoint press, moveTo, release;
        Qt::MouseButton button;
        bool pressedShown, pressedAfterMove, opens;
    };
    // Hits count the far edge in, unlike the painted rectangles: (98, 19) still presses a drop
    // button of {85, 2, 98, 19}, and a release at (100, 21) still counts as inside the 100 by 21
    // field. A release at (50, 40) lies below it and opens nothing.
    const Case cases[] = {
        {"swatch", {30, 10}, {40, 10}, {40, 10}, Qt::LeftButton, false, false, true},
        {"drop button", {90, 10}, {91, 11}, {91, 11}, Qt::LeftButton, true, true, true},
        {"drop button edge", {98, 19}, {98, 19}, {98, 19}, Qt::LeftButton, true, true, true},
        {"dragged off and out", {90, 10}, {50, 10}, {50, 40}, Qt::LeftButton, true, false, false},
        {"released on the far edge",
         {30, 10},
         {100, 21},
         {100, 21},
         Qt::LeftButton,
         false,
         false,
         true},
        {"right button", {90, 10}, {90, 10}, {90, 10}, Qt::RightButton, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseMove(picker.get(), QPoint(-5, -5));
        press(c.press, c.button);
        EXPECT_EQ(picker->DropPressed(), c.pressedShown);
        QTest::mouseMove(picker.get(), c.moveTo);
        EXPECT_EQ(picker->DropPressed(), c.pressedAfterMove);
        release(c.release, c.button);
        EXPECT_FALSE(picker->DropPressed());
        EXPECT_EQ(picker->openPalette() != nullptr, c.opens);
        if (frmColorPalette* palette = picker->openPalette())
            QTest::keyClick(palette, Qt::Key_Escape);
        EXPECT_EQ(picker->openPalette(), nullptr);
    }
}

TEST_F(Picker, MouseEventsComeFirstInTwips)
{
    QSignalSpy down(picker.get(), &ColorPicker::MouseDown);
    QSignalSpy up(picker.get(), &ColorPicker::MouseUp);
    QSignalSpy click(picker.get(), &ColorPicker::Click);
    press({10, 5}, Qt::RightButton);
    QTest::mouseRelease(picker.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(12, 6));
    ASSERT_EQ(down.count(), 1);
    // The arguments are button, shift state, x and y. Positions come in twips, 15 to the pixel: 10
    // gives 150, 5 gives 75, and the release at 12 gives 180.
    EXPECT_EQ(down.at(0).at(0).value<short>(), 2);
    EXPECT_EQ(down.at(0).at(2).toFloat(), 150.0f);
    EXPECT_EQ(down.at(0).at(3).toFloat(), 75.0f);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(1).value<short>(), 1);
    EXPECT_EQ(up.at(0).at(2).toFloat(), 180.0f);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(Picker, PickedColourIsTakenOverBeforeClick)
{
    QSignalSpy changed(picker.get(), &ColorPicker::propertyChanged);
    // Takes the colour as a Click handler would read it. Zero means no click yet, which works
    // because the field starts out white and is not set to black in this test.
    OleColor seenAtClick = 0;
    QObject::connect(picker.get(), &ColorPicker::Click, [&] { seenAtClick = picker->Color(); });
    press({40, 10});
    release({40, 10});
    frmColorPalette* palette = picker->openPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->pos(), picker->mapToGlobal(QPoint(0, 21)));
    EXPECT_EQ(seenAtClick, 0u); // no click while the palette is open
    pick(palette, 19);
    EXPECT_EQ(picker->openPalette(), nullptr);
    EXPECT_EQ(picker->Color(), 0x0000FFu);
    EXPECT_EQ(seenAtClick, 0x0000FFu);
    EXPECT_EQ(pixel({40, 10}), qRgb(255, 0, 0));
    // A pick changes the colour without a propertyChanged signal, unlike an assignment through
    // setColor.
    EXPECT_EQ(changed.count(), 0);

    // Cancelled: the colour stays, the click still comes.
    seenAtClick = 0;
    press({40, 10});
    release({40, 10});
    ASSERT_NE(picker->openPalette(), nullptr);
    QTest::keyClick(picker->openPalette(), Qt::Key_Escape);
    EXPECT_EQ(picker->Color(), 0x0000FFu);
    EXPECT_EQ(seenAtClick, 0x0000FFu);
}

TEST_F(Picker, PaletteOptionsApplyAtTheNextOpening)
{
    picker->setShowDefault(false);
    picker->setShowSysColorButton(false);
    picker->setDefaultColor(0x00FF00);
    press({40, 10});
    release({40, 10});
    ASSERT_NE(picker->openPalette(), nullptr);
    // 143 by 203 is the size with the options at their defaults. Without the default cell and the
    // system button the height falls by 26 and 22 to 155.
    EXPECT_EQ(picker->openPalette()->size(), QSize(143, 203 - 26 - 22));
    QTest::keyClick(picker->openPalette(), Qt::Key_Escape);

    picker->setShowDefault(true);
    press({40, 10});
    release({40, 10});
    pick(picker->openPalette(), kDefaultCell);
    EXPECT_EQ(picker->Color(), 0x00FF00u);
}

TEST_F(Picker, PaletteOpensUpwardsNearTheScreenBottom)
{
    const QRect screen = picker->screen()->geometry();
    // Leaves about 20 rows below the 21 pixel high field, too few for the palette, so its bottom
    // edge must meet the field's top. Only the vertical place changes: the palette keeps the
    // field's left edge although it is wider than the 50 pixels left there.
    picker->move(screen.right() - 50, screen.bottom() - 40);
    press({40, 10});
    release({40, 10});
    frmColorPalette* palette = picker->openPalette();
    ASSERT_NE(palette, nullptr);
    const QPoint field = picker->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(palette->pos(), QPoint(field.x(), field.y() - palette->height()));
    QTest::keyClick(palette, Qt::Key_Escape);
}

TEST_F(Picker, KeysRaiseEventsAndNeverOpen)
{
    QSignalSpy down(picker.get(), &ColorPicker::KeyDown);
    QSignalSpy press(picker.get(), &ColorPicker::KeyPress);
    QSignalSpy up(picker.get(), &ColorPicker::KeyUp);
    picker->setFocus();
    // code and shift are the expected event arguments. In the cases below Shift gives 1, Control 2
    // and Alt 4. ascii is what KeyPress must carry, and -1 says that no KeyPress may come.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        short code, shift;
        int ascii; // -1: no KeyPress
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, 0, 'a'},       {Qt::Key_A, Qt::ShiftModifier, 65, 1, 'A'},
        {Qt::Key_Down, Qt::AltModifier, 40, 4, -1},    {Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
        {Qt::Key_F4, Qt::ControlModifier, 115, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        down.clear();
        press.clear();
        up.clear();
        const QString text = c.ascii > 0 ? QString(QChar(c.ascii)) : QString();
        // The events are built by hand and sent directly, which lets the test choose the text that
        // goes with a key. Down and F4 are given empty text and must raise no KeyPress.
        QKeyEvent pressEvent(QEvent::KeyPress, c.key, c.mods, text);
        QKeyEvent releaseEvent(QEvent::KeyRelease, c.key, c.mods, text);
        QApplication::sendEvent(picker.get(), &pressEvent);
        QApplication::sendEvent(picker.get(), &releaseEvent);
        ASSERT_EQ(down.count(), 1);
        EXPECT_EQ(down.at(0).at(0).value<short>(), c.code);
        EXPECT_EQ(down.at(0).at(1).value<short>(), c.shift);
        ASSERT_EQ(press.count(), c.ascii > 0 ? 1 : 0);
        if (c.ascii > 0) {
            EXPECT_EQ(press.at(0).at(0).value<short>(), c.ascii);
        }
        EXPECT_EQ(up.count(), 1);
        EXPECT_EQ(picker->openPalette(), nullptr);
    }
}

TEST_F(Picker, RightDoubleClickRaisesDblClickAndOneClick)
{
    QSignalSpy click(picker.get(), &ColorPicker::Click);
    QSignalSpy dbl(picker.get(), &ColorPicker::DblClick);
    // As the system delivers one: press, release, double-click press, release.
    QTest::mouseClick(picker.get(), Qt::RightButton, {}, QPoint(40, 10));
    // The second press arrives as a double click, and its release must not raise another Click.
    // Two presses and two releases thus give one DblClick and one Click.
    QTest::mouseDClick(picker.get(), Qt::RightButton, {}, QPoint(40, 10));
    QTest::mouseRelease(picker.get(), Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(picker->openPalette(), nullptr);
}

TEST_F(Picker, ClosingTheFieldWithThePaletteOpen)
{
    press({40, 10});
    release({40, 10});
    // A QPointer turns null when its object is destroyed, so after the reset it tells whether the
    // palette went away together with the field.
    QPointer<frmColorPalette> palette = picker->openPalette();
    ASSERT_FALSE(palette.isNull());
    picker.reset();
    EXPECT_TRUE(palette.isNull());
}

TEST_F(Picker, AClickOutsideThePaletteCancelsAndNeverReachesTheField)
{
    press({40, 10});
    release({40, 10});
    QPointer<frmColorPalette> palette = picker->openPalette();
    ASSERT_FALSE(palette.isNull());
    QSignalSpy down(picker.get(), &ColorPicker::MouseDown);
    // Through the window system, as a real click arrives: the palette holds
    // the pointer, so the field under it hears nothing.
    QWindow* window = picker->window()->windowHandle();
    // The press alone leaves the palette up; its release ends it. The point lies on the field
    // itself, so a press that got through would be caught by the spy.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(palette->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(picker->openPalette(), nullptr);
    EXPECT_EQ(picker->Color(), 0xFFFFFFu);
    EXPECT_EQ(down.count(), 0);
}
