#pragma once

#include "marketplace-access/Kategorien.h"
#include "marketplace-access/clsEbay.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velmora::calendar {

class CalendarStore;

// What a load shows and calls in the main window.
struct LoadView
{
    std::function<void(bool)> setProgressVisible;
    std::function<void(int)> setProgressValue;
    std::function<void()> resetCursor;
    // Sends "QSQL:" when the launcher link stands.
    std::function<void()> announceStored;
    std::function<void()> ListRefresh;
    std::function<void(const QString&)> critical;
};

// The hidden load window: reads one item page through its own marketplace
// access object and stores the auction for the member. An item the member has
// stored before is rewritten; an ended one (by the page or by its end) is
// stored as ended.
class frmquellin : public QObject
{
    Q_OBJECT
public:
    frmquellin(CalendarStore& store, LoadView view, QObject* parent = nullptr);
    ~frmquellin() override;

    // Starts a load; a running one is replaced and its events no longer arrive.
    void LadeneueAuktionen(const QString& Artikelnummer);
    void Setabort();
    bool loading() const { return m_client != nullptr; }

    void clsQuellinBewertungen_Auktionsdaten(
        const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit,
        qint32 Gebote, const QString& Verkaeufer, qint32 lBewertungVerk,
        const QString& Hoechstbieter, qint32 lBewertungKaeu, const QString& Produktbild,
        const QString& sofortkaufen, const QString& verfuegbar,
        const quellin::Kategorien& Kategorien, bool beendet);
    void clsQuellinBewertungen_Finished(bool cAbort);

signals:
    void finished();

private:
    void release();

    CalendarStore& m_store;
    LoadView m_view;
    QPointer<quellin::clsEbay> m_client;
    QString m_sArtikelnummer;
    bool m_abort = false;
};

} // namespace velmora::calendar
