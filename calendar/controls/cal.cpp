/*
 * Draws one day as a column of labels on a single widget and turns mouse positions back into rows.
 * The texts and colours live in m_rows, m_dia and m_fecha; labels() builds from them the one list
 * that both paintEvent and paintedTexts use. poner_horas rebuilds the rows from the layout code,
 * then resizeLayout derives the widths, the height and the widget's size. The date has to be set
 * before entries are written, because slotColor reads it at the moment a cell is filled.
 */
#include "calendar/controls/cal.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/FormLook.h"
#include "platform/Clock.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora::calendar {

namespace {

using widgets::px;

QDate dateOf(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const QColor kSurface(64, 64, 64);
const QColor kSilver(192, 192, 192);
const QColor kHourBack(224, 224, 224);
const QColor kHourFore(64, 0, 0);

} // namespace

cal::cal(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    m_rows.push_back(Row{QStringLiteral("hora"), QStringLiteral("hora")});
    // The two lines take the full width; the date line still says "Fecha".
    m_lineWidth = m_width;
    poner_dia();
    poner_horas();
}

void cal::setDay(const QString& sNewValue)
{
    m_dia = sNewValue;
    update();
}

QString cal::fecha()
{
    poner_dia();
    return m_fecha;
}

void cal::setfecha(const QString& sNewValue)
{
    m_fecha = sNewValue;
    // The date line's colour follows at once, but the weekday text waits for poner_dia, and the
    // cells keep their colours until Eintrag, makeWhite or a click on a filled row works them out
    // again.
    const QDate d = dateOf(sNewValue);
    m_dateFore = d.isValid() && d == Clock::instance().now().date() ? kEnded : QColor(Qt::black);
    update();
}

void cal::setintervalo(const QString& sNewValue)
{
    m_intervalo = sNewValue;
    poner_horas();
}

void cal::poner_dia()
{
    static const char* const kDays[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};
    const QDate d = dateOf(m_fecha);
    if (!d.isValid())
        return;
    m_dia = QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
    update();
}

void cal::poner_horas()
{
    bool ok = false;
    const int code = m_intervalo.trimmed().toInt(&ok);
    if (!ok)
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    // Row 0 survives as the pattern: the loop below copies its height, colours and hand flag into
    // each new row.
    m_rows.resize(1);
    Row& first = m_rows[0];
    int count = 1;
    int gap = 0;
    switch (code) {
    case 0:
        first.height -= 85;
        m_fontPt = 9.0;
        count = 49;
        break;
    case 1:
        first.height = 255;
        count = 24;
        gap = 15;
        break;
    case 2:
        first.height *= 2;
        count = 13;
        gap = 15;
        break;
    default:
        break;
    }
    if (code >= 0 && code <= 2) {
        first.hour = QStringLiteral("00:00");
        first.text.clear();
    }
    // A row starts where the one before it ends, plus the gap: the hourly layout gives tops of
    // 480, 750 (480 + 255 + 15) and 1020.
    for (int i = 1; i < count; ++i) {
        Row r = m_rows[0];
        r.text.clear();
        r.top = m_rows[i - 1].top + m_rows[i - 1].height + gap;
        // For half hours, i = 19 gives 19 / 2 = 9 with a remainder, so "09:30", and the last row,
        // i = 48, reads "24:00". The two-hour rows run up to "22:00" and close with "23:00".
        if (code == 0)
            r.hour = twoDigits(i / 2) + (i % 2 ? QStringLiteral(":30") : QStringLiteral(":00"));
        else if (code == 1)
            r.hour = twoDigits(i) + QStringLiteral(":00");
        else
            r.hour = i == 12 ? QStringLiteral("23:00") : twoDigits(2 * i) + QStringLiteral(":00");
        m_rows.push_back(r);
    }
    m_width = m_lineWidth;
    m_height = m_rows.last().top + m_rows.last().height;
    resizeLayout();
}

void cal::Eintrag(int ID, const QString& Text)
{
    if (ID < 0 || ID >= m_rows.size())
        throw errors::Error(340, QStringLiteral("Steuerelementfeldelement '%1' existiert nicht")
                                     .arg(ID));
    Row& r = m_rows[ID];
    r.text = Text;
    r.hand = true;
    r.fore = slotColor(ID);
    update();
}

void cal::delete_()
{
    for (Row& r : m_rows) {
        r.text.clear();
        r.hand = false;
    }
    unsetCursor();
    update();
}

void cal::makeWhite()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].back = Qt::white;
        m_rows[i].fore = slotColor(i);
    }
    update();
}

QColor cal::slotColor(int i) const
{
    const QDate d = dateOf(m_fecha);
    const QDateTime now = Clock::instance().now();
    const QDate today = now.date();
    if (!d.isValid() || d > today)
        return Qt::black;
    if (d < today)
        return kEnded;
    // Row i stands for the hour from i to i + 1 and counts as ended once that hour is over: at
    // 14:20 rows 0 to 13 are red and row 14 is still black.
    return i + 1 <= now.time().hour() ? kEnded : QColor(Qt::black);
}

void cal::setWidthTwips(int twips)
{
    m_width = twips;
    resizeLayout();
}

void cal::setLeftTwips(int twips)
{
    m_left = twips;
    move(px(twips), pos().y());
}

void cal::resizeLayout()
{
    if (m_width < 1500)
        m_width = 1500;
    m_lineWidth = m_width - 20;
    m_hourWidth = m_width <= 2000 ? qRound(m_width / 3.0) : qRound(m_width / 4.0);
    m_height = m_rows.last().top + m_rows.last().height;
    applySize();
    update();
}

void cal::applySize()
{
    // setFixedSize can call resizeEvent before it returns; the flag tells that handler the size
    // came from here, so that it starts no second layout.
    m_sizing = true;
    setFixedSize(px(m_width), px(m_height));
    m_sizing = false;
}

void cal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An equal pixel width is left alone too, since width() * 15 would replace the exact twips by
    // a multiple of 15.
    if (m_sizing || px(m_width) == width())
        return;
    m_width = width() * 15;
    resizeLayout();
}

int cal::rowAt(const QPoint& pos) const
{
    const int x = pos.x() * 15;
    // The 7 moves the test to the middle of the pixel. In the hourly layout pixel 49 becomes 742,
    // which lies in the gap from 735 to 750 and hits no row.
    const int y = pos.y() * 15 + 7;
    if (x < 10 || x >= m_width)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (y >= m_rows[i].top && y < m_rows[i].top + m_rows[i].height)
            return i;
    return -1;
}

void cal::clickRow(int i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    emit ItemClick(i, m_rows[i].text);
    // A slot on ItemClick may have rebuilt or emptied the rows, so index and text are checked
    // again. An empty cell reports its click but leaves the highlight where it was.
    if (i >= m_rows.size() || m_rows[i].text.isEmpty())
        return;
    for (int k = 0; k < m_rows.size(); ++k) {
        m_rows[k].back = Qt::white;
        m_rows[k].fore = slotColor(k);
    }
    m_rows[i].back = kHighlight;
    m_rows[i].fore = Qt::white;
    update();
}

void cal::dblClickRow(int i)
{
    if (i >= 0 && i < m_rows.size())
        emit ItemDblClick(i, m_rows[i].text);
}

void cal::mousePressEvent(QMouseEvent* event)
{
    clickRow(rowAt(event->position().toPoint()));
}

// The press handler is not called from here, so the second press of a double click emits
// ItemDblClick alone, after the ItemClick of the first.
void cal::mouseDoubleClickEvent(QMouseEvent* event)
{
    dblClickRow(rowAt(event->position().toPoint()));
}

void cal::mouseMoveEvent(QMouseEvent* event)
{
    const int i = rowAt(event->position().toPoint());
    const bool hand = i >= 0 && m_rows[i].hand && event->position().x() * 15 >= cellLeft();
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QList<cal::Label> cal::labels() const
{
    QList<Label> out;
    const auto box = [&](int left, int top, int w, int h, const QColor& back, const QColor& fore,
                         const QFont& font, const QString& text, const QRect& row = {}) {
        out.append(
            {{text, widgets::twipsRect(left, top, w, h), font, Qt::AlignCenter, row}, back, fore});
    };
    const QFont lineFont = widgets::arial(9.75, true);
    // The list's order is the paint order. The two lines are 255 high but 240 apart, and the rows
    // start at 480, so each of these boxes covers the foot of the one above.
    box(10, 0, m_lineWidth, 255, kSilver, Qt::black, lineFont, m_dia);
    box(10, 240, m_lineWidth, 255, kSilver, m_dateFore, lineFont, m_fecha);
    const QFont rowFont = widgets::arial(m_fontPt);
    for (const Row& r : m_rows) {
        // The row's band across the control, which neither of its labels leaves.
        QRect band = widgets::twipsRect(0, r.top, 0, r.height);
        band.setWidth(width());
        box(10, r.top, m_hourWidth, r.height, kHourBack, kHourFore, rowFont, r.hour, band);
        box(cellLeft(), r.top, cellWidth(), r.height, r.back, r.fore, rowFont, r.text, band);
    }
    return out;
}

QVariantList cal::paintedTexts() const
{
    QList<widgets::PaintedText> texts;
    for (const Label& l : labels())
        texts.append(l.text);
    return widgets::toVariantList(texts);
}

void cal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kSurface);
    for (const Label& l : labels()) {
        p.fillRect(l.text.room, l.back);
        p.setPen(l.fore);
        p.setFont(l.text.font);
        p.drawText(l.text.room, l.text.flags, l.text.text);
    }
}

} // namespace velmora::calendar
