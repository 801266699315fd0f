/*
 * Fetches another member's ratings in search mode or profile mode. Search mode asks for the count
 * first and then requests pages with the chosen kinds until the last has finished; profile mode
 * sends one request and keeps the overview that comes with it. The access object's events drive
 * both: lines go to the shared buffer, a finished event picks the next step, and an error ends the
 * run.
 */
#include "rating-analysis/core/ForeignDownload.h"

#include "rating-analysis/core/RatingStore.h"

#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::rating {

ForeignDownload::ForeignDownload(LadeView& view, QObject* parent) : DownloadRun(view, parent) {}

ForeignDownload::~ForeignDownload()
{
    // Done here, while m_overview and the other members used by the event handlers still exist.
    release();
}

void ForeignDownload::start(bool profile)
{
    m_bNurProfil = profile;
    m_overview.clear();
    // Lines of an earlier download must not pass for this one's.
    downloads().colZeilen.clear();
    using quellin::clsEbay;
    // Both callers send their request after start() returns, so the handlers are connected before
    // an event of it can arrive.
    clsEbay* ebay = begin();
    connect(ebay, &clsEbay::bytesloaded, this, [this](qint32 bytes) {
        if (m_outcome == Outcome::Running)
            m_view.setCounter(QStringLiteral("Zeichen Empfangen: ") + QString::number(bytes));
    });
    connect(ebay, &clsEbay::UebersichtBewertung, this, [this](const QStringList& overview) {
        if (m_outcome == Outcome::Running)
            m_overview = overview;
    });
}

void ForeignDownload::checkneueBewertungen(const FremdSuche& search)
{
    VELMORA_PROC("frmLade2", "Public Sub checkneueBewertungen()");
    m_search = search;
    start(false);
    m_ebay->GetBewertungenZahl(m_search.sFremdUser);
}

void ForeignDownload::getbewertungen(const QString& user)
{
    VELMORA_PROC("frmLade2", "Public Sub getbewertungen(user As String)");
    m_search.sFremdUser = user;
    start(true);
    m_ebay->GetBewertungen(user);
}

void ForeignDownload::Finished(bool cAbort)
{
    VELMORA_PROC("frmLade2", "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    if (m_outcome != Outcome::Running || m_lRest == -9000 || cAbort)
        return;
    if (m_bNurProfil) {
        // A page without the count would store a made-up total of 0.
        if (!failIfCountMissing())
            finish(Outcome::Done);
        return;
    }
    if (m_bErsteAntwort) {
        if (failIfCountMissing())
            return;
        const long total = m_lRest;
        const long max = m_search.lMaxAnzahl;
        // A negative number of its own searches all, as -1 does.
        long n = total;
        // With a limit of 100, a total of 250 gives n = 100 and a total of 40 stays 40.
        if (max >= 0 && total >= max)
            n = max;
        // n can be 0; the bar still gets a maximum of 1.
        m_view.setProgressMax(n > 0 ? int(n) : 1);
        firstPage(n);
        return;
    }
    m_lSeite += 1;
    // With m_lSeiten at 3 the run ends when m_lSeite reaches 4.
    if (m_lSeite == m_lSeiten + 1) {
        finish(Outcome::Done);
        return;
    }
    followingPage();
}

void ForeignDownload::request(long page, long rows, bool zweihundert)
{
    m_ebay->setwinsocknew();
    qint32 anzahl = qint32(rows);
    m_ebay->GetBewertungenUser(m_search.sFremdUser, qint32(page), m_search.bNegativ,
                               m_search.bPositiv, m_search.bNeutral, anzahl, zweihundert);
}

void ForeignDownload::BewertungenText(const QString& TextZeile)
{
    if (!countLine())
        return;
    // Past the maximum the bar starts over at 1.
    if (m_lZeilen > m_view.progressMax())
        m_lZeilen = 1;
    m_view.setProgressValue(int(m_lZeilen));
    // "nix" and lines refused by firstDelivery() have moved the bar by now but are not kept.
    if (TextZeile != QLatin1String("nix") && firstDelivery(TextZeile))
        downloads().colZeilen.append(TextZeile);
}

void ForeignDownload::Fehler(qint16 Number, const QString& Description)
{
    if (m_outcome == Outcome::Running)
        fail(Outcome::Failed, Number, Description);
}

void ForeignDownload::cmdabort_Click()
{
    VELMORA_PROC("frmLade2", "Private Sub cmdabort_Click()");
    if (!closeIfOver())
        stop(Outcome::Cancelled);
}

} // namespace velmora::rating
