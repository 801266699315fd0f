// A program that makes the start check, for the tests: arguments NAME [MESSAGE].
// The first instance prints "first", then "another MESSAGE" for each later start,
// and ends when its input closes; a later start prints "running told=1" (or 0)
// and ends with 3.
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using velmora::instance::SingleInstance;

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    SingleInstance instance(args.at(1));
    switch (instance.check()) {
    case SingleInstance::Check::AlreadyRunning:
        say(instance.tellRunning(args.value(2)) ? "running told=1" : "running told=0");
        return 3;
    case SingleInstance::Check::Unavailable:
        say("unavailable");
        return 4;
    case SingleInstance::Check::First:
        break;
    }
    QObject::connect(&instance, &SingleInstance::anotherStart,
                     [](const QString& message) { say("another " + message.toUtf8()); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        if (::read(STDIN_FILENO, buf, sizeof(buf)) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    say("first");
    return app.exec();
}
