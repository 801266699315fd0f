/*
 * Draws the rating list and answers the mouse on it. addRow and clearList keep m_rows and the
 * scroll range in step. The scroll value is the index of the top row, from which painting and hit
 * testing both work out their rows with kPitch. cellsInSight lays out the text cells once for both
 * paintEvent and paintedTexts, so the reported texts match the drawn ones. Cursor, tool tip and
 * double-click go through rowAt and the row's linked flag.
 */
#include "rating-analysis/ui/RatingList.h"

#include "rating-analysis/core/ListRules.h"

#include "common/widgets/PaintedText.h"
#include "platform/Clock.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

namespace velmora::rating::ui {

namespace {

const QColor kPanel(0xE0, 0xE0, 0xE0);
const QColor kGrid(0x80, 0x80, 0x80);
const QString kTip = QStringLiteral("Mit einem Doppelklick gelangen Sie zur Auktion");

} // namespace

// Draws each picture at its first use and keeps it: a white plus on green for 1, a white dot on
// grey for 2, a white minus on red for 3. Other kinds, such as the header's 0, give a null pixmap,
// which paintEvent skips.
QPixmap kindIcon(long kind)
{
    if (kind < 1 || kind > 3)
        return QPixmap();
    static QPixmap cache[3];
    QPixmap& pm = cache[kind - 1];
    if (!pm.isNull())
        return pm;
    pm = QPixmap(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor disc = kind == 1 ? QColor(0x1E, 0x9E, 0x2E)
                                  : (kind == 2 ? QColor(0x90, 0x90, 0x90) : QColor(0xD0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    if (kind == 2) {
        p.drawEllipse(QRectF(6, 6, 4, 4));
    } else {
        // The level bar serves both signs; the upright one turns it into the plus of kind 1.
        p.drawRect(QRectF(4, 7, 8, 2));
        if (kind == 1)
            p.drawRect(QRectF(7, 4, 2, 8));
    }
    return pm;
}

RatingList::RatingList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The value counts rows, not pixels, so one step moves one row and a page ten.
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(10);
    // Without tracking, move events come only with a button held, and the hand cursor would not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    // The cells are sized for an 8-point face.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    clearList();
}

void RatingList::clearList()
{
    m_rows.clear();
    verticalScrollBar()->setValue(0);
    // Put back at once, so the list is never without row 0. The kind passed is dropped for a
    // header.
    addRow(1, QStringLiteral("Bemerkungstext"), QStringLiteral("K/V"), QStringLiteral("Datum"),
           QStringLiteral("Ebay-User"), QStringLiteral("Artikelnummer"), true);
}

void RatingList::addRow(long kind, const QString& comment, const QString& role,
                        const QString& date, const QString& member, const QString& item,
                        bool header)
{
    Row r;
    r.kind = header ? 0 : kind;
    r.comment = comment;
    r.role = role;
    r.date = date;
    r.member = member;
    r.item = item;
    r.header = header;
    // Decided once, against the day on which the row is added; a row does not lose its link while
    // it stays in the list.
    r.linked = linksToItem(date, Clock::instance().now().date());
    m_rows.append(r);
    updateRange();
    const int n = int(m_rows.size());
    const int top = verticalScrollBar()->value();
    // Repaints only when the new row starts inside the viewport, so filling a long list does not
    // redraw for each row out of sight. With top 0 and a height of 180, row 9 (at 162) repaints
    // and row 10 (at 180) does not.
    if (n - 1 >= top && (n - 1 - top) * kPitch < viewport()->height())
        viewport()->update();
}

void RatingList::updateRange()
{
    // The maximum is the last row's index, so even the last row can be scrolled to the top: 201
    // rows give 0 to 200.
    verticalScrollBar()->setRange(0, qMax(0, int(m_rows.size()) - 1));
}

int RatingList::topRow() const
{
    return verticalScrollBar()->value();
}

void RatingList::setTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

// Places the fixed columns from the right edge leftwards, with one pixel between them for the grid
// line; the comment takes what is left. A viewport 600 wide gives right 596, item 507, member 352,
// date 251, role 217 and a comment from 22 to 216.
RatingList::Columns RatingList::columns() const
{
    Columns c;
    c.right = viewport()->width() - 4;
    c.iconLeft = 3;
    c.commentLeft = 22;
    c.itemLeft = c.right - 89;
    c.memberLeft = c.itemLeft - 1 - 154;
    c.dateLeft = c.memberLeft - 1 - 100;
    c.roleLeft = c.dateLeft - 1 - 33;
    c.commentRight = c.roleLeft - 1;
    return c;
}

int RatingList::rowAt(const QPoint& pos, bool* textCell) const
{
    // A grid line lies above row 0, and each pitch of 18 is 17 pixels of cell and one of line. So
    // y 1 to 17 is the top row, 18 hits a line and gives -1, and 19 starts the next row. y 0 needs
    // its own test, because -1 / 18 rounds to 0.
    const int index = topRow() + (pos.y() - 1) / kPitch;
    if (pos.y() < 1 || index < 0 || index >= m_rows.size() || (pos.y() - 1) % kPitch >= kCellHeight)
        return -1;
    const Columns c = columns();
    // Left untouched when no row is hit, so callers set it to false first.
    if (textCell)
        *textCell = pos.x() >= c.commentLeft && pos.x() < c.right;
    return index;
}

QString RatingList::linkedItem(int index) const
{
    if (index < 0 || index >= m_rows.size() || !m_rows[index].linked)
        return QString();
    return m_rows[index].item.trimmed();
}

QList<RatingList::Cell> RatingList::cellsInSight() const
{
    QList<Cell> out;
    const Columns c = columns();
    const int first = topRow();
    // Two more than the whole rows that fit, to cover the one cut at the bottom edge. paintEvent
    // uses the same formula and must go on doing so, or grid and cells would cover different rows.
    const int visible = viewport()->height() / kPitch + 2;
    const int last = qMin(int(m_rows.size()), first + visible);
    QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);
    QFont underlined = normal;
    underlined.setUnderline(true);
    for (int i = first; i < last; ++i) {
        const Row& r = m_rows[i];
        const int top = 1 + (i - first) * kPitch;
        const struct
        {
            int left, right;
            const QString& text;
            Qt::Alignment align;
        } cells[5] = {
            {c.commentLeft, c.commentRight, r.comment, Qt::AlignLeft},
            {c.roleLeft, c.dateLeft - 1, r.role, Qt::AlignHCenter},
            {c.dateLeft, c.memberLeft - 1, r.date, r.header ? Qt::AlignHCenter : Qt::AlignLeft},
            {c.memberLeft, c.itemLeft - 1, r.member, r.header ? Qt::AlignHCenter : Qt::AlignLeft},
            {c.itemLeft, c.right, r.item, Qt::AlignHCenter},
        };
        for (int k = 0; k < 5; ++k) {
            Cell cell;
            cell.rect = QRect(cells[k].left, top, cells[k].right - cells[k].left, kCellHeight);
            cell.row = QRect(0, top, c.right, kCellHeight);
            cell.room = cell.rect.adjusted(1, 0, -1, 0);
            // The header's bold comes first, so it is never underlined. k == 4 is the item number,
            // the only text that shows the link.
            cell.font = r.header ? bold : (k == 4 && r.linked ? underlined : normal);
            cell.flags = int(cells[k].align | Qt::AlignVCenter);
            // A comment longer than its cell ends in an ellipsis.
            cell.text = QFontMetrics(cell.font).elidedText(QLatin1Char(' ') + cells[k].text,
                                                           Qt::ElideRight, cell.room.width());
            out.append(cell);
        }
    }
    return out;
}

QVariantList RatingList::paintedTexts() const
{
    QList<widgets::PaintedText> texts;
    // Cells are measured in the viewport; the offset turns them into coordinates of the list
    // itself.
    const QPoint offset = viewport()->pos();
    for (const Cell& cell : cellsInSight()) {
        // A row cut by the list's bottom edge scrolls into sight.
        texts.append({cell.text, cell.room.translated(offset), cell.font, cell.flags,
                      cell.row.translated(offset), cell.rect.bottom() < viewport()->height()});
    }
    return widgets::toVariantList(texts);
}

void RatingList::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kPanel);
    const Columns c = columns();
    const int first = topRow();
    const int visible = viewport()->height() / kPitch + 2;
    const int last = qMin(int(m_rows.size()), first + visible);
    // The grid is one grey block with the cells painted over it, and the gaps left between them
    // are the lines. The extra pixel is the top line: one row takes 19 pixels, the line at 0, the
    // cell from 1 to 17 and the line at 18.
    if (last > first)
        p.fillRect(QRect(0, 0, c.right, (last - first) * kPitch + 1), kGrid);
    for (int i = first; i < last; ++i) {
        const int top = 1 + (i - first) * kPitch;
        p.fillRect(QRect(c.iconLeft, top, 18, kCellHeight), kPanel);
        const QPixmap icon = kindIcon(m_rows[i].kind);
        if (!icon.isNull())
            p.drawPixmap(c.iconLeft, top, icon);
    }
    p.setPen(Qt::black);
    for (const Cell& cell : cellsInSight()) {
        p.fillRect(cell.rect, Qt::white);
        p.setFont(cell.font);
        p.drawText(cell.room, cell.flags, cell.text);
    }
}

void RatingList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The columns hang on the right edge, so a new width moves nearly everything.
    viewport()->update();
}

void RatingList::mouseMoveEvent(QMouseEvent* event)
{
    bool text = false;
    const int index = rowAt(event->position().toPoint(), &text);
    const bool hand = text && index >= 0 && m_rows[index].linked;
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void RatingList::mouseDoubleClickEvent(QMouseEvent* event)
{
    bool text = false;
    const int index = rowAt(event->position().toPoint(), &text);
    // A click beside the text cells, on the header or on a row without a link leaves this empty,
    // and no signal goes out.
    const QString item = text ? linkedItem(index) : QString();
    if (!item.isEmpty())
        emit openItem(item);
}

bool RatingList::viewportEvent(QEvent* event)
{
    // Tool tips are handled here because the text depends on the row under the pointer. Over any
    // other spot the tip is hidden, or one from a linked row could linger.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        bool text = false;
        const int index = rowAt(help->pos(), &text);
        if (text && index >= 0 && m_rows[index].linked)
            QToolTip::showText(help->globalPos(), kTip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace velmora::rating::ui
