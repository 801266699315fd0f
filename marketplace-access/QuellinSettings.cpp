/*
 * Reads proxy and server settings from the registry and turns them into checked values. Every
 * lookup goes through `getSet`, which replaces unusable entries with a fallback, so callers need
 * no separate test for a missing value. The built-in hosts come from one table keyed by server
 * role, which also supplies the prefix of the registry value names.
 */
#include "marketplace-access/QuellinSettings.h"

#include "common/basic/Conversions.h"

#include "platform/registry/Registry.h"

#include <cmath>
#include <stdexcept>

namespace velmora::quellin {

namespace {

// Ends in a backslash because section names are appended directly.
const QString kSuiteKey = QStringLiteral("SOFTWARE\\QUOR GMBH\\");

struct RoleSetting
{
    ServerRole role;
    const char* name;
    const char* host;
};

// The marketplace's own servers; each can be pointed elsewhere in section "Server".
constexpr RoleSetting kRoles[] = {
    {ServerRole::Item, "Item", "cgi.ebay.de"},
    {ServerRole::Rating, "Rating", "feedback.ebay.de"},
    {ServerRole::Listing, "Listing", "cgi6.ebay.de"},
    {ServerRole::Refresh, "Refresh", "offer.ebay.de"},
};

const RoleSetting& roleSetting(ServerRole role)
{
    for (const RoleSetting& r : kRoles) {
        if (r.role == role)
            return r;
    }
    // A role without a table entry gets the first one, Item, so the returned reference is always
    // valid.
    return kRoles[0];
}

// A whole number as the settings hold it: digits, or a decimal rounded half to even.
// A text that is none throws.
int wholeNumber(const QVariant& value)
{
    // `getSet` passes on stored values only as text, so anything else here is the caller's numeric
    // fallback.
    if (value.typeId() != QMetaType::QString)
        return value.toInt();
    const QString text = value.toString().trimmed();
    try {
        const std::optional<double> d = basic::toNumber(text);
        if (!d)
            basic::failTypeMismatch();
        return basic::CLng(*d);
    } catch (const basic::ConversionError& e) {
        // Rethrown as a standard exception, so callers need not know the conversion library's own
        // error type.
        throw std::runtime_error(e.description.toStdString());
    }
}

} // namespace

QVariant getSet(const QString& section, const QString& key, const QVariant& fallback)
{
    const auto stored = registry::read(registry::Hive::LocalMachine, kSuiteKey + section, key);
    // A value stored as a registry number counts as missing too; only non-empty text is accepted.
    if (!stored || stored->typeId() != QMetaType::QString || stored->toString().isEmpty())
        return fallback;
    return *stored;
}

ProxySettings readProxySettings()
{
    const QString section = QStringLiteral("PROXY");
    ProxySettings s;
    s.proxy = wholeNumber(getSet(section, QStringLiteral("Proxy"), 0));
    if (s.proxy == 1) {
        s.server = getSet(section, QStringLiteral("Server"), QString()).toString();
        s.port = getSet(section, QStringLiteral("Port"), QString()).toString();
    }
    return s;
}

QString defaultHost(ServerRole role)
{
    return QString::fromLatin1(roleSetting(role).host);
}

ServerAddress readServer(ServerRole role)
{
    const RoleSetting& r = roleSetting(role);
    const QString section = QStringLiteral("Server");
    const QString name = QString::fromLatin1(r.name);
    ServerAddress a;
    a.host = getSet(section, name + QStringLiteral("Host"), defaultHost(role)).toString().trimmed();
    bool ok = false;
    const uint port =
        getSet(section, name + QStringLiteral("Port"), QString()).toString().trimmed().toUInt(&ok);
    // "8080" gives 8080, while an empty text, "0", "abc" and "70000" all give 80. The range test
    // must come before the cast, which would otherwise wrap 70000 to 4464.
    a.port = ok && port > 0 && port <= 65535 ? quint16(port) : quint16(80);
    return a;
}

QString authority(const ServerAddress& server)
{
    // Port 80 gives "cgi.ebay.de", port 8080 gives "cgi.ebay.de:8080".
    if (server.port == 80)
        return server.host;
    return server.host + QLatin1Char(':') + QString::number(server.port);
}

} // namespace velmora::quellin
