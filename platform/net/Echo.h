#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// Reachability probes for the online test: one echo to an IPv4 host with a
// bounded wait, and a name look-up that cannot hang its caller.
namespace velmora::net {

enum class EchoMethod {
    Auto,         // ICMP datagram socket, else raw ICMP socket, else TCP connect
    IcmpDatagram, // unprivileged "ping" socket (net.ipv4.ping_group_range)
    IcmpRaw,      // needs CAP_NET_RAW
    TcpConnect,   // a completed or refused connect counts as the host's answer
};

struct EchoOptions
{
    EchoMethod method = EchoMethod::Auto;
    quint16 tcpPort = 80;
};

// Addresses are IPv4 in host byte order (as QHostAddress::toIPv4Address gives them).

// False for addresses an echo must never go to: 0.0.0.0, the limited broadcast,
// multicast and the reserved class E range.
bool isEchoTarget(quint32 ipv4);

// One echo carrying `payload`; true when the host replied within `timeout`.
// Error replies (destination or port unreachable from a router) never count.
bool echo(quint32 ipv4, const QByteArray& payload, std::chrono::milliseconds timeout,
          const EchoOptions& options = {});

// Dotted IPv4 text is taken as it stands; a name is looked up, and the look-up
// is abandoned after `timeout`. No value when the name does not resolve in time.
std::optional<quint32> resolveIPv4(const QString& host, std::chrono::milliseconds timeout);

} // namespace velmora::net
