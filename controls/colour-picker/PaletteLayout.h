#pragma once

#include "controls/colour-picker/PickerDrawing.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the drop-down palette shows and where: cells, colour tables, the ring of
// custom colours. No window here, so all of it is tested without one.
namespace velmora::tintaro {

// What the picker hands to each palette it opens.
struct PaletteOptions
{
    OleColor DefaultColor = 0xFFFFFF;
    OleColor Color = 0xFFFFFF;
    QString DefaultCaption = QStringLiteral("Default");
    QString MoreColorsCaption = QStringLiteral("Mehr Farben...");
    bool ShowDefault = true;
    bool ShowCustomColors = true;
    bool ShowMoreColors = true;
    bool ShowSysColorButton = true;
    bool ShowToolTips = true;
};

// Cell numbers, 1-based as everywhere in the palette.
constexpr int kCellCount = 60;
constexpr int kDefaultCell = 1;
constexpr int kFirstGridCell = 2;
constexpr int kLastGridCell = 49;
constexpr int kFirstCustomCell = 50;
constexpr int kLastCustomCell = 57;
constexpr int kNormalCell = 58;
constexpr int kSystemCell = 59;
constexpr int kMoreCell = 60;
constexpr int kNoCell = -1;
constexpr int kPaletteWidth = 143;
constexpr int kCustomColorSlots = 8;
constexpr int kSystemColorCount = 25;

constexpr bool isButtonCell(int cell)
{
    return cell >= kNormalCell && cell <= kMoreCell;
}

struct TINTARO_EXPORT PaletteLayout
{
    std::array<WinRect, kCellCount + 1> cells{}; // [0] unused; empty while not laid out
    std::vector<int> separators;                 // y of each separator's dark line
    int height = 0;                              // of the window

    const WinRect& cell(int n) const { return cells[static_cast<size_t>(n)]; }
    // The first laid-out cell holding the point (edges count), else kNoCell.
    int hitTest(QPoint pt) const;
};

TINTARO_EXPORT PaletteLayout buildPaletteLayout(const PaletteOptions& options);

// Standard colours, row by row: entry i belongs to cell i + 1.
TINTARO_EXPORT OleColor standardColor(int entry);
struct SystemColorCell
{
    OleColor color;
    const char* tip;
};
// Cells 2 to 26 in system mode.
TINTARO_EXPORT SystemColorCell systemColorCell(int cell);

// The ring of colours taken from the colour dialog: fills from the left, and
// after eight the ninth replaces the first.
class TINTARO_EXPORT CustomColorRing
{
public:
    void AddCustomColor(OleColor color);
    // Entry n (1 to 8), if it has been written.
    std::optional<OleColor> entry(int n) const;
    int position() const { return m_pos; }
    int size() const { return static_cast<int>(m_colors.size()); }

private:
    std::vector<OleColor> m_colors;
    int m_pos = 0;
};

// The one ring of the process, shared by every picker.
TINTARO_EXPORT CustomColorRing& customColors();

struct CellContent
{
    OleColor color = 0xFFFFFF;
    QString tip;
};
// What a laid-out cell shows and returns, for the given mode and ring.
TINTARO_EXPORT CellContent cellContent(int cell, const PaletteOptions& options, bool systemMode,
                                       const CustomColorRing& ring);

// Where a palette of `size` opens for a field at `field` (screen pixels): below
// it, or above it when it would reach past the screen's bottom.
TINTARO_EXPORT QPoint paletteTopLeft(const QRect& field, QSize size, int screenBottom);

} // namespace velmora::tintaro
