#pragma once

#include "platform/net/Echo.h"

#include <QString>
#include <QStringList>

// The online test run before network work.
namespace velmora::support {

// The program-wide switch (key checkInet of section Main). Off until the
// program's settings reader has set it; off means: assume a connection.
void setCheckInet(bool on);
bool checkInet();

// The hosts asked, in order: the update server's host, then a second outside host.
void setPingHosts(const QStringList& hosts);
QStringList pingHosts();
// How the echo goes out; the default tries ICMP first and TCP last.
void setPingEchoOptions(const net::EchoOptions& options);

// True at once while the switch is off; otherwise one echo carrying "check" to
// each host in turn, each with a 2,000 ms wait, until one replies. A host whose
// name does not resolve (within the same wait) counts as silent. Blocks its
// caller for at most two look-ups and two waits.
bool Ping();

// What the user reads when a load by number could not reach the marketplace.
QString noConnectionText();

// The host's IPv4 address as the resolver gives it (network byte order in
// memory); -1 when the name does not resolve.
qint32 GetHost(const QString& Host);

} // namespace velmora::support
