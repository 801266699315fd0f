/*
 * Paints borders, edges, the focus frame and the drop arrow from one-pixel strips and single
 * pixels. The edge styles all come down to one or two rings from drawBorder, with their colours
 * looked up on each call so that they follow the current system colours. Empty rectangles draw
 * nothing, except that drawDropArrow makes no such test.
 */
#include "controls/colour-picker/PickerDrawing.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace velmora::tintaro {

void fillRect(QPainter& p, const WinRect& r, const QColor& c)
{
    if (!r.isEmpty())
        p.fillRect(r.toQRect(), c);
}

void drawBorder(QPainter& p, const WinRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    if (r.isEmpty())
        return;
    // rr and b are the last column and row inside. For {0, 0, 10, 6} the top strip spans x 0 to 8
    // and the left one y 0 to 4; the bottom and right strips then take both shared corners.
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    p.fillRect(QRect(QPoint(l, t), QPoint(std::max(l, rr - 1), t)), topLeft);
    p.fillRect(QRect(QPoint(l, t), QPoint(l, std::max(t, b - 1))), topLeft);
    p.fillRect(QRect(QPoint(l, b), QPoint(rr, b)), bottomRight);
    p.fillRect(QRect(QPoint(rr, t), QPoint(rr, b)), bottomRight);
}

void frameRect(QPainter& p, const WinRect& r, const QColor& c)
{
    drawBorder(p, r, c, c);
}

void drawEdge(QPainter& p, const WinRect& r, Edge edge)
{
    // The inner ring, one pixel in; on a rectangle up to two pixels wide or high it is empty and
    // drawBorder skips it.
    const WinRect in = r.adjusted(1, 1, -1, -1);
    switch (edge) {
    case Edge::Sunken:
        drawBorder(p, r, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight));
        drawBorder(p, in, sysColor(kColor3DDkShadow), sysColor(kColor3DLight));
        break;
    case Edge::Raised:
        drawBorder(p, r, sysColor(kColor3DLight), sysColor(kColor3DDkShadow));
        drawBorder(p, in, sysColor(kColorBtnHighlight), sysColor(kColorBtnShadow));
        break;
    case Edge::RaisedFlat:
        frameRect(p, r, sysColor(kColorBtnShadow));
        frameRect(p, in, sysColor(kColorBtnFace));
        break;
    case Edge::SunkenOuter:
        drawBorder(p, r, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight));
        break;
    case Edge::SunkenOuterFlat:
        frameRect(p, r, sysColor(kColorBtnShadow));
        break;
    case Edge::SunkenOuterMono:
        frameRect(p, r, sysColor(kColorWindowFrame));
        break;
    case Edge::RaisedInner:
        drawBorder(p, r, sysColor(kColorBtnHighlight), sysColor(kColorBtnShadow));
        break;
    case Edge::RaisedInnerFlat:
        frameRect(p, r, sysColor(kColorBtnFace));
        break;
    }
}

void drawFocusRect(QImage& image, const WinRect& r)
{
    if (r.isEmpty())
        return;
    const auto invert = [&image](int x, int y) {
        // The dots follow image coordinates, not the rectangle's corner, so only the same
        // rectangle drawn again hits the same pixels.
        if (!image.rect().contains(x, y) || (x + y) % 2 != 0)
            return;
        image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // A frame one pixel high would otherwise invert this row twice and vanish. The columns
        // below leave out the corners for the same reason.
        if (r.bottom - 1 != r.top)
            invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 != r.left)
            invert(r.right - 1, y);
    }
}

void drawDropArrow(QPainter& p, const WinRect& r, const QColor& c)
{
    // Rows of 7, 5, 3 and 1 pixels, the size of the symbol font's arrow at the
    // field's text size.
    constexpr int width = 7, rows = 4;
    // In a rectangle 17 wide at x 0 the rows start at 5, 6, 7 and 8.
    const int x0 = r.left + (r.right - r.left - width) / 2;
    const int y0 = r.top + (r.bottom - r.top - rows) / 2;
    for (int i = 0; i < rows; ++i)
        p.fillRect(QRect(x0 + i, y0 + i, width - 2 * i, 1), c);
}

} // namespace velmora::tintaro
