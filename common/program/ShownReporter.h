#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>

namespace velmora::program {

// Writes "shown <title>" to standard output when the process's first window
// other than a splash is on screen: the start-up benchmark and the smoke tests
// wait for it. Every program gets it through Program when $VELMORA_REPORT_SHOWN
// is set; the benchmark's bare window uses it directly.
class ShownReporter : public QObject
{
public:
    ShownReporter() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() &&
                (window->flags() & Qt::WindowType_Mask) != Qt::SplashScreen) {
                std::printf("shown %s\n", qUtf8Printable(window->title()));
                std::fflush(stdout);
                QCoreApplication::instance()->removeEventFilter(this);
            }
        }
        return false;
    }
};

} // namespace velmora::program
