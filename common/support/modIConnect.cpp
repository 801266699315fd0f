/*
 * Tests for a connection by sending an echo to one host after another until one replies. The
 * switch, the host list and the echo options are program-wide state changed through setters; just
 * the switch is atomic, so the other two are to be set before Ping runs on another thread. Ping
 * and GetHost share one look-up, which also registers the socket start-up.
 */
#include "common/support/modIConnect.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/Publisher.h"

#include <QtEndian>

#include <atomic>
#include <chrono>

namespace velmora::support {

namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 2000ms;

std::atomic<bool> g_checkInet{false};

QStringList& hosts()
{
    // Built on first use, so a call during static initialisation elsewhere still finds the default
    // hosts.
    static QStringList list{publisher::updateHost(), QStringLiteral("www.google.de")};
    return list;
}

net::EchoOptions& echoOptions()
{
    static net::EchoOptions options;
    return options;
}

// The socket layer here needs no start-up or clean-up: both succeed at once and
// only register, so the call-stack list reads as the online test ran.
bool SocketsInitialize()
{
    VELMORA_PROC("modIConnect", "Private Function SocketsInitialize() As Boolean");
    return true;
}

bool SocketsCleanup()
{
    VELMORA_PROC("modIConnect", "Private Function SocketsCleanup() As Boolean");
    return true;
}

std::optional<quint32> lookUp(const QString& Host)
{
    VELMORA_PROC("modIConnect", "Public Function GetHost(ByVal Host$) As Long");
    SocketsInitialize();
    return net::resolveIPv4(Host, kWait);
}

} // namespace

void setCheckInet(bool on)
{
    g_checkInet = on;
}

bool checkInet()
{
    return g_checkInet;
}

void setPingHosts(const QStringList& list)
{
    hosts() = list;
}

QStringList pingHosts()
{
    return hosts();
}

void setPingEchoOptions(const net::EchoOptions& options)
{
    echoOptions() = options;
}

qint32 GetHost(const QString& Host)
{
    const std::optional<quint32> address = lookUp(Host);
    if (!address)
        return -1;
    return qint32(qToBigEndian(*address));
}

bool Ping()
{
    VELMORA_PROC("modIConnect", "Public Function Ping() As Boolean");
    if (!checkInet())
        return true;
    const QByteArray data("check");
    bool answer = false;
    for (const QString& host : hosts()) {
        const std::optional<quint32> address = lookUp(host);
        // No echo for a name that did not resolve, nor to a broadcast address.
        answer = address && net::isEchoTarget(*address) &&
                 net::echo(*address, data, kWait, echoOptions());
        // Runs after a failed look-up too, as lookUp registers the start-up in either case.
        SocketsCleanup();
        if (answer)
            break;
    }
    // An emptied host list ends here with false, since no echo was sent.
    return answer;
}

QString noConnectionText()
{
    return QStringLiteral("Die Auktion konnte nicht eingelesen werden: Es besteht keine "
                          "Verbindung zu ebay!");
}

} // namespace velmora::support
