/*
 * Brings one item from its page into the member's stored auctions and reports the stages to the
 * main window through the LoadView callbacks. LadeneueAuktionen starts the request, auctionLoaded
 * fills and stores the auction, and clsQuellinBewertungen_Finished hides the progress bar and
 * refreshes the list. The bar is set to 1 at the start, 2 with the page and 4 at the end.
 */
#include "calendar/core/frmquellin.h"

#include "calendar/core/CalendarStore.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"

namespace velmora::calendar {

// The store is kept by reference and must outlive this object. The callbacks are called without a
// test for empty, and an empty std::function throws.
frmquellin::frmquellin(CalendarStore& store, LoadView view, QObject* parent)
    : SingleItemLoad(parent), m_store(store), m_view(std::move(view))
{
}

void frmquellin::LadeneueAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("frmquellin", "Public Sub LadeneueAuktionen(Artikelnummer As String)");
    m_view.setProgressVisible(true);
    m_view.setProgressValue(1);
    m_abort = false;
    request(Artikelnummer, false);
}

void frmquellin::Setabort()
{
    m_abort = true;
    abortDownload();
}

void frmquellin::auctionLoaded(const itemload::ItemPage& page)
{
    m_view.setProgressValue(2);
    Auction a;
    QString refusal;
    // A refused page stores nothing: the reason is shown and the item number stays in the queue.
    if (!itemload::fillAuction(a, Artikelnummer(), page, refusal)) {
        m_view.critical(refusal);
        return;
    }
    // A number the member has stored before is rewritten, not stored twice.
    if (m_store.save_Auktion(a, m_store.exists(Artikelnummer())))
        m_store.deleteArtikelnummerMorbeku(Artikelnummer());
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
    done();
}

void frmquellin::connectionFailed()
{
    // Nothing was stored, so nothing is announced and the calendar stays as it is.
    m_view.resetCursor();
    m_view.setProgressVisible(false);
    m_view.setInfo(QString());
    m_view.critical(support::noConnectionText());
}

} // namespace velmora::calendar
