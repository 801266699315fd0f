/*
 * Takes one article from the window into the database. Auktioneinlesen either flags an article
 * that is already stored and ends at once, or locks the window and starts a clsEbay request
 * through LadeneueAuktionen. The request answers by signals: the data handler builds the record
 * and writes it, the error handler reports and unlocks the window, and the finish handler unlocks
 * it and drops the request. m_sLadeNr and m_lZiel carry number and target from the start to these
 * handlers, and m_refused tells the finish handler that the data were turned down.
 */
#include "browser/core/ArticleCapture.h"

#include "browser/core/BrowserData.h"
#include "browser/core/SurfanoSettings.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

namespace velmora::browser {

namespace {

constexpr const char* kModule = "frmquellin";

// Gives "---" for an empty text, so that the optional fields of the record are never blank.
QString orDashes(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("---") : text;
}

} // namespace

std::optional<QDateTime> funCDate(const QString& Text)
{
    VELMORA_PROC("modGlobal", "Public Function funCDate(Text As Variant) As Date");
    QString t = Text;
    // "MESZ" does not contain "MEZ", so each zone name needs its own search. "12.03.24 18:30:00
    // MEZ" becomes "12.03.24 18:30:00 ", and the zone itself is not converted.
    qsizetype at = t.indexOf(QStringLiteral("MEZ"));
    if (at >= 0)
        t.truncate(at);
    at = t.indexOf(QStringLiteral("MESZ"));
    if (at >= 0)
        t.truncate(at);
    QDateTime d = basic::dateFromText(t);
    // Eight characters are just a date with a two-digit year, such as "12.03.24", so a text with
    // an unreadable time still yields its day.
    if (!d.isValid())
        d = basic::dateFromText(t.left(8));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

ArticleCapture::ArticleCapture(CaptureView& view, BrowserData& data, QObject* parent)
    : QObject(parent), m_view(view), m_data(data)
{
}

ArticleCapture::~ArticleCapture()
{
    // Cuts the signal connections while the members the handlers use still exist.
    dropRequest();
}

void ArticleCapture::dropRequest()
{
    // The finish handler calls this while the request is still emitting its signal, so the object
    // may only be deleted later, from the event loop. Disconnecting stops further events at once,
    // and clearing the pointer makes loading() false without waiting for the deletion.
    if (m_clsQuellin) {
        m_clsQuellin->disconnect(this);
        m_clsQuellin->deleteLater();
        m_clsQuellin.clear();
    }
}

void ArticleCapture::Auktioneinlesen(const QString& sArtikelNr, qint32 lZiel)
{
    VELMORA_PROC("frmMain", "Public Sub Auktioneinlesen()");
    // Kept in a member because the data handler needs the target only when the page has arrived.
    m_lZiel = lZiel;
    const bool stored = m_view.storedMarkVisible();
    // For the watcher a stored article leaves nothing to do. This return, like the next one, comes
    // before the window is locked, so nothing has to be unlocked.
    if (lZiel == ZielWatcher && stored) {
        m_view.plainMessage(QStringLiteral("Diese Auktion ist schon vorhanden!"));
        return;
    }
    // The row exists already, so setting the flag of the target is enough and no page is loaded.
    if ((lZiel == ZielKalender || lZiel == ZielTikora) && stored) {
        if (lZiel == ZielKalender) {
            VELMORA_LINE;
            m_data.save_bKalender_Auktion(sArtikelNr);
        } else {
            VELMORA_LINE;
            m_data.save_bTikora_Auktion(sArtikelNr);
            m_view.sendCommand(QStringLiteral("QLQT:"));
        }
        m_view.setStatusText(QStringLiteral("Artikel wurde eingelesen"));
        return;
    }
    // From here the window stays locked until the finish handler or endFailed releases it; a new
    // way out of a capture must do the same.
    m_view.setBusyPointer(true);
    m_view.setProgress(0, true);
    m_view.setHandOverEnabled(false);
    m_view.setStatusText(QStringLiteral("Artikel wird eingelesen....."));
    LadeneueAuktionen(sArtikelNr);
}

void ArticleCapture::LadeneueAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC(kModule, "Public Sub LadeneueAuktionen(Artikelnummer As String)");
    m_view.setProgress(1, true);
    m_sLadeNr = Artikelnummer;
    // A refusal left over from an earlier capture would make the finish handler skip the normal
    // ending of this one.
    m_refused = false;
    // A new request replaces the old one; its events no longer arrive.
    dropRequest();
    auto* e = new quellin::clsEbay(this);
    m_clsQuellin = e;
    // The connections are made before GetAuktionsdaten, so a signal sent during that call is not
    // lost.
    connect(e, &quellin::clsEbay::Auktionsdaten, this,
            &ArticleCapture::clsQuellinBewertungen_Auktionsdaten);
    connect(e, &quellin::clsEbay::Fehler, this, &ArticleCapture::clsQuellinBewertungen_Fehler);
    connect(e, &quellin::clsEbay::Finished, this, &ArticleCapture::clsQuellinBewertungen_Finished);
    e->GetAuktionsdaten(m_sLadeNr);
}

void ArticleCapture::clsQuellinBewertungen_Auktionsdaten(
    const QString& ArtikelBezeichnung, const QString& Preis, const QString& restzeit, qint32 Gebote,
    const QString& Verkaeufer, qint32 lBewertungVerk, const QString& Hoechstbieter,
    qint32 lBewertungKaeu, const QString& Produktbild, const QString& sofortkaufen,
    const QString& verfuegbar, const quellin::Kategorien& Kategorien, bool beendet)
{
    // Database failures throw, and an exception must not pass from a slot into Qt's signal
    // delivery, so the whole body runs inside the guard.
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_Auktionsdaten(...)");
        m_view.setProgress(2, true);
        // The end time is read before the record is built or a row written, so a refusal leaves
        // the database and the previous m_oAuktion as they were.
        const std::optional<QDateTime> endet = funCDate(restzeit);
        if (!endet) {
            // A text that is no date would store a made-up end; nothing is stored.
            m_refused = true;
            m_view.criticalMessage(QStringLiteral("Die Auktion ") + m_sLadeNr +
                                   QStringLiteral(" wurde nicht gespeichert: Das Auktionsende \"") +
                                   restzeit + QStringLiteral("\" ist kein Datum."));
            endFailed();
            return;
        }
        // Filled as a local object and moved to m_oAuktion when complete, so oAuktion() does not
        // show a half-filled record.
        auto a = std::make_unique<records::browser::cAuktion>();
        a->setsArtikelnummer(m_sLadeNr);
        a->setsPreis(Preis);
        a->setlGebote(Gebote);
        a->setbBeendet(beendet);
        QString title = ArtikelBezeichnung;
        a->setsBezeichnung(title.isEmpty() ? QStringLiteral("---")
                                           : title.remove(QLatin1Char('\'')));
        a->setdEndet(*endet);
        a->setsverkauf(Verkaeufer);
        a->setlBewertungV(lBewertungVerk);
        a->setsHöchstbieter(orDashes(Hoechstbieter));
        a->setlBewertungK(lBewertungKaeu);
        a->setsBild(orDashes(Produktbild));
        a->setsSofortkaufen(orDashes(sofortkaufen));
        a->setsMenge(orDashes(verfuegbar));
        a->setlCat0(Kategorien[0]);
        a->setlCat1(Kategorien[1]);
        a->setlCat2(Kategorien[2]);
        a->setlCat3(Kategorien[3]);
        a->setlCat4(Kategorien[4]);
        // One reading of the clock serves both comparisons and the update stamp, so they cannot
        // disagree.
        const QDateTime now = Clock::instance().now();
        // Brings end time and ended mark into line. At 15:00, an auction reported as ended with an
        // end of 18:00 gets 15:00 as its end; one with an end of 14:00 that is not reported as
        // ended is marked as ended by the next test.
        if (beendet && a->dEndet() > now)
            a->setdEndet(now);
        if (a->dEndet() < now)
            a->setbBeendet(true);
        a->setdLetzteAktu(now);
        m_oAuktion = std::move(a);
        const QString nr = m_sLadeNr;
        const Settings& s = settings();
        records::browser::cAuktion& stored = *m_oAuktion;
        if (stored.bBeendet()) {
            VELMORA_LINE;
            m_data.save_bBeendet(nr);
        }
        // A visible mark means that the row exists, so inserting is skipped and only the flags
        // below are written.
        if (!m_view.storedMarkVisible()) {
            m_view.setProgress(3, true);
            VELMORA_LINE;
            if (m_data.save_Auktion(stored)) {
                VELMORA_LINE;
                // Once the watcher holds the article, its queue entry has served its purpose.
                m_data.deleteArtikelnummerMorbeku(nr);
            }
        }
        VELMORA_LINE;
        // The seller's name may carry HTML codes from the page, so it is decoded before it is
        // compared with the user's name.
        const bool own =
            support::HTMLDecode(stored.sverkauf(), support::HtmlDecodeVariant::Browser) ==
            s.sStandardUser;
        // Auctions of other sellers can go to calendar and Tikora by setting, own ones only to the
        // calendar.
        if (!own) {
            if (s.lKalenderFremde == 1) {
                VELMORA_LINE;
                m_data.save_bKalender_Auktion(nr);
            }
            if (s.lZuTikora == 1) {
                VELMORA_LINE;
                m_data.save_bTikora_Auktion(nr);
            }
        } else if (s.lKalenderEigene == 1) {
            VELMORA_LINE;
            m_data.save_bKalender_Auktion(nr);
        }
        // The target chosen by the user counts whatever the settings say. A flag already set above
        // is simply written again with the same value. The command goes out only for this explicit
        // choice, not for the lZuTikora setting.
        if (m_lZiel == ZielKalender) {
            VELMORA_LINE;
            m_data.save_bKalender_Auktion(nr);
        } else if (m_lZiel == ZielTikora) {
            VELMORA_LINE;
            m_data.save_bTikora_Auktion(nr);
            m_view.sendCommand(QStringLiteral("QLQT:"));
        }
    });
}

// Unlocks the window like a normal end, but leaves the stored mark alone and sends no command,
// since nothing new was stored.
void ArticleCapture::endFailed()
{
    m_view.setHandOverEnabled(true);
    m_view.setBusyPointer(false);
    m_view.setProgress(4, false);
    m_view.setStatusText(QStringLiteral("Fehler beim einlesen"));
}

void ArticleCapture::clsQuellinBewertungen_Fehler(qint16 Number, const QString& Description)
{
    Q_UNUSED(Number);
    errors::guard([&] {
        VELMORA_PROC(kModule,
                     "Private Sub clsQuellinBewertungen_Fehler(Number As Integer, Description As "
                     "String)");
        m_view.criticalMessage(Description +
                               QStringLiteral(" Bitte Überprüfung Sie Ihre Internetverbindung"));
        // The pointer is null once the request has been dropped or destroyed.
        if (m_clsQuellin)
            m_clsQuellin->AbortDownload();
        endFailed();
    });
}

void ArticleCapture::clsQuellinBewertungen_Finished(bool cAbort)
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
        // An aborted request changes nothing here; the error handler unlocks the window itself
        // through endFailed.
        if (cAbort)
            return;
        // endFailed has already unlocked the window and set the error text, so only the request is
        // dropped; going on would replace that text with "Fertig" and show the article as stored.
        if (m_refused) {
            m_refused = false;
            dropRequest();
            return;
        }
        m_view.setHandOverEnabled(true);
        m_view.setBusyPointer(false);
        m_view.setProgress(4, false);
        m_view.setStatusText(QStringLiteral("Fertig"));
        m_view.sendCommand(QStringLiteral("QSQL:"));
        // From now on Auktioneinlesen takes the short way for this article and only sets flags.
        m_view.setStoredMarkVisible(true);
        dropRequest();
    });
}

} // namespace velmora::browser
