/*
 * Paints a fixed 99 x 99 pixel analogue dial. The constructor draws the face once into a pixmap;
 * setTime works out three hand tips, stores them and schedules a repaint, and paintEvent lays
 * border, hands and hub over the stored face. Tips are kept in twips, 15 to the pixel, and go
 * through toPixel for drawing. init_Uhr or setTime has to run before the first paint, because
 * until then the stored tips are (0, 0).
 */
#include "countdown-clock/ui/AnalogClock.h"

#include <QPainter>

#include <cmath>

namespace velmora::tikora::ui {

namespace {

const QColor kPanel(255, 255, 192); // &H00C0FFFF&

// The dial picture, 99 x 99: a round face with 12, 3, 6 and 9 and minute marks.
QPixmap dialPicture()
{
    QPixmap pm(99, 99);
    pm.fill(kPanel);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(49.5, 49.5);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 46.0, 46.0);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // One mark every 6 degrees; each fifth starts at radius 38 instead of 42 and so is longer. i =
    // 0 points to 3 o'clock, and as y grows downwards, i = 15 points to 6.
    for (int i = 0; i < 60; ++i) {
        const double a = i * 3.14159265358979 / 30.0;
        const double inner = i % 5 == 0 ? 38.0 : 42.0;
        p.drawLine(QPointF(c.x() + inner * std::cos(a), c.y() + inner * std::sin(a)),
                   QPointF(c.x() + 44.0 * std::cos(a), c.y() + 44.0 * std::sin(a)));
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const struct
    {
        const char* text;
        QPointF at;
    } numerals[] = {{"12", {c.x(), c.y() - 29}},
                    {"3", {c.x() + 30, c.y()}},
                    {"6", {c.x(), c.y() + 30}},
                    {"9", {c.x() - 30, c.y()}}};
    // A numeral is centred in a 20 x 14 box around its point, so its width does not shift it: "12"
    // gets the box that starts at (39.5, 13.5).
    for (const auto& n : numerals)
        p.drawText(QRectF(n.at.x() - 10, n.at.y() - 7, 20, 14), Qt::AlignCenter,
                   QString::fromLatin1(n.text));
    return pm;
}

} // namespace

AnalogClock::AnalogClock(QWidget* parent) : QWidget(parent), m_face(dialPicture())
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(99, 99);
    m_hands.init_Uhr(1425.0f, 1425.0f);
}

void AnalogClock::init_Uhr()
{
    // (99 - 2 * 2) * 15 = 1425 twips, the same size the constructor passes.
    const float inner = float((height() - 2 * kBorder) * 15);
    m_hands.init_Uhr(inner, float((width() - 2 * kBorder) * 15));
    m_time = QTime(0, 0);
    m_hour = m_hands.setHour(m_time);
    m_sec = m_hands.setSec(m_time);
    m_min = m_hands.setMin(m_time);
}

void AnalogClock::setTime(const QTime& t)
{
    // Drops the milliseconds, so the hands are computed from whole seconds.
    m_time = QTime(t.hour(), t.minute(), t.second());
    m_min = m_hands.setMin(m_time);
    m_sec = m_hands.setSec(m_time);
    m_hour = m_hands.setHour(m_time);
    update();
}

QPointF AnalogClock::tip(Hand h) const
{
    switch (h) {
    case Hand::Second:
        return m_sec;
    case Hand::Minute:
        return m_min;
    default:
        return m_hour;
    }
}

// Inner twips start inside the border: 712.5 becomes 2 + 47.5 = 49.5, the centre dialPicture draws
// around.
QPointF AnalogClock::toPixel(QPointF t) const
{
    return QPointF(kBorder + t.x() / 15.0, kBorder + t.y() / 15.0);
}

QPointF AnalogClock::tipPixel(Hand h) const
{
    return toPixel(tip(h));
}

QPointF AnalogClock::centrePixel() const
{
    return toPixel(m_hands.centre());
}

void AnalogClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kPanel);
    // The face fills the inner area; the sunken border lies around it.
    p.drawPixmap(QRect(kBorder, kBorder, width() - 2 * kBorder, height() - 2 * kBorder), m_face,
                 QRect(kBorder, kBorder, width() - 2 * kBorder, height() - 2 * kBorder));
    // Dark lines first, light ones after, so the corners they share end up light.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(1, 1, width() - 2, 1);
    p.drawLine(1, 1, 1, height() - 2);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.setPen(QColor(212, 208, 200));
    p.drawLine(1, height() - 2, width() - 2, height() - 2);
    p.drawLine(width() - 2, 1, width() - 2, height() - 2);

    // Switched on after the border, whose one-pixel lines would blur with it.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centrePixel();
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, toPixel(m_hour));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, toPixel(m_min));
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawLine(c, toPixel(m_sec));
    // The hub, 90 twips across.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 0, 0));
    p.drawEllipse(c, 3.0, 3.0);
}

} // namespace velmora::tikora::ui
