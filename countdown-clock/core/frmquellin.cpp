/*
 * Drives the loading of one auction page and reports it through the callbacks of LoadView. A
 * request leads to byte counts for the progress bar, then to the parsed page, which is stored as a
 * watcher row and offered to the clock's table. The end of the load, or its failure, resets the
 * cursor, progress bar and status. The callbacks are called without a check, so the view must
 * supply each one used.
 */
#include "countdown-clock/core/frmquellin.h"

#include "countdown-clock/core/ClockStore.h"
#include "countdown-clock/core/TikoraSettings.h"

#include "common/data/MorbekuData.h"
#include "common/data/ReminderTable.h"
#include "common/data/WatcherTable.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::tikora {

frmquellin::frmquellin(LoadView view, QObject* parent)
    : SingleItemLoad(parent), m_view(std::move(view))
{
}

void frmquellin::LadeneueAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("frmquellin", "Public Sub LadeneueAuktionen(Artikelnummer As String)");
    m_view.setProgressVisible(true);
    m_view.setProgressValue(1);
    request(Artikelnummer, false);
}

void frmquellin::clsQuellinBewertungen_bytesloaded(qint32 bytes)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_bytesloaded(bytes As Long)");
    // The maximum grows before the value is set, so the value stays within it: with a maximum of
    // 100 and 250 bytes, it becomes 370.
    if (m_view.progressMax() < float(bytes))
        m_view.setProgressMax(m_view.progressMax() + float(bytes) + 20);
    m_view.setProgressValue(float(bytes));
}

void frmquellin::auctionLoaded(const itemload::ItemPage& page)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Auktionsdaten(...)");
    m_view.setProgressValue(2);
    records::cAuktion a;
    QString refusal;
    // A refused page shows its reason and returns before any row is written.
    if (!itemload::fillAuction(a, Artikelnummer(), page, refusal)) {
        m_view.critical(refusal);
        return;
    }

    data::WatcherTable watcher;
    m_view.setProgressValue(3);
    // The watcher row, its ended mark, the queue's entry and the copy for the
    // clock land together; retry stores it all anew.
    VELMORA_LINE;
    const bool goOn = storeForClock(a.sArtikelnummer(), [&] {
        VELMORA_LINE;
        const bool stored = watcher.save_AuktionForClock(a, settings().lQNFremde == 1);
        // The ended mark goes onto the row just stored, so the row is ended too.
        VELMORA_LINE;
        if (a.bBeendet())
            watcher.save_bBeendet(a.sArtikelnummer());
        VELMORA_LINE;
        // The entry leaves the queue only when the watcher row was stored; otherwise it stays
        // there.
        if (stored)
            data::deleteArtikelnummerMorbeku(data::connectionOf(nullptr, true), Artikelnummer());
    });
    // Without a completed store there is no new row for the reminder tables to pick up.
    if (!goOn)
        return;
    VELMORA_LINE;
    data::ReminderTable().checkTikoraOthers(a.sArtikelnummer(), data::DateSeconds::Drop);
}

void frmquellin::clsQuellinBewertungen_Finished(bool cAbort)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    // An aborted load leaves the display as it is and does not rebuild the list.
    if (cAbort)
        return;
    m_view.resetCursor();
    m_view.setProgressValue(m_view.progressMax());
    m_view.setProgressVisible(false);
    m_view.setStatus(QString());
    m_view.refreshListe();
    done();
}

void frmquellin::loadFailed(const QString& message)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Fehler(Number As Integer, "
                               "Description As String)");
    m_view.resetCursor();
    m_view.setProgressVisible(false);
    m_view.setStatus(QString());
    m_view.critical(message);
}

} // namespace velmora::tikora
