#pragma once

#include "controls/button/ColorMath.h"
#include "controls/colour-picker/TintaroExport.h"

#include <QRect>

class QImage;
class QPainter;

// The few Windows-style drawing primitives the field and the palette are made
// of. Rectangles are given as left, top, right, bottom with right and bottom
// just outside, as fills and edges treat them.
namespace velmora::tintaro {

using controls::fromQColor;
using controls::OleColor;
using controls::toQColor;

// The system colours the drawing names.
constexpr int kColorWindowFrame = 6;
constexpr int kColorBtnFace = controls::SysButtonFace;
constexpr int kColorBtnShadow = controls::SysButtonShadow;
constexpr int kColorGrayText = 17;
constexpr int kColorBtnText = controls::SysButtonText;
constexpr int kColorBtnHighlight = controls::SysButtonHighlight;
constexpr int kColor3DDkShadow = controls::Sys3DDarkShadow;
constexpr int kColor3DLight = controls::Sys3DLight;
constexpr int kColorInfoText = 23;
constexpr int kColorInfoBk = 24;

// The current value of system colour `index`.
inline QColor sysColor(int index)
{
    return toQColor(controls::systemColorRef(index));
}

struct WinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    // Pointer tests count the right and bottom edge as inside.
    bool containsInclusive(int x, int y) const
    {
        return !isEmpty() && left <= x && x <= right && top <= y && y <= bottom;
    }
    WinRect adjusted(int dl, int dt, int dr, int db) const
    {
        return {left + dl, top + dt, right + dr, bottom + db};
    }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const WinRect&) const = default;
};

TINTARO_EXPORT void fillRect(QPainter& p, const WinRect& r, const QColor& c);
// One pixel wide, all four sides in one colour.
TINTARO_EXPORT void frameRect(QPainter& p, const WinRect& r, const QColor& c);
// One border ring: top and left in `topLeft`, bottom and right (which take the
// corners) in `bottomRight`.
TINTARO_EXPORT void drawBorder(QPainter& p, const WinRect& r, const QColor& topLeft,
                               const QColor& bottomRight);

// The edges the controls use, each drawn on `r` from the outside in.
enum class Edge {
    Sunken,          // outer and inner sunken
    Raised,          // outer and inner raised
    RaisedFlat,      // raised, drawn flat
    SunkenOuter,     // outer sunken only
    SunkenOuterFlat, // outer sunken drawn flat
    SunkenOuterMono, // outer sunken drawn flat and monochrome
    RaisedInner,     // inner raised only
    RaisedInnerFlat, // inner raised drawn flat: wipes an edge away
};
TINTARO_EXPORT void drawEdge(QPainter& p, const WinRect& r, Edge edge);

// A dotted focus frame that inverts every other pixel, so drawing it twice
// leaves the image as it was.
TINTARO_EXPORT void drawFocusRect(QImage& image, const WinRect& r);

// The drop button's downward triangle, centred in `r`.
TINTARO_EXPORT void drawDropArrow(QPainter& p, const WinRect& r, const QColor& c);

} // namespace velmora::tintaro
