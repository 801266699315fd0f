#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>

namespace velmora::launcher {

// With $VELMORA_REPORT_SHOWN set, writes "shown <title>" to standard output
// when the first window of the process is on screen, for the start-up
// benchmark and the smoke test. Does nothing otherwise.
class ShownReporter : public QObject
{
public:
    ShownReporter()
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_REPORT_SHOWN"))
            QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                std::printf("shown %s\n", qUtf8Printable(window->title()));
                std::fflush(stdout);
                QCoreApplication::instance()->removeEventFilter(this);
            }
        }
        return false;
    }
};

} // namespace velmora::launcher
