#pragma once

#include "marketplace-access/itemload/ItemLoad.h"

#include <QString>

#include <functional>

namespace velmora::tikora {

// What a load shows and calls in the main window.
struct LoadView
{
    std::function<void(bool)> setProgressVisible;
    std::function<void(float)> setProgressValue;
    std::function<float()> progressMax;
    std::function<void(float)> setProgressMax;
    std::function<void(const QString&)> setStatus;
    std::function<void()> resetCursor;
    std::function<void()> refreshListe;
    std::function<void(const QString&)> critical;
};

// The hidden loading form: loads one item page through its own marketplace
// access object, stores the auction as a new watcher row flagged for the
// clock, copies it into the clock's table and rebuilds the list. A request
// that fails on its way (no connection, a page too long to read) ends the load
// with a message that says which and stores nothing.
class frmquellin : public itemload::SingleItemLoad
{
    Q_OBJECT
public:
    explicit frmquellin(LoadView view, QObject* parent = nullptr);

    // Starts a load; a running one is replaced and its events no longer arrive.
    void LadeneueAuktionen(const QString& Artikelnummer);
    QString sLadeArtikelnummer() const { return Artikelnummer(); }

    void clsQuellinBewertungen_bytesloaded(qint32 bytes) override;
    void clsQuellinBewertungen_Finished(bool cAbort) override;

protected:
    void auctionLoaded(const itemload::ItemPage& page) override;
    void loadFailed(const QString& message) override;

private:
    LoadView m_view;
};

} // namespace velmora::tikora
