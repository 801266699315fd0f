/*
 * Works out where each palette cell lies and what colour and tip it stands for, without drawing
 * anything. Cell numbers stay fixed whatever the options: a part that is switched off keeps an
 * empty rectangle, which hitTest passes over. The layout grows downwards from a single y, and
 * cellContent then maps a cell number to the default colour, the standard table, a system colour
 * or a slot of the ring.
 */
#include "controls/colour-picker/PaletteLayout.h"

namespace velmora::tintaro {

namespace {

constexpr int kLeft = 4;
constexpr int kRight = 139;

// Values are 0xBBGGRR, so 0x0000FF is red. Eight entries make one grid row.
constexpr std::array<OleColor, 48> kStandard{
    0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
    0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
    0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0x808080, 0x0000C0, 0x0040C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0,
    0x404040, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,
};

constexpr std::array<const char*, kSystemColorCount> kSystemTips{
    "Scroll Bars",
    "Desktop",
    "Active Title Bar",
    "Inactive Titl Bar",
    "Menu Bar",
    "Window Background",
    "Window Frame",
    "Menu Text",
    "Window Text",
    "Active Title Bar Text",
    "Active Border",
    "Inactive Border",
    "Application Workspace",
    "Highlight",
    "Highlight Text",
    "Button Face",
    "Button Shadow",
    "Disabled Text",
    "Button Text",
    "Inactive Title Bar Text",
    "Button Highlight",
    "Button Dark Shadow",
    "Button Light Shadow",
    "ToolTip Text",
    "ToolTip",
};

// Leaves two pixels below the part above and returns the row of the light line, one under the dark
// one: y = 131 records 133 and returns 134.
int addSeparator(PaletteLayout& layout, int y)
{
    layout.separators.push_back(y + 2);
    return y + 3;
}

} // namespace

int PaletteLayout::hitTest(QPoint pt) const
{
    // Grid cells are 16 wide at a pitch of 17, so with the right edge counted cell 2 covers x 4 to
    // 20 and cell 3 starts at 21, without gap or overlap.
    for (int n = 1; n <= kCellCount; ++n) {
        if (cell(n).containsInclusive(pt.x(), pt.y()))
            return n;
    }
    return kNoCell;
}

PaletteLayout buildPaletteLayout(const PaletteOptions& o)
{
    PaletteLayout layout;
    auto& cells = layout.cells;
    int y = 0;
    if (o.ShowDefault) {
        cells[kDefaultCell] = {kLeft, 4, kRight, 26};
        y = 26;
    }
    // Cell 19 has c = 1 and r = 2; below a default cell (y = 26) it starts at x 21, y 64.
    for (int i = kFirstGridCell; i <= kLastGridCell; ++i) {
        const int c = (i - 2) % 8, r = (i - 2) / 8;
        const int x0 = kLeft + 17 * c, y0 = y + 4 + 17 * r;
        cells[static_cast<size_t>(i)] = {x0, y0, x0 + 16, y0 + 16};
    }
    // The sixth row ends 4 + 17 * 5 + 16 = 105 below the old y.
    y += 105;
    if (o.ShowCustomColors) {
        y = addSeparator(layout, y);
        for (int i = kFirstCustomCell; i <= kLastCustomCell; ++i) {
            const int x0 = kLeft + 17 * (i - kFirstCustomCell);
            cells[static_cast<size_t>(i)] = {x0, y + 2, x0 + 16, y + 18};
        }
        y += 18;
    }
    // Both button rows share this one separator.
    if (o.ShowMoreColors || o.ShowSysColorButton) {
        y = addSeparator(layout, y);
        if (o.ShowSysColorButton) {
            cells[kNormalCell] = {kLeft, y + 2, 68, y + 22};
            cells[kSystemCell] = {75, y + 2, kRight, y + 22};
            y += 22;
        }
    }
    if (o.ShowMoreColors) {
        cells[kMoreCell] = {kLeft, y + 2, kRight, y + 22};
        y += 22;
    }
    layout.height = y + 4;
    return layout;
}

OleColor standardColor(int entry)
{
    if (entry < 1 || entry > static_cast<int>(kStandard.size()))
        return 0xFFFFFF;
    return kStandard[static_cast<size_t>(entry - 1)];
}

SystemColorCell systemColorCell(int cell)
{
    // Cells 2 to 26 give indices 0 to 24; the rest of the grid comes back white.
    const int n = cell - kFirstGridCell;
    if (n < 0 || n >= kSystemColorCount)
        return {0xFFFFFF, ""};
    return {controls::systemColorRef(n), kSystemTips[static_cast<size_t>(n)]};
}

void CustomColorRing::AddCustomColor(OleColor color)
{
    if (m_pos == 0)
        m_colors.assign(1, 0);
    else if (m_colors.size() < kCustomColorSlots)
        m_colors.push_back(0);
    // m_pos is the 1-based slot written last. The ninth colour makes 9 > 8, so it wraps to slot 1
    // while the size stays 8.
    m_pos = m_pos + 1 > kCustomColorSlots ? 1 : m_pos + 1;
    m_colors[static_cast<size_t>(m_pos - 1)] = color;
}

std::optional<OleColor> CustomColorRing::entry(int n) const
{
    if (m_pos == 0 || n < 1 || n > size())
        return std::nullopt;
    return m_colors[static_cast<size_t>(n - 1)];
}

CustomColorRing& customColors()
{
    static CustomColorRing ring;
    return ring;
}

CellContent cellContent(int cell, const PaletteOptions& o, bool systemMode,
                        const CustomColorRing& ring)
{
    if (cell == kDefaultCell)
        return {o.DefaultColor, QStringLiteral("Default")};
    if (cell >= kFirstGridCell && cell <= kLastGridCell) {
        if (!systemMode)
            return {standardColor(cell - 1), QString()};
        const SystemColorCell s = systemColorCell(cell);
        return {s.color, QString::fromLatin1(s.tip)};
    }
    if (cell >= kFirstCustomCell && cell <= kLastCustomCell) {
        const int n = cell - kFirstCustomCell + 1;
        // A slot not yet written shows white, and picking it returns white.
        return {ring.entry(n).value_or(0xFFFFFF),
                QStringLiteral("Custom Color ") + QString::number(n)};
    }
    if (cell == kNormalCell)
        return {0xFFFFFF, QStringLiteral("Normal Colors")};
    if (cell == kSystemCell)
        return {0xFFFFFF, QStringLiteral("System Colors")};
    if (cell == kMoreCell)
        return {0xFFFFFF, QStringLiteral("Show Color Dialog")};
    return {};
}

QPoint paletteTopLeft(const QRect& field, QSize size, int screenBottom)
{
    // QRect::bottom() is one less than top plus height, hence the sum. A field at 700, 20 high,
    // with a palette of 203 and a screen bottom of 800 would reach 923, so the palette opens at
    // 700 - 203 = 497.
    QPoint at(field.left(), field.top() + field.height());
    if (at.y() + size.height() > screenBottom)
        at.setY(field.top() - size.height());
    return at;
}

} // namespace velmora::tintaro
