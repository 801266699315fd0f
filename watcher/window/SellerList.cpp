/*
 * Draws the list of sellers with a count and a name per row, and reports clicks by row number.
 * Scrolling goes by whole rows, and placeBar keeps the bar's range and visibility in step with the
 * row count and the widget's height. rowRect and rowTexts supply the geometry for painting and for
 * paintedTexts, while rowAt does the reverse for the mouse.
 */
#include "watcher/window/SellerList.h"

#include "watcher/window/GridRow.h"

#include "common/widgets/FormLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace velmora::watcher::window {

namespace {

QFont sellerFont()
{
    return widgets::arial(9, true);
}

} // namespace

QString SellerRow::toolTip() const
{
    return count + QStringLiteral(" : ") + seller;
}

SellerList::SellerList(QWidget* parent) : RowListWidget(QStringLiteral("scrListe2"), parent)
{
    // The bar stays hidden until placeBar finds more rows than fit.
    m_scroll->hide();
}

void SellerList::clear()
{
    m_rows.clear();
    m_scroll->setRange(1, 1);
    update();
}

long SellerList::visibleRows() const
{
    // Frame height over row height less 0.49, halves to the even number.
    return long(std::nearbyint(double(height() * 15) / kRowTw - 0.49));
}

long SellerList::append(const QString& sAnzahl, const QString& sverkauf, const QString& einzeln)
{
    SellerRow r;
    r.key = einzeln;
    // The row with the key "Alle" is set apart by an underline.
    r.underline = einzeln == QLatin1String("Alle");
    r.seller = QLatin1Char(' ') + sverkauf;
    r.count = WatcherListModel::sellerCountText(sAnzahl);
    m_rows.push_back(r);
    // Has to follow push_back, because the range is worked out from the new row count.
    placeBar();
    update();
    return lzeilen2();
}

void SellerList::placeBar()
{
    const long n = lzeilen2();
    const long v = visibleRows();
    // The last scroll position fills the frame: with 20 rows and room for 8 the maximum is 13,
    // which shows rows 13 to 20. If everything fits, the maximum of 1 also brings the list back to
    // its top.
    m_scroll->setMaximum(int(std::max<long>(1, n - v + 1)));
    m_scroll->setVisible(v < n);
}

void SellerList::resizeEvent(QResizeEvent* event)
{
    // The base class places the bar; the range comes after it, as the new height changes how many
    // rows fit.
    RowListWidget::resizeEvent(event);
    placeBar();
}

long SellerList::rowAt(const QPoint& pos) const
{
    if (m_scroll->isVisible() && pos.x() >= m_scroll->x())
        return 0;
    // Pixels become twips, and the rows scrolled off the top are added.
    const int y = pos.y() * 15 + kRowTw * (m_scroll->value() - 1);
    const long n = y / kRowTw + 1;
    if (!hasRow(n))
        return 0;
    // The strip covers count and seller template widths.
    if (pos.x() * 15 >= kCountW + kSellerW)
        return 0;
    return n;
}

QRect SellerList::rowRect(long n) const
{
    const int top = kRowTw * int(n - 1) - kRowTw * (m_scroll->value() - 1);
    return QRect(0, widgets::px(top), widgets::px(kCountW + kSellerW), widgets::px(kRowTw));
}

QList<widgets::PaintedText> SellerList::rowTexts(long n) const
{
    const QRect r = rowRect(n);
    const SellerRow& s = row(n);
    const QFont base = sellerFont();
    QFont f = base;
    f.setUnderline(s.underline);
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    const int x = widgets::px(kSellerX);
    // The name ends at the row's edge or at the visible bar, whichever comes first, or at the
    // widget's edge if there is no bar.
    const int edge = std::min(r.right() + 1, m_scroll->isVisible() ? m_scroll->x() : width());
    const QFontMetrics fm(f);
    QString seller = s.seller;
    // The 2 pixels are the same slack that is added to the room below, so a name that passes is
    // drawn uncut.
    if (x + fm.horizontalAdvance(seller) + 2 > edge)
        seller = fm.elidedText(seller, Qt::ElideRight, std::max(0, edge - x - 2));
    return {
        {s.count, QRect(0, r.top(), widgets::px(kCountW), r.height()), base, Qt::AlignRight | flags,
         r},
        {seller, QRect(x, r.top(), fm.horizontalAdvance(seller) + 2, r.height()), f,
         Qt::AlignLeft | flags, r},
    };
}

QVariantList SellerList::paintedTexts() const
{
    // A row the frame cuts off at its bottom is scrolled there, not cut by its font.
    QList<widgets::PaintedText> texts;
    for (long n = 1; n <= lzeilen2(); ++n) {
        const QRect r = rowRect(n);
        // QRect::bottom() is the last pixel row inside the rectangle, so a row ending exactly at
        // the frame's edge still counts as in sight.
        const bool inSight = r.top() >= 0 && r.bottom() < height();
        for (widgets::PaintedText t : rowTexts(n)) {
            t.inSight = inSight;
            texts.append(t);
        }
    }
    return widgets::toVariantList(texts);
}

void SellerList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), bgrColor(0xC0FFFF));
    for (long n = 1; n <= lzeilen2(); ++n) {
        const QRect r = rowRect(n);
        if (r.bottom() < 0)
            continue;
        // Rows run downwards, so those after the first one below the frame can be skipped as well.
        if (r.top() > height())
            break;
        const SellerRow& s = row(n);
        const QList<widgets::PaintedText> texts = rowTexts(n);
        p.setFont(texts[0].font);
        p.setPen(Qt::black);
        p.drawText(texts[0].room, texts[0].flags, texts[0].text);
        const widgets::PaintedText& seller = texts[1];
        // The coloured background covers just the width of the name, not the full row.
        if (s.opaque)
            p.fillRect(seller.room, bgrColor(s.back));
        p.setFont(seller.font);
        p.setPen(bgrColor(kDarkBlue));
        p.drawText(seller.room, seller.flags, seller.text);
    }
}

void SellerList::mouseMoveEvent(QMouseEvent* event)
{
    const long n = rowAt(event->position().toPoint());
    setCursor(n ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Off the rows the tip is emptied, so that the last seller's text does not linger.
    setToolTip(n ? row(n).toolTip() : QString());
}

void SellerList::rowReleased(QMouseEvent* event, bool click)
{
    const long n = rowAt(event->position().toPoint());
    if (!n)
        return;
    // released precedes clicked and is sent for other buttons too.
    emit released(n, event->button(), event->globalPosition().toPoint());
    if (click)
        emit clicked(n);
}

void SellerList::rowDoubleClicked(QMouseEvent* event)
{
    const long n = rowAt(event->position().toPoint());
    if (n && event->button() == Qt::LeftButton)
        emit doubleClicked(n);
}

void SellerList::wheelEvent(QWheelEvent* event)
{
    // Without a visible bar the rows all fit, and the wheel moves nothing.
    if (m_scroll->isVisible())
        QApplication::sendEvent(m_scroll, event);
}

} // namespace velmora::watcher::window
