/*
 * Pins down the colour palette popup through plain functions, with no window opened. Layout tests
 * build a PaletteLayout from four option flags and compare its height, separators, cell rectangles
 * and hit results with fixed pixel values. Colour tests go from a cell number through cellContent
 * to a colour and tip, and through toQColor to the application palette. The last two tests cover
 * the ring of custom colours and the choice of opening below or above the field. One cell
 * numbering runs through all of it: 1 default, 2 to 49 grid, 50 to 57 custom colours, 58 to 60
 * buttons.
 */
#include "controls/colour-picker/PaletteLayout.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace velmora::tintaro;

namespace {

// The argument order matches the flag fields of the Case struct below, so a table row can be
// passed straight through. Fields not set here keep their defaults.
PaletteOptions options(bool def, bool custom, bool more, bool sys)
{
    PaletteOptions o;
    o.ShowDefault = def;
    o.ShowCustomColors = custom;
    o.ShowMoreColors = more;
    o.ShowSysColorButton = sys;
    return o;
}

} // namespace

TEST(PaletteLayout, HeightAndSeparatorsPerOption)
{
    struct Case
    {
        bool def, custom, more, sys;
        int height;
        std::vector<int> separators;
    };
    // The heights add up from the bare grid's 109: the default cell adds 26, the custom row 21,
    // one button row 25 and a second one 22 more. With everything shown that is 109 + 26 + 21 + 25
    // + 22 = 203. The two button rows share one separator, and the default cell moves each
    // separator down by 26, from 107 to 133.
    const Case cases[] = {
        {true, true, true, true, 203, {133, 154}},  {false, false, false, false, 109, {}},
        {true, false, false, false, 135, {}},       {false, true, false, false, 130, {107}},
        {false, false, true, false, 134, {107}},    {false, false, false, true, 134, {107}},
        {false, false, true, true, 156, {107}},     {true, true, false, false, 156, {133}},
        {true, true, true, false, 181, {133, 154}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.def << c.custom << c.more << c.sys);
        const PaletteLayout l = buildPaletteLayout(options(c.def, c.custom, c.more, c.sys));
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.separators, c.separators);
    }
}

TEST(PaletteLayout, CellRectanglesWithEveryPart)
{
    const PaletteLayout l = buildPaletteLayout(PaletteOptions{});
    // Grid cells step by 17 pixels in eight columns, so cell 9 starts at 4 + 7 * 17 = 123 and cell
    // 49, in the sixth row, at 30 + 5 * 17 = 115. The numbers in each rectangle are left, top,
    // right, bottom.
    const std::pair<int, WinRect> cases[] = {
        {1, {4, 4, 139, 26}},       {2, {4, 30, 20, 46}},       {9, {123, 30, 139, 46}},
        {10, {4, 47, 20, 63}},      {49, {123, 115, 139, 131}}, {50, {4, 136, 20, 152}},
        {57, {123, 136, 139, 152}}, {58, {4, 157, 68, 177}},    {59, {75, 157, 139, 177}},
        {60, {4, 179, 139, 199}},
    };
    for (const auto& [cell, rect] : cases) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(l.cell(cell), rect);
    }
}

TEST(PaletteLayout, CellsOfHiddenPartsStayEmpty)
{
    const PaletteLayout none = buildPaletteLayout(options(false, false, false, false));
    // Without the default cell the grid moves up by 26, but its first cell is still number 2.
    // Numbers belong to parts and don't close up when a part is hidden.
    EXPECT_EQ(none.cell(2), (WinRect{4, 4, 20, 20}));
    EXPECT_EQ(none.cell(49), (WinRect{123, 89, 139, 105}));
    for (int cell : {1, 50, 57, 58, 59, 60})
        EXPECT_TRUE(none.cell(cell).isEmpty()) << cell;

    const PaletteLayout moreOnly = buildPaletteLayout(options(false, false, true, false));
    EXPECT_EQ(moreOnly.cell(60), (WinRect{4, 110, 139, 130}));
    EXPECT_TRUE(moreOnly.cell(58).isEmpty());
}

TEST(PaletteLayout, HitTestCountsEdgesAndSkipsGaps)
{
    const PaletteLayout all = buildPaletteLayout(PaletteOptions{});
    const PaletteLayout none = buildPaletteLayout(options(false, false, false, false));
    struct Case
    {
        const PaletteLayout* layout;
        QPoint pt;
        int cell;
    };
    // Right and bottom edges belong to the cell: (139, 26) still hits cell 1 and (140, 10) hits
    // nothing. Neighbouring grid cells leave no gap, as x = 20 is in the first column and x = 21
    // in the second. Real gaps lie between the parts, such as y = 28 between the default cell and
    // the grid.
    const Case cases[] = {
        {&all, {4, 4}, 1},           {&all, {139, 26}, 1},         {&all, {140, 10}, kNoCell},
        {&all, {10, 28}, kNoCell},   {&all, {4, 30}, 2},           {&all, {20, 46}, 2},
        {&all, {21, 30}, 3},         {&all, {20, 47}, 10},         {&all, {139, 131}, 49},
        {&all, {70, 160}, kNoCell},  {&all, {75, 177}, 59},        {&all, {100, 199}, 60},
        {&all, {100, 200}, kNoCell}, {&all, {0, 0}, kNoCell},      {&all, {-1, 5}, kNoCell},
        {&none, {10, 10}, 2},        {&none, {100, 120}, kNoCell}, {&none, {10, 20}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x() << "," << c.pt.y());
        EXPECT_EQ(c.layout->hitTest(c.pt), c.cell);
    }
}

TEST(PaletteColors, StandardTableDecodesToItsRedGreenBlue)
{
    const int rgb[48][3] = {
        {255, 255, 255}, {255, 192, 192}, {255, 224, 192}, {255, 255, 192}, {192, 255, 192},
        {192, 255, 255}, {192, 192, 255}, {255, 192, 255}, {224, 224, 224}, {255, 128, 128},
        {255, 192, 128}, {255, 255, 128}, {128, 255, 128}, {128, 255, 255}, {128, 128, 255},
        {255, 128, 255}, {192, 192, 192}, {255, 0, 0},     {255, 128, 0},   {255, 255, 0},
        {0, 255, 0},     {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {128, 128, 128},
        {192, 0, 0},     {192, 64, 0},    {192, 192, 0},   {0, 192, 0},     {0, 192, 192},
        {0, 0, 192},     {192, 0, 192},   {64, 64, 64},    {128, 0, 0},     {128, 64, 0},
        {128, 128, 0},   {0, 128, 0},     {0, 128, 128},   {0, 0, 128},     {128, 0, 128},
        {0, 0, 0},       {64, 0, 0},      {128, 64, 64},   {64, 64, 0},     {0, 64, 0},
        {0, 64, 64},     {0, 0, 64},      {64, 0, 64},
    };
    // The loop index is 0-based, table entries count from 1 and grid cells from 2. So i = 0 checks
    // entry 1 in cell 2, and i = 47 checks entry 48 in cell 49.
    for (int i = 0; i < 48; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(toQColor(standardColor(i + 1)), QColor(rgb[i][0], rgb[i][1], rgb[i][2]));
        // Cell i + 1 shows entry i.
        EXPECT_EQ(cellContent(i + 2, PaletteOptions{}, false, CustomColorRing{}).color,
                  standardColor(i + 1));
    }
    EXPECT_EQ(standardColor(18), 0x0000FFu); // pure red, low byte
}

TEST(PaletteColors, SystemModeCellsAndTips)
{
    const CustomColorRing ring;
    struct Case
    {
        int cell;
        OleColor color;
        const char* tip;
    };
    // In system mode a grid cell holds 0x80000000 plus its number less 2: cell 17 gives index 15,
    // hence 0x8000000F. The indexes end at 24 in cell 26, and from cell 27 on the grid is white
    // without a tip.
    const Case cases[] = {
        {2, 0x80000000, "Scroll Bars"},
        {5, 0x80000003, "Inactive Titl Bar"},
        {14, 0x8000000C, "Application Workspace"},
        {17, 0x8000000F, "Button Face"},
        {21, 0x80000013, "Inactive Title Bar Text"},
        {26, 0x80000018, "ToolTip"},
        {27, 0xFFFFFF, ""},
        {49, 0xFFFFFF, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const CellContent got = cellContent(c.cell, PaletteOptions{}, true, ring);
        EXPECT_EQ(got.color, c.color);
        EXPECT_EQ(got.tip, QString::fromLatin1(c.tip));
    }
    // Standard cells have no tip; the others do.
    EXPECT_TRUE(cellContent(2, PaletteOptions{}, false, ring).tip.isEmpty());
    PaletteOptions o;
    o.DefaultColor = 0x123456;
    EXPECT_EQ(cellContent(1, o, false, ring).color, 0x123456u);
    EXPECT_EQ(cellContent(1, o, false, ring).tip, QStringLiteral("Default"));
    EXPECT_EQ(cellContent(52, o, false, ring).tip, QStringLiteral("Custom Color 3"));
    EXPECT_EQ(cellContent(58, o, false, ring).tip, QStringLiteral("Normal Colors"));
    EXPECT_EQ(cellContent(59, o, false, ring).tip, QStringLiteral("System Colors"));
    EXPECT_EQ(cellContent(60, o, false, ring).tip, QStringLiteral("Show Color Dialog"));
}

TEST(PaletteColors, SystemColoursFollowThePlatformPalette)
{
    for (int i = 0; i < kSystemColorCount; ++i) {
        bool ok = false;
        velmora::controls::SysColor(i, &ok);
        EXPECT_TRUE(ok) << i;
    }
    EXPECT_EQ(toQColor(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(toQColor(0x80000018), QGuiApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(0x80000019), QColor(Qt::black)); // no such system colour

    // Changing the palette between two calls proves that the colour is looked up at each call, not
    // kept from the first. The saved palette must go back, because it is shared by the whole
    // application and later tests would see the change.
    const QPalette saved = QGuiApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Button, QColor(1, 2, 3));
    QGuiApplication::setPalette(changed);
    EXPECT_EQ(toQColor(0x8000000F), QColor(1, 2, 3));
    QGuiApplication::setPalette(saved);

    // Red sits in the low byte, so the components appear in reverse order in the number.
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(CustomColorRing, FillsFromTheLeftThenReplacesTheOldest)
{
    CustomColorRing ring;
    EXPECT_EQ(ring.position(), 0);
    EXPECT_FALSE(ring.entry(1));
    ring.AddCustomColor(0x000001);
    EXPECT_EQ(ring.position(), 1);
    EXPECT_EQ(ring.size(), 1);
    EXPECT_EQ(ring.entry(1), 0x000001u);
    EXPECT_FALSE(ring.entry(2));
    for (OleColor c = 2; c <= 8; ++c)
        ring.AddCustomColor(c);
    EXPECT_EQ(ring.size(), 8);
    EXPECT_EQ(ring.entry(8), 8u);
    // Eight entries are full by now, so the ninth colour overwrites entry 1 and the tenth entry 2.
    // The position restarts with them and ends at 2, while the size stays at 8.
    ring.AddCustomColor(9);
    ring.AddCustomColor(10);
    EXPECT_EQ(ring.position(), 2);
    EXPECT_EQ(ring.size(), 8);
    EXPECT_EQ(ring.entry(1), 9u);
    EXPECT_EQ(ring.entry(2), 10u);
    EXPECT_EQ(ring.entry(3), 3u);

    // A cell beyond the entries written shows white.
    CustomColorRing two;
    two.AddCustomColor(0x0000FF);
    two.AddCustomColor(0x00FF00);
    // Custom cells start at 50, so cell 51 reads entry 2 and cell 52 the unwritten entry 3.
    EXPECT_EQ(cellContent(51, PaletteOptions{}, false, two).color, 0x00FF00u);
    EXPECT_EQ(cellContent(52, PaletteOptions{}, false, two).color, 0xFFFFFFu);
}

TEST(PalettePlacement, BelowTheFieldUnlessItReachesPastTheScreen)
{
    const QRect field(700, 100, 100, 21);
    const QSize size(143, 203);
    struct Case
    {
        QRect field;
        int screenBottom;
        QPoint at;
    };
    // The popup goes below when field top + field height + popup height doesn't exceed the screen
    // bottom. 376 + 21 + 203 is exactly 600 and fits; 377 gives 601, so the popup's top becomes
    // 377 - 203 = 174 and its lower edge meets the field's top.
    const Case cases[] = {
        {field, 600, {700, 121}},
        {QRect(10, 376, 100, 21), 600, {10, 397}},   // ends exactly at the bottom
        {QRect(10, 377, 100, 21), 600, {10, 174}},   // one past: opens upwards
        {QRect(750, 500, 100, 21), 600, {750, 297}}, // the right edge is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.y());
        EXPECT_EQ(paletteTopLeft(c.field, size, c.screenBottom), c.at);
    }
}
