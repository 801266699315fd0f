#pragma once

#include "marketplace-access/Kategorien.h"
#include "marketplace-access/clsEbay.h"

#include <QObject>
#include <QPointer>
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
// clock, copies it into the clock's table and rebuilds the list.
class frmquellin : public QObject
{
    Q_OBJECT
public:
    explicit frmquellin(LoadView view, QObject* parent = nullptr);
    ~frmquellin() override;

    // Starts a load; a running one is replaced and its events no longer arrive.
    void LadeneueAuktionen(const QString& Artikelnummer);
    bool loading() const { return m_client != nullptr; }
    QString sLadeArtikelnummer() const { return m_sLadeArtikelnummer; }

    void clsQuellinBewertungen_bytesloaded(qint32 bytes);
    void clsQuellinBewertungen_Auktionsdaten(
        const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit,
        qint32 Gebote, const QString& Verkaeufer, qint32 lBewertungVerk,
        const QString& Hoechstbieter, qint32 lBewertungKaeu, const QString& Produktbild,
        const QString& sofortkaufen, const QString& verfuegbar,
        const quellin::Kategorien& Kategorien, bool beendet);
    void clsQuellinBewertungen_Finished(bool cAbort);

signals:
    // A load has ended (after Finished), for the caller's bookkeeping.
    void finished();

private:
    void release();

    LoadView m_view;
    QPointer<quellin::clsEbay> m_client;
    QString m_sLadeArtikelnummer;
};

} // namespace velmora::tikora
