/*
 * Drives the reading of auctions, one marketplace request at a time, and carries the answers into
 * the database and the list. A request gets a fresh clsEbay object; its data signal fills and
 * stores m_tempauktion, and its completion reaches onFinished(), which picks the next step by
 * m_request. A refresh walks m_colAktu and a batch of new items walks m_colNeu, both by the
 * 1-based m_lIndex, while a single item has no list. m_sAktNummer and m_request must be set before
 * a request goes out, since the handlers read them.
 */
#include "watcher/loader/frmquellin.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"
#include "watcher/loader/EndedFlags.h"
#include "watcher/loader/PictureDownload.h"

#include "common/errors/ErrorReporter.h"
#include "common/records/PageValues.h"
#include "marketplace-access/RequestTexts.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

namespace velmora::watcher {

namespace {

QDateTime now()
{
    return Clock::instance().now();
}

// Progress and counts are whole numbers, as plain decimal text.
QString num(long n)
{
    return QString::number(n);
}

} // namespace

frmquellin::frmquellin(QObject* parent) : QObject(parent) {}

frmquellin::~frmquellin()
{
    dropAccessObject();
}

// Acts only when not loaded yet, so methods may call it in the middle of a run without wiping an
// abort request.
void frmquellin::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_bAbort = false;
}

// Dropping the access object also cuts its signals, so no late answer reaches an unloaded loader.
void frmquellin::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    dropAccessObject();
}

// The former object goes first, so a late signal from an earlier request cannot be taken for an
// answer to the new one.
quellin::clsEbay* frmquellin::newAccessObject()
{
    dropAccessObject();
    auto* e = new quellin::clsEbay(this);
    connect(e, &quellin::clsEbay::AktuelleAuktionsdaten, this,
            &frmquellin::onAktuelleAuktionsdaten);
    connect(e, &quellin::clsEbay::Auktionsdaten, this, &frmquellin::onAuktionsdaten);
    connect(e, &quellin::clsEbay::Fehler, this, &frmquellin::onFehler);
    connect(e, &quellin::clsEbay::Finished, this, &frmquellin::onFinished);
    m_ebay = e;
    return e;
}

// Often called from inside a signal of the very object it drops, for instance when a completion
// starts the next request. Deleting at once would destroy an object whose code is still running,
// so it is disconnected, which silences it now, and deleted later by the event loop. m_ebay is
// null from the start of this, so no one calls into the old object.
void frmquellin::dropAccessObject()
{
    if (!m_ebay)
        return;
    quellin::clsEbay* old = m_ebay;
    m_ebay = nullptr;
    disconnect(old, nullptr, this, nullptr);
    old->deleteLater();
}

void frmquellin::ReadAktAuktion(const std::vector<AuktionPtr>& tempcol)
{
    VELMORA_PROC("frmquellin", "Public Sub ReadAktAuktion(tempcol As Collection)");
    load();
    if (tempcol.empty())
        return;
    WatcherState& state = watcherState();
    quellin::clsEbay* e = newAccessObject();
    m_colAktu = tempcol;
    // The answer handler writes into this record, so it has to be the one whose number is
    // requested below.
    m_tempauktion = m_colAktu.front();
    m_endedDuringRun.clear();
    e->setTestvar(99);
    m_lAktID = rowOf(*m_tempauktion);
    makeItalic(m_lAktID, true);
    m_bAktualisierung = true;
    VELMORA_LINE;
    listModel().setProgressVisible(true);
    listModel().setProgressMax(int(m_colAktu.size()));
    m_lIndex = 1;
    // Progress and m_lIndex start equal; completeRefresh() takes that as the sign of the first
    // completion and keeps the list given here.
    listModel().setProgressValue(1);
    state.setCaption(QStringLiteral("Info: Auktionen werden aktualisiert ") + num(m_lIndex) +
                     QStringLiteral(" von ") + num(long(m_colAktu.size())));
    m_sAktNummer = m_tempauktion->sArtikelnummer();
    m_request = Request::Refresh;
    VELMORA_LINE;
    requestRefresh(e);
}

void frmquellin::ReadnewAuktion(const std::vector<qint64>& tempcol)
{
    VELMORA_PROC("frmquellin", "Public Sub ReadnewAuktion(tempcol As Collection)");
    load();
    if (tempcol.empty())
        return;
    WatcherState& state = watcherState();
    m_colNeu.clear();
    for (const qint64 n : tempcol)
        m_colNeu.append(QString::number(n));
    // The whole batch is copied into m_colNeu first; unlike a refresh, it is not read anew between
    // items.
    listModel().setProgressMax(int(m_colNeu.size()));
    listModel().setProgressVisible(true);
    m_bAktualisierung = false;
    m_lIndex = 1;
    listModel().setProgressValue(1);
    state.setCaption(QStringLiteral("Info: Neue Auktionen werden eingelesen ") + num(m_lIndex) +
                     QStringLiteral(" von ") + num(long(m_colNeu.size())));
    VELMORA_LINE;
    requestNewItem(m_colNeu.front(), Request::NewItem);
}

void frmquellin::LadeneueAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("frmquellin", "Public Sub LadeneueAuktionen(Artikelnummer As String)");
    load();
    // A number typed by the user: its completion is its own, whatever run came before.
    requestNewItem(Artikelnummer, Request::SingleItem);
}

// The answer does not carry the item number: onAuktionsdaten() takes it from m_sAktNummer, which
// therefore has to be set before the request. The kind decides which completion method follows.
void frmquellin::requestNewItem(const QString& Artikelnummer, Request kind)
{
    m_sAktNummer = Artikelnummer;
    quellin::clsEbay* e = newAccessObject();
    m_request = kind;
    e->GetAuktionsdaten(m_sAktNummer, false);
}

// Requests the item in m_sAktNummer; the caller has to set that number and the matching
// m_tempauktion beforehand, as completeRefresh() does.
void frmquellin::LadeAktAuktionen()
{
    VELMORA_PROC("frmquellin", "Public Sub LadeAktAuktionen()");
    load();
    quellin::clsEbay* e = newAccessObject();
    m_request = Request::Refresh;
    VELMORA_LINE;
    requestRefresh(e);
}

// A number that is not numeric is treated as a completed item, so the run goes on. Several in a
// row nest, since onFinished() can come back here for the next record.
void frmquellin::requestRefresh(quellin::clsEbay* e)
{
    if (quellin::isNumeric(m_sAktNummer)) {
        e->GetAuktionsdaten(m_sAktNummer, true);
        return;
    }
    // The access object sends nothing and raises nothing for such a number:
    // the run would wait for ever with the list locked.
    const QString skipped = m_sAktNummer;
    // The number was copied because onFinished() may move m_sAktNummer on to the next record. The
    // caption is set after it, or the progress text written there would replace the notice.
    dropAccessObject();
    onFinished(false);
    watcherState().setCaption(
        QStringLiteral("Info: Auktion ohne gültige Artikelnummer übersprungen: \"") + skipped +
        QLatin1Char('"'));
}

// Blocks until the download ends, but in an event loop that holds back only user input: network
// answers are still handled, so a run may move on meanwhile. On failure the result is the address
// itself.
QString frmquellin::getPicture(const QString& strURL, const QString& Artikelnummer)
{
    VELMORA_PROC("frmquellin",
                 "Public Function getPicture(strURL As String, Artikelnummer As String) As String");
    load();
    makeInfo(4);
    VELMORA_LINE;
    return downloadPicture(strURL, Artikelnummer, settings().sAuktionsbilder);
}

void frmquellin::Setabort()
{
    VELMORA_PROC("frmquellin", "Public Sub Setabort()");
    // Raised before the call below, because the completion arrives inside it. Where no request is
    // cut off, the completion methods of the runs see the flag at their next step.
    m_bAbort = true;
    // The access object reports its completion (aborted) inside this call.
    if (m_ebay)
        m_ebay->AbortDownload();
}

// Finds the list's own object for the same item number, which need not be the one a run holds.
// Null when the list does not contain the item.
AuktionPtr frmquellin::shownRecord(const cAuktion& record) const
{
    const QString nr = record.sArtikelnummer();
    for (const AuktionPtr& a : colAuktionen()) {
        if (a && a->sArtikelnummer() == nr)
            return a;
    }
    return nullptr;
}

// The list's ID wins over the record's own, which serves only when the list does not hold the
// item.
long frmquellin::rowOf(const cAuktion& record) const
{
    const AuktionPtr shown = shownRecord(record);
    return shown ? shown->ID() : record.ID();
}

void frmquellin::noteEnded(const QString& Artikelnummer)
{
    if (!m_endedDuringRun.contains(Artikelnummer))
        m_endedDuringRun.append(Artikelnummer);
}

// Ended items are collected during a run and handed on only at its end, because completeRefresh()
// reads the marks anew on the way. With three records and m_lIndex at 2, a list that shrank to two
// would end the run before the third was asked for. The collection is emptied before the
// hand-over, so the next run starts without old numbers.
void frmquellin::untickEnded()
{
    const QStringList ended = m_endedDuringRun;
    m_endedDuringRun.clear();
    makecolQuellin(ended);
}

// Updates the record of the current refresh in a fixed order: page values, end marks, icon rule,
// list row, and the database last, so that what the earlier steps changed is stored too.
void frmquellin::onAktuelleAuktionsdaten(const QString& Preis, qint32 Gebote,
                                         const QString& Hoechstbieter, qint32 lBewertungKaeu,
                                         const QString& sofortkaufen, const QString& verfuegbar,
                                         bool beendet)
{
    VELMORA_PROC("frmquellin",
                 "Private Sub clsQuellinBewertungen_AktuelleAuktionsdaten(Preis As String, "
                 "Gebote As Long, Hoechstbieter As String, lBewertungKaeu As Long, sofortkaufen "
                 "As String, verfügbar As String, beendet As Boolean)");
    errors::guard([&] {
        if (!m_tempauktion)
            return;
        cAuktion& a = *m_tempauktion;
        // One moment serves the page values and the time of the last update, so the two cannot
        // differ.
        const QDateTime t = now();
        VELMORA_LINE;
        bool neu = records::applyPageValues(a, Preis, Gebote, Hoechstbieter, lBewertungKaeu,
                                            sofortkaufen, verfuegbar, beendet, t);
        const long row = rowOf(a);
        if (a.bBeendet()) {
            VELMORA_LINE;
            save_bBeendet(a.sArtikelnummer());
            makeBeendet(row, true);
            noteEnded(a.sArtikelnummer());
            if (!titleIsRed(row))
                neu = true;
            // The row's mark is cleared in the database; writing the record
            // back must not set it again.
            a.setbchecked(false);
        }
        a.setbNeu(neu);
        a.setdLetzteAktu(t);
        if (neu)
            makeBackground(row, kNewRow);
        // The icon rule may find the user leading and set the bid flag: run it
        // before the flag is written.
        a.lIcon();
        // The row shows the record it was read with; when that is another
        // object than the run's, it takes the new values too.
        AuktionPtr shown = shownRecord(a);
        if (shown && shown != m_tempauktion) {
            *shown = a;
            // The assignment also copied the ID of the run's record. If that is 4 while the list's
            // object has 7, the row would be lost, so the 7 found earlier is put back.
            shown->setID(row);
        }
        VELMORA_LINE;
        makeAktuText(shown ? shown : m_tempauktion);
        VELMORA_LINE;
        save_Auktion(a, true);
    });
}

// Builds a new record from a full page answer and stores it. Unlike the refresh handler it does
// not touch a list row; the list is brought up to date when the run completes.
void frmquellin::onAuktionsdaten(const QString& ArtikelBezeichnung, const QString& Preis,
                                 const QString& restzeit, qint32 Gebote, const QString& Verkaeufer,
                                 qint32 lBewertungVerk, const QString& Hoechstbieter,
                                 qint32 lBewertungKaeu, const QString& Produktbild,
                                 const QString& sofortkaufen, const QString& verfuegbar,
                                 const std::array<qint32, 5>& Kategorien, bool beendet)
{
    VELMORA_PROC(
        "frmquellin",
        "Private Sub clsQuellinBewertungen_Auktionsdaten(ArtikelBezeichnung As String, Preis As "
        "String, restzeit As String, Gebote As Long, Verkaeufer As String, lBewertungVerk As "
        "Long, Hoechstbieter As String, lBewertungKaeu As Long, Produktbild As String, "
        "sofortkaufen As String, verfügbar As String, Kategorien() As Long, beendet As Boolean)");
    errors::guard([&] {
        const auto orDashes = [](const QString& s) {
            return s.isEmpty() ? QStringLiteral("---") : s;
        };
        m_tempauktion = std::make_shared<cAuktion>();
        cAuktion& a = *m_tempauktion;
        a.setsArtikelnummer(m_sAktNummer);
        a.setsPreis(Preis);
        a.setlGebote(Gebote);
        QString title = ArtikelBezeichnung;
        // An empty title becomes "---", as other missing texts do; apostrophes are taken out of a
        // real one.
        a.setsBezeichnung(title.isEmpty() ? QStringLiteral("---")
                                          : title.remove(QLatin1Char('\'')));
        VELMORA_LINE;
        QString endText = restzeit;
        a.setdEndet(funCDate(endText));
        a.setsverkauf(Verkaeufer);
        a.setlBewertungV(lBewertungVerk);
        a.setsHöchstbieter(orDashes(Hoechstbieter));
        a.setlBewertungK(lBewertungKaeu);
        a.setsBild(orDashes(Produktbild));
        a.setsSofortkaufen(orDashes(sofortkaufen));
        a.setsMenge(orDashes(verfuegbar));
        a.setlCat0(Kategorien[0]);
        a.setlCat1(Kategorien[1]);
        a.setlCat2(Kategorien[2]);
        a.setlCat3(Kategorien[3]);
        a.setlCat4(Kategorien[4]);
        // The member's own auction, as the view reads tell it (exact name).
        const QString& me = settings().sStandardUser;
        // Without the test for an empty name, a member who is not set would match an empty seller
        // and the item would count as their own.
        a.setbEigene(!me.isEmpty() && Verkaeufer == me);
        const QDateTime t = now();
        // An auction can end before its planned time: if the page says ended at 14:00 but names
        // 18:00, the end is stored as 14:00. An end already in the past is kept.
        if (beendet && a.dEndet() > t)
            a.setdEndet(t);
        a.setdLetzteAktu(t);
        // The icon rule sets the bid flag when the user leads: before it is stored.
        a.lIcon();
        VELMORA_LINE;
        // The number leaves the other store only after a successful save; otherwise it stays
        // there.
        if (save_Auktion(a, false)) {
            VELMORA_LINE;
            deleteArtikelnummerMorbeku(m_sAktNummer);
        }
    });
}

// Number 199 during a locked run skips the item and goes on. Other errors, and 199 without a run,
// show a message, abort the request and cancel the run.
void frmquellin::onFehler(qint16 Number, const QString& Description)
{
    errors::guard([&] {
        if (Number == 199 && watcherState().locked()) {
            // The marketplace no longer knows the item: a refresh marks it
            // cancelled and ended, and the run goes on with the next one.
            if (m_request == Request::Refresh && m_tempauktion) {
                const QString nr = m_tempauktion->sArtikelnummer();
                save_bebaycancel(nr, true);
                save_bBeendet(nr);
                save_setEndet(nr);
                makestrike(rowOf(*m_tempauktion));
                noteEnded(nr);
            }
            // The run moves on here; the access object's own completion would
            // end it a second time.
            dropAccessObject();
            onFinished(false);
            return;
        }
        const QString tail = QStringLiteral(" Bitte Überprüfung Sie Ihre Internetverbindung");
        const QString text = Number == 199
                                 ? QString(Description + tail)
                                 : QString(QStringLiteral("Fehler:") + Description + tail);
        desktop().message(MessageIcon::Critical, QString(), text);
        if (m_ebay)
            m_ebay->AbortDownload();
        watcherState().cancelRun();
    });
}

// Also called directly for items that were skipped or are unknown to the marketplace. An aborted
// completion stops here and starts no next request; one that arrives after a run has ended finds
// Request::None and does nothing.
void frmquellin::onFinished(bool cAbort)
{
    VELMORA_PROC("frmquellin", "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    if (cAbort)
        return;
    errors::guard([&] {
        switch (m_request) {
        case Request::SingleItem:
            completeSingle();
            break;
        case Request::NewItem:
            completeNewItems();
            break;
        case Request::Refresh:
            completeRefresh();
            break;
        case Request::None:
            break;
        }
    });
}

// The button's state is read before setallBack(), so that call cannot influence the decision
// whether the list is refreshed afterwards.
void frmquellin::completeSingle()
{
    m_request = Request::None;
    // With the refresh button showing no run is under way: the list is only given back.
    const bool idle = watcherState().refreshButtonVisible();
    setallBack();
    if (idle)
        return;
    makeInfo(2);
    aktualisiere();
}

void frmquellin::completeNewItems()
{
    WatcherState& state = watcherState();
    if (m_colNeu.isEmpty()) {
        setallBack();
        return;
    }
    // A visible refresh button means that the run was already ended elsewhere, so no further item
    // is requested.
    if (m_bAbort || state.refreshButtonVisible()) {
        m_request = Request::None;
        setallBack();
        m_bAbort = false;
        return;
    }
    const long count = long(m_colNeu.size());
    listModel().setProgressValue(int(m_lIndex));
    state.setCaption(QStringLiteral("Neue Auktionen werden eingelesen ") + num(m_lIndex) +
                     QStringLiteral(" von ") + num(count));
    // With three numbers, the completions at index 1 and 2 request the second and third item; the
    // one at index 3 ends the run. Equality is enough here because the list keeps its length while
    // the run lasts.
    if (count <= 1 || m_lIndex == count) {
        if (count > 1)
            m_colNeu.clear();
        m_request = Request::None;
        setallBack();
        makeInfo(2);
        aktualisiere();
        return;
    }
    ++m_lIndex;
    requestNewItem(m_colNeu.at(m_lIndex - 1), Request::NewItem);
}

// Runs after each refreshed item and either ends the run or sets up the next record. Every way out
// that ends it sets m_request to None, so a stray completion cannot start it again.
void frmquellin::completeRefresh()
{
    WatcherState& state = watcherState();
    if (m_colAktu.empty()) {
        m_request = Request::None;
        setallBack();
        return;
    }
    if (m_bAbort) {
        if (m_ebay)
            m_ebay->AbortDownload();
        m_request = Request::None;
        setallBack();
        m_bAbort = false;
        return;
    }
    // From the second completion on, the run follows the marks as they are now.
    if (listModel().progressValue() < m_lIndex) {
        m_colAktu = colMarkiert();
        listModel().setProgressMax(int(m_colAktu.size()));
    }
    const long count = long(m_colAktu.size());
    listModel().setProgressValue(int(m_lIndex));
    state.setCaption(QStringLiteral("Info: Auktionen werden aktualisiert ") + num(m_lIndex) +
                     QStringLiteral(" von ") + num(count));
    // Reached for a single record, but also when the marks read just now have shrunk to one or
    // none.
    if (count <= 1) {
        m_request = Request::None;
        setallBack();
        viewState().bEinzelAktu = false;
        makeItalic(m_lAktID, false);
        makeInfo(3);
        untickEnded();
        return;
    }
    // Not a test for equality, since the list may have become shorter than the index: with
    // m_lIndex at 4 and only three marks left, the run has to end too.
    if (m_lIndex >= count) {
        makeItalic(m_lAktID, false);
        m_colAktu.clear();
        m_request = Request::None;
        makeInfo(3);
        setallBack();
        untickEnded();
        return;
    }
    ++m_lIndex;
    // The old row loses its italics before m_lAktID is overwritten, or it could no longer be
    // found. Record, row and number then move on together, because the answer handler writes to
    // m_tempauktion while the request uses m_sAktNummer.
    makeItalic(m_lAktID, false);
    m_tempauktion = m_colAktu.at(size_t(m_lIndex - 1));
    m_lAktID = rowOf(*m_tempauktion);
    makeItalic(m_lAktID, true);
    m_sAktNummer = m_tempauktion->sArtikelnummer();
    LadeAktAuktionen();
}

} // namespace velmora::watcher
