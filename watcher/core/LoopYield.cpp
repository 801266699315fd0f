#include "watcher/core/LoopYield.h"

#include "platform/Clock.h"

#include <QCoreApplication>

namespace velmora::watcher {

namespace {

constexpr qint64 kSliceMs = 10;

} // namespace

void LoopYield::afterRow()
{
    const qint64 now = Clock::instance().localMsecs();
    // A clock set back must not hold the events until it has caught up.
    if (m_yielded && now >= m_last && now - m_last < kSliceMs)
        return;
    QCoreApplication::processEvents();
    m_yielded = true;
    m_last = Clock::instance().localMsecs();
}

} // namespace velmora::watcher
