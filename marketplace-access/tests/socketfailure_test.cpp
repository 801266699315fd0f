/*
 * Checks that a Qt socket error, together with its detail text, becomes a Winsock error number and
 * the German message that belongs to it. A table covers the mapping, and the ready-made timeout
 * failure is checked on its own.
 */
#include "marketplace-access/SocketFailure.h"

#include <gtest/gtest.h>

using namespace velmora::quellin;

TEST(SocketFailure, WinsockNumbersWithTheSystemsGermanTexts)
{
    struct Case
    {
        QAbstractSocket::SocketError error;
        const char* detail;
        qint16 number;
        const char* textStart;
    };
    // NetworkError alone does not settle the number: the detail text chooses between 10051, 10065
    // and 10060. An unknown error falls to 10053, the aborted connection.
    const Case cases[] = {
        {QAbstractSocket::ConnectionRefusedError, "Connection refused", 10061,
         "Es konnte keine Verbindung hergestellt werden, da der Zielcomputer die Verbindung "
         "verweigerte."},
        {QAbstractSocket::HostNotFoundError, "", 11001, "Der angegebene Host ist unbekannt."},
        {QAbstractSocket::SocketTimeoutError, "", 10060, "Ein Verbindungsversuch ist"},
        {QAbstractSocket::NetworkError, "Network unreachable", 10051,
         "Ein Socketvorgang bezog sich auf ein nicht verfügbares Netzwerk."},
        {QAbstractSocket::NetworkError, "Host unreachable", 10065,
         "Ein Socketvorgang bezog sich auf einen nicht verfügbaren Host."},
        {QAbstractSocket::NetworkError, "Connection timed out", 10060, "Ein Verbindungsversuch"},
        {QAbstractSocket::SocketAccessError, "", 10013, "Der Zugriff auf einen Socket"},
        {QAbstractSocket::AddressInUseError, "", 10048, "Normalerweise darf jede Socketadresse"},
        {QAbstractSocket::UnknownSocketError, "", 10053,
         "Eine bestehende Verbindung wurde softwaregesteuert durch den Hostcomputer abgebrochen."},
    };
    for (const Case& c : cases) {
        // 10060 appears twice in the table, so for that number the trace alone does not tell which
        // row failed.
        SCOPED_TRACE(c.number);
        const SocketFailure f = socketFailure(c.error, QString::fromUtf8(c.detail));
        EXPECT_EQ(f.number, c.number);
        // Only the beginning is compared, which lets the table shorten long messages.
        EXPECT_TRUE(f.text.startsWith(QString::fromUtf8(c.textStart))) << f.text.toStdString();
    }
    // Must carry the same number as SocketTimeoutError in the table; here the message is compared
    // in full.
    EXPECT_EQ(timedOut().number, 10060);
    EXPECT_EQ(timedOut().text,
              QString::fromUtf8("Ein Verbindungsversuch ist fehlgeschlagen, da die Gegenstelle "
                                "nach einer bestimmten Zeitspanne nicht richtig reagiert hat, "
                                "oder die hergestellte Verbindung war fehlerhaft, da der "
                                "verbundene Host nicht reagiert hat."));
}
