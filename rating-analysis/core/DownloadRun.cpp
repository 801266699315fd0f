/*
 * Carries the steps that the own and the foreign rating download share, from making the access
 * object to letting it go. begin connects its events, the count reply fills the totals, and then
 * firstPage and followingPage ask for the rows page by page through the derived class's request.
 * Every ending goes through finish, which records the outcome, releases the access object and
 * closes the dialog. Handlers test m_outcome first, so events that arrive after the end change
 * nothing.
 */
#include "rating-analysis/core/DownloadRun.h"

#include "rating-analysis/core/ForeignDownload.h"
#include "rating-analysis/core/OwnDownload.h"
#include "rating-analysis/core/RatingStore.h"

#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::rating {

template <class Outcome>
DownloadRun<Outcome>::DownloadRun(LadeView& view, QObject* parent) : QObject(parent), m_view(view)
{
}

template <class Outcome> quellin::clsEbay* DownloadRun<Outcome>::begin()
{
    // Lets go of an access object left from an earlier run, so that its events cannot reach the
    // new counters.
    release();
    m_outcome = Outcome::Running;
    m_bErsteAntwort = true;
    m_countArrived = false;
    m_countRead = false;
    m_lZeilen = 0;
    m_lRest = 0;
    // A count of an earlier run must not stand in for this one's.
    downloads().lOnlineAnzahl = -1;
    m_ebay = newAccessObject();
    m_ebay->setParent(this);
    using quellin::clsEbay;
    connect(m_ebay, &clsEbay::AnzahlseitenBewertungen, this,
            errors::guarded([this](qint32 a, qint32 s) { AnzahlseitenBewertungen(a, s); }));
    connect(m_ebay, &clsEbay::Finished, this,
            errors::guarded([this](bool cAbort) { Finished(cAbort); }));
    connect(m_ebay, &clsEbay::BewertungenText, this,
            errors::guarded([this](const QString& line) { BewertungenText(line); }));
    connect(m_ebay, &clsEbay::Fehler, this,
            errors::guarded([this](qint16 n, const QString& d) { Fehler(n, d); }));
    m_view.setStatus(QStringLiteral("Lade Daten aus dem Internet"));
    return m_ebay;
}

template <class Outcome>
void DownloadRun<Outcome>::AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten)
{
    // Only a reply before the first page request counts; firstPage clears m_bErsteAntwort, and
    // later replies leave the totals alone.
    if (m_outcome != Outcome::Running || !m_bErsteAntwort)
        return;
    m_lSeiten = Seiten;
    m_lRest = AnzahlBewertungen;
    downloads().lOnlineAnzahl = AnzahlBewertungen;
    m_countArrived = true;
    m_countRead = m_ebay && m_ebay->bZahlGelesen();
    if (Seiten == -9000) {
        m_view.critical(memberNotFoundText());
        finish(Outcome::NotFound);
    }
}

template <class Outcome> bool DownloadRun<Outcome>::failIfCountMissing()
{
    // Both flags are needed: a count of 0 that was really read passes, while a reply without a
    // readable count does not.
    if (m_countArrived && m_countRead)
        return false;
    // Set before the message, so that events handled while it is shown find the run over.
    m_outcome = Outcome::CountFailed;
    m_view.critical(countMissingText());
    finish(Outcome::CountFailed);
    return true;
}

template <class Outcome> void DownloadRun<Outcome>::firstPage(long lines)
{
    m_received.clear();
    m_received.reserve(qMin(lines, long(kPageRows) * 64));
    m_lRest = lines;
    // Rounds up: 2 * kPageRows + 1 lines make 3 pages. No lines still make 1 page, which is
    // requested with 0 rows.
    m_lSeiten = qMax(1L, (lines + kPageRows - 1) / kPageRows);
    m_view.setStatus(pageStatusText(1, m_lSeiten));
    m_bErsteAntwort = false;
    m_lSeite = 1;
    request(1, qMin(lines, long(kPageRows)), false);
    // May fall below zero on a short last page; followingPage must be called only while pages
    // remain, and the caller has to advance m_lSeite before it.
    m_lRest -= kPageRows;
}

template <class Outcome> void DownloadRun<Outcome>::followingPage()
{
    m_view.setStatus(pageStatusText(m_lSeite, m_lSeiten));
    request(m_lSeite, qMin(m_lRest, long(kPageRows)), true);
    m_lRest -= kPageRows;
}

template <class Outcome> bool DownloadRun<Outcome>::countLine()
{
    if (m_outcome != Outcome::Running)
        return false;
    m_lZeilen += 1;
    m_view.setCounter(QStringLiteral("Analysiere Daten: ") + QString::number(m_lZeilen));
    return true;
}

template <class Outcome> bool DownloadRun<Outcome>::closeIfOver()
{
    if (m_outcome == Outcome::Running)
        return false;
    m_view.closeDialog();
    return true;
}

template <class Outcome> void DownloadRun<Outcome>::stop(Outcome outcome)
{
    m_outcome = outcome;
    if (m_ebay)
        m_ebay->AbortDownload();
    finish(outcome);
}

template <class Outcome>
void DownloadRun<Outcome>::fail(Outcome outcome, qint16 Number, const QString& Description)
{
    m_outcome = outcome;
    m_view.critical(connectionFailureText(Number, Description));
    stop(outcome);
}

template <class Outcome> void DownloadRun<Outcome>::finish(Outcome outcome)
{
    m_outcome = outcome;
    release();
    m_view.closeDialog();
}

template <class Outcome> void DownloadRun<Outcome>::release()
{
    if (!m_ebay)
        return;
    // Cut off first, since the object lives on until the event loop deletes it and could still
    // emit.
    m_ebay->disconnect(this);
    // Its own event may still be running: dropped once it has returned.
    m_ebay->deleteLater();
    m_ebay = nullptr;
}

// The member functions are defined in this source file, so each outcome type needs its
// instantiation here, or the classes derived from it do not link.
template class DownloadRun<OwnOutcome>;
template class DownloadRun<ForeignOutcome>;

} // namespace velmora::rating
