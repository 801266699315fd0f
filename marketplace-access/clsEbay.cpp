/*
 * Turns a caller's request into an HTTP request text, has it sent, and later passes the received
 * page to the parser of its kind. A request method stores its arguments in the state object;
 * startRequest, or GetHTML on its own, then sets the kind, builds the texts, picks one and calls
 * GetAuctionDetails to connect. When the server has closed the connection, the transport fills
 * sReply and calls runParser. The parsers put results into the context and raise events through
 * ParserSinkAdapter, which emits them as signals of the instance. Proxy and server settings exist
 * once per process and are shared by its instances.
 */
#include "marketplace-access/clsEbay.h"

#include "marketplace-access/SocketFailure.h"

#include "marketplace-access/clsEbayState.h"

#include <QCoreApplication>
#include <QTimer>

namespace velmora::quellin {

// Built on the first call and handed out by reference, so what one instance writes here is what
// the others read at their next request.
ProcessWide& processWide()
{
    static ProcessWide state;
    return state;
}

// The result serves as an index into ProcessWide::servers. Both sethost and GetAuctionDetails turn
// away kinds outside 1 to 12 before using it, so the default branch stands for the rating kinds
// there.
ServerRole roleOfKind(qint32 kind)
{
    switch (kind) {
    case RequestKind::Html:
    case RequestKind::Bieter:
    case RequestKind::Auktionsdaten:
        return ServerRole::Item;
    case RequestKind::Morbeku:
    case RequestKind::EbayTime:
    case RequestKind::Seller:
        return ServerRole::Listing;
    case RequestKind::Aktualisierung:
        return ServerRole::Refresh;
    default:
        return ServerRole::Rating;
    }
}

namespace {

// First of 25, 50, 100 that holds the rows; 200 above that or when asked for.
qint32 ratingPageSize(qint32 anzahl, bool zweihundert)
{
    if (zweihundert)
        return 200;
    // The bounds are inclusive: 25 gives 25, 26 gives 50, 100 gives 100 and 101 falls through to
    // 200. Zero and negative counts end at 25.
    for (qint32 size : {25, 50, 100}) {
        if (anzahl <= size)
            return size;
    }
    return 200;
}

} // namespace

// The state's sink keeps a QPointer to this object. That works this early because the QObject base
// is already constructed when d is initialised.
clsEbay::clsEbay(QObject* parent) : QObject(parent), d(std::make_shared<ClsEbayState>(*this))
{
    // Creating an instance reads the settings again for the whole process, so instances that
    // already exist use the new values from their next request on.
    ProcessWide& pw = processWide();
    const ProxySettings proxy = readProxySettings();
    pw.lProxy = proxy.proxy;
    // With another proxy mode the old server and port stay stored, but GetAuctionDetails reads
    // them only when lProxy is 1.
    if (proxy.proxy == 1) {
        pw.sProxyServer = proxy.server;
        pw.sProxyPort = proxy.port;
    }
    for (ServerRole role :
         {ServerRole::Item, ServerRole::Rating, ServerRole::Listing, ServerRole::Refresh})
        pw.servers[size_t(role)] = readServer(role);
    // Set here as well as in setconnection, so the parsing context has a rating host before the
    // first request is built.
    d->ctx.sRatingHost = authority(pw.servers[size_t(ServerRole::Rating)]);

    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, &clsEbay::onIdleTimeout);
    // Started once per request and not restarted by arriving bytes, unlike m_idle, which readPiece
    // starts anew with each piece. A server that sends a few bytes now and then therefore still
    // runs into this limit.
    m_limit = new QTimer(this);
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        // failRequest drops the bytes received so far and aborts the socket with its signals
        // blocked, so the caller gets Fehler and no Finished for this request.
        const SocketFailure failure = timedOut();
        failRequest(failure.number, failure.text);
    });
}

clsEbay::~clsEbay()
{
    // The socket has no parent, so it must be released here; the timers are children and go with
    // the instance. dropSocket delays the deletion if one of the socket's signals is still being
    // handled further up the stack.
    if (msockctrl)
        dropSocket(msockctrl);
}

// ---- properties ----

qint32 clsEbay::Testvar() const
{
    return d->Testvar;
}
void clsEbay::setTestvar(qint32 value)
{
    d->Testvar = value;
}
bool clsEbay::bgeladen() const
{
    return d->ctx.bgeladen;
}
// A value set here lasts until the next request at the latest, because startRequest and GetHTML
// put the flag back to false.
void clsEbay::setBgeladen(bool value)
{
    d->ctx.bgeladen = value;
}
bool clsEbay::bZahlGelesen() const
{
    return d->ctx.bZahlGelesen;
}

// The flag is set before Fehler is raised, so a handler of Fehler can already ask for it.
// GetAuctionDetails clears it when the next request starts.
bool clsEbay::replyTooLarge() const
{
    return d->replyTooLarge;
}

// Not const because reading may create the list. After setColAuktionsdaten(nullopt) the next read
// stores an empty list again. The caller gets a copy, so changes to it must be handed back through
// the setter.
QVariantList clsEbay::ColAuktionsdaten()
{
    if (!d->ctx.ColAuktionsdaten)
        d->ctx.ColAuktionsdaten = QVariantList();
    return *d->ctx.ColAuktionsdaten;
}

void clsEbay::setColAuktionsdaten(const std::optional<QVariantList>& value)
{
    d->ctx.ColAuktionsdaten = value;
}

QString clsEbay::sBieter() const
{
    return d->ctx.sBieter;
}
void clsEbay::setSBieter(const QString& value)
{
    d->ctx.sBieter = value;
}
qint32 clsEbay::sBieterPosBew() const
{
    return d->ctx.sBieterPosBew;
}
void clsEbay::setSBieterPosBew(qint32 value)
{
    d->ctx.sBieterPosBew = value;
}
QStringList clsEbay::colBewertungen() const
{
    return d->ctx.colBewertungen;
}
void clsEbay::setColBewertungen(const QStringList& value)
{
    d->ctx.colBewertungen = value;
}

// Unlike ColAuktionsdaten, reading creates nothing here: the caller can tell an unset list from an
// empty one.
std::optional<QVariantList> clsEbay::colBewertungenmitText() const
{
    return d->ctx.colBewertungenmitText;
}

void clsEbay::setColBewertungenmitText(const std::optional<QVariantList>& value)
{
    d->ctx.colBewertungenmitText = value;
}

void clsEbay::setColDatenAuktion(const QVariantList&) {}
QVariantList clsEbay::colDatenAuktion()
{
    return ColAuktionsdaten();
}
void clsEbay::setBGeladen1(bool) {}
bool clsEbay::bGeladen1() const
{
    return d->ctx.bgeladen;
}

// ---- requests ----

void clsEbay::startRequest(qint32 kind, qint32 seite, qint32 anzahl)
{
    // The kind must be stored first: setconnection reads it through sethost, and copyRequestOfKind
    // and GetAuctionDetails depend on it too.
    d->lRequestKind = kind;
    d->ctx.bgeladen = false;
    // Only a bidder request clears the last bidder; after other kinds the earlier value can still
    // be read.
    if (kind == RequestKind::Bieter)
        d->ctx.sBieter.clear();
    // Fills d->req with the texts for the current item number, member and page, so it has to run
    // before copyRequestOfKind takes one of them.
    setconnection(seite, anzahl);
    copyRequestOfKind();
    // Only begins to connect. The text in sRequest is read later, in sendRequest, once the socket
    // has connected.
    GetAuctionDetails();
}

void clsEbay::copyRequestOfKind()
{
    // Several kinds share one text and differ only in the server and the parser chosen by
    // lRequestKind. A kind without a case, such as Html, leaves sRequest as it was; GetHTML
    // chooses its text itself.
    switch (d->lRequestKind) {
    case RequestKind::Bieter:
    case RequestKind::Auktionsdaten:
    case RequestKind::Aktualisierung:
        d->sRequest = d->req.item;
        break;
    case RequestKind::Bewertungen:
    case RequestKind::AllBewertungen:
        d->sRequest = d->req.ratings25;
        break;
    case RequestKind::BewertungenZahl:
        d->sRequest = d->req.count;
        break;
    case RequestKind::BewertungenNeu:
    case RequestKind::BewertungenUser:
        d->sRequest = d->req.ratings;
        break;
    case RequestKind::Morbeku:
    case RequestKind::Seller:
        d->sRequest = d->req.listing;
        break;
    case RequestKind::EbayTime:
        d->sRequest = d->req.time;
        break;
    default:
        break;
    }
}

QVariant clsEbay::GetAuktionsdaten(const QString& Auktionsnummer, bool Aktualisierung)
{
    // A rejected number starts nothing and raises no signal, and a request already running goes on
    // undisturbed. The return value is empty either way, so it does not tell the caller whether a
    // request began.
    if (Auktionsnummer.isEmpty() || !isNumeric(Auktionsnummer))
        return {};
    d->sAuktionsnummer = Auktionsnummer;
    startRequest(Aktualisierung ? RequestKind::Aktualisierung : RequestKind::Auktionsdaten, 1, 25);
    return {};
}

QString clsEbay::GetBieter(const QString& Auktionsnummer)
{
    if (Auktionsnummer.isEmpty() || !isNumeric(Auktionsnummer))
        return {};
    d->sAuktionsnummer = Auktionsnummer;
    startRequest(RequestKind::Bieter, 1, 25);
    return {};
}

QVariant clsEbay::GetBewertungen(const QString& Username)
{
    if (Username.isEmpty())
        return {};
    d->ctx.sUsername = Username;
    startRequest(RequestKind::Bewertungen, 1, 25);
    return {};
}

QVariant clsEbay::GetBewertungenZahl(const QString& Username)
{
    if (Username.isEmpty())
        return {};
    d->ctx.sUsername = Username;
    startRequest(RequestKind::BewertungenZahl, 1, 25);
    return {};
}

// For this kind readPiece stores the clock's time at the first data in ctx.dFirstData, before the
// parser runs.
QVariant clsEbay::GetEbayTime()
{
    startRequest(RequestKind::EbayTime, 1, 25);
    return {};
}

std::optional<QVariantList> clsEbay::GetAllBewertungen(const QString& Username, qint32 Seiten)
{
    if (Username.isEmpty())
        return std::nullopt;
    d->ctx.sUsername = Username;
    // Seiten becomes the page field of the request texts, while the page size stays at 25.
    startRequest(RequestKind::AllBewertungen, Seiten, 25);
    return std::nullopt;
}

std::optional<QVariantList> clsEbay::Morbekucontrol(const QString& Username, qint32 Seiten)
{
    if (Username.isEmpty())
        return std::nullopt;
    d->ctx.sUsername = Username;
    startRequest(RequestKind::Morbeku, Seiten, 25);
    return std::nullopt;
}

std::optional<QVariantList> clsEbay::Sellercontrol(const QString& Username, qint32 Seiten)
{
    if (Username.isEmpty())
        return std::nullopt;
    d->ctx.sUsername = Username;
    startRequest(RequestKind::Seller, Seiten, 25);
    return std::nullopt;
}

// Two separate choices meet here: lConnection picks the request text, and interncgi is stored as
// the request kind, which decides the server role and the parser. That is why this method repeats
// the steps of startRequest instead of calling it.
QVariant clsEbay::GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection,
                          qint32 interncgi, qint32& Anzahl)
{
    if (Username.isEmpty())
        return {};
    d->ctx.sUsername = Username;
    // Keeps the count as asked for, before the loop rounds it up: 30 leaves lAnzahl at 30 and
    // gives a page size of 50. A count above 200 matches no size and goes on unchanged.
    d->ctx.lAnzahl = Anzahl;
    for (qint32 size : {25, 50, 100, 200}) {
        if (Anzahl <= size) {
            Anzahl = size;
            break;
        }
    }
    d->lRequestKind = interncgi;
    d->ctx.bgeladen = false;
    if (interncgi == RequestKind::Bieter)
        d->ctx.sBieter.clear();
    setconnection(Seiten, Anzahl);
    switch (lConnection) {
    case 1:
        d->sRequest = d->req.item;
        break;
    case 2:
        d->sRequest = d->req.ratings25;
        break;
    case 3:
        d->sRequest = d->req.ratings;
        break;
    case 4:
        d->sRequest = d->req.count;
        break;
    default:
        break; // the previous request goes out again
    }
    GetAuctionDetails();
    return {};
}

QVariant clsEbay::GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection,
                          qint32 interncgi, qint32&& Anzahl)
{
    // Inside the function the named parameter is an lvalue, so this call selects the qint32&
    // overload and does not call itself.
    return GetHTML(Username, Seiten, lConnection, interncgi, Anzahl);
}

QVariant clsEbay::GetHTML(const QString& Username, qint32 Seiten, qint32 lConnection,
                          qint32 interncgi)
{
    qint32 anzahl = 0;
    // A count of 0 gives a page size of 25, with lAnzahl at 0.
    return GetHTML(Username, Seiten, lConnection, interncgi, anzahl);
}

QVariant clsEbay::GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                     bool bPositiv1, bool bNeutral1, qint32& Anzahl,
                                     bool zweihundert)
{
    if (Username.isEmpty())
        return {};
    d->ctx.sUsername = Username;
    d->ctx.bNegativ = bNegativ1;
    d->ctx.bPositiv = bPositiv1;
    d->ctx.bNeutral = bNeutral1;
    // Must come before Anzahl is overwritten with the page size. 120 gives lAnzahl 120 and page
    // size 200; 300 gives 200 for both; 10 with zweihundert gives 10 and 200.
    d->ctx.lAnzahl = qMin<qint32>(Anzahl, 200);
    Anzahl = ratingPageSize(Anzahl, zweihundert);
    startRequest(RequestKind::BewertungenUser, Seiten, Anzahl);
    return {};
}

QVariant clsEbay::GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                     bool bPositiv1, bool bNeutral1, qint32&& Anzahl,
                                     bool zweihundert)
{
    return GetBewertungenUser(Username, Seiten, bNegativ1, bPositiv1, bNeutral1, Anzahl,
                              zweihundert);
}

QVariant clsEbay::GetBewertungenUser(const QString& Username, qint32 Seiten, bool bNegativ1,
                                     bool bPositiv1, bool bNeutral1)
{
    qint32 anzahl = 0;
    return GetBewertungenUser(Username, Seiten, bNegativ1, bPositiv1, bNeutral1, anzahl);
}

QVariant clsEbay::GetBewertungenNeu(const QString& Username, qint32 Seiten, qint32& Anzahl,
                                    bool zweihundert)
{
    if (Username.isEmpty())
        return {};
    d->ctx.sUsername = Username;
    // Not capped, unlike in GetBewertungenUser: 300 stays 300 here while the page size becomes
    // 200.
    d->ctx.lAnzahl = Anzahl;
    Anzahl = ratingPageSize(Anzahl, zweihundert);
    startRequest(RequestKind::BewertungenNeu, Seiten, Anzahl);
    return {};
}

QVariant clsEbay::GetBewertungenNeu(const QString& Username, qint32 Seiten, qint32&& Anzahl,
                                    bool zweihundert)
{
    return GetBewertungenNeu(Username, Seiten, Anzahl, zweihundert);
}

QVariant clsEbay::GetBewertungenNeu(const QString& Username, qint32 Seiten)
{
    qint32 anzahl = 0;
    return GetBewertungenNeu(Username, Seiten, anzahl);
}

// ---- request texts ----

void clsEbay::sethost()
{
    ProcessWide& pw = processWide();
    // With a proxy the connection goes to the proxy's address, so the request itself has to name
    // the target server; a direct connection needs no prefix.
    if (pw.lProxy != 1) {
        pw.sHostLine = QStringLiteral("Host: ") + authority(pw.servers[size_t(ServerRole::Item)]);
        pw.sUrlPrefix.clear();
        return;
    }
    // Leaves the previous host line and prefix in place. GetAuctionDetails refuses the same kinds,
    // so no request goes out with them.
    if (d->lRequestKind < 1 || d->lRequestKind > 12)
        return;
    const QString host = authority(pw.servers[size_t(roleOfKind(d->lRequestKind))]);
    pw.sHostLine = QStringLiteral("Host: http://") + host;
    pw.sUrlPrefix = QStringLiteral("http://") + host;
}

// Builds the texts for all kinds in one go from the stored item number and member, so those must
// be set before the call. The host line and prefix are copied out of the process-wide settings,
// which another instance may rewrite afterwards.
void clsEbay::setconnection(qint32 Seite, qint32 Anzahl)
{
    sethost();
    const ProcessWide& pw = processWide();
    RequestFields f;
    f.urlPrefix = pw.sUrlPrefix;
    f.hostLine = pw.sHostLine;
    f.itemNumber = d->sAuktionsnummer;
    f.member = d->ctx.sUsername;
    f.seite = Seite;
    f.anzahl = Anzahl;
    d->req = buildRequestTexts(f);
    // Bidder pages link the ratings on the rating server the request goes to.
    d->ctx.sRatingHost = authority(pw.servers[size_t(ServerRole::Rating)]);
}

// ---- parsers ----

#define QUELLIN_PARSE(name) name(d->sReply, d->ctx, d->sink)

// Like the other parse steps below, works on sReply, which is emptied when a request is sent and
// filled once the server has closed. Called by hand, it parses the last complete reply again.
void clsEbay::AnalyzeData()
{
    // The namespace prefix is needed: the bare name would find this member function, which takes
    // no arguments.
    QUELLIN_PARSE(quellin::AnalyzeData);
}
void clsEbay::AnalyzeBieter()
{
    QUELLIN_PARSE(quellin::AnalyzeBieter);
}
void clsEbay::AnalyzeBewertungen()
{
    QUELLIN_PARSE(quellin::AnalyzeBewertungen);
}
void clsEbay::Bewertungenauslesen() {}
void clsEbay::AnzahlBewertungensub()
{
    QUELLIN_PARSE(quellin::AnzahlBewertungensub);
}
void clsEbay::BewertungenauslesenNeue()
{
    QUELLIN_PARSE(quellin::BewertungenauslesenNeue);
}
void clsEbay::BewertungenauslesenUser()
{
    QUELLIN_PARSE(quellin::BewertungenauslesenUser);
}
void clsEbay::Morbekuproof()
{
    QUELLIN_PARSE(quellin::Morbekuproof);
}
void clsEbay::Sellerproof()
{
    QUELLIN_PARSE(quellin::Sellerproof);
}
void clsEbay::ReadAuktionsdaten()
{
    QUELLIN_PARSE(quellin::ReadAuktionsdaten);
}
void clsEbay::AktualisierAuktionsdaten()
{
    QUELLIN_PARSE(quellin::AktualisierAuktionsdaten);
}
void clsEbay::ReadEbayTime()
{
    QUELLIN_PARSE(quellin::ReadEbayTime);
}

// Works on the text passed in rather than on sReply and gets no context; only the sink links it to
// this instance.
QString clsEbay::GetBewertungDaten(const QString& bewertung)
{
    return quellin::GetBewertungDaten(bewertung, d->sink);
}

// The parser gets references into the state and may let events run that drop this instance.
// onDisconnected therefore holds its own shared pointer to the state during the call, and nothing
// here may touch a member after parseReply returns.
void clsEbay::runParser()
{
    parseReply(d->lRequestKind, d->sReply, d->ctx, d->sink);
}

// ---- what the parsers raise ----

void ParserSinkAdapter::BewertungenText(const QString& TextZeile)
{
    // Checked anew in each of these methods, because a signal handler or yieldEvents may have
    // dropped the instance since the parser's last call.
    if (m_owner)
        emit m_owner->BewertungenText(TextZeile);
}

void ParserSinkAdapter::AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten)
{
    if (m_owner)
        emit m_owner->AnzahlseitenBewertungen(AnzahlBewertungen, Seiten);
}

void ParserSinkAdapter::UebersichtBewertung(const QStringList& colBewertung)
{
    if (m_owner)
        emit m_owner->UebersichtBewertung(colBewertung);
}

void ParserSinkAdapter::Fehler(int Number, const QString& Description)
{
    // The signal carries 16 bits. Winsock numbers such as 10060 fit, but a number above 32767
    // would not keep its value.
    if (m_owner)
        emit m_owner->Fehler(qint16(Number), Description);
}

void ParserSinkAdapter::bieter(const QString& bieter)
{
    if (m_owner)
        emit m_owner->bieter(bieter);
}

void ParserSinkAdapter::EbayTime(const QString& sEbayTime, qint32 differenz)
{
    if (m_owner)
        emit m_owner->EbayTime(sEbayTime, differenz);
}

void ParserSinkAdapter::MorbekuWant(const QString& bieter, const QString& Artikelnummer)
{
    if (m_owner)
        emit m_owner->MorbekuWant(bieter, Artikelnummer);
}

void ParserSinkAdapter::SellerWant(const QString& Artikelnummer)
{
    if (m_owner)
        emit m_owner->SellerWant(Artikelnummer);
}

void ParserSinkAdapter::Auktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                                      const QString& restzeit, qint32 Gebote,
                                      const QString& Verkaeufer, qint32 lBewertungVerk,
                                      const QString& Hoechstbieter, qint32 lBewertungKaeu,
                                      const QString& Produktbild, const QString& sofortkaufen,
                                      const QString& verfuegbar, const Kategorien& Kategorien,
                                      bool beendet)
{
    if (m_owner)
        emit m_owner->Auktionsdaten(ArtikelBezeichnung, Preis, restzeit, Gebote, Verkaeufer,
                                    lBewertungVerk, Hoechstbieter, lBewertungKaeu, Produktbild,
                                    sofortkaufen, verfuegbar, Kategorien, beendet);
}

void ParserSinkAdapter::AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote,
                                              const QString& Hoechstbieter, qint32 lBewertungKaeu,
                                              const QString& sofortkaufen,
                                              const QString& verfuegbar, bool beendet)
{
    if (m_owner)
        emit m_owner->AktuelleAuktionsdaten(Preis, Gebote, Hoechstbieter, lBewertungKaeu,
                                            sofortkaufen, verfuegbar, beendet);
}

void ParserSinkAdapter::yieldEvents()
{
    // Timers, sockets and user input are handled in the middle of a parse. Afterwards the request
    // may have been aborted or the instance dropped, which aborted() reports.
    QCoreApplication::processEvents();
}

bool ParserSinkAdapter::aborted() const
{
    // m_bAbort refers to the flag inside ClsEbayState, so an AbortDownload during yieldEvents
    // shows at once. A dropped instance counts as aborted too, since nobody is left to receive the
    // results.
    return m_bAbort || !m_owner;
}

void ParserSinkAdapter::closeSocket()
{
    if (m_owner)
        m_owner->closeSocketOfParser();
}

} // namespace velmora::quellin
