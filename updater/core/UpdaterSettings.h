#pragma once

#include <QString>

namespace velmora::updater {

// The proxy fields of the main window: the box (0 unticked, 1 ticked, 2
// greyed), the server and the port as typed.
struct ProxyFields
{
    int box = 0;
    QString server;
    QString port;

    // The index request goes through the proxy whenever the box is not clear;
    // the downloads only when it is ticked.
    bool indexUsesProxy() const { return box != 0; }
    bool downloadsUseProxy() const { return box == 1; }
    // The port's leading digits as a number.
    int portNumber() const;
};

// What the settings loader reads: the language index and the proxy fields.
struct LoadedSettings
{
    int languageIndex = 0;
    ProxyFields proxy;
};

// A value of the shared settings file, read whole (no length limit); `def`
// when the file, section or key is missing.
QString configValue(const QString& section, const QString& key, const QString& def);

// The registry's PROXY values when "Proxy" is saved there, else the section
// Update of config.ini. Throws UpdaterError (source prefixed
// "ini::fnGetPfadeFaktorFromINI ") for a box or language value that is no
// valid number.
LoadedSettings fnGetPfadeFaktorFromINI();

// Writes the fields to the registry's PROXY section. Throws UpdaterError when
// the store cannot be written.
void Save_proxy(const ProxyFields& fields);

// False when the box is set but the server or port is empty or the port is no
// number (or no port number at all).
bool proxyEntriesValid(const ProxyFields& fields);

// config.ini Main/Vorlagen, default the program folder's "Vorlagen".
QString templateFolder();

} // namespace velmora::updater
