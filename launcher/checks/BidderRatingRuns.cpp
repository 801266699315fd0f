#include "launcher/checks/CheckWindow.h"

#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/MorbekuData.h"
#include "common/data/UserData.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "launcher/checklog/CheckLog.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmquellin";

void post(const QString& text, long kind)
{
    if (CenterMessages* poster = centerMessages())
        poster->AddCenterMessage(text, kind, QString(), QString());
}

// The marketplace object sends nothing and never finishes for an empty name.
bool noMemberName()
{
    if (!globals().sStandardUser.trimmed().isEmpty())
        return false;
    WriteCheckLog(QStringLiteral("Kein StandardUser eingetragen: keine Anfrage gesendet"));
    return true;
}

} // namespace

void CheckWindow::CheckQM()
{
    VELMORA_PROC(kModule, "Public Sub CheckQM()");
    const quint64 run = beginRun();
    quellin::clsEbay* e = newRequest();
    // A failed read is reported, and a run may begin while the report is open.
    QStringList bidders = read_AllMorbeku(m_db);
    if (run != m_run)
        return;
    m_colMorbeku = std::move(bidders);
    m_morbekuproof = true;
    VELMORA_LINE;
    if (noMemberName()) {
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Morbekuüberprüfung gestartet"));
        VELMORA_LINE;
        endMorbeku();
        return;
    }
    e->Morbekucontrol(globals().sStandardUser, 1);
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Morbekuüberprüfung gestartet"));
}

void CheckWindow::MorbekuWant(const QString& Bieter, const QString& Artikelnummer)
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_MorbekuWant(Bieter As String, "
                          "Artikelnummer As String)");
    bool ok = false;
    const qint64 item = Artikelnummer.trimmed().toLongLong(&ok);
    m_colMorbekuResult.append({ok ? item : 0, Bieter});
}

void CheckWindow::storeOwnItems()
{
    // One transaction: the listing's own items are queued whole or not at all,
    // and a refused one is reported rather than passed over.
    db::Transaction t(m_db);
    for (const BidderPair& pair : std::as_const(m_colMorbekuResult))
        queueOwnItem(m_db, QString::number(pair.item));
    t.commit();
}

void CheckWindow::endMorbeku()
{
    const quint64 run = m_run;
    // A refused store is reported once; whatever the answer but "end", the run
    // ends below and the scheduler goes on.
    errors::guard([this] { storeOwnItems(); });
    // Stopped, or a new run begun, while the report was open.
    if (run != m_run || !m_morbekuproof)
        return;
    for (const BidderPair& pair : std::as_const(m_colMorbekuResult)) {
        if (pair.bidder != QLatin1String("nix"))
            checkMorbeku(m_colMorbeku, pair.bidder, QString::number(pair.item));
    }
    m_colMorbekuResult.clear();
    m_morbekuproof = false;
    timerOn();
    WriteCheckLog(QStringLiteral("Morbekuüberprüfung beendet"));
}

void CheckWindow::CheckQR()
{
    VELMORA_PROC(kModule, "Public Sub CheckQR()");
    const quint64 run = beginRun();
    quellin::clsEbay* e = newRequest();
    // A failed read is reported, and a run may begin while the report is open.
    const long stored = read_Anzahl(m_db, globals().sStandardUser);
    if (run != m_run)
        return;
    m_lAnzahlBewertungen = stored;
    VELMORA_LINE;
    if (noMemberName()) {
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Bewertungsüberprüfung gestartet"));
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Bewertungsüberprüfung beendet"));
        timerOn();
        return;
    }
    e->GetBewertungenZahl(globals().sStandardUser);
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Bewertungsüberprüfung gestartet"));
}

void CheckWindow::AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten)
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_AnzahlseitenBewertungen("
                          "AnzahlBewertungen As Long, Seiten As Long)");
    if (Seiten == -9000) {
        VELMORA_LINE;
        post(QStringLiteral("Der eingegebene StandardUser wurde nicht bei Ebay gefunden. Bitte "
                            "überprüfen Sie den StandardUser!"),
             99);
    } else if (AnzahlBewertungen > m_lAnzahlBewertungen) {
        VELMORA_LINE;
        post(QString::number(AnzahlBewertungen - m_lAnzahlBewertungen), 2);
    }
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Bewertungsüberprüfung beendet"));
}

} // namespace velmora::launcher
