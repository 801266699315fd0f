/*
 * Translates socket errors into a Windows socket error number with a German message. Qt's error
 * codes go through `socketFailure`; the other three functions serve conditions the caller detects
 * itself. All of them draw on one set of constants, so a timeout reads the same whether Qt or the
 * caller noticed it.
 */
#include "marketplace-access/SocketFailure.h"

namespace velmora::quellin {

namespace {

// Keeps the entries `constexpr` by holding plain character pointers; the QString is made only when
// a failure is reported.
struct Known
{
    // The largest number used is 11001, well within the 32767 a qint16 can hold.
    qint16 number;
    const char* text;
};

constexpr Known kTimedOut = {
    10060, "Ein Verbindungsversuch ist fehlgeschlagen, da die Gegenstelle nach einer bestimmten "
           "Zeitspanne nicht richtig reagiert hat, oder die hergestellte Verbindung war "
           "fehlerhaft, da der verbundene Host nicht reagiert hat."};
constexpr Known kRefused = {10061, "Es konnte keine Verbindung hergestellt werden, da der "
                                   "Zielcomputer die Verbindung verweigerte."};
constexpr Known kHostNotFound = {11001, "Der angegebene Host ist unbekannt."};
constexpr Known kNetUnreachable = {10051, "Ein Socketvorgang bezog sich auf ein nicht "
                                          "verfügbares Netzwerk."};
constexpr Known kHostUnreachable = {10065, "Ein Socketvorgang bezog sich auf einen nicht "
                                           "verfügbaren Host."};
constexpr Known kAccess = {10013, "Der Zugriff auf einen Socket war aufgrund der "
                                  "Zugriffsrechte des Sockets unzulässig."};
constexpr Known kNoBuffers = {10055, "Ein Vorgang für einen Socket konnte nicht ausgeführt "
                                     "werden, da dem System Pufferspeicher fehlte oder eine "
                                     "Warteschlange voll war."};
constexpr Known kAddressInUse = {10048, "Normalerweise darf jede Socketadresse (Protokoll, "
                                        "Netzwerkadresse oder Anschluss) nur jeweils einmal "
                                        "verwendet werden."};
constexpr Known kReset = {10054, "Eine vorhandene Verbindung wurde vom Remotehost "
                                 "geschlossen."};
constexpr Known kAborted = {10053, "Eine bestehende Verbindung wurde softwaregesteuert durch "
                                   "den Hostcomputer abgebrochen."};

SocketFailure make(const Known& k)
{
    // The literals contain umlauts, so they are decoded as UTF-8; reading them as Latin-1 would
    // garble "verfügbares".
    return {k.number, QString::fromUtf8(k.text)};
}

} // namespace

SocketFailure timedOut()
{
    return make(kTimedOut);
}

SocketFailure tooLarge()
{
    // Shares its entry with `SocketResourceError`, so number and text do not tell the two cases
    // apart.
    return make(kNoBuffers);
}

SocketFailure socketFailure(QAbstractSocket::SocketError error, const QString& detail)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return make(kRefused);
    case QAbstractSocket::HostNotFoundError:
        return make(kHostNotFound);
    case QAbstractSocket::SocketTimeoutError:
        return make(kTimedOut);
    // This one Qt code covers several causes, so the detail text decides: "Network unreachable"
    // gives 10051, "Connection timed out" gives 10060, and everything else 10065. The match is on
    // English wording; a detail in another language ends in the last return.
    case QAbstractSocket::NetworkError:
        if (detail.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive))
            return make(kNetUnreachable);
        if (detail.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
            return make(kTimedOut);
        return make(kHostUnreachable);
    case QAbstractSocket::SocketAccessError:
        return make(kAccess);
    case QAbstractSocket::SocketResourceError:
        return make(kNoBuffers);
    case QAbstractSocket::AddressInUseError:
        return make(kAddressInUse);
    // Catches every code not listed above, including `RemoteHostClosedError`, which therefore
    // gives 10053. A caller that wants 10054 for a connection closed by the other side must use
    // `connectionLost()` instead.
    default:
        return make(kAborted);
    }
}

SocketFailure connectionLost()
{
    return make(kReset);
}

} // namespace velmora::quellin
