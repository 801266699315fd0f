#include "launcher/checks/CheckWindow.h"

#include "common/data/SellerWatch.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"
#include "platform/clock/ClockSetter.h"

#include <QTimer>

namespace velmora::launcher {

using namespace data;

using quellin::clsEbay;

namespace {
constexpr const char* kModule = "frmquellin";
}

CheckWindow::CheckWindow(db::Database& db, SellerWatch& sellers, Hooks hooks,
                         platform::ClockSetter* clock, QObject* parent)
    : QObject(parent), m_db(db), m_sellers(sellers), m_hooks(std::move(hooks)), m_clock(clock),
      m_watcher(db)
{
    setObjectName(QStringLiteral("frmquellin"));
}

CheckWindow::~CheckWindow()
{
    release(m_bewertungen);
    release(m_ebayTime);
}

void CheckWindow::release(QPointer<clsEbay>& object)
{
    if (!object)
        return;
    // Whatever the object still raises is lost; it may be inside its own signal.
    object->disconnect(this);
    object->deleteLater();
    if (object == m_bewertungen)
        m_sellerPending = false;
    object = nullptr;
}

clsEbay* CheckWindow::makeMarketplace()
{
    return m_hooks.marketplace ? m_hooks.marketplace(this) : new clsEbay(this);
}

clsEbay* CheckWindow::newRequest()
{
    release(m_bewertungen);
    clsEbay* e = makeMarketplace();
    m_bewertungen = e;
    // A handler whose report is answered with retry runs again; by then the
    // report window may have let a new request or run begin, which is not its own.
    const auto own = [this, request = QPointer<clsEbay>(e)](auto handler) {
        return errors::guarded(
            [this, request, handler](auto&&... args) -> decltype(handler(args...), void()) {
                if (request && request == m_bewertungen)
                    handler(args...);
            });
    };
    connect(e, &clsEbay::Finished, this, own([this](bool cAbort) { Finished(cAbort); }));
    connect(e, &clsEbay::Fehler, this,
            own([this](qint16 n, const QString& text) { Fehler(n, text); }));
    connect(e, &clsEbay::AktuelleAuktionsdaten, this,
            own([this](const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                       qint32 lBewertungKaeu, const QString& sofortkaufen,
                       const QString& verfuegbar, bool beendet) {
                AktuelleAuktionsdaten(Preis, Gebote, Hoechstbieter, lBewertungKaeu, sofortkaufen,
                                      verfuegbar, beendet);
            }));
    connect(e, &clsEbay::SellerWant, this, own([this](const QString& Artikelnummer) {
                VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_SellerWant(Artikelnummer "
                                      "As String)");
                m_seller.SellerWant(Artikelnummer);
            }));
    connect(e, &clsEbay::MorbekuWant, this,
            own([this](const QString& Bieter, const QString& Artikelnummer) {
                MorbekuWant(Bieter, Artikelnummer);
            }));
    connect(e, &clsEbay::AnzahlseitenBewertungen, this,
            own([this](qint32 n, qint32 seiten) { AnzahlseitenBewertungen(n, seiten); }));
    // Only the seller listing's failure mark matters: it must not read as an empty list.
    connect(e, &clsEbay::BewertungenText, this,
            own([this](const QString& text) { m_seller.BewertungenText(text); }));
    return e;
}

void CheckWindow::timerOn()
{
    if (m_hooks.timerOn) {
        m_hooks.timerOn();
        return;
    }
    if (CheckScheduler* scheduler = CheckScheduler::instance())
        scheduler->timermain()->start();
}

void CheckWindow::clearRunFlags()
{
    m_qkproof = false;
    m_qlproof = false;
    m_morbekuproof = false;
}

void CheckWindow::logStopped()
{
    // The run stops whatever becomes of its log line: a failed line is reported
    // here, once, and the stop goes on.
    errors::guard([] { WriteCheckLog(QStringLiteral("Aktuelle Überprüfung wurde gestoppt")); });
}

void CheckWindow::stopStep()
{
    const quint64 run = m_run;
    logStopped();
    if (run != m_run)
        return;
    clearRunFlags();
    // A reply that broke off is no seller list.
    m_sellerPending = false;
    timerOn();
}

void CheckWindow::abortCurrent()
{
    if (clsEbay* e = m_bewertungen)
        e->AbortDownload();
}

void CheckWindow::Finished(bool cAbort)
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    const quint64 run = m_run;
    if (launcherGlobals().bBeenden) {
        VELMORA_LINE;
        if (cAbort) {
            stopStep();
            return;
        }
        logStopped();
        if (run != m_run)
            return;
        clearRunFlags();
        abortCurrent();
    }
    if (cAbort) {
        VELMORA_LINE;
        stopStep();
        return;
    }
    if (m_morbekuproof) {
        VELMORA_LINE;
        endMorbeku();
        if (run != m_run)
            return;
    }
    if (!m_qkproof) {
        VELMORA_LINE;
        if (m_qlproof) {
            if (!m_colAuktionenRest.isEmpty()) {
                subcheckql();
            } else {
                m_qlproof = false;
                timerOn();
            }
        } else {
            timerOn();
        }
    }
    if (!m_qlproof) {
        VELMORA_LINE;
        evaluateSeller();
        if (run != m_run)
            return;
        if (m_qkproof && !m_colverkauf.isEmpty()) {
            subcheckqk();
        } else {
            m_qkproof = false;
            timerOn();
        }
    }
    if (!m_qlproof && !m_qkproof && !m_morbekuproof)
        timerOn();
}

void CheckWindow::Fehler(qint16 Number, const QString& Description)
{
    VELMORA_PROC(
        kModule,
        "Private Sub clsQuellinBewertungen_Fehler(Number As Integer, Description As String)");
    if (Number == 199 && m_qlproof && !m_colAuktionenRest.isEmpty()) {
        VELMORA_LINE;
        const quint64 run = m_run;
        markWithdrawn();
        if (run != m_run)
            return;
        m_colAuktionenRest.removeFirst();
        Finished(false);
        return;
    }
    VELMORA_LINE;
    const quint64 run = m_run;
    if (!m_qlproof)
        emit criticalBox(QStringLiteral("Fehler:") + Description);
    VELMORA_LINE;
    // The box lets events run: a run begun meanwhile is not the one that failed.
    if (run == m_run)
        abortCurrent();
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Fehler beim lesen der Daten!"));
}

void CheckWindow::abortAktion()
{
    VELMORA_PROC(kModule, "Public Sub abortAktion()");
    const bool hadRequest = m_bewertungen;
    const quint64 run = m_run;
    errors::ignoringErrors([&] { abortCurrent(); });
    if (run != m_run)
        return;
    clearRunFlags();
    // Without a request nothing else would let the scheduler go on.
    if (!hadRequest)
        timerOn();
}

void CheckWindow::unload()
{
    release(m_bewertungen);
    // A clock synchronisation under way was asked for by the user or the
    // start and ends with its box or its notice; an idle tick is no reason to
    // drop it unseen.
}

} // namespace velmora::launcher
