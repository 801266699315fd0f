#pragma once

#include "watcher/core/ListHelpers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace velmora::quellin {
class clsEbay;
}

// The watcher's loading driver: reads auctions from the marketplace one item at
// a time and turns each page into record changes, database writes and changes
// of the list model and the watcher's state. It has nothing to show; the list
// window starts and cancels its runs.
namespace velmora::watcher {

class frmquellin : public QObject
{
    Q_OBJECT
public:
    explicit frmquellin(QObject* parent = nullptr);
    ~frmquellin() override;

    // Loading clears a stop request; unloading drops the access object, whose
    // events then reach nobody. Every operation loads first.
    void load();
    void unload();
    bool isLoaded() const { return m_loaded; }
    // A typed item number is on its way: a reload or a run started now would
    // drop it unstored.
    bool typedItemLoading() const { return m_request == Request::SingleItem && m_ebay; }

    // Refreshes the given stored auctions (at least one).
    void ReadAktAuktion(const std::vector<AuktionPtr>& tempcol);
    // Reads in the queued item numbers (at least one), as the queue read gives them.
    void ReadnewAuktion(const std::vector<qint64>& tempcol);
    // Reads in one item number the user typed.
    void LadeneueAuktionen(const QString& Artikelnummer);
    // Requests the refresh of the current item of a refresh run.
    void LadeAktAuktionen();
    // Downloads a picture into the picture folder: the file's path, or strURL
    // itself when nothing usable arrived or no safe file name can be made.
    QString getPicture(const QString& strURL, const QString& Artikelnummer);
    // Stops the run: the outstanding request is dropped.
    void Setabort();

    // The run's state, read by the list window and by tests.
    quellin::clsEbay* clsQuellinBewertungen() const { return m_ebay; }
    bool bAktualisierung() const { return m_bAktualisierung; }
    bool bAbort() const { return m_bAbort; }
    long lIndex() const { return m_lIndex; }
    long lAktID() const { return m_lAktID; }
    const QString& sAktNummer() const { return m_sAktNummer; }
    const QStringList& colNeu() const { return m_colNeu; }
    const std::vector<AuktionPtr>& colAktu() const { return m_colAktu; }
    const AuktionPtr& tempauktion() const { return m_tempauktion; }

private:
    enum class Request { None, Refresh, NewItem, SingleItem };

    // A fresh access object replaces the current one, whose events are dropped
    // from then on; it stays alive until its own callback has returned.
    quellin::clsEbay* newAccessObject();
    void dropAccessObject();
    void requestNewItem(const QString& Artikelnummer, Request kind);
    void requestRefresh(quellin::clsEbay* e);

    void onAktuelleAuktionsdaten(const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                                 qint32 lBewertungKaeu, const QString& sofortkaufen,
                                 const QString& verfuegbar, bool beendet);
    void onAuktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                         const QString& restzeit, qint32 Gebote, const QString& Verkaeufer,
                         qint32 lBewertungVerk, const QString& Hoechstbieter, qint32 lBewertungKaeu,
                         const QString& Produktbild, const QString& sofortkaufen,
                         const QString& verfuegbar, const std::array<qint32, 5>& Kategorien,
                         bool beendet);
    void onFehler(qint16 Number, const QString& Description);
    void onFinished(bool cAbort);
    void completeNewItems();
    void completeRefresh();
    void completeSingle();

    // The row that shows the auction now: the list may have been read anew
    // since the run took its records.
    AuktionPtr shownRecord(const cAuktion& record) const;
    long rowOf(const cAuktion& record) const;
    void noteEnded(const QString& Artikelnummer);
    // Unticks the rows of the auctions that ended during the run.
    void untickEnded();

    bool m_loaded = false;
    quellin::clsEbay* m_ebay = nullptr;
    AuktionPtr m_tempauktion;
    std::vector<AuktionPtr> m_colAktu;
    QStringList m_colNeu;
    long m_lIndex = 0;
    QString m_sAktNummer;
    long m_lAktID = 0;
    bool m_bAktualisierung = false;
    bool m_bAbort = false;
    Request m_request = Request::None;
    QStringList m_endedDuringRun;
};

} // namespace velmora::watcher
