/*
 * Brings up the launcher's bar: load opens the database, upgrades its schema, places the bar at
 * the right screen edge and starts the check timer, in that order. The placeholder runs do no
 * checking and only switch that timer on again.
 */
#include "launcher/startup/BarSeam.h"

#include "common/db/Schema.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "launcher/startup/modGlobal.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace velmora::launcher {

void PendingCheckRuns::endRun()
{
    // Posted to the event loop, so the timer starts only after the tick that called the run has
    // finished its own bookkeeping.
    if (CheckScheduler* s = CheckScheduler::instance())
        QTimer::singleShot(0, s->timermain(), qOverload<>(&QTimer::start));
}

BarSeam::BarSeam() : m_bar(std::make_unique<QWidget>())
{
    m_bar->setObjectName(QStringLiteral("frmmain"));
    m_bar->setWindowTitle(QStringLiteral("Center"));
    m_bar->setStyleSheet(QStringLiteral("background-color: #F3F3F3;"));
    m_scheduler.setCloseBar([this] { m_bar->close(); });
}

BarSeam::~BarSeam() = default;

bool BarSeam::load()
{
    VELMORA_PROC("frmmain", "Private Sub Form_Load()");
    bool loaded = false;
    errors::guard([&] {
        VELMORA_LINE;
        // On failure the quit is posted, because a direct call would have no effect before the
        // event loop runs.
        if (!InitDB()) {
            // The message was shown; without its database the launcher ends.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        VELMORA_LINE;
        db::upgradeSchema(*db::sharedConnection());

        VELMORA_LINE;
        // 1215 twips wide at 15 twips per pixel, full height of the work area, right edge.
        const QRect area = QApplication::primaryScreen()->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1: for an area from 0 to 1919 the
        // bar starts at 1839 and covers 1839 to 1919.
        m_bar->setGeometry(area.right() - 81 + 1, area.top(), 81, area.height());
        m_bar->show();
        m_scheduler.timermain()->start();
        // Set last, so an error in any step above makes load return false.
        loaded = true;
    });
    return loaded;
}

} // namespace velmora::launcher
