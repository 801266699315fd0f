#pragma once

#include "rating-analysis/core/DownloadShared.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace velmora::quellin {
class clsEbay;
}

namespace velmora::rating {

// The other-member search in hand.
struct FremdSuche
{
    QString sFremdUser;
    bool bPositiv = false;
    bool bNeutral = false;
    bool bNegativ = true;
    long lMaxAnzahl = 100; // -1 all; 0: the custom box is read at the next search
};

// The download of another member's ratings of chosen kinds (search mode) or
// of the member's rating profile (profile mode).
class ForeignDownload : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Running, Done, NotFound, Failed, Cancelled };

    explicit ForeignDownload(LadeView& view, QObject* parent = nullptr);
    ~ForeignDownload() override;

    // Search mode: the count, then pages of the newest ratings of the kinds.
    void checkneueBewertungen(const FremdSuche& search);
    // Profile mode: the member's first rating page and its overview.
    void getbewertungen(const QString& user);
    void cmdabort_Click();

    Outcome outcome() const { return m_outcome; }
    // Ended early: "Abbrechen", member unknown or a failed request.
    bool Abort() const
    {
        return m_outcome == Outcome::NotFound || m_outcome == Outcome::Failed ||
               m_outcome == Outcome::Cancelled;
    }
    // A message of its own was shown (member unknown, request failed).
    bool reported() const
    {
        return m_outcome == Outcome::NotFound || m_outcome == Outcome::Failed;
    }
    long lZeilen() const { return m_lZeilen; }
    // The overview the profile mode received (11 items), empty when none came.
    QStringList UebersichtBewertung() const { return m_overview; }

private:
    void start(bool profile);
    void AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten);
    void Finished(bool cAbort);
    void BewertungenText(const QString& TextZeile);
    void Fehler(qint16 Number, const QString& Description);
    void request(long page, long rows, bool zweihundert);
    void finish(Outcome outcome);
    void release();

    LadeView& m_view;
    QPointer<quellin::clsEbay> m_ebay;
    FremdSuche m_search;
    Outcome m_outcome = Outcome::Running;
    bool m_bNurProfil = false;
    bool m_bErsteAntwort = true;
    long m_lRest = 0;
    long m_lProSeite = 0;
    long m_lSeite = 0;
    long m_lSeiten = 0;
    long m_lZeilen = 0;
    QStringList m_overview;
};

} // namespace velmora::rating
