/*
 * Shows one month as 42 day cells and lets the mouse pick a day or step the month. setValue,
 * dayClick and stepMonth run fillMonth, which resets the cells' texts and colours, and then
 * showSelection, which colours the selection and today on top and emits DateChanged; the other
 * order would wipe the selection. A held arrow goes on stepping through m_timer. Bold type and
 * tooltips come from makeRed alone and outlast a change of month until it runs again.
 */
#include "calendar/controls/tCal.h"

#include "common/widgets/FormLook.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace velmora::calendar {

namespace {

using widgets::px;
using widgets::twipsRect;

// Day zero of OLE Automation dates, which stands here for "no value stored".
const QDateTime& zeroDate()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// Without Tahoma, the suite's Liberation Sans: the wider DejaVu Sans pushes
// "September 2026" into the arrows.
QFont tahoma(qreal points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The design font, made smaller where its line would not fit the cell's fixed height.
QFont fitToHeight(QFont f, int height)
{
    // QFontInfo gives the pixel size really in use. The loop lowers it by one until the line fits
    // or the size reaches 6, so at that floor the text may still be taller than its cell.
    int size = QFontInfo(f).pixelSize();
    f.setPixelSize(size);
    while (size > 6 && QFontMetrics(f).size(Qt::TextSingleLine, QStringLiteral("0")).height() > height)
        f.setPixelSize(--size);
    return f;
}

QRect scaled(const QRect& twips)
{
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace

QDateTime firstOfMonth(const QDateTime& x)
{
    return x.addDays(1 - x.date().day());
}

tCal::tCal(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setFixedSize(px(2055), px(1980));
    setMouseTracking(true);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &tCal::MonthTimer_Timer);
    // Value() answers with the zero date until a day is clicked or a value is set or read in,
    // though the picker already shows today as selected.
    m_valueDate = zeroDate();
    const QDateTime now = Clock::instance().now();
    m_monthStart = firstOfMonth(now);
    m_selDate = now;
    fillMonth();
    showSelection();
}

tCal::~tCal() = default;

// PropertyChanged goes out before the month is refilled, so its receivers still see the old grid;
// DateChanged follows at the end, when the new one stands.
void tCal::setValue(const QDateTime& New_Value)
{
    m_valueDate = New_Value;
    emit PropertyChanged(QStringLiteral("Value"));
    m_monthStart = firstOfMonth(New_Value);
    m_selDate = New_Value;
    fillMonth();
    showSelection();
}

// Only the stored value changes here; the shown month and the selection stay. A missing or
// unreadable entry gives the zero date, the same value that writeProperties leaves out.
void tCal::readProperties(const QVariantMap& bag)
{
    const QVariant v = bag.value(QStringLiteral("Value"));
    m_valueDate = v.isValid() && v.toDateTime().isValid() ? v.toDateTime() : zeroDate();
}

void tCal::writeProperties(QVariantMap& bag) const
{
    if (m_valueDate != zeroDate())
        bag.insert(QStringLiteral("Value"), m_valueDate);
}

void tCal::bEnabled(bool& Flag)
{
    setEnabled(Flag);
}

bool tCal::repeating() const
{
    return m_timer->isActive();
}

void tCal::fillMonth()
{
    // September 2026 begins on a Tuesday (2), so the grid starts one day earlier, on 31 August,
    // and ends on 11 October. Even a month of 31 days that begins on a Sunday needs just 37 of the
    // 42 cells.
    m_gridStart = m_monthStart.addDays(-(m_monthStart.date().dayOfWeek() - 1));
    m_month = QLocale(QLocale::German, QLocale::Germany)
                  .toString(m_monthStart.date(), QStringLiteral("MMMM yyyy"));
    m_selIndex = int(m_gridStart.date().daysTo(m_selDate.date()));
    const QDate month = m_monthStart.date();
    for (int k = 0; k < kCells; ++k) {
        const QDate d = m_gridStart.date().addDays(k);
        Cell& c = m_cells[size_t(k)];
        c.text = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
        c.fore = d.month() == month.month() && d.year() == month.year() ? QColor(Qt::black)
                                                                         : kSilver;
        c.back = Qt::white;
    }
    update();
}

void tCal::showSelection()
{
    m_selIndex = int(m_gridStart.date().daysTo(m_selDate.date()));
    const int n = rowselect == 7 ? 7 : rowselect == 5 ? 5 : rowselect == 0 ? 2 : 0;
    // With rowselect 7 and index 38, cells 38 to 41 are coloured and the other three days fall off
    // the grid. The index can also be negative, when the selected date lies before the grid.
    for (int k = m_selIndex; k < m_selIndex + n; ++k) {
        if (k < 0 || k >= kCells)
            continue;
        m_cells[size_t(k)].fore = Qt::white;
        m_cells[size_t(k)].back = kSelected;
    }
    // Today comes after the selection so that its red text wins over the white. When today falls
    // in a grey cell of a neighbouring month, it is not marked.
    const QDate today = Clock::instance().now().date();
    const QDate month = m_monthStart.date();
    if (today.month() == month.month() && today.year() == month.year()) {
        const qint64 k = m_gridStart.date().daysTo(today);
        if (k >= 0 && k < kCells)
            m_cells[size_t(k)].fore = kToday;
    }
    update();
    emit DateChanged(m_selDate);
}

void tCal::stepMonth(int step)
{
    m_monthStart = m_monthStart.addMonths(step);
    // fillMonth works out m_selIndex from the old date, so the index is saved across it: the
    // selection keeps its place in the grid, not its day number. From 15 September 2026 (index 15)
    // a step forward starts the grid on 28 September and selects 13 October, again a Tuesday.
    // m_valueDate stays as it was.
    const int kept = m_selIndex;
    fillMonth();
    m_selIndex = kept;
    m_selDate = m_gridStart.addDays(m_selIndex);
    m_repeatStep = step;
    showSelection();
}

void tCal::dayClick(int k)
{
    if (!isEnabled() || k < 0 || k >= kCells)
        return;
    m_selIndex = k;
    m_selDate = m_gridStart.addDays(k);
    fillMonth();
    showSelection();
    // DateChanged has already gone out by now, so its receivers must take the new date from the
    // signal; Value() still gives them the old one.
    m_valueDate = m_selDate;
}

void tCal::arrowPress(int i, Qt::MouseButton button)
{
    if (!isEnabled() || (i != 0 && i != 1))
        return;
    m_pressed[size_t(i)] = true;
    m_heldArrow = i;
    // The timer ticks every 100 ms. The left button repeats from the second tick, after about 200
    // ms, any other button from the sixth, after about 600 ms; from then on each tick steps a
    // month.
    m_repeatAfter = button == Qt::LeftButton ? 1 : 5;
    stepMonth(i == 0 ? -1 : 1);
    m_repeatTicks = 0;
    m_timer->start();
}

void tCal::arrowRelease(int i)
{
    if (i != 0 && i != 1)
        return;
    m_pressed[size_t(i)] = false;
    m_heldArrow = -1;
    m_timer->stop();
    update();
}

void tCal::MonthTimer_Timer()
{
    ++m_repeatTicks;
    if (m_repeatTicks > m_repeatAfter)
        stepMonth(m_repeatStep);
}

void tCal::makeRed()
{
    // One call counts all 42 days; value(k) yields 0 where the list is too short or no counter is
    // set.
    const QList<long> counts = m_counter ? m_counter(m_gridStart.date(), kCells) : QList<long>();
    for (int k = 0; k < kCells; ++k) {
        const long n = counts.value(k);
        Cell& c = m_cells[size_t(k)];
        c.bold = n > 0;
        c.tip = n > 0 ? QString::number(n) + QStringLiteral(" Auktionen") : QString();
        if (m_yield)
            m_yield();
        else
            QCoreApplication::processEvents();
    }
    update();
}

QRect tCal::dayRect(int k)
{
    const int r = k / 7, c = k % 7;
    return QRect(285 * c + 45, 240 * r + 525, 255, 195);
}

QRect tCal::arrowRect(int i)
{
    return i == 0 ? QRect(45, 15, 195, 300) : QRect(1785, 15, 240, 300);
}

QRect tCal::monthRect()
{
    return QRect(240, 45, 1620, 270);
}

QFont tCal::monthFont()
{
    return tahoma(9, true);
}

int tCal::dayAt(const QPoint& pos)
{
    // Adding 7 tests the middle of the pixel: (3, 35) becomes (52, 532) and hits cell 0, which
    // spans 45 to 299 across and 525 to 719 down. The strips between the cells belong to no day.
    const QPoint t(pos.x() * 15 + 7, pos.y() * 15 + 7);
    for (int k = 0; k < kCells; ++k)
        if (dayRect(k).contains(t))
            return k;
    return -1;
}

int tCal::arrowAt(const QPoint& pos)
{
    const QPoint t(pos.x() * 15 + 7, pos.y() * 15 + 7);
    for (int i = 0; i < 2; ++i)
        if (arrowRect(i).contains(t))
            return i;
    return -1;
}

void tCal::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (const int a = arrowAt(pos); a >= 0)
        arrowPress(a, event->button());
    else if (const int k = dayAt(pos); k >= 0)
        dayClick(k);
}

void tCal::mouseReleaseEvent(QMouseEvent*)
{
    // Goes by the held arrow and not by the mouse position, so letting go outside the arrow ends
    // the repeat too.
    if (m_heldArrow >= 0)
        arrowRelease(m_heldArrow);
}

bool tCal::event(QEvent* e)
{
    // The host locks the picker while it refills after a step, so the release
    // of a held arrow can come to a disabled picker; it still ends the hold.
    if (e->type() == QEvent::MouseButtonRelease && !isEnabled() && m_heldArrow >= 0) {
        arrowRelease(m_heldArrow);
        return true;
    }
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int k = dayAt(help->pos());
        if (k >= 0 && !m_cells[size_t(k)].tip.isEmpty())
            QToolTip::showText(help->globalPos(), m_cells[size_t(k)].tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (dayAt(pos) >= 0 || arrowAt(pos) >= 0)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    return QWidget::event(e);
}

QList<tCal::Label> tCal::labels() const
{
    QList<Label> out;
    // The heading must stay the first entry: paintEvent draws it before the arrows and the rest
    // after them. Its invalid back colour means that nothing is filled behind it.
    out.append({{m_month, scaled(monthRect()), monthFont(), Qt::AlignCenter},
                QColor(),
                palette().color(QPalette::WindowText)});
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const QFont dayFont = fitToHeight(tahoma(8.25), px(180));
    for (int c = 0; c < 7; ++c)
        out.append({{QLatin1String(kDays[c]), twipsRect(285 * c + 15, 315, 315, 180), dayFont,
                     Qt::AlignCenter},
                    QColor(0, 0, 128),
                    Qt::white});
    const QFont numberFont = fitToHeight(tahoma(9), px(195));
    QFont boldNumber = numberFont;
    boldNumber.setBold(true);
    for (int k = 0; k < kCells; ++k) {
        const Cell& c = m_cells[size_t(k)];
        // The day stays inside its square of the grid lines.
        const QRect square = scaled(QRect(285 * (k % 7) + 15, 240 * (k / 7) + 495, 285, 240));
        out.append({{c.text, scaled(dayRect(k)), c.bold ? boldNumber : numberFont, Qt::AlignCenter,
                     square},
                    c.back,
                    c.fore});
    }
    return out;
}

QVariantList tCal::paintedTexts() const
{
    QList<widgets::PaintedText> texts;
    for (const Label& l : labels())
        texts.append(l.text);
    return widgets::toVariantList(texts);
}

void tCal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Grid lines and the outline.
    p.setPen(kSilver);
    for (int r = 1; r <= 5; ++r)
        p.drawLine(px(15), px(240 * r + 495), px(2040), px(240 * r + 495));
    for (int c = 1; c <= 6; ++c)
        p.drawLine(px(285 * c + 15), px(495), px(285 * c + 15), px(1960));
    p.setPen(Qt::black);
    p.drawRect(QRect(0, 0, px(2040), px(1965)));

    const QList<Label> texts = labels();
    const auto draw = [&](const Label& l) {
        if (l.back.isValid())
            p.fillRect(l.text.room, l.back);
        p.setPen(l.fore);
        p.setFont(l.text.font);
        p.drawText(l.text.room, l.text.flags, l.text.text);
    };
    // Month heading between the arrows.
    draw(texts.first());
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        const QRectF a = scaled(arrowRect(i)).adjusted(3, 5, -3, -5);
        QPolygonF tri;
        if (i == 0)
            tri << QPointF(a.left(), a.center().y()) << a.topRight() << a.bottomRight();
        else
            tri << QPointF(a.right(), a.center().y()) << a.topLeft() << a.bottomLeft();
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(Qt::black) : kSilver);
        p.drawPolygon(tri);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype i = 1; i < texts.size(); ++i)
        draw(texts[i]);

    // The pressed look of a held arrow.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // XOR with (0, 255, 255) turns white into red and a black arrow into cyan. It works on the
    // pixels already there, so it has to come after the arrows are drawn.
    const QRect shapes[2] = {twipsRect(45, 45, 165, 240), twipsRect(1830, 45, 165, 240)};
    for (int i = 0; i < 2; ++i)
        if (m_pressed[size_t(i)])
            p.fillRect(shapes[i], QColor(0, 255, 255));
}

} // namespace velmora::calendar
