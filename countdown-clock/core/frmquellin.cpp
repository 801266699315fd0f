#include "countdown-clock/core/frmquellin.h"

#include "countdown-clock/core/TikoraSettings.h"

#include "common/data/MorbekuData.h"
#include "common/data/ReminderTable.h"
#include "common/data/WatcherTable.h"
#include "common/db/modData.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

#include <optional>

namespace velmora::tikora {

namespace {

QString dashes(const QString& v)
{
    return v.isEmpty() ? QStringLiteral("---") : v;
}

} // namespace

frmquellin::frmquellin(LoadView view, QObject* parent) : QObject(parent), m_view(std::move(view))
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
    m_sLadeArtikelnummer = Artikelnummer;
    release();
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
    connect(c, &quellin::clsEbay::Finished, this,
            errors::guarded([this](bool abort) { clsQuellinBewertungen_Finished(abort); }));
    c->GetAuktionsdaten(m_sLadeArtikelnummer, false);
}

void frmquellin::clsQuellinBewertungen_bytesloaded(qint32 bytes)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_bytesloaded(bytes As Long)");
    if (m_view.progressMax() < float(bytes))
        m_view.setProgressMax(m_view.progressMax() + float(bytes) + 20);
    m_view.setProgressValue(float(bytes));
}

void frmquellin::clsQuellinBewertungen_Auktionsdaten(
    const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit,
    qint32 Gebote, const QString& Verkaeufer, qint32 lBewertungVerk, const QString& Hoechstbieter,
    qint32 lBewertungKaeu, const QString& Produktbild, const QString& sofortkaufen,
    const QString& verfuegbar, const quellin::Kategorien& Kategorien, bool beendet)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Auktionsdaten(...)");
    m_view.setProgressValue(2);
    // An end that is no date would store a made-up one: the item is refused.
    QString end = restzeit;
    QDateTime dEndet;
    try {
        dEndet = db::funCDate(end);
    } catch (const errors::Error&) {
        m_view.critical(QStringLiteral("Das Auktionsende von Artikel ") + m_sLadeArtikelnummer +
                        QStringLiteral(" kann nicht gelesen werden. Die Auktion wurde nicht "
                                       "gespeichert."));
        return;
    }
    records::cAuktion a;
    a.setsArtikelnummer(m_sLadeArtikelnummer);
    a.setsPreis(records::withoutNbsp(Preis));
    a.setlGebote(Gebote);
    a.setbBeendet(beendet);
    QString title = ArtikelBezeichnung;
    title.remove(QLatin1Char('\''));
    a.setsBezeichnung(ArtikelBezeichnung.isEmpty() ? QStringLiteral("---") : title);
    a.setdEndet(dEndet);
    a.setsverkauf(Verkaeufer);
    a.setlBewertungV(lBewertungVerk);
    a.setsHöchstbieter(dashes(Hoechstbieter));
    a.setlBewertungK(lBewertungKaeu);
    a.setsBild(dashes(Produktbild));
    a.setsSofortkaufen(records::withoutNbsp(dashes(sofortkaufen)));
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

    data::WatcherTable watcher;
    m_view.setProgressValue(3);
    VELMORA_LINE;
    // The watcher row, its ended mark and the copy for the clock land together.
    std::optional<db::Transaction> tx;
    if (db::Database* shared = db::sharedConnection())
        tx.emplace(*shared);
    const bool stored = watcher.save_AuktionForClock(a, settings().lQNFremde == 1);
    // The ended mark goes onto the row just stored, so the row is ended too.
    if (a.bBeendet())
        watcher.save_bBeendet(a.sArtikelnummer());
    if (stored)
        data::deleteArtikelnummerMorbeku(data::connectionOf(nullptr, true),
                                            m_sLadeArtikelnummer);
    data::ReminderTable().checkTikoraData();
    if (tx)
        tx->commit();
}

void frmquellin::clsQuellinBewertungen_Finished(bool cAbort)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    if (cAbort)
        return;
    m_view.resetCursor();
    m_view.setProgressValue(m_view.progressMax());
    m_view.setProgressVisible(false);
    m_view.setStatus(QString());
    m_view.refreshListe();
    release();
    emit finished();
}

} // namespace velmora::tikora
