/*
 * Holds the colour pair the sidebars share and draws rectangles, lines and 3D edges straight into
 * images. These shapes go through fill, which clips to the image and treats right and bottom as
 * exclusive. fill writes whole QRgb values, so the images need a 32-bit format such as the RGB32
 * of the sidebar surfaces.
 */
#include "controls/sidebar/SidebarColors.h"

#include <QImage>

#include <algorithm>

namespace faltari::detail {

namespace {

// Starts with the same values as kDefaultBack and kDefaultFore in LaminoBarBag.cpp; keep the pairs
// in step.
quint32 g_sharedBackColor = 0x800000;
quint32 g_sharedForeColor = 0xFFFFFF;

using namespace velmora::controls;
constexpr int kBtnFace = SysButtonFace;
constexpr int kBtnShadow = SysButtonShadow;
constexpr int kBtnHighlight = SysButtonHighlight;
constexpr int kDkShadow = Sys3DDarkShadow;
constexpr int kLight = Sys3DLight;

void fill(QImage& pic, int left, int top, int right, int bottom, QRgb rgb)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pic.width());
    bottom = std::min(bottom, pic.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        // std::max keeps the range empty when clipping leaves nothing: on an image 100 wide, 120
        // to 130 is clipped to 120 to 100, which would otherwise be a reversed range.
        std::fill(line + left, line + std::max(left, right), rgb);
    }
}

} // namespace

quint32 sharedBackColor()
{
    return g_sharedBackColor;
}
quint32 sharedForeColor()
{
    return g_sharedForeColor;
}
void setSharedBackColor(quint32 color)
{
    g_sharedBackColor = color;
}
void setSharedForeColor(quint32 color)
{
    g_sharedForeColor = color;
}

void PaintRect(QImage& pic, int x, int y, int width, int height, const QColor& color,
               bool frameOnly)
{
    const QRgb rgb = color.rgb();
    const int right = x + width;
    const int bottom = y + height;
    if (!frameOnly) {
        fill(pic, x, y, right, bottom, rgb);
        return;
    }
    fill(pic, x, y, right, y + 1, rgb);
    fill(pic, x, bottom - 1, right, bottom, rgb);
    fill(pic, x, y, x + 1, bottom, rgb);
    fill(pic, right - 1, y, right, bottom, rgb);
}

// Works in both directions and leaves out the second point: 2 to 6 fills 2 to 5, and 6 to 2 fills
// 6 down to 3. Equal points give one pixel; a slanted line draws nothing.
void PaintLine(QImage& pic, int x1, int y1, int x2, int y2, const QColor& color)
{
    const QRgb rgb = color.rgb();
    if (y1 == y2)
        fill(pic, std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1, rgb);
    else if (x1 == x2)
        fill(pic, x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2), rgb);
}

void PaintPixel(QImage& pic, int x, int y, const QColor& color)
{
    if (pic.rect().contains(x, y))
        pic.setPixel(x, y, color.rgb());
}

void drawEdge(QImage& pic, int left, int top, int right, int bottom, unsigned border,
              unsigned sides, bool soft, bool fillMiddle)
{
    // Draws one ring, then shrinks the rectangle on the sides drawn, so the inner ring and the
    // middle fit inside it. Dark goes last and takes the bottom-left and top-right corner pixels.
    auto ring = [&](int lightIndex, int darkIndex) {
        const QRgb light = sysColor(lightIndex).rgb();
        const QRgb dark = sysColor(darkIndex).rgb();
        if (sides & SideTop)
            fill(pic, left, top, right, top + 1, light);
        if (sides & SideLeft)
            fill(pic, left, top, left + 1, bottom, light);
        if (sides & SideBottom)
            fill(pic, left, bottom - 1, right, bottom, dark);
        if (sides & SideRight)
            fill(pic, right - 1, top, right, bottom, dark);
        if (sides & SideLeft)
            ++left;
        if (sides & SideTop)
            ++top;
        if (sides & SideRight)
            --right;
        if (sides & SideBottom)
            --bottom;
    };
    // If both raised and sunken bits are set for a ring, raised wins.
    if (border & RaisedOuter)
        ring(soft ? kBtnHighlight : kLight, kDkShadow);
    else if (border & SunkenOuter)
        ring(soft ? kDkShadow : kBtnShadow, kBtnHighlight);
    if (border & RaisedInner)
        ring(soft ? kLight : kBtnHighlight, kBtnShadow);
    else if (border & SunkenInner)
        ring(soft ? kBtnShadow : kDkShadow, kLight);
    if (fillMiddle)
        fill(pic, left, top, right, bottom, sysColor(kBtnFace).rgb());
}

} // namespace faltari::detail
