#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// What the watcher's logic tells its list window beyond the rows: the status
// line, the refresh button, the lock of the controls during a run and the
// link to the launcher; and the list's two timers. The window connects to its
// signals and carries out the requests; the logic holds no window.
namespace velmora::watcher {

class WatcherState : public QObject
{
    Q_OBJECT
public:
    explicit WatcherState(QObject* parent = nullptr);
    ~WatcherState() override;

    // Back to the start: empty status line, unlocked, refresh button shown, no
    // link, timers stopped and the main timer's ticks at 0.
    void reset();

    // The status line.
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // True while the controls are disabled for a run; the window tells it.
    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    // The refresh button; hidden, it shows the cancel button under it.
    bool refreshButtonVisible() const { return m_refreshVisible; }
    void setRefreshButtonVisible(bool visible);

    // The link to the launcher: whether it stands (the window tells), and a
    // command to send on it.
    bool launcherLinked() const { return m_linked; }
    void setLauncherLinked(bool linked) { m_linked = linked; }
    void sendToLauncher(const QString& command) { emit launcherCommand(command); }

    // The remaining-time timer (5,120 ms): while the setting asks for it, each
    // tick shows the remaining times anew.
    QTimer& remainingTimer() { return m_remainingTimer; }
    void setRemainingTimeTimerEnabled(bool enabled);
    void remainingTimeTick();

    // The main timer (10,120 ms): with the check timer set, every
    // ticksPerReload-th tick reads the shown view anew.
    QTimer& mainTimer() { return m_mainTimer; }
    void setMainTimerEnabled(bool enabled);
    void mainTimerTick();
    long reloadTicks() const { return m_ticks; }
    void resetReloadTicks() { m_ticks = 0; }
    long ticksPerReload() const { return m_ticksPerReload; }
    void setTicksPerReload(long ticks) { m_ticksPerReload = ticks; }

    // Requests the list window carries out.
    // Reads the current view again for a seller row (0: "Alle").
    void reload(int sellerRow) { emit reloadRequested(sellerRow); }
    // Enables or disables the controls of a run.
    void enableControls(bool enabled) { emit enableAllRequested(enabled); }
    // Disables the button of the view shown.
    void disableShownViewButton() { emit viewButtonsRequested(); }
    // The cancel button: stops the run and gives the controls back.
    void cancelRun() { emit cancelRequested(); }

signals:
    void captionChanged(const QString& caption);
    void refreshButtonVisibleChanged(bool visible);
    void launcherCommand(const QString& command);
    void reloadRequested(int sellerRow);
    void enableAllRequested(bool enabled);
    void viewButtonsRequested();
    void cancelRequested();

private:
    QString m_caption;
    bool m_locked = false;
    bool m_refreshVisible = true;
    bool m_linked = false;
    QTimer m_remainingTimer;
    QTimer m_mainTimer;
    long m_ticks = 0;
    long m_ticksPerReload = 20;
};

// The program's one state object, which the list window follows.
WatcherState& watcherState();

} // namespace velmora::watcher
