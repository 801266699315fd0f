#include "testsupport/PeerMain.h"

#include "common/widgets/KeyboardReturn.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace velmora::test {

namespace {

void answer(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The window the last key reached: a key held back, as by a modal window,
// reaches none.
class KeyLanding : public QObject
{
public:
    QString window = QStringLiteral("0");
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            window = windowId(static_cast<QWidget*>(watched)->window());
        return false;
    }
};

// The mouse presses the program has read from the X server, on any of its
// windows, those held back by a modal window too: a click has taken effect.
class Presses : public QAbstractNativeEventFilter
{
public:
    int count = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // A core press, or the input extension's (a generic event whose own
        // type sits at byte 8), which the toolkit reads in its place.
        constexpr quint8 kButtonPress = 4;
        constexpr quint8 kGenericEvent = 35;
        constexpr quint16 kInputButtonPress = 4;
        if (type != "xcb_generic_event_t")
            return false;
        const auto* bytes = static_cast<const quint8*>(message);
        const quint8 kind = bytes[0] & 0x7f;
        quint16 inputType = 0;
        std::memcpy(&inputType, bytes + 8, sizeof inputType);
        if (kind == kButtonPress || (kind == kGenericEvent && inputType == kInputButtonPress))
            ++count;
        return false;
    }
};

} // namespace

QString windowId(const QWidget* window)
{
    return window ? QString::number(window->winId()) : QStringLiteral("0");
}

int runPeer(const std::map<QString, PeerCommand>& commands)
{
    KeyLanding landing;
    qApp->installEventFilter(&landing);
    Presses presses;
    qApp->installNativeEventFilter(&presses);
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
            } else if (name == QLatin1String("presses")) {
                answer(QString::number(presses.count));
            } else if (name == QLatin1String("keyreached")) {
                answer(std::exchange(landing.window, QStringLiteral("0")));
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
