#pragma once

#include <QColor>
#include <QtGlobal>

// Colour values of the controls and of their hosts' stored properties:
// 0x00BBGGRR (red in the low byte); 0x800000nn names system colour nn.
namespace velmora::controls {

using OleColor = quint32;

constexpr OleColor rgbColor(int r, int g, int b)
{
    return OleColor(r) | (OleColor(g) << 8) | (OleColor(b) << 16);
}
constexpr int redOf(OleColor c)
{
    return int(c & 0xFF);
}
constexpr int greenOf(OleColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int blueOf(OleColor c)
{
    return int((c >> 16) & 0xFF);
}
constexpr bool isSystemColor(OleColor c)
{
    return (c & 0xFF000000u) == 0x80000000u;
}
constexpr OleColor systemColorRef(int index)
{
    return 0x80000000u | OleColor(index & 0xFF);
}

// System colour indexes the controls use by name.
enum SystemColorIndex : int {
    SysHighlight = 13,
    SysButtonFace = 15,
    SysButtonShadow = 16,
    SysButtonText = 18,
    SysButtonHighlight = 20,
    Sys3DDarkShadow = 21,
    Sys3DLight = 22,
};

// The current value of a system colour, taken from the application palette;
// 0 with ok false for an index that names none.
OleColor SysColor(int index, bool* ok = nullptr);

// Reference to plain value: a system colour reference gives the current
// colour, a plain value itself, anything else black.
OleColor ToRGB(OleColor c);

// Lightens (amount > 0) or darkens each channel with clamping; the blue
// channel moves by blue * amount / 192 when proportionalBlue. soft halves
// the amount first (towards zero).
OleColor ShiftColor(OleColor c, int amount, bool proportionalBlue = false, bool soft = false);

// Each channel moves towards white: weight + (255 - weight) * channel / 255.
OleColor BlendColor(OleColor c, int weight);

QColor toQColor(OleColor c); // plain values; references go through ToRGB
OleColor fromQColor(const QColor& c);

} // namespace velmora::controls
