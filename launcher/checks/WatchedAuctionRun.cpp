#include "launcher/checks/CheckWindow.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/records/PageValues.h"
#include "launcher/checklog/CheckLog.h"
#include "marketplace-access/RequestTexts.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

#include <QScopeGuard>

#include <optional>

namespace velmora::launcher {

namespace {
constexpr const char* kModule = "frmquellin";
}

void CheckWindow::CheckQL()
{
    VELMORA_PROC(kModule, "Public Sub CheckQL()");
    const quint64 run = beginRun();
    // A failed read is reported, and a run may begin while the report is open.
    data::AuctionList auctions = m_watcher.read_Auktionen();
    if (run != m_run)
        return;
    m_colAuktionenRest = std::move(auctions);
    m_qlproof = true;
    VELMORA_LINE;
    subcheckql();
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Auktionsüberprüfung gestartet"));
}

void CheckWindow::subcheckql()
{
    VELMORA_PROC(kModule, "Private Sub subcheckql()");
    // The marketplace object sends nothing and never finishes for such a number.
    while (!m_colAuktionenRest.isEmpty() &&
           !quellin::isNumeric(m_colAuktionenRest.first()->sArtikelnummer())) {
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Auktion ohne gültige Artikelnummer übersprungen: \"") +
                      m_colAuktionenRest.first()->sArtikelnummer() + QLatin1Char('"'));
        m_colAuktionenRest.removeFirst();
    }
    if (!m_colAuktionenRest.isEmpty())
        CheckQLAuktion(m_colAuktionenRest.first());
    if (m_colAuktionenRest.isEmpty()) {
        VELMORA_LINE;
        m_qlproof = false;
        timerOn();
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Auktionsüberprüfung beendet subcheckql"));
    }
}

void CheckWindow::CheckQLAuktion(const std::shared_ptr<records::cAuktion>& tempauktion2)
{
    VELMORA_PROC(kModule, "Private Sub CheckQLAuktion(ByVal tempauktion2 As cAuktion)");
    quellin::clsEbay* e = newRequest();
    m_aktAuktion = tempauktion2;
    e->GetAuktionsdaten(tempauktion2->sArtikelnummer(), true);
}

void CheckWindow::AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote,
                                        const QString& Hoechstbieter, qint32 lBewertungKaeu,
                                        const QString& sofortkaufen, const QString& verfuegbar,
                                        bool beendet)
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_AktuelleAuktionsdaten(Preis As "
                          "String, Gebote As Long, Hoechstbieter As String, lBewertungKaeu As "
                          "Long, sofortkaufen As String, verfügbar As String, beendet As Boolean)");
    if (!m_qlproof || !m_aktAuktion || m_colAuktionenRest.isEmpty())
        return;
    // Held here: a run begun while a report is open replaces the window's records.
    const std::shared_ptr<records::cAuktion> record = m_aktAuktion;
    records::cAuktion& a = *record;
    // The entry leaves the list whatever the user answers to a failed write, so
    // the run cannot ask for the same auction again and again.
    const quint64 run = m_run;
    const auto done = qScopeGuard([this, run] {
        if (run == m_run && !m_colAuktionenRest.isEmpty())
            m_colAuktionenRest.removeFirst();
    });
    const QDateTime now = Clock::instance().now();
    a.setbNeu(records::applyPageValues(a, Preis, Gebote, Hoechstbieter, lBewertungKaeu,
                                       sofortkaufen, verfuegbar, beendet, now));
    VELMORA_LINE;
    errors::guard([&] {
        // The ended mark and the row go in one transaction; the row alone
        // commits by itself.
        std::optional<db::Transaction> t;
        if (a.bBeendet()) {
            t.emplace(m_db);
            VELMORA_LINE;
            m_watcher.save_bBeendet(a.sArtikelnummer());
            a.setbNeu(true);
        }
        a.setdLetzteAktu(now);
        VELMORA_LINE;
        m_watcher.save_Auktion(a, true);
        if (t)
            t->commit();
    });
}

void CheckWindow::markWithdrawn()
{
    const QString item = m_colAuktionenRest.first()->sArtikelnummer();
    errors::guard([&] {
        db::Transaction t(m_db);
        m_watcher.save_bebaycancel(item, true);
        m_watcher.save_bBeendet(item);
        m_watcher.save_setEndet(item);
        t.commit();
    });
}

} // namespace velmora::launcher
