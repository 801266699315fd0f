/*
 * Probes whether an IPv4 host answers and resolves host names, both within a bounded time. echo()
 * turns its timeout into one deadline and passes it to icmpEcho() or tcpConnect(), whose sockets
 * are non-blocking and wait through waitFor(). Their Outcome tells a host that stayed silent from
 * a method that cannot be used here, and in Auto mode just the latter leads on to the next method.
 * resolveIPv4() works apart from this, handing the blocking look-up to a detached thread.
 * Addresses are in host byte order and are converted where they enter or leave socket structures.
 */
#include "platform/net/Echo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace velmora::net {

namespace {

using Clock = std::chrono::steady_clock;

// Unavailable means the method itself could not be used, for instance for lack of rights, and so
// says nothing about the host. Silent means it was tried without an answer that counts.
enum class Outcome { Replied, Silent, Unavailable };

// Owns the descriptor and closes it on every return path. Copying is barred because two owners
// would close the same number twice, possibly hitting a descriptor opened in between.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, since poll() takes a negative timeout as no limit at all. A passed deadline
    // gives 0, which still lets poll() report what is already there.
    return left > 0 ? int(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false on time-out or error.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, remainingMs(deadline));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        // A signal can interrupt poll(); the next round waits just for the time that is left, so
        // interruptions do not extend the deadline.
        if (errno != EINTR)
            return false;
    }
}

// The Internet checksum over big-endian 16-bit words. Bytes 08 00 00 01 add up to 0x0801, and the
// complement 0xf7fe is returned in host byte order.
quint16 checksum(const unsigned char* data, size_t len)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    // An odd last byte counts as the high half of a word padded with zero.
    if (len % 2)
        sum += quint32(data[len - 1]) << 8;
    // Folds carries back into the low 16 bits: 0xffff + 0x0002 = 0x10001 becomes 0x0001 + 1 =
    // 0x0002.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

quint16 randomWord()
{
    static std::mt19937 gen{std::random_device{}()};
    // The generator is shared by all threads and changes its state with each call, so calls must
    // take turns.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return quint16(gen());
}

sockaddr_in socketAddress(quint32 ipv4, quint16 port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(ipv4);
    return sa;
}

QByteArray echoRequest(quint16 id, quint16 seq, const QByteArray& payload)
{
    QByteArray packet(int(sizeof(icmphdr)), '\0');
    packet += payload;
    // Taken after the payload is appended, because appending may move the buffer.
    auto* h = reinterpret_cast<icmphdr*>(packet.data());
    h->type = ICMP_ECHO;
    h->code = 0;
    h->un.echo.id = htons(id);
    h->un.echo.sequence = htons(seq);
    // The sum is defined with its own field at zero, so it must be computed after all other fields
    // are set.
    h->checksum = 0;
    const quint16 sum =
        checksum(reinterpret_cast<const unsigned char*>(packet.constData()), size_t(packet.size()));
    h->checksum = htons(sum);
    return packet;
}

Outcome icmpEcho(bool raw, quint32 ipv4, const QByteArray& payload, Clock::time_point deadline)
{
    Fd fd(::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   IPPROTO_ICMP));
    if (!fd.valid())
        return Outcome::Unavailable;

    const quint16 id = randomWord();
    const quint16 seq = randomWord();
    const QByteArray packet = echoRequest(id, seq, payload);
    const sockaddr_in to = socketAddress(ipv4, 0);
    // Missing rights may show up only on sending; they count as Unavailable so that Auto can go
    // on. Other failures, such as no route, are Silent.
    if (::sendto(fd.get(), packet.constData(), size_t(packet.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return errno == EACCES || errno == EPERM ? Outcome::Unavailable : Outcome::Silent;

    unsigned char buf[1500];
    // Packets that do not match are skipped, and the wait goes on against the same deadline, so
    // foreign traffic cannot prolong it.
    while (waitFor(fd.get(), POLLIN, deadline)) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n =
            ::recvfrom(fd.get(), buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return Outcome::Silent; // an error queued by an unreachable report
        }
        size_t offset = 0;
        if (raw) {
            // A raw socket sees every ICMP message, our own request on loopback too.
            if (n < ssize_t(sizeof(iphdr)))
                continue;
            // Raw sockets deliver the IP header too, and its length field counts 32-bit words: 5
            // means 20 bytes, so the ICMP header starts at offset 20.
            offset = size_t(reinterpret_cast<const iphdr*>(buf)->ihl) * 4;
            if (ntohl(from.sin_addr.s_addr) != ipv4)
                continue;
        }
        // With a 20-byte IP header at least 28 bytes are needed; a datagram socket delivers no IP
        // header, so 8 are enough.
        if (size_t(n) < offset + sizeof(icmphdr))
            continue;
        const auto* h = reinterpret_cast<const icmphdr*>(buf + offset);
        if (h->type != ICMP_ECHOREPLY || ntohs(h->un.echo.sequence) != seq)
            continue;
        // The datagram socket sets the identifier itself and filters by it.
        if (raw && ntohs(h->un.echo.id) != id)
            continue;
        return Outcome::Replied;
    }
    return Outcome::Silent;
}

Outcome tcpConnect(quint32 ipv4, quint16 port, Clock::time_point deadline)
{
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return Outcome::Unavailable;
    const sockaddr_in to = socketAddress(ipv4, port);
    int err = 0;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        err = errno;
        if (err == EINPROGRESS) {
            // A pending connect makes the socket writable once it has succeeded or failed;
            // SO_ERROR then tells which, replacing EINPROGRESS in err.
            if (!waitFor(fd.get(), POLLOUT, deadline))
                return Outcome::Silent;
            socklen_t len = sizeof err;
            if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) < 0)
                return Outcome::Silent;
        }
    }
    // A refusal is the host's own answer that it is there.
    return err == 0 || err == ECONNREFUSED ? Outcome::Replied : Outcome::Silent;
}

} // namespace

bool isEchoTarget(quint32 ipv4)
{
    if (ipv4 == 0 || ipv4 == 0xffffffffu)
        return false;
    return (ipv4 >> 28) < 0xe; // not multicast (224/4), not class E (240/4)
}

bool echo(quint32 ipv4, const QByteArray& payload, std::chrono::milliseconds timeout,
          const EchoOptions& options)
{
    if (!isEchoTarget(ipv4))
        return false;
    // Set once, so the fallbacks in Auto share the timeout instead of each starting a new one.
    const auto deadline = Clock::now() + timeout;
    switch (options.method) {
    case EchoMethod::IcmpDatagram:
        return icmpEcho(false, ipv4, payload, deadline) == Outcome::Replied;
    case EchoMethod::IcmpRaw:
        return icmpEcho(true, ipv4, payload, deadline) == Outcome::Replied;
    case EchoMethod::TcpConnect:
        return tcpConnect(ipv4, options.tcpPort, deadline) == Outcome::Replied;
    case EchoMethod::Auto:
        break;
    }
    Outcome o = icmpEcho(false, ipv4, payload, deadline);
    // Unavailable comes back before any waiting for a reply, so the next method still has nearly
    // the whole time. A silent host ends the probe here without a TCP attempt.
    if (o == Outcome::Unavailable)
        o = icmpEcho(true, ipv4, payload, deadline);
    if (o == Outcome::Unavailable)
        o = tcpConnect(ipv4, options.tcpPort, deadline);
    return o == Outcome::Replied;
}

std::optional<quint32> resolveIPv4(const QString& host, std::chrono::milliseconds timeout)
{
    const QByteArray name = host.toUtf8();
    in_addr literal{};
    // Numeric text needs no look-up and no thread. Short forms are accepted as well: "127.1" gives
    // 127.0.0.1.
    if (::inet_aton(name.constData(), &literal))
        return ntohl(literal.s_addr);
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;

    // getaddrinfo cannot be cancelled and may wait on an unreachable name server
    // far longer than the caller may block: it runs on its own thread, and a late
    // answer is dropped.
    struct Lookup
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<quint32> address;
    };
    // Owned by both the caller and the thread, so a look-up that ends after the caller has left
    // still writes to live memory.
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // Naming one socket type keeps the same address from being listed once per type; the first
        // result is the one used.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        std::optional<quint32> address;
        if (::getaddrinfo(name.constData(), nullptr, &hints, &result) == 0 && result) {
            address = ntohl(reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr);
            ::freeaddrinfo(result);
        }
        // Locked after getaddrinfo() has returned. Holding the mutex during the look-up would keep
        // the caller from waking at its timeout, as wait_for() must take it again.
        std::lock_guard lock(lookup->mutex);
        lookup->address = address;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    // The condition also covers a thread that finished before this wait began, and wake-ups
    // without cause. After a timeout or a failed look-up, address is still empty.
    lookup->done.wait_for(lock, timeout, [&] { return lookup->finished; });
    return lookup->address;
}

} // namespace velmora::net
