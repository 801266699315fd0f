/*
 * Checks the geometry of a button without creating one. The functions under test take plain sizes,
 * look numbers and captions, so the expected values are fixed pixels and no font is involved.
 * Region tests look at the outline of each look. Layout tests follow the two steps of placing a
 * caption: captionArea yields the room for the text, then placeCaption sets the measured text and
 * the picture. An unknown position makes both steps fall back on the previous layout, which is why
 * it is passed to each.
 */
#include "controls/button/ButtonLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace velmora::controls;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Pixels of the 3x3 corner areas that a region leaves out.
Pixels removedCorners(const QRegion& r, int w, int h)
{
    // A set makes the comparison independent of scan order, and it absorbs repeated points should
    // the corner areas of a small button overlap.
    Pixels out;
    for (int y : {0, 1, 2, h - 3, h - 2, h - 1})
        for (int x : {0, 1, 2, w - 3, w - 2, w - 1})
            if (!r.contains(QPoint(x, y)))
                out.insert({x, y});
    return out;
}

qint64 area(const QRegion& r)
{
    // The rectangles of a QRegion do not overlap, so their areas can simply be added.
    qint64 a = 0;
    for (const QRect& rect : r)
        a += qint64(rect.width()) * rect.height();
    return a;
}

} // namespace

TEST(ButtonRegion, CornersRemovedByLook)
{
    const int w = 75, h = 23;
    const Pixels none;
    const Pixels four{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    // Look 5 loses just two opposite corners, bottom left and top right.
    const Pixels two{{0, h - 1}, {w - 1, 0}};
    const Pixels twelve{{0, 0},     {1, 0},         {0, 1},         {w - 1, 0},
                        {w - 2, 0}, {w - 1, 1},     {0, h - 1},     {1, h - 1},
                        {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}};
    const struct
    {
        int look;
        // A reference, so the sets above must be named objects that live as long as the table.
        const Pixels& removed;
    } cases[] = {{1, four},  {2, none},  {3, twelve}, {4, twelve}, {5, two},
                 {6, none},  {7, none},  {8, none},   {9, none},   {10, none},
                 {11, none}, {12, none}, {14, four},  {0, none},   {99, none}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        const QRegion r = MakeRegion(c.look, w, h);
        EXPECT_EQ(removedCorners(r, w, h), c.removed);
        // The corner scan sees only the corner areas. The area catches pixels missing elsewhere:
        // of 75 * 23 = 1725 pixels a look with twelve removed must keep 1713.
        EXPECT_EQ(area(r), qint64(w) * h - qint64(c.removed.size()));
    }
}

TEST(ButtonRegion, OvalLookIsTheInscribedEllipse)
{
    const QRegion r = MakeRegion(13, 80, 30);
    EXPECT_TRUE(r.contains(QPoint(40, 15)));
    EXPECT_TRUE(r.contains(QPoint(1, 15)));
    EXPECT_TRUE(r.contains(QPoint(40, 1)));
    // Besides the outermost corners, (6, 3) lies outside the curve, so cutting off just a few
    // corner pixels would not pass. The exact edge of the ellipse is left open.
    for (QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 29), QPoint(79, 29), QPoint(6, 3)})
        EXPECT_FALSE(r.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(r.boundingRect().intersects(QRect(0, 0, 80, 30)));
    EXPECT_LE(r.boundingRect().right(), 79);
}

TEST(ButtonLayout, InnerRectByLook)
{
    const struct
    {
        int look;
        // The margin is 4 pixels for most looks and 3 for looks 7, 10 and 13. Look 14 moves only
        // its left and top edge in to 6, since 6 + 90 and 4 + 92 both end at 96. Look 42 does not
        // exist and gets the common margin.
        QRect inner;
    } cases[] = {{1, QRect(4, 4, 92, 16)},  {3, QRect(4, 4, 92, 16)},  {6, QRect(4, 4, 92, 16)},
                 {7, QRect(3, 3, 94, 18)},  {10, QRect(3, 3, 94, 18)}, {13, QRect(3, 3, 94, 18)},
                 {14, QRect(6, 6, 90, 14)}, {42, QRect(4, 4, 92, 16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        EXPECT_EQ(innerRectFor(c.look, 100, 24), c.inner);
    }
}

TEST(ButtonLayout, CaptionAndPicturePlaces)
{
    // A caption measured 40 by 13 on a 100 by 24 button with a 16 by 16 picture.
    const QSize pic(16, 16), measured(40, 13);
    // With the picture on the left the area starts at 1 + 16 = 17 and shrinks from 97 to 81. The
    // picture keeps 4 pixels from the text sideways and 2 above or below: 38 - 16 - 4 = 18 on the
    // left, 20 + 40 + 4 = 64 on the right. Negative tops mean that text and picture together are
    // taller than the button. A blank caption, like the background position, centres the picture
    // at (100 - 16) / 2 = 42.
    const struct
    {
        int position;
        QString caption;
        QRect area;   // left, top, width, height of the text area
        QRect rect;   // CaptionRect after centring
        QPoint place; // PictureLeft, PictureTop
    } cases[] = {
        {zvLeft, QStringLiteral("OK"), QRect(17, 1, 81, 21), QRect(38, 6, 40, 13), QPoint(18, 4)},
        {zvRight, QStringLiteral("OK"), QRect(1, 1, 81, 21), QRect(20, 6, 40, 13), QPoint(64, 4)},
        {zvTop, QStringLiteral("OK"), QRect(1, 17, 97, 5), QRect(30, 14, 40, 13), QPoint(42, -4)},
        {zvBottom, QStringLiteral("OK"), QRect(1, 1, 97, 5), QRect(30, -4, 40, 13), QPoint(42, 11)},
        {zvBackground, QStringLiteral("OK"), QRect(1, 1, 97, 21), QRect(30, 6, 40, 13),
         QPoint(42, 4)},
        {zvLeft, QStringLiteral("  "), QRect(17, 1, 81, 21), QRect(38, 6, 40, 13), QPoint(42, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const CaptionLayout none;
        const QRect area = captionArea(100, 24, c.position, pic, none);
        EXPECT_EQ(area, c.area);
        const CaptionLayout l =
            placeCaption(100, 24, c.position, pic, true, c.caption, area, measured, none);
        EXPECT_EQ(l.CaptionRect(), c.rect);
        // The pressed caption is the same rectangle moved one pixel right and down.
        EXPECT_EQ(l.CaptionDownRect(), c.rect.translated(1, 1));
        EXPECT_EQ(l.CaptionWidth(), 40);
        EXPECT_EQ(l.CaptionHeight(), 13);
        EXPECT_EQ(QPoint(l.PictureLeft, l.PictureTop), c.place);
    }
}

TEST(ButtonLayout, OddPlacementKeepsThePreviousLayout)
{
    // Every value differs from what a fresh layout would give, so a kept value can be told from a
    // computed one.
    CaptionLayout previous;
    previous.downLeft = 5;
    previous.downTop = 6;
    previous.downRight = 50;
    previous.downBottom = 20;
    previous.PictureLeft = 7;
    previous.PictureTop = 8;
    const QRect area = captionArea(100, 24, 9, QSize(16, 16), previous);
    // Position 9 is unknown, so the area is the previous pressed rectangle: from 5 to 50 is 45
    // wide, from 6 to 20 is 14 high.
    EXPECT_EQ(area, QRect(5, 6, 45, 14));
    const CaptionLayout l = placeCaption(100, 24, 9, QSize(16, 16), true, QStringLiteral("x"), area,
                                         QSize(10, 10), previous);
    EXPECT_EQ(l.CaptionRect(), QRect(5, 6, 10, 10)); // not centred
    EXPECT_EQ(QPoint(l.PictureLeft, l.PictureTop), QPoint(7, 8));

    // Without any picture the picture place stays as it was.
    const CaptionLayout noPic =
        placeCaption(100, 24, zvLeft, QSize(0, 0), false, QStringLiteral("x"), QRect(1, 1, 97, 21),
                     QSize(10, 10), previous);
    EXPECT_EQ(QPoint(noPic.PictureLeft, noPic.PictureTop), QPoint(7, 8));
}

TEST(ButtonLayout, AccessKeys)
{
    // A doubled & stands for a literal one and is skipped as a pair, so in "a&&&b" the third &
    // marks b. A single & at the end marks nothing. The key is returned in lower case, and a null
    // character means none.
    const struct
    {
        const char* caption;
        char key; // 0: none
    } cases[] = {
        {"&Speichern", 's'},
        {"A && B", 0},
        {"Save && &Close", 'c'},
        {"Ende&", 0},
        {"&", 0},
        {"x", 0},
        {"", 0},
        {"No key", 0},
        {"a&&&b", 'b'},
        {"&&x&", 0},
        {"Dr&ucken", 'u'},
        {"&&&Q", 'q'},
        {"&&&&", 0},
        {"&&a&&b", 0},
        {"&1", '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QChar k = accessKeyOf(QString::fromUtf8(c.caption));
        if (c.key == 0)
            EXPECT_TRUE(k.isNull()) << QString(k).toStdString();
        else
            EXPECT_EQ(k, QLatin1Char(c.key));
    }
}
