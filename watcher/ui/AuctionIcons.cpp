/*
 * Draws the list's pictures in code, so no image files are needed. auctionIcon maps a number to
 * one of three painters, badge, eye or arrow, and hands it the colour and glyph; programIcon
 * reuses the eye of number 4. Both build a QPixmap, which needs the GUI application to exist
 * first.
 */
#include "watcher/ui/AuctionIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::watcher::ui {

namespace {

void badge(QPainter& p, int size, const QColor& fill, const QString& glyph)
{
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // pixmap: size 16 gives a square from 0.5 to 15.5 with corner radius 3.2.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("Liberation Sans"));
    // Pixels, not points, keep the glyph in proportion at any screen resolution: size 16 gives 12,
    // size 48 gives 36.
    f.setPixelSize(size * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
}

void eye(QPainter& p, int size, const QColor& iris)
{
    QPainterPath lid;
    lid.moveTo(0.5, size / 2.0);
    // The control points lie outside the pixmap, but the curve goes just halfway towards them: at
    // size 16 the lid spans y = 2.8 to 13.2.
    lid.quadTo(size / 2.0, -size * 0.15, size - 0.5, size / 2.0);
    lid.quadTo(size / 2.0, size * 1.15, 0.5, size / 2.0);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setBrush(iris);
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.22, size * 0.22);
}

void arrow(QPainter& p, int size, const QColor& fill, bool up)
{
    // As a qreal, s / 2 keeps its fraction, so the tip stays centred at odd sizes.
    const qreal s = size;
    QPolygonF tri;
    if (up)
        tri << QPointF(s / 2, 1) << QPointF(s - 1, s - 2) << QPointF(1, s - 2);
    else
        tri << QPointF(1, 2) << QPointF(s - 1, 2) << QPointF(s / 2, s - 1);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    p.drawPolygon(tri);
}

} // namespace

QPixmap auctionIcon(long number, int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined contents; without the fill, leftovers would show around the
    // shapes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case 1: // own, with bids
        badge(p, size, QColor(0x2E, 0x8B, 0x3A), QStringLiteral("€"));
        break;
    case 2: // own, no bids
        badge(p, size, QColor(0x80, 0x80, 0x80), QStringLiteral("€"));
        break;
    case 3: // own, unwanted high bidder
        badge(p, size, QColor(0xC6, 0x28, 0x28), QStringLiteral("!"));
        break;
    case 4: // watched
        eye(p, size, QColor(0x1F, 0x5F, 0xBF));
        break;
    case 6: // the user leads
        arrow(p, size, QColor(0x2E, 0xA0, 0x3A), true);
        break;
    case 7: // the user was outbid
        arrow(p, size, QColor(0xE0, 0x70, 0x10), false);
        break;
    case 8: // power auction
        badge(p, size, QColor(0x6A, 0x3D, 0x9A), QStringLiteral("P"));
        break;
    case 9: // buy-it-now
        badge(p, size, QColor(0x00, 0x80, 0x80), QStringLiteral("S"));
        break;
    // A number without a case, such as 5, yields a fully transparent pixmap of the requested size,
    // not a null one.
    default:
        break;
    }
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(auctionIcon(4, size));
    return icon;
}

} // namespace velmora::watcher::ui
