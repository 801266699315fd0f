/*
 * Sets the system clock through the time service on the system bus, or directly with clock_settime
 * where that service cannot be reached. A refusal by the service is final and does not lead to the
 * direct call. Callers get the setter from clockSetter, which prefers an installed one to the
 * built-in.
 */
#include "platform/clock/ClockSetter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace velmora::platform {

namespace {

// Not owned: an installed setter must outlive its use or be reset with null.
ClockSetter* g_setter = nullptr;

const QString kService = QStringLiteral("org.freedesktop.timedate1");

enum class BusResult { Done, Refused, Unreachable };

BusResult setOverBus(qint64 usecUtc, QString* reason)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return BusResult::Unreachable;
    // A service that is neither running nor activatable is as good as absent.
    const auto registered = bus.interface()->isServiceRegistered(kService);
    if (!registered.isValid())
        return BusResult::Unreachable;
    if (!registered.value()) {
        // Being activatable is enough, because the method call itself starts the service.
        const auto activatable = bus.interface()->activatableServiceNames();
        if (!activatable.isValid() || !activatable.value().contains(kService))
            return BusResult::Unreachable;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Absolute time, no interactive authorisation prompt.
    call << QVariant::fromValue<qint64>(usecUtc) << false << false;
    // Blocks the calling thread for up to 10 seconds; a timeout comes back as an error and counts
    // as Refused.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return BusResult::Done;
    // The service can still vanish between the check and the call.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return BusResult::Unreachable;
    *reason = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return BusResult::Refused;
}

} // namespace

bool SystemClockSetter::setSystemTime(const QDateTime& when, QString* error)
{
    const qint64 msecs = when.toMSecsSinceEpoch();
    QString reason;
    switch (setOverBus(msecs * 1000, &reason)) {
    case BusResult::Done:
        return true;
    case BusResult::Refused:
        if (error)
            *error =
                QStringLiteral("Der Zeitdienst des Systems hat das Stellen der Uhr abgelehnt: ") +
                reason;
        return false;
    case BusResult::Unreachable:
        break;
    }
    // Splits the milliseconds: 1500 gives 1 second and 500000000 nanoseconds.
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(msecs / 1000);
    ts.tv_nsec = static_cast<long>((msecs % 1000) * 1000000);
    if (clock_settime(CLOCK_REALTIME, &ts) == 0)
        return true;
    // Saved at once, since building the message could overwrite errno.
    const int code = errno;
    if (error) {
        *error = code == EPERM
                     ? QStringLiteral(
                           "Das Programm hat nicht das Recht, die Uhr des Computers zu stellen.")
                     : QStringLiteral("Die Uhr des Computers konnte nicht gestellt werden: ") +
                           QString::fromLocal8Bit(std::strerror(code));
    }
    return false;
}

ClockSetter& clockSetter()
{
    static SystemClockSetter system;
    return g_setter ? *g_setter : system;
}

void setClockSetter(ClockSetter* setter)
{
    g_setter = setter;
}

} // namespace velmora::platform
