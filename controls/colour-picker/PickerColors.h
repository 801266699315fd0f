#pragma once

#include "controls/colour-picker/TintaroExport.h"

#include <QColor>
#include <QPalette>

// Colour values as the hosts store them: 0x00BBGGRR, or 0x800000nn for system
// colour nn, translated against the platform palette whenever it is drawn.
namespace velmora::tintaro {

using OleColor = quint32;

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr int kSystemColorCount = 25;

// A few system colours the drawing code names.
enum SysColorIndex : int {
    kColorWindowFrame = 0x06,
    kColorBtnFace = 0x0F,
    kColorBtnShadow = 0x10,
    kColorGrayText = 0x11,
    kColorBtnText = 0x12,
    kColorBtnHighlight = 0x14,
    kColor3DDkShadow = 0x15,
    kColor3DLight = 0x16,
    kColorInfoText = 0x17,
    kColorInfoBk = 0x18,
};

constexpr bool isSystemColor(OleColor c)
{
    return (c & 0xFF000000u) == kSystemColorFlag;
}

constexpr OleColor sysColorRef(int index)
{
    return kSystemColorFlag | static_cast<OleColor>(index);
}

struct SysColorRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Which palette entry stands for system colour `index` (0 to 24).
TINTARO_EXPORT SysColorRole sysColorRole(int index);
// The current value of system colour `index`; black for an unknown index.
TINTARO_EXPORT QColor sysColor(int index);
// Any stored colour as it is drawn now.
TINTARO_EXPORT QColor toQColor(OleColor c);
TINTARO_EXPORT OleColor fromQColor(const QColor& c);

} // namespace velmora::tintaro
