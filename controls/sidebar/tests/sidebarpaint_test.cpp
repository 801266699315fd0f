/*
 * Checks LaminoBar's layout numbers, painted pixels, animations and resizing through its public
 * calls. Geometry tests compare the rectangles from headerRect, itemView and arrowRect with worked
 * numbers, and pixel tests read surface(). Animation tests count paint events with FrameCounter,
 * then compare the surface left by the slide with a repaint made by freshRender. The golden test
 * renders under FixedPalette and hands each picture to compareGolden. A test that wants a resting
 * layout calls finishAnimation after setMenuCur or an arrow click, since both can start a slide.
 */
#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/tests/SidebarTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using faltari::LaminoBar;
using namespace faltari::testing;

namespace {

QColor px(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// A fixed palette keeps the system-coloured edges the same on every machine.
class FixedPalette
{
public:
    FixedPalette() : m_saved(QApplication::palette())
    {
        QPalette p(QColor(0xD4, 0xD0, 0xC8));
        p.setColor(QPalette::Light, Qt::white);
        p.setColor(QPalette::Midlight, QColor(0xE0, 0xE0, 0xE0));
        p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
        p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
        p.setColor(QPalette::ButtonText, Qt::black);
        QApplication::setPalette(p);
    }
    ~FixedPalette() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// Paints the bar's present state from scratch on a fresh surface.
QImage freshRender(LaminoBar& bar)
{
    const QSize size = bar.size();
    // Resizing to the present size does nothing, so the bar goes one pixel wider and back to force
    // a full repaint.
    bar.resize(size.width() + 1, size.height());
    bar.resize(size);
    return bar.surface().copy();
}

// One layout case: the bar's size and contents, the open menu and the number of arrow clicks, then
// what must follow. Menus and items count from 1, the two vectors from 0. An arrow's point is read
// only when its flag is true.
struct Geometry
{
    const char* name;
    int width, height, menus, items, open, scrolls;
    std::vector<int> headerTops;
    std::vector<int> itemTops; // shown items, from the first shown one
    int firstShown;
    bool downArrow, upArrow;
    QPoint downAt, upAt;
};

TEST(SidebarGeometry, HeadersItemsAndArrowsFollowTheSize)
{
    // Headers are 18 rows high, so at height 400 with menu 1 of 3 open the lower two start at 400
    // - 36 = 364 and at 382. Items begin 14 rows below the open header and repeat every 64: 18 +
    // 14 = 32, then 96 and 160. At height 300 with menu 2 open, a fifth item would begin at 50 + 4
    // * 64 = 306, past the clip line at 282, hence the down arrow.
    const Geometry cases[] = {
        {"menu 1 of 3, 120 by 400",
         120,
         400,
         3,
         3,
         1,
         0,
         {0, 364, 382},
         {32, 96, 160},
         1,
         false,
         false,
         {},
         {}},
        {"menu 2 of 3, 100 by 300, items past the clip line",
         100,
         300,
         3,
         6,
         2,
         0,
         {0, 18, 282},
         {50, 114, 178, 242},
         1,
         true,
         false,
         {78, 258},
         {}},
        {"scrolled by one row",
         100,
         300,
         3,
         6,
         2,
         1,
         {0, 18, 282},
         {50, 114, 178, 242},
         2,
         true,
         true,
         {78, 258},
         {78, 42}},
        {"last menu open", 120, 250, 2, 2, 2, 0, {0, 18}, {50, 114}, 1, false, false, {}, {}},
    };
    for (const Geometry& c : cases) {
        SCOPED_TRACE(c.name);
        LaminoBar bar;
        fillBar(bar, c.width, c.height, c.menus, c.items);
        bar.setMenuCur(c.open);
        bar.finishAnimation();
        for (int s = 0; s < c.scrolls; ++s) {
            const QPoint arrow = bar.arrowRect(c.open, false).center();
            press(&bar, arrow);
            release(&bar, arrow);
            bar.finishAnimation();
        }
        for (int k = 0; k < c.menus; ++k)
            EXPECT_EQ(bar.headerRect(k + 1), QRect(0, c.headerTops[size_t(k)], c.width, 18));
        const int fh = QFontMetrics(bar.font()).height();
        // The headers after the open menu stack up from the bottom edge, and items show only above
        // the first of them. For the last menu the clip line is the full height.
        const int clip = c.height - (c.menus - c.open) * 18;
        for (size_t r = 0; r < c.itemTops.size(); ++r) {
            const int item = c.firstShown + int(r);
            SCOPED_TRACE(item);
            const auto view = bar.itemView(c.open, item);
            const int top = c.itemTops[r];
            EXPECT_TRUE(view.displayed);
            EXPECT_EQ(view.icon, QRect(c.width / 2 - 16, top, 32, 32));
            EXPECT_EQ(view.caption, QPoint(c.width / 2, top + 36));
            // A cut item's rectangles end at the clip line, so their height is clip minus their
            // own top: clip - (top - 2) for the border, clip - (top - 6) for the hit area. Uncut,
            // the hit area follows the font and ends fh + 37 rows below the icon's top.
            const bool cut = top + 32 > clip;
            EXPECT_EQ(view.borderRect,
                      QRect(c.width / 2 - 18, top - 2, 36, cut ? clip - top + 2 : 36));
            EXPECT_EQ(view.hitRect,
                      QRect(c.width / 2 - 22, top - 6, 44, cut ? clip - top + 6 : 32 + fh + 11));
        }
        for (int i = 1; i < c.firstShown; ++i)
            EXPECT_FALSE(bar.itemView(c.open, i).displayed);
        const int after = c.firstShown + int(c.itemTops.size());
        if (after <= c.items) {
            EXPECT_FALSE(bar.itemView(c.open, after).displayed);
        }
        EXPECT_EQ(bar.arrowShown(c.open, false), c.downArrow);
        EXPECT_EQ(bar.arrowShown(c.open, true), c.upArrow);
        if (c.downArrow) {
            EXPECT_EQ(bar.arrowRect(c.open, false), QRect(c.downAt, QSize(16, 16)));
        }
        if (c.upArrow) {
            EXPECT_EQ(bar.arrowRect(c.open, true), QRect(c.upAt, QSize(16, 16)));
        }
    }
}

TEST(SidebarGeometry, AnItemCutByTheClipLineShowsPartOfItsIcon)
{
    LaminoBar bar;
    fillBar(bar, 120, 400, 3, 6);
    // Item 6 begins at 352 and the clip line is at 364.
    const auto view = bar.itemView(1, 6);
    EXPECT_TRUE(view.displayed);
    // QRect::bottom() is top + height - 1: the border starts at 350 and is 364 - 352 + 2 = 14 rows
    // high, which gives 363.
    EXPECT_EQ(view.borderRect.bottom(), 363);
    EXPECT_TRUE(bar.arrowShown(1, false));
    // The icon's left edge is 120 / 2 - 16 = 44 and its top is 352, so bar pixel (50, 355) is icon
    // pixel (6, 3).
    const QImage& s = bar.surface();
    // Visible icon rows, then the header below it.
    EXPECT_EQ(px(s, 50, 355), LaminoBar::builtInIcon().toImage().pixelColor(6, 3));
    EXPECT_NE(px(s, 50, 365), px(s, 50, 355));
}

TEST(SidebarGeometry, AnOpenMenuWithoutItemsShowsTheDownArrow)
{
    LaminoBar bar;
    fillBar(bar, 120, 300, 2, 1);
    bar.setMenuItemsMax(0);
    bar.finishAnimation();
    EXPECT_TRUE(bar.arrowShown(1, false));
    bar.setMenusMax(0);
    const QImage& s = bar.surface();
    for (int y : {0, 100, 299})
        EXPECT_EQ(px(s, 60, y), QColor(0, 0, 0x80));
}

TEST(SidebarHeader, GradientRowsFrameAndCorners)
{
    LaminoBar bar;
    fillBar(bar, 120, 300, 2, 1);
    const QImage& s = bar.surface();
    struct Row
    {
        int row;
        QColor colour;
    };
    const Row rows[] = {
        {0, QColor(246, 246, 244)},  {1, QColor(239, 239, 234)},  {2, QColor(243, 243, 240)},
        {3, QColor(248, 248, 246)},  {5, QColor(249, 249, 248)},  {8, QColor(250, 250, 249)},
        {9, QColor(251, 251, 250)},  {11, QColor(252, 252, 252)}, {14, QColor(253, 253, 253)},
        {15, QColor(255, 255, 255)}, {16, QColor(255, 255, 255)}, {17, QColor(0, 60, 115)},
    };
    // With two menus and the first one open, the lower header starts at 300 - 18 = 282, hence the
    // offset below.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(px(s, 60, r.row), r.colour);
        // The lower header is the same picture.
        EXPECT_EQ(px(s, 60, 282 + r.row), r.colour);
    }
    for (QPoint corner : {QPoint(1, 1), QPoint(1, 16), QPoint(118, 1), QPoint(118, 16)})
        EXPECT_EQ(px(s, corner.x(), corner.y()), QColor(0, 0, 0x80));
    EXPECT_EQ(px(s, 119, 8), QColor(0, 60, 115));
    EXPECT_EQ(px(s, 117, 8), QColor(216, 216, 216));

    bar.setNewButtons(false);
    EXPECT_EQ(px(bar.surface(), 60, 8), QApplication::palette().color(QPalette::Button));
}

// Counts the frames the user sees.
class FrameCounter : public QObject
{
public:
    int frames = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++frames;
        return false;
    }
};

TEST(SidebarAnimation, SlidesShowEveryStepAndEndLikeAFreshPaint)
{
    LaminoBar bar;
    fillBar(bar, 120, 400, 3, 3);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 60000));
    FrameCounter counter;
    bar.installEventFilter(&counter);
    struct Step
    {
        int to;
        int steps;
    };
    // Up: the old item area between header 1 and the old clip line, 345 rows.
    // Down: from the bottom of header 3 to the old clip line, 346 rows.
    for (Step step : {Step{3, 346}, Step{1, 347}}) {
        SCOPED_TRACE(step.to);
        // The spy has to exist before setMenuCur starts the slide, and the count is zeroed first
        // so that earlier paints are left out.
        QSignalSpy finished(&bar, &LaminoBar::animationFinished);
        counter.frames = 0;
        bar.setMenuCur(step.to);
        EXPECT_TRUE(bar.isAnimating());
        ASSERT_TRUE(finished.wait(60000));
        // Steps merged into one paint would fall below the lower bound; the upper one leaves room
        // for three paints outside the steps.
        EXPECT_GE(counter.frames, step.steps);
        EXPECT_LE(counter.frames, step.steps + 3);
        const QImage slid = bar.surface().copy();
        EXPECT_EQ(slid, freshRender(bar));
    }
    EXPECT_EQ(bar.headerRect(3), QRect(0, 382, 120, 18));
}

TEST(SidebarAnimation, ScrollMovesTheItemsOneRowInThirtyTwoSteps)
{
    LaminoBar bar;
    fillBar(bar, 100, 300, 3, 6);
    bar.setMenuCur(2);
    bar.finishAnimation();
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 60000));
    FrameCounter counter;
    bar.installEventFilter(&counter);
    // Item 3 starts at 36 + 14 + 2 * 64 = 178. Scrolling down one row takes it to 114, and the
    // second pass brings it back to 178.
    const int before = bar.itemView(2, 3).icon.top();
    for (bool down : {true, false}) {
        SCOPED_TRACE(down);
        QSignalSpy finished(&bar, &LaminoBar::animationFinished);
        counter.frames = 0;
        // A true second argument means the up arrow, so the first pass clicks the down arrow and
        // the second clicks the up arrow.
        const QPoint arrow = bar.arrowRect(2, !down).center();
        press(&bar, arrow);
        release(&bar, arrow);
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_GE(counter.frames, 32);
        EXPECT_LE(counter.frames, 35);
        EXPECT_EQ(bar.topMenuItem(2), down ? 2 : 1);
        EXPECT_EQ(bar.itemView(2, 3).icon.top(), down ? before - 64 : before);
        const QImage scrolled = bar.surface().copy();
        EXPECT_EQ(scrolled, freshRender(bar));
    }
}

TEST(SidebarResize, ThicknessIsKeptBetweenASideAndATopOrBottomEdge)
{
    LaminoBar bar;
    bar.setHostAlign(3);
    bar.resize(120, 400);
    bar.InitProperties();
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 60000));
    // The width of 120 becomes the height when the alignment goes from 3 to 1, so the requested
    // 400 is not taken. At 4 it is the width again, in place of 300.
    bar.setHostAlign(1);
    bar.resize(800, 400);
    EXPECT_EQ(bar.size(), QSize(800, 120));
    bar.setHostAlign(4);
    bar.resize(300, 700);
    EXPECT_EQ(bar.size(), QSize(120, 700));
    EXPECT_EQ(bar.surface().size(), bar.size());
    EXPECT_EQ(bar.headerRect(1), QRect(0, 0, 120, 18));
}

// --- golden renders ------------------------------------------------------------

void compareGolden(const QImage& render, const char* name)
{
    const QString path = QStringLiteral(FALTARI_GOLDEN_DIR "/") + QLatin1String(name);
    const QImage image = render.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("FALTARI_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(FALTARI_GOLDEN_DIR));
        ASSERT_TRUE(image.save(path));
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    EXPECT_EQ(golden.convertToFormat(QImage::Format_RGB32), image) << name;
}

TEST(SidebarGolden, RendersMatchTheCheckedInPictures)
{
    FixedPalette palette;
    {
        SCOPED_TRACE("gradient headers, item 2 under the pointer");
        LaminoBar bar;
        fillBar(bar, 120, 400, 3, 4);
        move(&bar, bar.itemView(1, 2).icon.center());
        QImage render = bar.grab().toImage();
        render.setDevicePixelRatio(1);
        compareGolden(render, "sidebar_gradient.png");
    }
    {
        SCOPED_TRACE("button headers, scrolled, item 3 pressed");
        LaminoBar bar;
        fillBar(bar, 100, 300, 3, 6);
        bar.setNewButtons(false);
        bar.setMenuCur(2);
        bar.finishAnimation();
        const QPoint arrow = bar.arrowRect(2, false).center();
        press(&bar, arrow);
        release(&bar, arrow);
        bar.finishAnimation();
        // No release follows, so the item is still held down when the bar is grabbed.
        press(&bar, bar.itemView(2, 3).icon.center());
        compareGolden(bar.grab().toImage(), "sidebar_buttons.png");
    }
}

} // namespace
