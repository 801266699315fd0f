#pragma once

#include "marketplace-access/Kategorien.h"
#include "marketplace-access/QuellinExport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <memory>
#include <optional>

class QTcpSocket;
class QTimer;

namespace velmora::quellin {

class ParserSinkAdapter;
struct ClsEbayState;

// Reads pages of the marketplace for one caller. A request method prepares and
// starts the request and returns at once; everything it yields arrives as
// signals on the caller's thread, and a request whose connection the server
// closes ends with Finished. Failures come only as Fehler.
//
// A handler may drop its instance, but only with deleteLater(): the instance is
// still running its own code when the signal returns.
class QUELLIN_EXPORT clsEbay : public QObject
{
    Q_OBJECT
public:
    explicit clsEbay(QObject* parent = nullptr);
    ~clsEbay() override;

    // ---- properties ----
    qint32 Testvar() const;
    void setTestvar(qint32 value);
    bool bgeladen() const;
    void setBgeladen(bool value);
    // True when the last count page named its count: AnzahlseitenBewertungen
    // gives 0 both for a count of 0 and for a page without a count.
    bool bZahlGelesen() const;
    // Created empty on first use; nullopt sets it to Nothing.
    QVariantList ColAuktionsdaten();
    void setColAuktionsdaten(const std::optional<QVariantList>& value);
    QString sBieter() const;
    void setSBieter(const QString& value);
    qint32 sBieterPosBew() const;
    void setSBieterPosBew(qint32 value);
    QStringList colBewertungen() const;
    void setColBewertungen(const QStringList& value);
    std::optional<QVariantList> colBewertungenmitText() const;
    void setColBewertungenmitText(const std::optional<QVariantList>& value);
    // Reads ColAuktionsdaten; assigning has no effect.
    void setColDatenAuktion(const QVariantList& value);
    QVariantList colDatenAuktion();
    // Reads bgeladen; writing has no effect.
    void setBGeladen1(bool value);
    bool bGeladen1() const;

    // ---- requests: each returns at once; results come as signals ----
    QVariant GetAuktionsdaten(const QString& Auktionsnummer, bool Aktualisierung = false);
    QString GetBieter(const QString& Auktionsnummer);
    QVariant GetBewertungen(const QString& Username);
    QVariant GetBewertungenZahl(const QString& Username);
    QVariant GetEbayTime();
    std::optional<QVariantList> GetAllBewertungen(const QString& Username, qint32 Seiten);
    std::optional<QVariantList> Morbekucontrol(const QString& Username, qint32 Seiten);
    std::optional<QVariantList> Sellercontrol(const QString& Username, qint32 Seiten);
    // The page size chosen is written back into Anzahl. A value that is no
    // variable (a literal) is taken as well; its page size then goes nowhere.
    QVariant GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection, qint32 interncgi,
                     qint32& Anzahl);
    QVariant GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection, qint32 interncgi,
                     qint32&& Anzahl);
    QVariant GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection, qint32 interncgi);
    QVariant GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                bool bPositiv1, bool bNeutral1, qint32& Anzahl,
                                bool zweihundert = false);
    QVariant GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                bool bPositiv1, bool bNeutral1, qint32&& Anzahl,
                                bool zweihundert = false);
    QVariant GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                bool bPositiv1, bool bNeutral1);
    QVariant GetBewertungenNeu(const QString& Username, qint32 Seiten, qint32& Anzahl,
                               bool zweihundert = false);
    QVariant GetBewertungenNeu(const QString& Username, qint32 Seiten, qint32&& Anzahl,
                               bool zweihundert = false);
    QVariant GetBewertungenNeu(const QString& Username, qint32 Seiten);

    // ---- the class's own steps, public as callers have always seen them ----
    void AnalyzeData();
    void GetAuctionDetails();
    void setwinsocknew();
    void AbortDownload();
    void AnalyzeBieter();
    void AnalyzeBewertungen();
    void setconnection(qint32 Seite = 1, qint32 Anzahl = 25);
    void Bewertungenauslesen();
    void AnzahlBewertungensub();
    void BewertungenauslesenNeue();
    void BewertungenauslesenUser();
    void Morbekuproof();
    void Sellerproof();
    void ReadAuktionsdaten();
    void AktualisierAuktionsdaten();
    void ReadEbayTime();
    QString GetBewertungDaten(const QString& bewertung);

    // How long a request may go without a byte (connecting included) before it
    // fails like a socket time-out; process-wide, 60 s unless a test shortens it.
    static void setIdleTimeoutMs(int ms);
    static int idleTimeoutMs();
    // However the bytes trickle in, a request ends with the same failure once
    // this much time has passed since it started; process-wide, 180 s unless a
    // test shortens it.
    static void setRequestLimitMs(int ms);
    static int requestLimitMs();
    // A reply longer than this fails instead of being held and parsed.
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;
    // True when the last request failed because its reply passed
    // kMaxReplyBytes: its Fehler carries the same number and text as a socket
    // out of buffer space, so only this tells the two apart.
    bool replyTooLarge() const;

signals:
    void start();
    void FinishedHTML(const QString& html);
    void Finished(bool cAbort);
    void BewertungenText(const QString& TextZeile);
    void bytesloaded(qint32 bytes);
    void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten);
    void UebersichtBewertung(const QStringList& colBewertung);
    void Fehler(qint16 Number, const QString& Description);
    void bieter(const QString& bieter);
    void EbayTime(const QString& sEbayTime, qint32 differenz);
    void MorbekuWant(const QString& bieter, const QString& Artikelnummer);
    void SellerWant(const QString& Artikelnummer);
    void Auktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                       const QString& restzeit, qint32 Gebote, const QString& Verkaeufer,
                       qint32 lBewertungVerk, const QString& Hoechstbieter, qint32 lBewertungKaeu,
                       const QString& Produktbild, const QString& sofortkaufen,
                       const QString& verfuegbar, const velmora::quellin::Kategorien& Kategorien,
                       bool beendet);
    void AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                               qint32 lBewertungKaeu, const QString& sofortkaufen,
                               const QString& verfuegbar, bool beendet);

private:
    friend class ParserSinkAdapter;

    // Steps 1 to 6 of every request once its argument has passed.
    void startRequest(qint32 kind, qint32 seite, qint32 anzahl);
    void copyRequestOfKind();
    void sethost();
    void onConnected();
    void sendRequest(QTcpSocket* socket);
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    void onIdleTimeout();
    void failRequest(qint16 number, const QString& text);
    void readPiece();
    void runParser();
    void closeSocketOfParser();

    void dropSocket(QTcpSocket* socket);

    // Shared so that a parser running when the instance is dropped can finish.
    std::shared_ptr<ClsEbayState> d;
    QTcpSocket* msockctrl = nullptr;
    QTimer* m_idle = nullptr;
    QTimer* m_limit = nullptr;
};

} // namespace velmora::quellin
