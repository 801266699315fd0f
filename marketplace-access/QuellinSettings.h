#pragma once

#include "marketplace-access/QuellinExport.h"

#include <QString>
#include <QVariant>

namespace velmora::quellin {

// The four marketplace servers a request can go to.
enum class ServerRole { Item, Rating, Listing, Refresh };

struct ServerAddress
{
    QString host;
    quint16 port = 80;
};

struct ProxySettings
{
    int proxy = 0; // 1: connect through the proxy
    QString server;
    QString port;
};

// The library's own registry reader: the stored text under
// "SOFTWARE\QUOR GMBH\<section>" of the local machine hive, or `fallback`
// when the value is missing, empty or not text. It never reports anything.
QUELLIN_EXPORT QVariant getSet(const QString& section, const QString& key,
                               const QVariant& fallback);

// Section "PROXY": Proxy (whole number, default 0), Server and Port. Server and
// Port are only read when Proxy is 1; otherwise they come back empty and
// `ProxySettings::proxy` tells the caller to keep what it had.
// Throws std::runtime_error when Proxy holds text that is no number.
QUELLIN_EXPORT ProxySettings readProxySettings();

// Section "Server": <Role>Host and <Role>Port per role (Item, Rating, Listing,
// Refresh), defaulting to the marketplace's own hosts on port 80.
QUELLIN_EXPORT ServerAddress readServer(ServerRole role);
QUELLIN_EXPORT QString defaultHost(ServerRole role);

// Host name as a request names it: the port is added when it is not 80.
QUELLIN_EXPORT QString authority(const ServerAddress& server);

} // namespace velmora::quellin
