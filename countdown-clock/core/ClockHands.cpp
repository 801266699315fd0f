/*
 * Turns a dial's inner size and a time of day into the hands' end points; init_Uhr has to run
 * first, because the set functions read the lengths and centre it stores.
 */
#include "countdown-clock/core/ClockHands.h"

#include "common/errors/ErrorReporter.h"

#include <cmath>

namespace velmora::tikora {

void ClockHands::init_Uhr(float H, float W)
{
    VELMORA_PROC("frmmain", "Public Sub init_Uhr()");
    m_sec = H * 90.0f / 250.0f;
    m_hour = H * 55.0f / 250.0f;
    m_min = H * 80.0f / 250.0f;
    // setmid: the hub centred, the start point at its middle.
    m_hubTop = H / 2.0 - kHub / 2.0;
    m_hubLeft = W / 2.0 - kHub / 2.0;
    const long half = long(std::nearbyint(kHub)) / 2;
    m_x = m_hubLeft + half;
    m_y = float(m_hubTop + half);
}

QPointF ClockHands::end(double a, float length) const
{
    const float x = float(m_x + std::cos(a) * length);
    const float y = float(m_y + std::sin(a) * length);
    return {x, y};
}

QPointF ClockHands::setSec(const QTime& t)
{
    VELMORA_PROC("frmmain", "Public Sub setSec()");
    // Angle 0 points right and y grows downwards, so second 0 needs -15 steps, a quarter turn
    // back, to point up.
    m_angle = (t.second() - 15) * kStep;
    return end(m_angle, m_sec);
}

QPointF ClockHands::setMin(const QTime& t)
{
    VELMORA_PROC("frmmain", "Public Sub setMin()");
    m_angle = (t.minute() + t.second() / 60.0 - 15) * kStep;
    return end(m_angle, m_min);
}

QPointF ClockHands::setHour(const QTime& t)
{
    VELMORA_PROC("frmmain", "Public Sub setHour()");
    // Hour 15 gives angle 0 and hour 3 a full turn less, the same direction.
    m_angle = (t.hour() + t.minute() / 60.0 - 15) * kHourStep;
    return end(m_angle, m_hour);
}

} // namespace velmora::tikora
