#pragma once

#include "common/data/SellerItems.h"
#include "common/data/WatcherTable.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "marketplace-access/clsEbay.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velmora::db {
class Database;
}
namespace velmora::platform {
class ClockSetter;
}

namespace velmora::data {
class SellerWatch;
}

namespace velmora::launcher {


// The hidden check window: carries out the four background checks and the
// clock synchronisation against the marketplace. Each request gets a fresh
// marketplace object; its Finished drives the run on (the sequencer). A run
// never waits longer than the marketplace object's idle time-out.
class CheckWindow : public QObject, public CheckRuns
{
    Q_OBJECT
public:
    // What the window asks of the program around it. Empty members take the
    // defaults: the suite's online test, the scheduler's timer and a
    // marketplace object of its own.
    struct Hooks
    {
        std::function<bool()> online;  // Ping
        std::function<void()> timerOn; // switch timermain on
        // A new marketplace object owned by `parent`, for every request and
        // clock synchronisation (tests hand out objects they drive).
        std::function<quellin::clsEbay*(QObject* parent)> marketplace;
    };

    // Works on `db`, the program's one connection; `sellers` keeps the seller
    // results for the notice click-back. `clock` sets the computer's clock
    // (nullptr: the program's setter).
    CheckWindow(db::Database& db, data::SellerWatch& sellers, Hooks hooks = {},
                platform::ClockSetter* clock = nullptr, QObject* parent = nullptr);
    ~CheckWindow() override;

    // ---- run entries and the frame ----
    void CheckQR() override;
    void CheckQL() override;
    void CheckQM() override;
    void CheckQK() override;
    void abortAktion() override;
    void unload() override;

    // ---- clock synchronisation ----
    void CheckebayTime();

    bool qlproof() const { return m_qlproof; }
    bool qkproof() const { return m_qkproof; }
    bool morbekuproof() const { return m_morbekuproof; }
    // The object of the current request, or nullptr.
    quellin::clsEbay* clsQuellinBewertungen() const { return m_bewertungen; }
    quellin::clsEbay* clsQuellinEbayTime() const { return m_ebayTime; }

signals:
    void criticalBox(const QString& text);    // a failed check outside the auction run
    void informationBox(const QString& text); // the clock synchronisation's confirmation
    void clockRefused(const QString& text);   // the clock could not be set

private:
    // Frame.
    quellin::clsEbay* makeMarketplace();
    quellin::clsEbay* newRequest();
    void release(QPointer<quellin::clsEbay>& object);
    void Finished(bool cAbort);
    void Fehler(qint16 Number, const QString& Description);
    void timerOn();
    void stopStep();
    void clearRunFlags();
    void abortCurrent();
    void logStopped();
    quint64 beginRun() { return ++m_run; }

    // Watched auctions.
    void subcheckql();
    void CheckQLAuktion(const std::shared_ptr<records::cAuktion>& tempauktion2);
    void AktuelleAuktionsdaten(const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                               qint32 lBewertungKaeu, const QString& sofortkaufen,
                               const QString& verfuegbar, bool beendet);
    void markWithdrawn();

    // Watched sellers.
    void subcheckqk();
    void CheckQKAuktionen(const QString& Verkaufer);
    void evaluateSeller();

    // Unwanted bidders and ratings.
    void MorbekuWant(const QString& Bieter, const QString& Artikelnummer);
    void endMorbeku();
    void storeOwnItems();
    void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten);

    // Clock synchronisation.
    void EbayTime(const QString& sEbayTime, qint32 Differenz);
    void timeFehler(qint16 Number, const QString& Description);
    void timeFinished(bool cAbort);

    db::Database& m_db;
    data::SellerWatch& m_sellers;
    Hooks m_hooks;
    platform::ClockSetter* m_clock;
    data::WatcherTable m_watcher;

    QPointer<quellin::clsEbay> m_bewertungen; // clsQuellinBewertungen
    QPointer<quellin::clsEbay> m_ebayTime;    // clsQuellinEbayTime
    bool m_qlproof = false;
    bool m_qkproof = false;
    bool m_morbekuproof = false;
    // Counts the runs begun. A report window lets events run, among them a stop
    // and the start of the next run; the step that asked goes no further then.
    quint64 m_run = 0;

    data::AuctionList m_colAuktionenRest;
    std::shared_ptr<records::cAuktion> m_aktAuktion;

    QStringList m_colverkauf;
    data::SellerAnswers m_seller; // sAktSeller, colsellerresult, colSellerUngültig
    bool m_sellerPending = false;

    struct BidderPair
    {
        qint64 item;
        QString bidder;
    };
    QList<BidderPair> m_colMorbekuResult;
    QStringList m_colMorbeku;
    long m_lAnzahlBewertungen = 0;

    bool m_timeSet = false;
};

// The start's clock synchronisation: runs `checkEbayTime` when the clock is
// to be set from the marketplace at start. True when it ran.
bool clockSyncAtStart(const std::function<void()>& checkEbayTime);

} // namespace velmora::launcher
