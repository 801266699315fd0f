#pragma once

#include "launcher/scheduler/CheckScheduler.h"

#include <QObject>

#include <memory>

class QWidget;

namespace velmora::launcher {

// The check runs until the background checks exist: every run ends at once.
class PendingCheckRuns : public CheckRuns
{
public:
    void CheckQR() override { endRun(); }
    void CheckQL() override { endRun(); }
    void CheckQM() override { endRun(); }
    void CheckQK() override { endRun(); }
    void abortAktion() override { endRun(); }
    void unload() override {}

private:
    void endRun();
};

// The bar window as far as it is built: the empty bar at the right edge, the
// database opened (which reads the settings) and upgraded, and the check
// scheduler on.
class BarSeam : public QObject
{
    Q_OBJECT
public:
    BarSeam();
    ~BarSeam() override;

    // The load: false when the database cannot be opened (the message was
    // shown, the bar stays unloaded and the program ends).
    bool load();

    QWidget* frmmain() const { return m_bar.get(); }
    CheckScheduler& scheduler() { return m_scheduler; }

private:
    std::unique_ptr<QWidget> m_bar;
    PendingCheckRuns m_runs;
    CheckScheduler m_scheduler{m_runs};
};

} // namespace velmora::launcher
