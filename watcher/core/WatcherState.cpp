/*
 * Keeps the state the list window shows and turns changes and requests into signals. Two timers
 * drive it: one shows the remaining times anew, the other counts its ticks and asks for a reload
 * when the count is full. Each tick looks at its setting first, so switching a setting off takes
 * effect at the next tick.
 */
#include "watcher/core/WatcherState.h"

#include "watcher/core/RowLooks.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherSettings.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::watcher {

WatcherState::WatcherState(QObject* parent) : QObject(parent)
{
    m_remainingTimer.setInterval(5120);
    connect(&m_remainingTimer, &QTimer::timeout, this,
            [this] { errors::guard([this] { remainingTimeTick(); }); });
    m_mainTimer.setInterval(10120);
    connect(&m_mainTimer, &QTimer::timeout, this,
            [this] { errors::guard([this] { mainTimerTick(); }); });
}

WatcherState::~WatcherState()
{
    m_remainingTimer.stop();
    m_mainTimer.stop();
}

void WatcherState::reset()
{
    m_remainingTimer.stop();
    m_mainTimer.stop();
    m_ticks = 0;
    m_ticksPerReload = 20;
    m_locked = false;
    m_linked = false;
    // These go through the setters so that the window hears of them; the lock and the link change
    // without a signal.
    setCaption(QString());
    setRefreshButtonVisible(true);
}

void WatcherState::setCaption(const QString& caption)
{
    m_caption = caption;
    emit captionChanged(caption);
}

void WatcherState::setRefreshButtonVisible(bool visible)
{
    m_refreshVisible = visible;
    emit refreshButtonVisibleChanged(visible);
}

void WatcherState::setRemainingTimeTimerEnabled(bool enabled)
{
    if (enabled)
        m_remainingTimer.start();
    else
        m_remainingTimer.stop();
}

void WatcherState::remainingTimeTick()
{
    VELMORA_PROC("frmmain", "Private Sub Timer1_Timer()");
    // Stopped during the work, so the next interval counts from its end. With the setting off it
    // stays stopped until it is enabled again.
    m_remainingTimer.stop();
    if (!settings().bQLTimer)
        return;
    makeTime();
    m_remainingTimer.start();
}

void WatcherState::setMainTimerEnabled(bool enabled)
{
    if (enabled)
        m_mainTimer.start();
    else
        m_mainTimer.stop();
}

void WatcherState::mainTimerTick()
{
    VELMORA_PROC("frmmain", "Private Sub Timermain_Timer()");
    if (!settings().bProoftimer)
        return;
    ++m_ticks;
    // With the default of 20 ticks, a reload comes about every 202 seconds.
    if (m_ticks == m_ticksPerReload) {
        m_ticks = 0;
        reload(int(viewState().lVerkaeuferZeile));
    }
}

WatcherState& watcherState()
{
    static WatcherState state;
    return state;
}

} // namespace velmora::watcher
