#pragma once

#include "controls/button/ColorMath.h"

#include <QColor>
#include <QtGlobal>

class QImage;

namespace faltari::detail {

using velmora::controls::ShiftColor;
using velmora::controls::toQColor;

// System colour nn as the application palette gives it today.
inline QColor sysColor(int index)
{
    return toQColor(velmora::controls::systemColorRef(index));
}

// The process-wide pair every sidebar in the process draws with.
quint32 sharedBackColor();
quint32 sharedForeColor();
void setSharedBackColor(quint32 color);
void setSharedForeColor(quint32 color);

// Filled or framed rectangle, right and bottom exclusive.
void PaintRect(QImage& pic, int x, int y, int width, int height, const QColor& color,
               bool frameOnly);
// One-pixel horizontal or vertical line without its end point.
void PaintLine(QImage& pic, int x1, int y1, int x2, int y2, const QColor& color);
void PaintPixel(QImage& pic, int x, int y, const QColor& color);

// Three-dimensional edges around (left, top, right, bottom), right and bottom exclusive.
enum EdgeBorder : unsigned {
    RaisedOuter = 0x1,
    SunkenOuter = 0x2,
    RaisedInner = 0x4,
    SunkenInner = 0x8,
    Raised = RaisedOuter | RaisedInner,
    Sunken = SunkenOuter | SunkenInner,
};
enum EdgeSides : unsigned {
    SideLeft = 0x1,
    SideTop = 0x2,
    SideRight = 0x4,
    SideBottom = 0x8,
    AllSides = 0xF,
};
void drawEdge(QImage& pic, int left, int top, int right, int bottom, unsigned border,
              unsigned sides, bool soft = false, bool fillMiddle = false);

} // namespace faltari::detail
