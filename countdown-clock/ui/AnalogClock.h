#pragma once

#include "countdown-clock/core/ClockHands.h"

#include <QTime>
#include <QWidget>

namespace velmora::tikora::ui {

// The dial `Picture1`: a round face with three hands and a hub, 1485 twips
// square with a sunken border; the hands follow the time given to setTime.
class AnalogClock : public QWidget
{
    Q_OBJECT
public:
    enum class Hand { Second, Minute, Hour };
    static constexpr int kBorder = 2; // pixels of the 3-D border

    explicit AnalogClock(QWidget* parent = nullptr);

    // setmid, then the hour, second and minute hands, as the start draws them.
    void init_Uhr();
    // The tick's order: minute, second, hour.
    void setTime(const QTime& t);
    QTime time() const { return m_time; }

    // A hand's tip in the dial's inner twips, and in pixels of this widget.
    QPointF tip(Hand h) const;
    QPointF tipPixel(Hand h) const;
    QPointF centrePixel() const;
    const ClockHands& hands() const { return m_hands; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF toPixel(QPointF twips) const;

    ClockHands m_hands;
    QTime m_time;
    QPointF m_sec, m_min, m_hour;
    QPixmap m_face;
};

} // namespace velmora::tikora::ui
