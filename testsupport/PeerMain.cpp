#include "testsupport/PeerMain.h"

#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace velmora::test {

namespace {

void answer(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Sees whether a key reaches the widget it watches.
class KeyWatch : public QObject
{
public:
    bool reached = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            reached = true;
        return false;
    }
};

} // namespace

QString waitsForABox(const QWidget* window, QWidget* target)
{
    const QWidget* modal = QApplication::activeModalWidget();
    KeyWatch watch;
    target->installEventFilter(&watch);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &key);
    target->removeEventFilter(&watch);
    return (modal && modal != window) || !watch.reached ? QStringLiteral("yes")
                                                        : QStringLiteral("no");
}

QString windowId(const QWidget* window)
{
    return window ? QString::number(window->winId()) : QStringLiteral("0");
}

int runPeer(const std::map<QString, PeerCommand>& commands)
{
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, n);
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words =
                QString::fromUtf8(pending.left(end)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            pending.remove(0, end + 1);
            if (words.isEmpty())
                continue;
            const QString name = words.first();
            if (name == QLatin1String("active")) {
                const QWidget* w = QApplication::activeWindow();
                answer(w ? w->windowTitle() : QStringLiteral("-"));
            } else if (name == QLatin1String("settle")) {
                // Two turns of the loop: what an event posted meanwhile posts runs too.
                QTimer::singleShot(0, qApp, [] {
                    QTimer::singleShot(0, qApp, [] { answer(QStringLiteral("settled")); });
                });
            } else if (const auto c = commands.find(name); c != commands.end()) {
                // Run from the loop; a command that opens a modal window posts its exec.
                QTimer::singleShot(0, qApp, [f = c->second, args = words.mid(1)] {
                    answer(f(args));
                });
            } else {
                answer(QStringLiteral("?"));
            }
        }
    });
    answer(QStringLiteral("ready"));
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::test
