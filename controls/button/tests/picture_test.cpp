/*
 * Renders a button carrying a small picture and checks single pixels of the result against
 * expected colours. One table drives most of it: each row names a look, a setup step, a state to
 * render and one point to sample, and the loop builds a new button for it. Look and state are
 * passed in as numbers, while hovering comes from a mouse move sent to the button before
 * rendering. Sample points are written relative to the picture's unmoved top left corner, so a
 * shift by one pixel shows up as a different colour at a block edge.
 */
#include "controls/button/Zuvaro.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora::controls;

namespace {

// Colours keep red in the lowest byte, then green, then blue, so 0x000000FF is red and 0x00FF0000
// is blue.
constexpr OleColor Face = 0x00808000; // teal: red 0, green 128, blue 128
constexpr OleColor Red = 0x000000FF, Blue = 0x00FF0000;
// Integer halves of the free space: (60 - 13) / 2 = 23 and (24 - 13) / 2 = 5.
constexpr int X = 23, Y = 5; // a 13 by 13 picture centred on 60 by 24

// A bitmap on the default mask colour: a red block at 4..8, one white and one
// dark pixel in the top row.
QPixmap bitmap(QColor block = Qt::red)
{
    // RGB32 has no alpha channel, so only the mask colour can make parts of this picture
    // see-through.
    QImage img(13, 13, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    for (int y = 4; y <= 8; ++y)
        for (int x = 4; x <= 8; ++x)
            img.setPixelColor(x, y, block);
    img.setPixelColor(1, 1, Qt::white);
    img.setPixelColor(2, 1, QColor(10, 10, 10));
    return QPixmap::fromImage(img);
}

// An icon: a transparent square with the red block.
QPixmap icon()
{
    QImage img(13, 13, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so it has released the image
    // before the pixmap is made. The rectangle of 5 by 5 from 4 covers 4..8, as in the bitmap.
    QPainter(&img).fillRect(4, 4, 5, 5, Qt::red);
    return QPixmap::fromImage(img);
}

// Puts the button into its hovered state through its own event handling. The point is the middle
// of the 60 by 24 button, and sendEvent returns only after the event is handled, so a render right
// after it sees the hover.
void hover(Zuvaro& b)
{
    const QPointF c(30, 12);
    QMouseEvent e(QEvent::MouseMove, c, c, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &e);
}

struct Case
{
    const char* name;
    int look;
    std::function<void(Zuvaro&)> setup;
    int state;
    // Sample point in button coordinates, usually X and Y plus a pixel of the picture.
    QPoint at;
    OleColor expected;
};

} // namespace

TEST(ButtonPicture, DrawingByAppearance)
{
    // The red block covers 4..8, so a copy shifted by one towards the bottom right shows only at
    // 9, and one shifted to the top left only at 3. That is why the rows sample 3, 4 and 9. Pure
    // red turns to grey 0x4C because 255 * 0.299 is about 76. The faded colour of look 9 is two
    // parts picture to one part face: 2 * 255 / 3 = 170 for red and 128 / 3 = 42 for green and
    // blue.
    const OleColor shadow = ShiftColor(Face, -64), highlight = ShiftColor(Face, 47);
    const auto none = [](Zuvaro&) {};
    const Case cases[] = {
        {"mask colour shows the face", 2, none, 0, {X, Y}, Face},
        {"picture pixel", 2, none, 0, {X + 4, Y + 4}, Red},
        {"white stays", 2, none, 0, {X + 1, Y + 1}, 0xFFFFFF},
        {"no mask copies the square",
         2,
         [](Zuvaro& b) { b.setUseMaskColor(false); },
         0,
         {X, Y},
         0xC0C0C0},
        {"grey when up",
         2,
         [](Zuvaro& b) { b.setUseGreyscale(true); },
         0,
         {X + 4, Y + 4},
         0x4C4C4C},
        {"colour when hovered",
         2,
         [](Zuvaro& b) {
             b.setUseGreyscale(true);
             hover(b);
         },
         0,
         {X + 4, Y + 4},
         Red},
        {"colour when down", 2, [](Zuvaro& b) { b.setUseGreyscale(true); }, 2, {X + 5, Y + 5}, Red},
        {"down moves right and down", 2, none, 2, {X + 4, Y + 4}, Face},
        {"look 5 down stays", 5, none, 2, {X + 4, Y + 4}, Red},
        {"hover picture",
         2,
         [](Zuvaro& b) {
             b.setPictureOver(bitmap(Qt::blue));
             hover(b);
         },
         0,
         {X + 4, Y + 4},
         Blue},
        {"hover picture when pressed",
         2,
         [](Zuvaro& b) { b.setPictureOver(bitmap(Qt::blue)); },
         2,
         {X + 5, Y + 5},
         Blue},
        {"disabled dark pixels in shadow",
         2,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 4, Y + 4},
         shadow},
        {"disabled light copy",
         2,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 9, Y + 9},
         highlight},
        {"disabled light pixels vanish",
         2,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 1, Y + 1},
         Face},
        {"disabled dark pixel",
         2,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 2, Y + 1},
         shadow},
        {"look 3 disabled grey, moved",
         3,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 9, Y + 9},
         0x4C4C4C},
        {"look 6 disabled shadow only",
         6,
         [](Zuvaro& b) { b.setEnabledProperty(false); },
         0,
         {X + 9, Y + 9},
         Face},
        {"look 9 faded", 9, none, 0, {X + 4, Y + 4}, rgbColor(170, 42, 42)},
        {"look 9 hovered lifts", 9, hover, 0, {X + 3, Y + 3}, Red},
        {"look 9 hovered shadow", 9, hover, 0, {X + 9, Y + 9}, shadow},
        {"relief copy",
         2,
         [](Zuvaro& b) { b.setSpecialEffect(zvShadowed); },
         0,
         {X + 9, Y + 9},
         ShiftColor(Face, -40)},
        {"engraved dark copy",
         2,
         [](Zuvaro& b) { b.setSpecialEffect(zvEngraved); },
         0,
         {X + 3, Y + 3},
         ShiftColor(Face, -40)},
        {"embossed light copy",
         2,
         [](Zuvaro& b) { b.setSpecialEffect(zvEmbossed); },
         0,
         {X + 3, Y + 3},
         ShiftColor(Face, 40)},
        {"icon transparency", 2, [](Zuvaro& b) { b.setPictureNormal(icon()); }, 0, {X, Y}, Face},
        {"icon without mask",
         2,
         [](Zuvaro& b) {
             b.setPictureNormal(icon());
             b.setUseMaskColor(false);
         },
         0,
         {X, Y},
         0xC0C0C0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        // A new button for each row keeps a setup step from leaking into the next one.
        Zuvaro b;
        b.resize(60, 24);
        b.setButtonType(c.look);
        b.setColorScheme(Custom);
        b.setBackColor(Face);
        b.setBackOver(Face);
        b.setBackOver(Face);
        b.setPictureNormal(bitmap());
        // Runs after the common settings, so a row may replace the picture or switch off the mask
        // set up above.
        c.setup(b);
        EXPECT_EQ(b.pictureSize(), QSize(13, 13));
        // The layout keeps the unmoved position; the shifts for pressed or hovered looks show only
        // in the rendered pixels.
        EXPECT_EQ(QPoint(b.captionLayout().PictureLeft, b.captionLayout().PictureTop),
                  QPoint(X, Y));
        const QImage img = b.renderImage(c.state);
        // Converts back to the red-lowest byte order of the expected values before comparing.
        EXPECT_EQ(fromQColor(img.pixelColor(c.at)), c.expected);
    }
}

// With no normal picture set, a hover picture is not drawn even while the button is hovered: the
// middle of where its red block would be, starting at 27, 9, still has the face colour.
TEST(ButtonPicture, OverPictureAloneIsNeverShown)
{
    Zuvaro b;
    b.resize(60, 24);
    b.setButtonType(2);
    b.setColorScheme(Custom);
    b.setBackColor(Face);
    b.setBackOver(Face);
    b.setPictureOver(bitmap());
    hover(b);
    const QImage img = b.renderImage(0);
    EXPECT_EQ(fromQColor(img.pixelColor(X + 4, Y + 4)), Face);
}
