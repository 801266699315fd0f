/*
 * Fetches one item page at a time through an access object of its own and passes the values on as
 * an ItemPage. request() creates that object, wires its events to the handlers here and starts the
 * download, and the page data then reaches the program through auctionLoaded(). A failure on the
 * way ends in loadFailed() and finished(); other loads end in the program's own Finished handler.
 * m_client is the shared state: release() empties it, and a deferred step compares it to learn
 * whether its load is still the current one.
 */
#include "marketplace-access/itemload/ItemLoad.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"

#include <QTimer>

namespace velmora::itemload {

// When funCDate throws, the assignment never happens, so `end` keeps its old value. `refusal` is
// written only on failure.
bool readEnd(const QString& Artikelnummer, const QString& restzeit, QDateTime& end,
             QString& refusal)
{
    QString text = restzeit;
    try {
        end = db::funCDate(text);
    } catch (const errors::Error&) {
        refusal = QStringLiteral("Das Auktionsende von Artikel ") + Artikelnummer +
                  QStringLiteral(" kann nicht gelesen werden. Die Auktion wurde nicht "
                                 "gespeichert.");
        return false;
    }
    return true;
}

QString dashesIfEmpty(const QString& v)
{
    return v.isEmpty() ? QStringLiteral("---") : v;
}

QString unreadablePageText()
{
    return QStringLiteral("Die Auktion konnte nicht eingelesen werden: Die Webseite konnte "
                          "nicht gelesen werden!");
}

SingleItemLoad::SingleItemLoad(QObject* parent) : QObject(parent) {}

SingleItemLoad::~SingleItemLoad()
{
    release();
}

void SingleItemLoad::release()
{
    if (m_client) {
        // Cuts every connection to this object first, because the client lives on until the event
        // loop deletes it and could still emit.
        m_client->disconnect(this);
        // Never deleted inside its own event.
        m_client->deleteLater();
    }
    m_client = nullptr;
}

void SingleItemLoad::done()
{
    release();
    emit finished();
}

void SingleItemLoad::request(const QString& Artikelnummer, bool Aktualisierung)
{
    m_sArtikelnummer = Artikelnummer;
    release();
    // The parent deletes the client together with the loader if the deferred deletion has not run
    // by then.
    auto* c = new quellin::clsEbay(this);
    m_client = c;
    connect(c, &quellin::clsEbay::bytesloaded, this,
            errors::guarded([this](qint32 b) { clsQuellinBewertungen_bytesloaded(b); }));
    connect(c, &quellin::clsEbay::Auktionsdaten, this,
            errors::guarded([this](const QString& a, const QString& b, const QString& cc, qint32 d,
                                   const QString& e, qint32 f, const QString& g, qint32 h,
                                   const QString& i, const QString& j, const QString& k,
                                   const quellin::Kategorien& l, bool m) {
                clsQuellinBewertungen_Auktionsdaten(a, b, cc, d, e, f, g, h, i, j, k, l, m);
            }));
    // The message is chosen while c is emitting and therefore still exists; the deferred step uses
    // c only for a pointer comparison.
    connect(c, &quellin::clsEbay::Fehler, this, [this, c](qint16 Number, const QString&) {
        // An unknown item or a page that cannot be read ends with Finished.
        if (Number == 199 || Number == 200)
            return;
        // The page came but was too long: the connection was fine.
        const QString message =
            c->replyTooLarge() ? unreadablePageText() : support::noConnectionText();
        // Out of the access object's own event before the message's loop runs.
        QTimer::singleShot(0, this, errors::guarded([this, c, message] {
                               // A new request or a release() may have come before the timer
                               // fires. The failure then belongs to an old load and is dropped.
                               if (m_client != c)
                                   return;
                               release();
                               loadFailed(message);
                               emit finished();
                           }));
    });
    connect(c, &quellin::clsEbay::Finished, this,
            errors::guarded([this](bool abort) { clsQuellinBewertungen_Finished(abort); }));
    c->GetAuktionsdaten(m_sArtikelnummer, Aktualisierung);
}

void SingleItemLoad::abortDownload()
{
    // m_client stays set here, so loading() remains true until the load is released.
    if (m_client)
        m_client->AbortDownload();
}

void SingleItemLoad::clsQuellinBewertungen_bytesloaded(qint32) {}

void SingleItemLoad::clsQuellinBewertungen_Auktionsdaten(
    const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit, qint32 Gebote,
    const QString& Verkaeufer, qint32 lBewertungVerk, const QString& Hoechstbieter,
    qint32 lBewertungKaeu, const QString& Produktbild, const QString& sofortkaufen,
    const QString& verfuegbar, const quellin::Kategorien& Kategorien, bool beendet)
{
    // The initialiser goes by position. Neighbouring members share types, so a swapped pair would
    // still compile and fill the wrong fields.
    auctionLoaded(ItemPage{ArtikelBezeichnung, Preis, restzeit, Gebote, Verkaeufer, lBewertungVerk,
                           Hoechstbieter, lBewertungKaeu, Produktbild, sofortkaufen, verfuegbar,
                           Kategorien, beendet});
}

} // namespace velmora::itemload
