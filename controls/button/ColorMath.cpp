#include "controls/button/ColorMath.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

namespace velmora::controls {

namespace {

struct SysEntry
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour table in terms of the application palette. One
// table so every control maps the same way.
constexpr std::array<SysEntry, 31> kSysColors{{
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Mid},           // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Inactive, QPalette::Button},        // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 selection
    {QPalette::Active, QPalette::HighlightedText}, // 14 selection text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
    {QPalette::NColorGroups, QPalette::NoRole},    // 25 unused
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},     // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

int clampChannel(int v, int amount)
{
    if (amount > 0)
        return std::min(v, 255);
    if (amount < 0)
        return std::max(v, 0);
    return v;
}

} // namespace

OleColor SysColor(int index, bool* ok)
{
    if (ok)
        *ok = false;
    if (index < 0 || index >= int(kSysColors.size()) || kSysColors[index].role == QPalette::NoRole)
        return 0;
    if (ok)
        *ok = true;
    const SysEntry& e = kSysColors[index];
    return fromQColor(QGuiApplication::palette().color(e.group, e.role));
}

OleColor ToRGB(OleColor c)
{
    switch (c >> 24) {
    case 0x00:
    case 0x02: // palette-relative: the colour itself
        return c & 0x00FFFFFFu;
    case 0x80:
        return (c & 0x00FFFF00u) ? 0 : SysColor(int(c & 0xFF));
    default:
        return 0;
    }
}

OleColor ShiftColor(OleColor c, int amount, bool proportionalBlue, bool soft)
{
    const int n = soft ? amount / 2 : amount;
    int r = redOf(c) + n;
    int g = greenOf(c) + n;
    int b = blueOf(c);
    b += proportionalBlue ? (b * n) / 192 : n;
    return rgbColor(clampChannel(r, n), clampChannel(g, n), clampChannel(b, n));
}

OleColor BlendColor(OleColor c, int weight)
{
    const auto ch = [weight](int v) { return std::min(255, weight + ((255 - weight) * v) / 255); };
    return rgbColor(ch(redOf(c)), ch(greenOf(c)), ch(blueOf(c)));
}

QColor toQColor(OleColor c)
{
    const OleColor v = ToRGB(c);
    return QColor(redOf(v), greenOf(v), blueOf(v));
}

OleColor fromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return rgbColor(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace velmora::controls
