#include "controls/colour-picker/PickerColors.h"

#include <QGuiApplication>

#include <array>

namespace velmora::tintaro {

namespace {

constexpr QPalette::ColorGroup A = QPalette::Active;

// Chosen so that each entry keeps its Windows meaning as far as the palette
// offers one (light, shadow and face entries of the 3-D border set line up with
// Light, Dark, Shadow, Midlight and Button).
constexpr std::array<SysColorRole, kSystemColorCount> kRoles{{
    {A, QPalette::Midlight},              // 0x00 scroll bars
    {A, QPalette::Shadow},                // 0x01 desktop
    {A, QPalette::Highlight},             // 0x02 active title bar
    {A, QPalette::Mid},                   // 0x03 inactive title bar
    {A, QPalette::Window},                // 0x04 menu bar
    {A, QPalette::Base},                  // 0x05 window background
    {A, QPalette::WindowText},            // 0x06 window frame
    {A, QPalette::WindowText},            // 0x07 menu text
    {A, QPalette::Text},                  // 0x08 window text
    {A, QPalette::HighlightedText},       // 0x09 active title bar text
    {A, QPalette::Button},                // 0x0A active border
    {A, QPalette::Button},                // 0x0B inactive border
    {A, QPalette::Dark},                  // 0x0C application workspace
    {A, QPalette::Highlight},             // 0x0D highlight
    {A, QPalette::HighlightedText},       // 0x0E highlight text
    {A, QPalette::Button},                // 0x0F button face
    {A, QPalette::Dark},                  // 0x10 button shadow
    {QPalette::Disabled, QPalette::Text}, // 0x11 disabled text
    {A, QPalette::ButtonText},            // 0x12 button text
    {A, QPalette::Light},                 // 0x13 inactive title bar text
    {A, QPalette::Light},                 // 0x14 button highlight
    {A, QPalette::Shadow},                // 0x15 button dark shadow
    {A, QPalette::Midlight},              // 0x16 button light shadow
    {A, QPalette::ToolTipText},           // 0x17 tool-tip text
    {A, QPalette::ToolTipBase},           // 0x18 tool-tip background
}};

} // namespace

SysColorRole sysColorRole(int index)
{
    if (index < 0 || index >= kSystemColorCount)
        return {A, QPalette::NoRole};
    return kRoles[static_cast<size_t>(index)];
}

QColor sysColor(int index)
{
    const SysColorRole r = sysColorRole(index);
    if (r.role == QPalette::NoRole)
        return QColor(Qt::black);
    QColor c = QGuiApplication::palette().color(r.group, r.role);
    c.setAlpha(255);
    return c;
}

QColor toQColor(OleColor c)
{
    if (isSystemColor(c))
        return sysColor(static_cast<int>(c & 0xFFu));
    return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu));
}

OleColor fromQColor(const QColor& c)
{
    const QRgb rgb = c.rgb();
    return OleColor(qRed(rgb)) | (OleColor(qGreen(rgb)) << 8) | (OleColor(qBlue(rgb)) << 16);
}

} // namespace velmora::tintaro
