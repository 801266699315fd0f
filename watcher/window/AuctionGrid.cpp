/*
 * Draws the auction list and turns mouse positions back into rows and cells. Geometry is reckoned
 * in twips from one set of column constants, shared by painting, hit testing and cellRect, and
 * becomes pixels only at the end. The scroll value moves the rows by whole row steps, and the
 * right-hand block is placed from the widget's current width. Painting goes from paintEvent
 * through paintRow to rowTexts, which paintedTexts also uses, so that what it reports matches what
 * is drawn. Mouse events go through cellAt and leave as signals; appending, clearing or changing
 * rows just schedules a repaint.
 */
#include "watcher/window/AuctionGrid.h"

#include "watcher/ui/AuctionIcons.h"

#include "common/widgets/FormLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>

#include <array>

namespace velmora::watcher::window {

namespace {

// Columns: x and width in twips. The left ones lie in the moving picture, the
// right ones in the block held at its right edge.
constexpr int kIconX = 45, kIconW = 270;
// The block's columns join up with a gap of 15 twips: price ends at 15 + 735 = 750 and time starts
// at 765. The mark box ends at 5085 + 195 = 5280, so 5615 - 5280 = 335 twips stay free on its
// right, enough for the scroll bar of 255. Changing one width means shifting the columns after it.
constexpr int kTitleX = 330;
constexpr int kPriceX = 15, kPriceW = 735;
constexpr int kTimeX = 765, kTimeW = 1155;
constexpr int kBidsX = 1935, kBidsW = 510;
constexpr int kBidderX = 2460, kBidderW = 2610;
constexpr int kCheckX = 5085, kCheckW = 195;
// The block's left lies this far left of the picture's right edge.
constexpr int kBlockFromRight = 5615;

int tw(int px)
{
    return px * 15;
}

// The icons are drawn once and kept.
const QPixmap& iconPixmap(long number)
{
    // Slot 0 stays a null pixmap and the index is not checked here, so the caller has to keep the
    // number within 0 to 9; paintRow lets through 1 to 9.
    static const std::array<QPixmap, 10> pictures = [] {
        std::array<QPixmap, 10> p;
        for (long i = 1; i <= 9; ++i)
            p[size_t(i)] = ui::auctionIcon(i, 16);
        return p;
    }();
    return pictures[size_t(number)];
}

QRect twRect(int x, int y, int w, int h)
{
    return QRect(widgets::px(x), widgets::px(y), widgets::px(w), widgets::px(h));
}

// The font of a cell of the right-hand block: the list's own, made smaller in
// quarter points where a long text (a five-digit price) would not fit its
// fixed width.
QFont fitted(QFont font, const QString& text, int width)
{
    constexpr qreal kSmallest = 6;
    // The loop stops at 6 points even if the text is still too wide; from 8 points that is at most
    // eight steps.
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > kSmallest)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

} // namespace

// One row is there from the start, the template, so lZeilen() begins at 0 and the first append
// becomes row 1.
AuctionGrid::AuctionGrid(QWidget* parent)
    : RowListWidget(QStringLiteral("scrListe"), parent), m_rows(1)
{
    m_scroll->setPageStep(10);
    m_scroll->setSingleStep(1);
}

long AuctionGrid::append(const GridRow& r)
{
    m_rows.push_back(r);
    // The maximum is the row count, not the count less a page, so even the last row can be
    // scrolled to the top.
    m_scroll->setMaximum(int(lZeilen()));
    update();
    return lZeilen();
}

void AuctionGrid::clear(bool afterLoad)
{
    // Shrinking to one element keeps the template in slot 0, on which the row numbering rests.
    m_rows.resize(1);
    if (afterLoad) {
        // The strip template moves over price, time and bids' widths from x 30.
        m_stripX = kPriceX + kGapTw;
        // With the values above this gives x 30 and width 735 + 1155 + 510 = 2400; the other
        // branch restores 345 and 15060, the members' initial values.
        m_stripW = kPriceW + kTimeW + kBidsW;
    } else {
        m_stripX = kTitleX + kGapTw;
        m_stripW = 15060;
    }
    m_scroll->setRange(1, 1);
    m_scroll->setValue(1);
    update();
}

void AuctionGrid::changed(long n)
{
    // A number outside the list is ignored. A valid one repaints the whole widget, not just its
    // row.
    if (!hasRow(n))
        return;
    update();
}

int AuctionGrid::picture2LeftTw() const
{
    // A widget 600 pixels wide gives 9000 - 5615 = 3385. Below 375 pixels the result is negative
    // and the block starts left of the widget.
    return tw(width()) - kBlockFromRight;
}

int AuctionGrid::offsetTw() const
{
    // Scroll value 3 puts two rows above the top edge, 2 * 270 = 540 twips.
    return (kRowTw + kGapTw) * (m_scroll->value() - 1);
}

// Works back from a pixel to the row and then to the column. rowOut may be null; it receives 0
// unless a cell was hit.
Cell AuctionGrid::cellAt(const QPoint& pos, long* rowOut) const
{
    if (rowOut)
        *rowOut = 0;
    if (pos.x() >= m_scroll->x())
        return Cell::None;
    const int y = tw(pos.y()) + offsetTw();
    if (y < kGapTw)
        return Cell::None;
    const long n = (y - kGapTw) / (kRowTw + kGapTw) + 1;
    // The division counts the gap below a row as part of that row, so the second test rejects it.
    // Unscrolled, pixel 20 is y 300, (300 - 15) / 270 + 1 = 2, and lies in row 2; pixel 18 is y
    // 270, which still yields row 1 but is already past its end at 15 + 255.
    if (!hasRow(n) || y >= rowTopTw(n) + kRowTw)
        return Cell::None;
    const GridRow& r = row(n);
    const int x = tw(pos.x());
    const auto inside = [](int v, int from, int width) { return v >= from && v < from + width; };
    const int left = picture2LeftTw();
    Cell cell = Cell::None;
    if (x >= left) {
        const int bx = x - left;
        // The order decides what is reported. With strips on, PriceStrip spans price, time, bids
        // and the gaps between them, so those three cells are reported just for rows without
        // strips. Place shares the box's position and is reached when no enabled box is showing
        // there.
        if (r.checkVisible && r.checkEnabled && inside(bx, kCheckX, kCheckW))
            cell = Cell::Check;
        else if (r.strips && inside(bx, kPriceX, kBidderX - kPriceX))
            cell = Cell::PriceStrip;
        else if (inside(bx, kPriceX, kPriceW))
            cell = Cell::Price;
        else if (inside(bx, kTimeX, kTimeW))
            cell = Cell::Time;
        else if (inside(bx, kBidsX, kBidsW))
            cell = Cell::Bids;
        else if (inside(bx, kBidderX, kBidderW))
            cell = Cell::Bidder;
        else if (r.placeVisible && inside(bx, kCheckX, kCheckW))
            cell = Cell::Place;
    } else if (r.strips && inside(x, m_stripX, m_stripW)) {
        // The strip is tested before title and icon and wins where they overlap. After clear(true)
        // it spans x 30 to 2430, so it takes the icon's area too, and the title beyond it is
        // reported as Title.
        cell = Cell::TitleStrip;
    } else if (inside(x, kTitleX, 15060)) {
        cell = Cell::Title;
    } else if (inside(x, kIconX, kIconW)) {
        cell = Cell::Icon;
    }
    if (cell != Cell::None && rowOut)
        *rowOut = n;
    return cell;
}

// Gives the place of a cell whether or not the row shows it, and also for rows scrolled out of
// sight, whose top may be negative.
QRect AuctionGrid::cellRect(long n, Cell cell) const
{
    const int top = rowTopTw(n) - offsetTw();
    const int left = picture2LeftTw();
    switch (cell) {
    case Cell::Icon:
        return twRect(kIconX, top, kIconW, kRowTw);
    case Cell::Title:
        return twRect(kTitleX, top, left - kTitleX, kRowTw);
    case Cell::TitleStrip:
        // The strip is cut at the block's left edge, since cellAt gives points from there on to
        // the block.
        return twRect(m_stripX, top, std::min(m_stripW, left - m_stripX), kRowTw);
    case Cell::Price:
        return twRect(left + kPriceX, top, kPriceW, kRowTw);
    case Cell::Time:
        return twRect(left + kTimeX, top, kTimeW, kRowTw);
    case Cell::Bids:
        return twRect(left + kBidsX, top, kBidsW, kRowTw);
    case Cell::Bidder:
        return twRect(left + kBidderX, top, kBidderW, kRowTw);
    case Cell::Check:
    case Cell::Place:
        return twRect(left + kCheckX, top, kCheckW, kRowTw);
    case Cell::PriceStrip:
        return twRect(left + kPriceX, top, kBidderX - kPriceX, kRowTw);
    case Cell::None:
        break;
    }
    return QRect();
}

std::pair<long, long> AuctionGrid::rowsInSight() const
{
    const long first = std::max<long>(1, offsetTw() / (kRowTw + kGapTw) + 1);
    // The extra row takes in one that is partly visible at the bottom. Without rows, last is 0 and
    // first is 1, so the paint loop does not run.
    const long last = std::min<long>(lZeilen(), first + tw(height()) / (kRowTw + kGapTw) + 1);
    return {first, last};
}

// The order of the result matters: paintRow draws element 0, the title, before it clears the
// block, and the remaining four after it.
QList<widgets::PaintedText> AuctionGrid::rowTexts(long n) const
{
    const GridRow& r = row(n);
    const int top = rowTopTw(n) - offsetTw();
    const int left = picture2LeftTw();
    // The list's design font, whatever the desktop's: the rows are 17 pixels high.
    QFont font = widgets::arial(8);
    font.setBold(r.header);
    font.setItalic(r.italic);
    QFont title = font;
    title.setStrikeOut(r.strike);
    // The last pixel of a cell stays clear of its text.
    const auto cell = [](int x, int y, int w, int h) { return twRect(x, y, w, h).adjusted(0, 0, -1, 0); };
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    const int centred = r.header ? Qt::AlignHCenter : Qt::AlignRight;
    // The row's band across the list, which none of its cells leaves.
    QRect band = twRect(0, top, 0, kRowTw);
    // The width is set in pixels directly, as the widget's width needs no conversion from twips.
    band.setWidth(width());
    const auto block = [&](const QString& text, int x, int w, int align) {
        // The room is one pixel narrower than the cell, but the font is fitted to the full cell
        // width, hence the + 1 below.
        const QRect room = cell(left + x, top, w, kRowTw);
        return widgets::PaintedText{text, room, fitted(font, text, room.width() + 1), align | flags,
                                    band};
    };
    // The title runs on under the right-hand block, which covers its rest.
    return {
        {r.title, cell(kTitleX, top, std::max(0, left - kTitleX), kRowTw), title,
         Qt::AlignLeft | flags, band},
        block(r.price, kPriceX, kPriceW, centred),
        block(r.time, kTimeX, kTimeW, centred),
        block(r.bids, kBidsX, kBidsW, Qt::AlignHCenter),
        block(r.bidder, kBidderX, kBidderW, r.header ? Qt::AlignHCenter : Qt::AlignLeft),
    };
}

QVariantList AuctionGrid::paintedTexts() const
{
    // A row the frame cuts off at its top or bottom edge is scrolled there,
    // not cut by its font.
    QList<widgets::PaintedText> texts;
    // Goes through the whole list, not just rowsInSight(), and marks rows outside the frame
    // instead of leaving them out.
    for (long n = 1; n <= lZeilen(); ++n) {
        const int top = widgets::px(rowTopTw(n) - offsetTw());
        const bool inSight = top >= 0 && top + widgets::px(kRowTw) <= height();
        for (widgets::PaintedText t : rowTexts(n)) {
            t.inSight = inSight;
            texts.append(t);
        }
    }
    return widgets::toVariantList(texts);
}

void AuctionGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The base class declares the widget opaque, so Qt clears nothing beforehand and the whole
    // area has to be filled here.
    p.fillRect(rect(), bgrColor(0xE0E0E0));
    const int offset = offsetTw();
    const int picHeight = picScrollHeightTw();
    // The darker grey reaches as far as the rows do and shows through as the gaps between cells;
    // below the last row the lighter grey remains.
    p.fillRect(twRect(0, -offset, tw(width()), picHeight), bgrColor(0x808080));
    const auto [first, last] = rowsInSight();
    for (long n = first; n <= last; ++n)
        paintRow(p, n);
}

// The steps depend on their order: title, then the block's background, then the block's cells.
// Clearing the block any later would wipe out its texts.
void AuctionGrid::paintRow(QPainter& p, long n)
{
    const GridRow& r = row(n);
    const int top = rowTopTw(n) - offsetTw();
    const int left = picture2LeftTw();
    const QColor back = bgrColor(r.back);
    const QColor fore = bgrColor(r.fore);

    const QRect icon = twRect(kIconX, top, kIconW, kRowTw);
    p.fillRect(icon, bgrColor(0xE0E0E0));
    if (r.icon >= 1 && r.icon <= 9)
        p.drawPixmap(icon.topLeft(), iconPixmap(r.icon));

    const QList<widgets::PaintedText> texts = rowTexts(n);
    const auto text = [&](const widgets::PaintedText& t) {
        // Adds back the pixel that rowTexts took off the room, so the background fills the full
        // cell.
        p.fillRect(t.room.adjusted(0, 0, 1, 0), back);
        p.setFont(t.font);
        p.setPen(fore);
        p.drawText(t.room, t.flags, t.text);
    };
    text(texts[0]);
    // The right-hand block covers the rest of the title.
    p.fillRect(twRect(left, top - kGapTw, tw(width()) - left, kRowTw + 2 * kGapTw),
               bgrColor(0x808080));
    for (int i = 1; i < texts.size(); ++i)
        text(texts[i]);
    const QRect box = twRect(left + kCheckX, top, kCheckW, kRowTw);
    // The box has precedence over the blank cell when both are set. A disabled box is still drawn,
    // though cellAt does not report it as Check.
    if (r.checkVisible) {
        p.fillRect(box, Qt::white);
        QStyleOptionButton opt;
        opt.rect = box;
        opt.state = (r.checked ? QStyle::State_On : QStyle::State_Off) |
                    (r.checkEnabled ? QStyle::State_Enabled : QStyle::State_None);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
    } else if (r.placeVisible) {
        p.fillRect(box, Qt::white);
    }
}

void AuctionGrid::mouseMoveEvent(QMouseEvent* event)
{
    long n = 0;
    const Cell c = cellAt(event->position().toPoint(), &n);
    // Row 1 is the header and keeps the arrow. The base class turns on mouse tracking, so this
    // runs without a button held down.
    const bool hand = n > 1 && (c == Cell::Title || c == Cell::TitleStrip ||
                                c == Cell::PriceStrip || c == Cell::Bidder);
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AuctionGrid::rowReleased(QMouseEvent* event, bool click)
{
    long n = 0;
    // The cell is the one under the pointer at release; where the button went down plays no part.
    const Cell c = cellAt(event->position().toPoint(), &n);
    if (c == Cell::None) {
        // The grey picture between the cells.
        if (event->button() == Qt::LeftButton)
            emit backgroundClicked();
        return;
    }
    // Icon, blank cell and the header's price, time and bids take no clicks.
    if (c != Cell::Title && c != Cell::TitleStrip && c != Cell::PriceStrip && c != Cell::Bidder &&
        c != Cell::Check)
        return;
    // released goes out first and for whichever button it was; clicked follows just for a left
    // release that does not end a double click.
    emit released(n, c, event->button(), event->globalPosition().toPoint());
    if (click)
        emit clicked(n, c);
}

void AuctionGrid::rowDoubleClicked(QMouseEvent* event)
{
    long n = 0;
    const Cell c = cellAt(event->position().toPoint(), &n);
    // Unlike single clicks, double clicks are reported for the icon, the blank cell and the header
    // too, so a receiver has to check row and cell itself.
    if (event->button() == Qt::LeftButton && c != Cell::None)
        emit doubleClicked(n, c);
}

void AuctionGrid::wheelEvent(QWheelEvent* event)
{
    // The focus proxy turns the wheel into scroll steps; without one the bar does.
    QWidget* proxy = focusProxy();
    // sendEvent delivers at once and does not take ownership, so Qt's own event can be handed on
    // as it is.
    QApplication::sendEvent(proxy ? proxy : static_cast<QWidget*>(m_scroll), event);
}

} // namespace velmora::watcher::window
