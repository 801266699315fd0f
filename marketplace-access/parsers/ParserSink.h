#pragma once

// The seam between the transport of clsEbay and the page parsers.
//
// The transport collects the reply until the server closes the connection,
// then calls parseReply() (or one of the named parsers) with the whole reply
// text, decoded from Windows-1252, status line and headers included. The
// parsers raise their results through a ParserSink, synchronously, in the
// order the caller's handlers expect, and return; the transport raises
// Finished afterwards. The parsers never raise Finished, start or bytesloaded.

#include "marketplace-access/Kategorien.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

namespace velmora::quellin {

// lRequestKind values. Any other value (GetHTML takes interncgi as the kind)
// has no parser.
namespace RequestKind {
constexpr qint32 Html = 1;            // AnalyzeData
constexpr qint32 Bieter = 2;          // AnalyzeBieter
constexpr qint32 Bewertungen = 3;     // AnalyzeBewertungen, then AnzahlBewertungensub
constexpr qint32 AllBewertungen = 4;  // not parsed
constexpr qint32 BewertungenZahl = 5; // AnzahlBewertungensub
constexpr qint32 BewertungenNeu = 6;  // BewertungenauslesenNeue
constexpr qint32 BewertungenUser = 7; // BewertungenauslesenUser
constexpr qint32 Morbeku = 8;         // Morbekuproof
constexpr qint32 Auktionsdaten = 9;   // ReadAuktionsdaten
constexpr qint32 EbayTime = 10;       // ReadEbayTime
constexpr qint32 Aktualisierung = 11; // AktualisierAuktionsdaten
constexpr qint32 Seller = 12;         // Sellerproof
} // namespace RequestKind

// Receiver of the parsers' events. clsEbay implements it (typically through a
// small adapter that emits its signals of the same names). Every event is
// raised synchronously: the parser goes on when the handler has returned.
class ParserSink
{
public:
    virtual ~ParserSink() = default;

    // --- events, with the names and argument order of clsEbay's events ---

    // One rating row ("#//#" fields), a "nix" filler, or "Fehler" /
    // "Fehler: Seller" from a failed listing parse.
    virtual void BewertungenText(const QString& TextZeile) = 0;
    // Rating count and number of 200-row pages; -9000/-9000 for an unknown member.
    virtual void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten) = 0;
    // The whole colBewertungen collection (11 more values per overview).
    virtual void UebersichtBewertung(const QStringList& colBewertung) = 0;
    // Parser failures: 5 (rating rows, time page), 199 and 200 (item pages).
    virtual void Fehler(int Number, const QString& Description) = 0;
    virtual void bieter(const QString& bieter) = 0;
    virtual void EbayTime(const QString& sEbayTime, qint32 differenz) = 0;
    virtual void MorbekuWant(const QString& bieter, const QString& Artikelnummer) = 0;
    virtual void SellerWant(const QString& Artikelnummer) = 0;
    virtual void Auktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                               const QString& restzeit, qint32 Gebote, const QString& Verkaeufer,
                               qint32 lBewertungVerk, const QString& Hoechstbieter,
                               qint32 lBewertungKaeu, const QString& Produktbild,
                               const QString& sofortkaufen, const QString& verfuegbar,
                               const Kategorien& Kategorien, bool beendet) = 0;
    virtual void AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote,
                                       const QString& Hoechstbieter, qint32 lBewertungKaeu,
                                       const QString& sofortkaufen, const QString& verfuegbar,
                                       bool beendet) = 0;

    // --- hooks into the owning instance ---

    // Lets pending events run once (timers, other sockets, the caller's
    // AbortDownload). The instance may be asked to abort meanwhile; it must
    // not be destroyed before the parser has returned (use deleteLater).
    virtual void yieldEvents() = 0;
    // bAbort as it stands now; read again after every row.
    virtual bool aborted() const = 0;
    // Closes the socket when the instance still holds one (AbortDownload may
    // have dropped it while events ran); otherwise does nothing.
    virtual void closeSocket() = 0;
};

// Request state the parsers read and the instance members they write. Owned
// by the clsEbay instance and kept across its requests: colBewertungen and
// ColAuktionsdaten grow over several requests on one instance.
struct ParserContext
{
    // read
    QString sUsername;     // member of the last member request
    qint32 lAnzahl = 0;    // rating rows to read (kinds 6 and 7)
    bool bNegativ = false; // kinds of rating kind 7 delivers
    bool bPositiv = false;
    bool bNeutral = false;
    QDateTime dFirstData; // arrival of the first data of a time request (velmora::Clock)
    // Host name of the rating server (":port" added when not 80), as the
    // bidder page's rating links name it; the instance sets its configured one.
    QString sRatingHost = QStringLiteral("feedback.ebay.de");

    // written
    bool bgeladen = false;      // set True by a parser that got through
    // The last count page named a number before its marker; its count of 0
    // is then a count and not a page without one.
    bool bZahlGelesen = false;
    QStringList colBewertungen; // overview values, appended, never emptied
    // Empty list at first; set to nullopt (Nothing) when a rating-row parse fails.
    std::optional<QVariantList> colBewertungenmitText = QVariantList();
    // Kind 1: title (QString), bid count (qint16), price (QString), end (QString)
    // appended per success; nullopt (Nothing) until the first success or after
    // a failure.
    std::optional<QVariantList> ColAuktionsdaten;
    QString sBieter;          // kind 2; the request start empties it
    qint32 sBieterPosBew = 0; // kind 2
};

// Runs the parser(s) of a request kind on the whole reply (kind 3 runs the
// overview, then the count). Kinds without a parser do nothing. The reply is
// taken by value so that a request started while events run cannot change
// the text under the parser.
void parseReply(qint32 lRequestKind, QString sReply, ParserContext& ctx, ParserSink& sink);

// The single parsers, for the instance's public members of the same names.
void AnalyzeData(QString sReply, ParserContext& ctx, ParserSink& sink);
void AnalyzeBieter(QString sReply, ParserContext& ctx, ParserSink& sink);
void AnalyzeBewertungen(QString sReply, ParserContext& ctx, ParserSink& sink);
void AnzahlBewertungensub(QString sReply, ParserContext& ctx, ParserSink& sink);
void BewertungenauslesenNeue(QString sReply, ParserContext& ctx, ParserSink& sink);
void BewertungenauslesenUser(QString sReply, ParserContext& ctx, ParserSink& sink);
void Morbekuproof(QString sReply, ParserContext& ctx, ParserSink& sink);
void Sellerproof(QString sReply, ParserContext& ctx, ParserSink& sink);
void ReadAuktionsdaten(QString sReply, ParserContext& ctx, ParserSink& sink);
void AktualisierAuktionsdaten(QString sReply, ParserContext& ctx, ParserSink& sink);
void ReadEbayTime(QString sReply, ParserContext& ctx, ParserSink& sink);
// One rating row text to its record without the kind field (it begins with
// "#//#"); raises Fehler 5 on a field it cannot cut and returns what it found.
QString GetBewertungDaten(const QString& bewertung, ParserSink& sink);

} // namespace velmora::quellin
