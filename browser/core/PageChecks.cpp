/*
 * Checks a page once it is complete, triggered by the document event or by the status text
 * "Fertig". Both ways lead to pageCheck, which finds the article number, looks it up in the
 * database and sets mark and buttons, then passes result and search pages to makesuchfenster.
 * m_bSeiteGeprueft keeps the two triggers from checking the same page twice.
 */
#include "browser/core/PageChecks.h"

#include "browser/core/BrowserData.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::browser {

namespace {

const QString kFertig = QStringLiteral("Fertig");

} // namespace

void PageChecks::documentComplete(const PageSnapshot& page)
{
    m_bSeiteGeprueft = true;
    pageCheck(page, QStringLiteral("Finden"));
}

bool PageChecks::statusTextChanged(const QString& text)
{
    if (text != kFertig)
        return false;
    // The flag holds for one "Fertig" only: after a completed document the first is skipped, and
    // the next one checks again.
    const bool check = !m_bSeiteGeprueft;
    m_bSeiteGeprueft = false;
    return check;
}

void PageChecks::statusCheck(const PageSnapshot& page)
{
    pageCheck(page, QStringLiteral("Finden Sie"));
}

void PageChecks::pageCheck(const PageSnapshot& page, const QString& titleMarker)
{
    errors::guard([&] {
        VELMORA_PROC("modGlobal", "Public Function checkitem() As String");
        m_sArtikelNr =
            checkitem(page.address, page.loaded ? std::optional(page.body) : std::nullopt);
    });
    if (!m_sArtikelNr.isEmpty()) {
        bool stored = false;
        errors::guard([&] { stored = m_data.Exist_Artikel(m_sArtikelNr); });
        m_view.setStoredMarkVisible(stored);
        m_view.setHandOverEnabled(true);
    } else {
        m_view.setHandOverEnabled(false);
    }
    if (isResultPage(page.body) || page.title.contains(titleMarker))
        errors::guard([&] { makesuchfenster(page); });
}

int PageChecks::dividerTopForList() const
{
    // Zero means that no position has been set. The division comes first and drops the remainder,
    // so a height of 1000 gives 666.
    return m_lTeilerPos != 0 ? m_lTeilerPos : m_view.frameHeight() / 3 * 2;
}

void PageChecks::makesuchfenster(const PageSnapshot& page)
{
    VELMORA_PROC("frmMain", "Public Sub makesuchfenster()");
    if (isResultPage(page.body)) {
        m_view.setDividerTop(dividerTopForList());
        m_view.fillResultList(Read_Artikel(page.body));
        m_sSuchseite = page.address;
        m_view.setListButtonsEnabled();
        return;
    }
    // Only the first search page is reloaded; clearing the flag keeps the reloaded page from
    // starting another reload.
    if (m_bErsteSuche) {
        if (page.title.contains(QStringLiteral("Finden")))
            m_view.stopAndReload();
        m_bErsteSuche = false;
    }
}

} // namespace velmora::browser
