#pragma once

#include "rating-analysis/core/DownloadRun.h"

#include <QStringList>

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

enum class ForeignOutcome {
    Running,
    Done,
    NotFound,
    CountFailed, // the count page named no count
    Failed,
    Cancelled,
};
extern template class DownloadRun<ForeignOutcome>;

// The download of another member's ratings of chosen kinds (search mode) or
// of the member's rating profile (profile mode).
class ForeignDownload : public DownloadRun<ForeignOutcome>
{
    Q_OBJECT
public:
    using Outcome = ForeignOutcome;

    explicit ForeignDownload(LadeView& view, QObject* parent = nullptr);
    ~ForeignDownload() override;

    // Search mode: the count, then pages of the newest ratings of the kinds.
    void checkneueBewertungen(const FremdSuche& search);
    // Profile mode: the member's first rating page and its overview.
    void getbewertungen(const QString& user);
    void cmdabort_Click();

    // Ended early: "Abbrechen", member unknown, no count or a failed request.
    bool Abort() const { return reported() || m_outcome == Outcome::Cancelled; }
    // A message of its own was shown (member unknown, no count, request failed).
    bool reported() const
    {
        return m_outcome == Outcome::NotFound || m_outcome == Outcome::CountFailed ||
               m_outcome == Outcome::Failed;
    }
    // The overview the profile mode received (11 items), empty when none came.
    QStringList UebersichtBewertung() const { return m_overview; }

private:
    void start(bool profile);
    void Finished(bool cAbort) override;
    void BewertungenText(const QString& TextZeile) override;
    void Fehler(qint16 Number, const QString& Description) override;
    void request(long page, long rows, bool zweihundert) override;

    FremdSuche m_search;
    bool m_bNurProfil = false;
    QStringList m_overview;
};

} // namespace velmora::rating
