#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace velmora::launcher {

// What the hidden check window offers the scheduler. Each run entry sends its
// first request and returns at once; the run's end (or abort) switches the
// scheduler's timer on again.
class CheckRuns
{
public:
    virtual ~CheckRuns() = default;
    virtual void CheckQR() = 0; // new ratings
    virtual void CheckQL() = 0; // watched auctions
    virtual void CheckQM() = 0; // unwanted bidders
    virtual void CheckQK() = 0; // watched sellers
    // Ends the running run at once.
    virtual void abortAktion() = 0;
    // Releases the check runs' marketplace object; a clock synchronisation
    // under way keeps its own until it ends.
    virtual void unload() = 0;
};

// Starts at most one background check per tick, in turn: ratings, watched
// auctions, unwanted bidders, watched sellers; each when it is switched on,
// due and the computer is online. The timer stays off while a check runs.
class CheckScheduler : public QObject
{
    Q_OBJECT
public:
    explicit CheckScheduler(CheckRuns& runs, QObject* parent = nullptr);
    ~CheckScheduler() override;

    // The 12,000 ms timer; on once the bar window has loaded.
    QTimer* timermain() const { return m_timer; }
    // The rotation position the next tick begins at (0 to 3).
    int lastProof() const { return m_lastProof; }

    void timermain_Timer();
    bool timerQR();
    bool timerQL();
    bool TimerQM();
    bool timerQK();

    // The online test (by default the suite's Ping).
    void setOnlineTest(std::function<bool()> test) { m_online = std::move(test); }
    // The scheduler of the running launcher, or nullptr.
    static CheckScheduler* instance();
    CheckRuns& runs() const { return m_runs; }

signals:
    // A close waited for the run that has now ended: the bar window unloads.
    void closeBar();

private:
    struct Row;
    bool startCheck(const Row& row);

    CheckRuns& m_runs;
    QTimer* m_timer;
    int m_lastProof = 0;
    std::function<bool()> m_online;
};

// Pauses the checks; a running check is aborted. Used by the watcher's pause
// and by the check window's owner.
void killAktion();

} // namespace velmora::launcher
