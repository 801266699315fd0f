#include "controls/sidebar/SidebarColors.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>

namespace faltari::detail {

namespace {

quint32 g_sharedBackColor = 0x800000;
quint32 g_sharedForeColor = 0xFFFFFF;

struct SysRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Which palette role stands for each of the 25 system colours.
constexpr SysRole kSysRoles[25] = {
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Dark},              // 1 desktop
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Mid},               // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlight text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 dark 3D shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 info background
};

constexpr int kBtnFace = 15;
constexpr int kBtnShadow = 16;
constexpr int kBtnHighlight = 20;
constexpr int kDkShadow = 21;
constexpr int kLight = 22;

void fill(QImage& pic, int left, int top, int right, int bottom, QRgb rgb)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pic.width());
    bottom = std::min(bottom, pic.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        std::fill(line + left, line + std::max(left, right), rgb);
    }
}

} // namespace

QColor sysColor(int index)
{
    if (index < 0 || index >= 25)
        return QColor(Qt::black);
    const QPalette pal = QApplication::palette();
    return pal.color(kSysRoles[index].group, kSysRoles[index].role);
}

QColor toQColor(quint32 oleColor)
{
    if (oleColor & 0x80000000u)
        return sysColor(int(oleColor & 0xFF));
    return QColor(int(oleColor & 0xFF), int((oleColor >> 8) & 0xFF), int((oleColor >> 16) & 0xFF));
}

quint32 ShiftColor(quint32 color, int amount, bool proportional)
{
    const int s = amount / 2;
    int red = int(color & 0xFF) + s;
    int green = int((color / 256) & 0xFF) + s;
    int blue = int((color / 65536) & 0xFF);
    blue += proportional ? s * blue / 192 : s;
    if (s > 0) {
        red = std::min(red, 255);
        green = std::min(green, 255);
        blue = std::min(blue, 255);
    } else if (s < 0) {
        red = std::max(red, 0);
        green = std::max(green, 0);
        blue = std::max(blue, 0);
    }
    return quint32(red + 256 * green + 65536 * blue);
}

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
