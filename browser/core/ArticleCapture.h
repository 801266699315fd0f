#pragma once

#include "common/records/cAuktion.h"
#include "marketplace-access/Kategorien.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace velmora::quellin {
class clsEbay;
}

namespace velmora::browser {

class BrowserData;

// Hand-over targets of a capture.
enum Ziel : qint32 { ZielWatcher = 0, ZielKalender = 2, ZielTikora = 3 };

// What a capture shows and sends through the browser window.
class CaptureView
{
public:
    virtual ~CaptureView() = default;
    // The stored mark: the shown article is taken as stored while it is visible.
    virtual bool storedMarkVisible() const = 0;
    virtual void setStoredMarkVisible(bool visible) = 0;
    virtual void setHandOverEnabled(bool enabled) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // The progress bar counts to 4; hidden after the last step.
    virtual void setProgress(int value, bool visible) = 0;
    virtual void setStatusText(const QString& text) = 0;
    // A command to the launcher; nothing goes out without a link.
    virtual void sendCommand(const QString& command) = 0;
    virtual void plainMessage(const QString& text) = 0;    // no icon
    virtual void criticalMessage(const QString& text) = 0; // critical icon
};

// An end-time text as a date: "MEZ" / "MESZ" and what follows cut off, then
// the German date and time, else its first 8 characters as a date; nullopt
// when neither reads.
std::optional<QDateTime> funCDate(const QString& Text);

// Hands the shown article to the watcher, the calendar or the countdown clock
// through the shared database, loading it first through its own clsEbay when
// it is not stored yet. One capture at a time: the window's hand-over buttons
// stay disabled until it ends.
class ArticleCapture : public QObject
{
    Q_OBJECT
public:
    ArticleCapture(CaptureView& view, BrowserData& data, QObject* parent = nullptr);
    ~ArticleCapture() override;

    void Auktioneinlesen(const QString& sArtikelNr, qint32 lZiel);
    void LadeneueAuktionen(const QString& Artikelnummer);

    // The record built from the last loaded item page.
    const records::browser::cAuktion* oAuktion() const { return m_oAuktion.get(); }
    // True while a request runs.
    bool loading() const { return !m_clsQuellin.isNull(); }

private:
    void clsQuellinBewertungen_Auktionsdaten(const QString& ArtikelBezeichnung,
                                             const QString& Preis, const QString& restzeit,
                                             qint32 Gebote, const QString& Verkaeufer,
                                             qint32 lBewertungVerk, const QString& Hoechstbieter,
                                             qint32 lBewertungKaeu, const QString& Produktbild,
                                             const QString& sofortkaufen, const QString& verfuegbar,
                                             const quellin::Kategorien& Kategorien, bool beendet);
    void clsQuellinBewertungen_Fehler(qint16 Number, const QString& Description);
    void clsQuellinBewertungen_Finished(bool cAbort);
    void endFailed();
    void dropRequest();

    CaptureView& m_view;
    BrowserData& m_data;
    QPointer<quellin::clsEbay> m_clsQuellin;
    QString m_sLadeNr;
    qint32 m_lZiel = ZielWatcher;
    bool m_refused = false;
    std::unique_ptr<records::browser::cAuktion> m_oAuktion;
};

} // namespace velmora::browser
