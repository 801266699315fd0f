#pragma once

#include "platform/Clock.h"

namespace velmora::test {

// A clock that stands still until the test sets or advances it. Installs
// itself as the process clock for its lifetime.
class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2005, 11, 20), QTime(12, 0)))
        : m_now(start)
    {
        Clock::setInstance(this);
    }
    ~FakeClock() override { Clock::setInstance(nullptr); }

    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }
    void advanceMSecs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace velmora::test
