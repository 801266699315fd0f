#include "platform/clock/ClockSetter.h"

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// The system setter is never called here: the machine's clock stays as it is.
class NoteSetter : public ClockSetter
{
public:
    bool setSystemTime(const QDateTime& when, QString*) override
    {
        last = when;
        return true;
    }
    QDateTime last;
};

TEST(ClockSetter, InstalledSetterTakesTheCallsUntilRemoved)
{
    ClockSetter* system = &clockSetter();
    EXPECT_NE(dynamic_cast<SystemClockSetter*>(system), nullptr);
    NoteSetter note;
    setClockSetter(&note);
    const QDateTime when(QDate(2005, 8, 21), QTime(0, 0, 3));
    EXPECT_TRUE(clockSetter().setSystemTime(when, nullptr));
    EXPECT_EQ(note.last, when);
    setClockSetter(nullptr);
    EXPECT_EQ(&clockSetter(), system);
}

} // namespace
