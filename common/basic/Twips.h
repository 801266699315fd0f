#pragma once

namespace velmora::basic {

// Places and sizes in the windows' layouts are twips, 15 to the pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips / kTwipsPerPixel;
}

} // namespace velmora::basic
