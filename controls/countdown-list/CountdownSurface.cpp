/*
 * Paints the list's rows in one widget and turns mouse and key input into calls on the list.
 * Geometry comes from CountdownList in twips and passes through toPx() to the screen; hit() goes
 * the opposite way for the mouse. cells() feeds both paintEvent() and paintedTexts(), so the
 * reported texts are those drawn. A press is kept in m_pressedRow and m_pressedDate until the
 * release decides whether it was a click.
 */
#include "controls/countdown-list/CountdownSurface.h"
#include "controls/countdown-list/CountdownList.h"

#include "common/errors/ErrorReporter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace velmora::controls {

namespace {

// Twips to pixels at 15 to one, shifted by the scroll offset `dy`. Both edges are divided and then
// subtracted, so neighbours meet: x 20 with width 20 covers pixel 1 up to 2, and a rectangle
// starting at 40 starts at 2.
QRect toPx(const QRect& t, int dy)
{
    const int top = (t.y() + dy) / 15;
    return QRect(t.x() / 15, top, (t.x() + t.width()) / 15 - t.x() / 15,
                 (t.y() + dy + t.height()) / 15 - top);
}

// A pointing hand, 32 x 32, the fingertip at (12, 8).
QCursor handCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.moveTo(10, 9);
    // Sweeps clockwise from 180 degrees: from (10, 8) over the top to (14, 8), which rounds the
    // fingertip.
    hand.arcTo(10, 6, 4, 4, 180, -180);
    hand.lineTo(14, 15);
    hand.lineTo(22, 16);
    hand.lineTo(23, 24);
    hand.lineTo(20, 28);
    hand.lineTo(12, 28);
    hand.lineTo(6, 20);
    hand.lineTo(8, 18);
    hand.lineTo(10, 20);
    hand.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.end();
    return QCursor(pm, 12, 8);
}

} // namespace

CountdownSlider::CountdownSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CountdownSlider::scrollTo(int value)
{
    setValue(qBound(minimum(), value, maximum()));
    // Emitted even when clamping left the value as it was, so a key at the end of the range is
    // still reported.
    emit scrolled(this->value());
}

void CountdownSlider::keyPressEvent(QKeyEvent* event)
{
    int v = value();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        v += singleStep();
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        v -= singleStep();
        break;
    case Qt::Key_PageDown:
        v += pageStep();
        break;
    case Qt::Key_PageUp:
        v -= pageStep();
        break;
    case Qt::Key_Home:
        v = minimum();
        break;
    case Qt::Key_End:
        v = maximum();
        break;
    default:
        // Goes past QSlider's own handler, which could move the value without raising `scrolled`.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    scrollTo(v);
}

void CountdownSlider::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

CountdownSurface::CountdownSurface(CountdownList* list)
    : QWidget(list), m_list(list), m_hand(handCursor())
{
    setObjectName(QStringLiteral("picScroll"));
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QList<CountdownSurface::PaintedCell> CountdownSurface::cells(const QRect& area) const
{
    const CountdownList& l = *m_list;
    const int dy = l.picScrollTop();
    const QRect panel = toPx(l.datePanel(), dy);

    // The cells' own font, not the desktop's: the rows keep their fixed height.
    QFont base(QStringLiteral("Liberation Sans"));
    base.setPixelSize(11);

    const int pitch = l.rowHeight() + CountdownList::kGap;
    const int firstTop = -dy + area.top() * 15;
    const int lastTop = -dy + (area.bottom() + 1) * 15;
    // Rows lie `pitch` apart, so a division finds the range. With a pitch of 270, a scroll of -540
    // and an area 120 pixels high from the top, 540 / 270 gives row 2 and 2340 / 270 + 1 gives row
    // 9. A row just outside may be included; row 0 and rows past the end are not.
    const int first = qMax(1, firstTop / pitch);
    const int last = qMin(int(l.lZeilen()), lastTop / pitch + 1);

    QFont boldBase = base;
    boldBase.setBold(true);
    const QFontMetrics normalMetrics(base);
    const QFontMetrics boldMetrics(boldBase);

    QList<PaintedCell> out;
    auto add = [&](const CountdownList::Cell& c, const QRect& r, const QRect& clip,
                   const QRect& row) {
        if (!c.visible)
            return;
        QFont f = c.bold ? boldBase : base;
        f.setStrikeOut(c.strike);
        const QRect room = r.intersected(clip);
        const QString text = shown(c.caption, c.bold ? boldMetrics : normalMetrics, c.bold, room.width());
        out.append({{text, room, f, int(c.align | Qt::AlignVCenter) | Qt::TextSingleLine, row},
                    r.intersected(clip),
                    c.back,
                    c.fore,
                    r.top() >= 0 && r.bottom() < height()});
    };
    // Number and title give way to the date panel: they are cut at its left edge, the date to the
    // panel itself.
    const QRect beforePanel(0, 0, panel.left(), height());
    for (int n = first; n <= last; ++n) {
        const CountdownList::Row& r = l.row(n);
        // The row's band across the surface, which none of its cells leaves.
        QRect row = toPx(QRect(0, r.top, 0, l.rowHeight()), dy);
        row.setWidth(width());
        add(r.art, toPx(l.artRect(n), dy), beforePanel, row);
        add(r.text, toPx(l.textRect(n), dy), beforePanel, row);
        add(r.endet, toPx(l.endetRect(n), dy), panel, row);
    }
    return out;
}

// The control character in the key keeps digits at the end of a caption apart from the width. Of
// the font only the weight is in the key, so cached texts hold as long as cells() uses one family
// and size.
QString CountdownSurface::shown(const QString& caption, const QFontMetrics& fm, bool bold, int width) const
{
    // The rows repaint every second with mostly the same captions: each is
    // measured once for its width.
    const QString key = caption + QLatin1Char(bold ? '\1' : '\2') + QString::number(width);
    if (const auto it = m_shown.constFind(key); it != m_shown.constEnd())
        return *it;
    // The blanks after an item number only pad it: a long number keeps its digits.
    QString text = caption;
    while (text.endsWith(QLatin1Char(' ')) && fm.horizontalAdvance(text) > width)
        text.chop(1);
    // A title longer than its cell shows shortens visibly; the tooltip has it whole.
    text = fm.elidedText(text, Qt::ElideRight, qMax(0, width));
    if (m_shown.size() >= kShownCacheSize)
        m_shown.clear();
    m_shown.insert(key, text);
    return text;
}

QVariantList CountdownSurface::paintedTexts() const
{
    // Every row the list holds, those scrolled out of sight marked so.
    const CountdownList& l = *m_list;
    // Scrolled rows start above zero. At a scroll of -540 the rectangle starts at pixel -36,
    // cells() gets 540 - 36 * 15 = 0, and the range begins with row 1.
    const QRect all =
        toPx(QRect(0, 0, l.picScrollWidth(), l.picScrollHeight()), l.picScrollTop()).united(rect());
    QList<widgets::PaintedText> texts;
    for (PaintedCell c : cells(all)) {
        c.text.inSight = c.whole;
        texts.append(c.text);
    }
    return widgets::toVariantList(texts);
}

// Later fills cover earlier ones, so the order matters: light grey frame, dark grey as far as the
// rows reach, icon places, then the cells. What the cells leave free between them stays dark.
void CountdownSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const CountdownList& l = *m_list;
    const int dy = l.picScrollTop();
    p.fillRect(event->rect(), fromBgr(0xE0E0E0));
    const QRect surface = toPx(QRect(0, 0, l.picScrollWidth(), l.picScrollHeight()), dy);
    p.fillRect(surface, fromBgr(0x808080));
    const QRect panel = toPx(l.datePanel(), dy);
    // The panel lies on the rows' grey and shows no further than they reach.
    p.fillRect(panel.intersected(surface), fromBgr(0x808080));

    const int pitch = l.rowHeight() + CountdownList::kGap;
    const int first = qMax(1, (-dy + event->rect().top() * 15) / pitch);
    const int last = qMin(int(l.lZeilen()), (-dy + (event->rect().bottom() + 1) * 15) / pitch + 1);
    for (int n = first; n <= last; ++n)
        p.fillRect(toPx(l.iconRect(n), dy), fromBgr(0xE0E0E0));
    for (const PaintedCell& c : cells(event->rect())) {
        p.fillRect(c.cell, c.back);
        p.setFont(c.text.font);
        p.setPen(c.fore);
        p.drawText(c.text.room, c.text.flags, c.text.text);
    }
}

int CountdownSurface::hit(QPointF pos, bool* date) const
{
    // Undoes the shift of toPx(): at a scroll of -540, y 20 becomes 300 + 540 = 840, inside row 4
    // if that starts at 825.
    const QPoint t(int(pos.x()) * 15, int(pos.y()) * 15 - m_list->picScrollTop());
    return m_list->hitRow(t, date);
}

void CountdownSurface::mousePressEvent(QMouseEvent* event)
{
    m_pressedRow = hit(event->position(), &m_pressedDate);
}

void CountdownSurface::mouseReleaseEvent(QMouseEvent* event)
{
    bool date = false;
    const int n = hit(event->position(), &date);
    const int pressed = m_pressedRow;
    // Cleared before any handler runs, so an early return or an error leaves no stale press.
    m_pressedRow = 0;
    if (n == 0)
        return;
    const QPoint global = event->globalPosition().toPoint();
    const Qt::MouseButton button = event->button();
    // The list hears of the release for any button, wherever the press began; if that fails, no
    // click follows.
    if (!errors::guard([&] {
            if (date)
                m_list->labClick1_MouseUp(n, button, global);
            else
                m_list->labClick_MouseUp(n, button, global);
        }))
        return;
    // The click follows the release on the surface that was pressed.
    if (button != Qt::LeftButton || pressed != n || m_pressedDate != date)
        return;
    errors::guard([&] {
        if (!date)
            m_list->labClick_Click(n);
        else if (m_list->variant().dateColumnClick)
            m_list->labClick1_Click(n);
    });
}

void CountdownSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    bool date = false;
    const int n = hit(event->position(), &date);
    // Qt sends this in place of the second press, so it is noted here for the release that
    // follows.
    m_pressedRow = n;
    m_pressedDate = date;
    if (n == 0 || date || event->button() != Qt::LeftButton)
        return;
    errors::guard([&] { m_list->labClick_DblClick(n); });
}

void CountdownSurface::mouseMoveEvent(QMouseEvent* event)
{
    bool date = false;
    if (hit(event->position(), &date) != 0)
        setCursor(m_hand);
    else
        unsetCursor();
}

bool CountdownSurface::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        bool date = false;
        const int n = hit(help->pos(), &date);
        if (n != 0 && !date && !m_list->row(n).tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), m_list->row(n).tooltip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

} // namespace velmora::controls
