/*
 * Lets a test set up the registry, run the event loop and read back what a clsEbay instance
 * raised. The write helpers put server and proxy settings into the machine hive, and the tests
 * call them before they create the instance. An EventLog is then connected before the request goes
 * out, because a signal raised earlier is not recorded. waitUntil drives the loop that delivers
 * the signals, and the log's own wait is built on it.
 */
#pragma once

#include "marketplace-access/clsEbay.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <functional>

namespace velmora::quellin::test {

inline void writeSetting(const QString& section, const QString& name, const QString& value)
{
    registry::write(registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\") + section,
                    name, value);
}

// Points every server role at one host and port.
inline void pointServersAt(const QString& host, quint16 port)
{
    // Each role gets two values, such as ItemHost and ItemPort, and the port is stored as decimal
    // text.
    for (const char* role : {"Item", "Rating", "Listing", "Refresh"}) {
        writeSetting(QStringLiteral("Server"), QLatin1String(role) + QLatin1String("Host"), host);
        writeSetting(QStringLiteral("Server"), QLatin1String(role) + QLatin1String("Port"),
                     QString::number(port));
    }
}

inline void useProxy(const QString& server, quint16 port)
{
    // The value 1 sends requests through the proxy; 0 and 2 connect directly, as
    // ProxyValueDecidesHowToConnect shows for 2.
    writeSetting(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("1"));
    writeSetting(QStringLiteral("PROXY"), QStringLiteral("Server"), server);
    writeSetting(QStringLiteral("PROXY"), QStringLiteral("Port"), QString::number(port));
}

// Runs the event loop until `done` holds or the bound passes; the bound is
// for a busy machine, a wait that holds ends at once.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition met by the last round of events counts even if the
    // deadline has passed.
    return done();
}

// Every event of one instance as a line of text, in the order raised.
class EventLog
{
public:
    // The lambdas keep a plain pointer to this log and are connected without a context object, so
    // the log must exist whenever e raises a signal.
    explicit EventLog(clsEbay& e)
    {
        QObject::connect(&e, &clsEbay::start, [this] { add(QStringLiteral("start")); });
        QObject::connect(&e, &clsEbay::bytesloaded,
                         [this](qint32 n) { add(QStringLiteral("bytesloaded %1").arg(n)); });
        QObject::connect(&e, &clsEbay::Finished, [this](bool abort) {
            add(abort ? QStringLiteral("Finished True") : QStringLiteral("Finished False"));
        });
        // The line carries only the number; the text goes to lastError, so event lists compare
        // without it.
        QObject::connect(&e, &clsEbay::Fehler, [this](qint16 n, const QString& text) {
            add(QStringLiteral("Fehler %1").arg(n));
            lastError = text;
        });
        QObject::connect(&e, &clsEbay::BewertungenText,
                         [this](const QString& t) { add(QStringLiteral("BewertungenText ") + t); });
        QObject::connect(&e, &clsEbay::AnzahlseitenBewertungen, [this](qint32 n, qint32 s) {
            add(QStringLiteral("AnzahlseitenBewertungen %1 %2").arg(n).arg(s));
        });
        QObject::connect(&e, &clsEbay::UebersichtBewertung, [this](const QStringList& c) {
            add(QStringLiteral("UebersichtBewertung %1").arg(c.size()));
        });
        QObject::connect(&e, &clsEbay::SellerWant,
                         [this](const QString& a) { add(QStringLiteral("SellerWant ") + a); });
        QObject::connect(&e, &clsEbay::MorbekuWant, [this](const QString& b, const QString& a) {
            add(QStringLiteral("MorbekuWant ") + b + QLatin1Char(' ') + a);
        });
        QObject::connect(&e, &clsEbay::bieter,
                         [this](const QString& b) { add(QStringLiteral("bieter ") + b); });
        QObject::connect(&e, &clsEbay::EbayTime, [this](const QString& t, qint32 diff) {
            add(QStringLiteral("EbayTime %1 %2").arg(t).arg(diff));
        });
        // Takes only the first two arguments; Qt lets a slot ignore the rest.
        QObject::connect(
            &e, &clsEbay::Auktionsdaten, [this](const QString& title, const QString& price) {
                add(QStringLiteral("Auktionsdaten ") + title + QLatin1Char(' ') + price);
            });
        QObject::connect(&e, &clsEbay::AktuelleAuktionsdaten, [this](const QString& price) {
            add(QStringLiteral("AktuelleAuktionsdaten ") + price);
        });
    }

    // Matches by prefix, so "Finished" counts both Finished True and Finished False.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : events)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // The number in times is the total since the log was made: for a second request on the same
    // log pass 2.
    bool waitFor(const QString& prefix, int times = 1, int timeoutMs = 30000)
    {
        return waitUntil([&] { return count(prefix) >= times; }, timeoutMs);
    }

    QStringList events;
    QString lastError;

private:
    void add(const QString& line) { events.append(line); }
};

} // namespace velmora::quellin::test
