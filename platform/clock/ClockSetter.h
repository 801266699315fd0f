#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::platform {

// Sets the computer's clock. Changing it needs privilege; a refusal comes back
// as false with a German reason the caller shows to the user.
class ClockSetter
{
public:
    virtual ~ClockSetter() = default;
    virtual bool setSystemTime(const QDateTime& when, QString* error) = 0;
};

// Asks systemd's time-date service over the system bus; where that service
// cannot be reached, sets the clock directly (which only a privileged process may).
class SystemClockSetter : public ClockSetter
{
public:
    bool setSystemTime(const QDateTime& when, QString* error) override;
};

// The setter the program uses (the system one unless a test installed another).
ClockSetter& clockSetter();
// Installs a setter (nullptr restores the system one); the caller keeps ownership.
void setClockSetter(ClockSetter* setter);

} // namespace velmora::platform
