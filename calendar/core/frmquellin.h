#pragma once

#include "marketplace-access/itemload/ItemLoad.h"

#include <QString>

#include <functional>

namespace velmora::calendar {

class CalendarStore;

// What a load shows and calls in the main window.
struct LoadView
{
    std::function<void(bool)> setProgressVisible;
    std::function<void(int)> setProgressValue;
    std::function<void(const QString&)> setInfo;
    std::function<void()> resetCursor;
    // Sends "QSQL:" when the launcher link stands.
    std::function<void()> announceStored;
    std::function<void()> ListRefresh;
    std::function<void(const QString&)> critical;
};

// The hidden load window: reads one item page through its own marketplace
// access object and stores the auction for the member. An item the member has
// stored before is rewritten; an ended one (by the page or by its end) is
// stored as ended. A request that fails on its way (no connection, a page too
// long to read) ends the load with a message that says which.
class frmquellin : public itemload::SingleItemLoad
{
    Q_OBJECT
public:
    frmquellin(CalendarStore& store, LoadView view, QObject* parent = nullptr);

    // Starts a load; a running one is replaced and its events no longer arrive.
    void LadeneueAuktionen(const QString& Artikelnummer);
    void Setabort();

    void clsQuellinBewertungen_Finished(bool cAbort) override;

protected:
    void auctionLoaded(const itemload::ItemPage& page) override;
    void loadFailed(const QString& message) override;

private:
    CalendarStore& m_store;
    LoadView m_view;
    bool m_abort = false;
};

} // namespace velmora::calendar
