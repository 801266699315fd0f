#pragma once

#include "rating-analysis/core/DownloadShared.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

namespace velmora::quellin {
class clsEbay;
}

namespace velmora::rating {

// What the rating downloads share: the access object of the run, the dialog it
// reports to, the outcome (its values Running, NotFound and CountFailed among
// others), the page counters and the lines taken. Made for the two outcomes in
// DownloadRun.cpp.
template <class Outcome> class DownloadRun : public QObject
{
public:
    Outcome outcome() const { return m_outcome; }
    long lZeilen() const { return m_lZeilen; }

protected:
    DownloadRun(LadeView& view, QObject* parent);

    // A new run: the counters reset and a new access object whose count, line,
    // end and failure events go to the handlers; "Lade Daten aus dem Internet".
    quellin::clsEbay* begin();
    virtual void Finished(bool cAbort) = 0;
    virtual void BewertungenText(const QString& TextZeile) = 0;
    virtual void Fehler(qint16 Number, const QString& Description) = 0;
    virtual void request(long page, long rows, bool zweihundert) = 0;

    // The count's reply; a member the marketplace does not know ends the run.
    void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten);
    // A count page that named no count (maintenance, a changed layout) ends
    // the run as a failed count with its message rather than as a count of 0.
    // True then.
    bool failIfCountMissing();
    // The download of `lines` lines begins: their pages counted, page 1 asked for.
    void firstPage(long lines);
    // Asks for page m_lSeite of m_lSeiten, as many lines as are left.
    void followingPage();
    // A line arrived while running: counted and shown. False when over.
    bool countLine();
    // False for a line this download has taken before: a rating that arrives
    // during the download shifts the pages and repeats a boundary row.
    bool firstDelivery(const QString& line)
    {
        const qsizetype taken = m_received.size();
        m_received.insert(line);
        return m_received.size() != taken;
    }

    // "Abbrechen" once the run is over only closes the dialog: true then.
    bool closeIfOver();
    // Ends the run with outcome, set before the abort so that the abort's own
    // Finished does not move it on; fail shows the failure first.
    void stop(Outcome outcome);
    void fail(Outcome outcome, qint16 Number, const QString& Description);
    void finish(Outcome outcome);
    void release();

    LadeView& m_view;
    QPointer<quellin::clsEbay> m_ebay;
    Outcome m_outcome = Outcome::Running;
    bool m_bErsteAntwort = true;
    bool m_countArrived = false;
    bool m_countRead = false; // the count page named the count, 0 included
    long m_lRest = 0;
    long m_lSeite = 0;
    long m_lSeiten = 0;
    long m_lZeilen = 0;
    QSet<QString> m_received; // lines taken since the first page was asked for
};

} // namespace velmora::rating
