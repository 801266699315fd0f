#pragma once

// What the parts of the browser window's code share.
namespace velmora::browser::ui {

constexpr const char* kModule = "frmMain";

// Twips from pixels (15 to the pixel).
inline int tw(int pixels)
{
    return pixels * 15;
}

} // namespace velmora::browser::ui
