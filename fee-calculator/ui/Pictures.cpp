/*
 * Paints each button picture on request with simple QPainter shapes. drawn() prepares a square
 * transparent pixmap and a painter, and the public functions hand it a lambda that draws in pixel
 * coordinates, on 16 by 16 or 24 by 24 pixels. Later shapes cover earlier ones, so the order of
 * calls matters.
 */
#include "fee-calculator/ui/Pictures.h"

#include <QPainter>

namespace velmora::presido::pictures {

namespace {

template <typename Draw>
QPixmap drawn(int size, Draw draw)
{
    QPixmap pm(size, size);
    // A new QPixmap starts with undefined content, so it must be filled before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

} // namespace

QPixmap save()
{
    return drawn(16, [](QPainter& p) {
        p.setPen(QColor(0x20, 0x30, 0x60));
        p.setBrush(QColor(0x40, 0x60, 0xB0));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(4, 9, 7, 5);
    });
}

QPixmap clear()
{
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
    });
}

QPixmap print()
{
    return drawn(16, [](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        // Drawn between the two sheets: it covers the upper sheet's bottom edge, and the lower
        // sheet lies over it.
        p.drawRect(1, 6, 13, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 7, 4);
    });
}

QPixmap letter()
{
    return drawn(24, [](QPainter& p) {
        p.setPen(QColor(0x60, 0x50, 0x00));
        p.setBrush(QColor(0xFF, 0xCC, 0x00));
        p.drawRect(2, 5, 19, 13);
        p.drawLine(2, 5, 11, 12);
        p.drawLine(21, 5, 11, 12);
    });
}

QPixmap parcel()
{
    return drawn(24, [](QPainter& p) {
        p.setPen(QColor(0x40, 0x28, 0x10));
        p.setBrush(QColor(0xA0, 0x70, 0x40));
        p.drawRect(3, 6, 17, 14);
        p.drawLine(11, 6, 11, 20);
        p.drawLine(3, 12, 20, 12);
    });
}

QPixmap compare()
{
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x60, 0x20), 2));
        p.drawLine(12, 3, 12, 20);
        p.drawLine(4, 7, 20, 7);
        p.drawLine(6, 20, 18, 20);
        // Angles count in sixteenths of a degree; 180 degrees counter-clockwise from 180 is the
        // lower half circle.
        p.drawArc(2, 8, 6, 6, 180 * 16, 180 * 16);
        p.drawArc(16, 8, 6, 6, 180 * 16, 180 * 16);
    });
}

} // namespace velmora::presido::pictures
