#include "calendar/core/frmquellin.h"

#include "calendar/core/CalendarStore.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

#include <QTimer>

namespace velmora::calendar {

namespace {

QString dashes(const QString& v)
{
    return v.isEmpty() ? QStringLiteral("---") : v;
}

} // namespace

frmquellin::frmquellin(CalendarStore& store, LoadView view, QObject* parent)
    : QObject(parent), m_store(store), m_view(std::move(view))
{
}

frmquellin::~frmquellin()
{
    release();
}

void frmquellin::release()
{
    if (m_client) {
        m_client->disconnect(this);
        // Never deleted inside its own event.
        m_client->deleteLater();
    }
    m_client = nullptr;
}

void frmquellin::LadeneueAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("frmquellin", "Public Sub LadeneueAuktionen(Artikelnummer As String)");
    m_view.setProgressVisible(true);
    m_view.setProgressValue(1);
    m_sArtikelnummer = Artikelnummer;
    m_abort = false;
    release();
    auto* c = new quellin::clsEbay(this);
    m_client = c;
    connect(c, &quellin::clsEbay::Auktionsdaten, this,
            errors::guarded([this](const QString& a, const QString& b, const QString& cc, qint32 d,
                                   const QString& e, qint32 f, const QString& g, qint32 h,
                                   const QString& i, const QString& j, const QString& k,
                                   const quellin::Kategorien& l, bool m) {
                clsQuellinBewertungen_Auktionsdaten(a, b, cc, d, e, f, g, h, i, j, k, l, m);
            }));
    // A connection that fails ends in Fehler alone; the load ends as after Finished.
    connect(c, &quellin::clsEbay::Fehler, this, [this, c](qint16 Number, const QString&) {
        if (Number == 199 || Number == 200)
            return;
        QTimer::singleShot(0, this, errors::guarded([this, c] {
                               if (m_client == c)
                                   clsQuellinBewertungen_Finished(false);
                           }));
    });
    connect(c, &quellin::clsEbay::Finished, this,
            errors::guarded([this](bool abort) { clsQuellinBewertungen_Finished(abort); }));
    c->GetAuktionsdaten(m_sArtikelnummer);
}

void frmquellin::Setabort()
{
    m_abort = true;
    if (m_client)
        m_client->AbortDownload();
}

void frmquellin::clsQuellinBewertungen_Auktionsdaten(
    const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit,
    qint32 Gebote, const QString& Verkaeufer, qint32 lBewertungVerk, const QString& Hoechstbieter,
    qint32 lBewertungKaeu, const QString& Produktbild, const QString& sofortkaufen,
    const QString& verfuegbar, const quellin::Kategorien& Kategorien, bool beendet)
{
    m_view.setProgressValue(2);
    // An end that is no date would store a made-up one: the item is refused.
    QString endText = restzeit;
    QDateTime end;
    try {
        end = db::funCDate(endText);
    } catch (const errors::Error&) {
        m_view.critical(QStringLiteral("Das Auktionsende von Artikel ") + m_sArtikelnummer +
                        QStringLiteral(" kann nicht gelesen werden. Die Auktion wurde nicht "
                                       "gespeichert."));
        return;
    }
    Auction a;
    a.setsArtikelnummer(m_sArtikelnummer);
    a.setsPreis(Preis);
    a.setlGebote(Gebote);
    a.setbBeendet(beendet);
    QString title = ArtikelBezeichnung;
    title.remove(QLatin1Char('\''));
    a.setsBezeichnung(ArtikelBezeichnung.isEmpty() ? QStringLiteral("---") : title);
    a.setdEndet(end);
    a.setsverkauf(Verkaeufer);
    a.setlBewertungV(lBewertungVerk);
    a.setlBewertungK(lBewertungKaeu);
    a.setsHöchstbieter(dashes(Hoechstbieter));
    a.setsBild(dashes(Produktbild));
    a.setsSofortkaufen(dashes(sofortkaufen));
    a.setsMenge(dashes(verfuegbar));
    a.setlCat0(Kategorien[0]);
    a.setlCat1(Kategorien[1]);
    a.setlCat2(Kategorien[2]);
    a.setlCat3(Kategorien[3]);
    a.setlCat4(Kategorien[4]);
    const QDateTime now = Clock::instance().now();
    if (beendet && a.dEndet() > now)
        a.setdEndet(now);
    if (a.dEndet() < now)
        a.setbBeendet(true);
    a.setdLetzteAktu(now);
    if (a.bBeendet())
        m_store.save_bBeendet(m_sArtikelnummer);
    // A number the member has stored before is rewritten, not stored twice.
    if (m_store.save_Auktion(a, m_store.exists(m_sArtikelnummer)))
        m_store.deleteArtikelnummerMorbeku(m_sArtikelnummer);
}

void frmquellin::clsQuellinBewertungen_Finished(bool cAbort)
{
    if (cAbort)
        return;
    m_view.resetCursor();
    m_view.setProgressValue(4);
    m_view.setProgressVisible(false);
    m_view.announceStored();
    m_view.ListRefresh();
    release();
    emit finished();
}

} // namespace velmora::calendar
