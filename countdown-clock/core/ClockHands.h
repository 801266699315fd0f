#pragma once

#include <QPointF>
#include <QTime>

// The analog clock's geometry in the dial's inner units (twips): the hub, the
// hands' common start and each hand's end for a time of day.
namespace velmora::tikora {

class ClockHands
{
public:
    static constexpr double kStep = 0.104719755;      // one second or minute
    static constexpr double kHourStep = 0.523598775;  // one hour
    static constexpr float kHub = 90.0f;

    // Lengths and centre from the dial's inner height and width.
    void init_Uhr(float innerHeight, float innerWidth);

    float secondLength() const { return m_sec; }
    float hourLength() const { return m_hour; }
    float minuteLength() const { return m_min; }
    QPointF centre() const { return {m_x, double(m_y)}; }
    QPointF hubTopLeft() const { return {m_hubLeft, m_hubTop}; }

    // Each hand's end for the time given (whole seconds).
    QPointF setSec(const QTime& t);
    QPointF setMin(const QTime& t);
    QPointF setHour(const QTime& t);

    // The angle last computed, in radians.
    double angle() const { return m_angle; }

private:
    QPointF end(double a, float length) const;

    float m_sec = 0, m_hour = 0, m_min = 0;
    double m_x = 0;
    float m_y = 0;
    double m_hubLeft = 0, m_hubTop = 0;
    double m_angle = 0;
};

} // namespace velmora::tikora
