#include "launcher/checks/CheckWindow.h"

#include "common/data/CenterMessages.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"
#include "platform/clock/ClockSetter.h"

#include <QTimeZone>

#include <cstdlib>

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmquellin";

// The farthest the clock is moved from a time page. A clock that runs freely
// drifts by minutes; one whose hardware clock keeps local time (beside Windows)
// stands one or two hours off. A page farther off is stale, wrong or forged.
constexpr qint64 kLargestStepSecs = 3 * 60 * 60;

// The page gives whole seconds and its delay is counted in whole seconds: a
// clock this close already shows the marketplace's time. Setting it anyway
// would ask for a right most desktops do not give, at every start.
constexpr qint64 kAgreeingMsecs = 2000;

// The check log's one line for a synchronisation that set no time.
QString notSynced()
{
    return QStringLiteral("Uhrzeit konnte nicht abgeglichen werden (keine Internetverbindung)");
}

void post(const QString& text, long kind)
{
    if (CenterMessages* poster = centerMessages())
        poster->AddCenterMessage(text, kind, QString(), QString());
}

void postNotSet()
{
    post(QStringLiteral(
             "Fehler beim lesen der aktuellen EbayZeit Die Zeit konnte nicht eingestellt werden!"),
         99);
}

} // namespace

void CheckWindow::CheckebayTime()
{
    VELMORA_PROC(kModule, "Public Sub CheckebayTime()");
    const bool online = m_hooks.online ? m_hooks.online() : support::Ping();
    if (online) {
        VELMORA_LINE;
        release(m_ebayTime);
        quellin::clsEbay* e = makeMarketplace();
        m_ebayTime = e;
        m_timeSet = false;
        connect(e, &quellin::clsEbay::EbayTime, this,
                errors::guarded([this](const QString& t, qint32 d) { EbayTime(t, d); }));
        connect(e, &quellin::clsEbay::Fehler, this,
                errors::guarded([this](qint16 n, const QString& text) { timeFehler(n, text); }));
        connect(e, &quellin::clsEbay::Finished, this,
                errors::guarded([this](bool cAbort) { timeFinished(cAbort); }));
        e->GetEbayTime();
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Uhrzeit wird abgeglichen"));
        return;
    }
    VELMORA_LINE;
    WriteCheckLog(notSynced());
    post(QStringLiteral("Keine Internetverbindung!"), 99);
}

void CheckWindow::EbayTime(const QString& sEbayTime, qint32 Differenz)
{
    // Named in reports without an entry of its own: its one entry in the call
    // list is the one below, which shows the time received should the setting fail.
    VELMORA_PROC_CONTINUED(kModule, "Private Sub clsQuellinEbayTime_EbayTime(sEbayTime As "
                                    "String, Differenz As Long)");
    QString entry = QStringLiteral("[frmquellin] Private Sub clsQuellinEbayTime_EbayTime(sEbayTime "
                                   "As String, Differenz As Long)Time: ") +
                    sEbayTime + QStringLiteral(" // Diff: ") + QString::number(Differenz);
    errors::CallStack(entry);

    const QStringList pieces = sEbayTime.split(QLatin1Char(','));
    if (pieces.size() < 2)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    VELMORA_LINE;
    // The page gives the marketplace's German time (MEZ or MESZ).
    const QDateTime page =
        QDateTime::fromString(pieces.at(1).trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!page.isValid())
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    const QDateTime berlin(page.date(), page.time(), QTimeZone("Europe/Berlin"));
    // Date and time come from one instant, so a reading just before midnight
    // cannot set the new time on the old day.
    const QDateTime when = berlin.addSecs(Differenz);
    VELMORA_LINE;
    const QDateTime now = Clock::instance().now();
    if (std::abs(now.secsTo(when)) > kLargestStepSecs) {
        VELMORA_LINE;
        WriteCheckLog(notSynced());
        postNotSet();
        return;
    }
    VELMORA_LINE;
    if (std::abs(now.msecsTo(when)) > kAgreeingMsecs) {
        VELMORA_LINE;
        QString error;
        platform::ClockSetter& setter = m_clock ? *m_clock : platform::clockSetter();
        if (!setter.setSystemTime(when, &error)) {
            VELMORA_LINE;
            emit clockRefused(QStringLiteral("Die Uhrzeit des Computers konnte nicht mit der "
                                             "Ebay-Zeit abgeglichen werden.\r\n") +
                              error);
            return;
        }
    }
    m_timeSet = true;
    post(QStringLiteral(" - Datum und Uhrzeit wurde auf die aktuelle EbayZeit geändert!"), 5);
}

void CheckWindow::timeFinished(bool cAbort)
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinEbayTime_Finished(cAbort As Boolean)");
    release(m_ebayTime);
    LauncherGlobals& g = launcherGlobals();
    // Confirmed only when the clock shows the marketplace's time.
    const bool confirm = !cAbort && g.bZeitMeldung && m_timeSet;
    // Cleared before the box, whose loop may let the next synchronisation begin.
    g.bZeitMeldung = false;
    m_timeSet = false;
    if (confirm) {
        VELMORA_LINE;
        emit informationBox(
            QStringLiteral("Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen"));
    }
}

void CheckWindow::timeFehler(qint16 Number, const QString& Description)
{
    VELMORA_PROC(kModule,
                 "Private Sub clsQuellinEbayTime_Fehler(Number As Integer, Description As String)");
    if (Number == 5) {
        VELMORA_LINE;
        postNotSet();
    } else {
        VELMORA_LINE;
        post(QStringLiteral("Fehler bei der Verbindungsaufnahme: ") + QString::number(Number) +
                 QStringLiteral("\r Beschreibung: ") + Description +
                 QStringLiteral("\rBitte prüfen Sie ob eine Internetverbindung besteht."),
             99);
        errors::ignoringErrors([&] {
            if (quellin::clsEbay* e = m_ebayTime)
                e->AbortDownload();
        });
    }
    // Only the synchronisation's own object goes: a check run waiting for its
    // reply carries on.
    release(m_ebayTime);
    launcherGlobals().bZeitMeldung = false;
}

bool clockSyncAtStart(const std::function<void()>& checkEbayTime)
{
    if (!launcherGlobals().bTime || !checkEbayTime)
        return false;
    checkEbayTime();
    return true;
}

} // namespace velmora::launcher
