#pragma once

// Inside of clsEbay, shared by its request and transport halves.

#include "marketplace-access/QuellinSettings.h"
#include "marketplace-access/ReplyBuffer.h"
#include "marketplace-access/RequestTexts.h"
#include "marketplace-access/parsers/ParserSink.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class QTcpSocket;

namespace velmora::quellin {

class clsEbay;

class ParserSinkAdapter : public ParserSink
{
public:
    ParserSinkAdapter(clsEbay& owner, const bool& bAbort) : m_owner(&owner), m_bAbort(bAbort) {}

    void BewertungenText(const QString& TextZeile) override;
    void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten) override;
    void UebersichtBewertung(const QStringList& colBewertung) override;
    void Fehler(int Number, const QString& Description) override;
    void bieter(const QString& bieter) override;
    void EbayTime(const QString& sEbayTime, qint32 differenz) override;
    void MorbekuWant(const QString& bieter, const QString& Artikelnummer) override;
    void SellerWant(const QString& Artikelnummer) override;
    void Auktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                       const QString& restzeit, qint32 Gebote, const QString& Verkaeufer,
                       qint32 lBewertungVerk, const QString& Hoechstbieter, qint32 lBewertungKaeu,
                       const QString& Produktbild, const QString& sofortkaufen,
                       const QString& verfuegbar, const Kategorien& Kategorien,
                       bool beendet) override;
    void AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                               qint32 lBewertungKaeu, const QString& sofortkaufen,
                               const QString& verfuegbar, bool beendet) override;
    void yieldEvents() override;
    bool aborted() const override;
    void closeSocket() override;

private:
    // The instance may be dropped while a parser lets events run; the parser
    // then finishes on the state it holds, and its events go nowhere.
    QPointer<clsEbay> m_owner;
    const bool& m_bAbort;
};

struct ClsEbayState
{
    explicit ClsEbayState(clsEbay& owner) : sink(owner, bAbort) {}

    qint32 Testvar = 0;
    ParserContext ctx; // sUsername, lAnzahl, filters, results of the parsers
    qint32 lRequestKind = 0;
    QString sAuktionsnummer;
    RequestTexts req; // sReqItem ... sReqTime
    QString sRequest;
    QString sReply;       // the whole reply, once the server has closed
    ReplyBuffer received; // the reply's bytes while they arrive
    bool bAbort = false;
    bool bFirstDataSeen = false;
    // The socket reported an error (or went silent too long): like the socket
    // control in its error state, it raises nothing more until dropped or reused.
    bool socketFailed = false;
    // The failure was the reply passing the size cap.
    bool replyTooLarge = false;
    ParserSinkAdapter sink;

    // Sockets whose signal is being handled further up the stack, and dropped
    // sockets waiting until that handling has returned.
    QList<QTcpSocket*> busySockets;
    QList<QTcpSocket*> retiredSockets;
};

// Marks a socket as busy for the life of one of its signal handlers; dropped
// sockets are deleted once the outermost handler has returned.
class SocketEventScope
{
public:
    SocketEventScope(std::shared_ptr<ClsEbayState> state, QTcpSocket* socket);
    ~SocketEventScope();
    SocketEventScope(const SocketEventScope&) = delete;
    SocketEventScope& operator=(const SocketEventScope&) = delete;

private:
    std::shared_ptr<ClsEbayState> m_state;
    QTcpSocket* m_socket;
};

// Settings shared by every instance of the process: rewritten when an instance
// is created, host line and prefix whenever request texts are built.
struct ProcessWide
{
    qint32 lProxy = 0;
    QString sProxyServer;
    QString sProxyPort;
    std::array<ServerAddress, 4> servers;
    QString sHostLine;
    QString sUrlPrefix;
};

ProcessWide& processWide();

ServerRole roleOfKind(qint32 kind);

} // namespace velmora::quellin
