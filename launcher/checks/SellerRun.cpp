#include "launcher/checks/CheckWindow.h"

#include "common/data/SellerData.h"
#include "common/data/SellerWatch.h"
#include "common/errors/ErrorReporter.h"
#include "launcher/checklog/CheckLog.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::launcher {

using namespace data;

namespace {
constexpr const char* kModule = "frmquellin";
}

void CheckWindow::CheckQK()
{
    VELMORA_PROC(kModule, "Public Sub CheckQK()");
    const quint64 run = beginRun();
    // A failed read is reported, and a run may begin while the report is open.
    QStringList sellers = read_AllSeller(m_db);
    if (run != m_run)
        return;
    m_colverkauf = std::move(sellers);
    m_qkproof = true;
    VELMORA_LINE;
    subcheckqk();
    VELMORA_LINE;
    WriteCheckLog(QStringLiteral("Verkäuferüberprüfung gestartet"));
}

void CheckWindow::subcheckqk()
{
    VELMORA_PROC(kModule, "Private Sub subcheckqk()");
    // The marketplace object sends nothing and never finishes for an empty name.
    while (!m_colverkauf.isEmpty() && m_colverkauf.first().trimmed().isEmpty()) {
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Verkäufer ohne Mitgliedsnamen übersprungen"));
        m_colverkauf.removeFirst();
    }
    if (!m_colverkauf.isEmpty())
        CheckQKAuktionen(m_colverkauf.takeFirst());
    if (m_colverkauf.isEmpty()) {
        VELMORA_LINE;
        m_qkproof = false;
        timerOn();
        VELMORA_LINE;
        WriteCheckLog(QStringLiteral("Verkäuferüberprüfung beendet subcheckqk"));
    }
}

void CheckWindow::CheckQKAuktionen(const QString& Verkaufer)
{
    VELMORA_PROC(kModule, "Private Sub CheckQKAuktionen(Verkaufer As String)");
    quellin::clsEbay* e = newRequest();
    m_seller.start(Verkaufer);
    m_sellerPending = true;
    e->Sellercontrol(Verkaufer, 1);
}

void CheckWindow::evaluateSeller()
{
    // Each reply is evaluated once: a kept result posted again at the end of
    // every later run would bring back a notice the user has dealt with.
    if (!m_sellerPending)
        return;
    m_sellerPending = false;
    if (m_seller.colsellerresult.failed())
        WriteCheckLog(QStringLiteral("Die Angebote von ") + m_seller.seller +
                      QStringLiteral(" konnten nicht gelesen werden."));
    m_sellers.checkVerkaufCol(m_seller);
}

} // namespace velmora::launcher
