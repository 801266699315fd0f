#pragma once

#include "rating-analysis/core/DownloadRun.h"

#include <QSet>
#include <QString>

namespace velmora::db {
class Database;
}

namespace velmora::rating {

enum class OwnOutcome {
    Running,
    NothingNew,    // stored rows cover the count
    Declined,      // the user answered No
    NotFound,      // the marketplace does not know the member
    CountFailed,   // the count request failed
    Cancelled,     // "Abbrechen" before any line arrived
    Complete,      // every page arrived
    Failed,        // a page failed after the download began
    CancelledPart, // "Abbrechen" after lines arrived
};
extern template class DownloadRun<OwnOutcome>;

// The check for the standard user's new ratings: the count request, the
// comparison with the stored rows, the question, and the pages of 200 lines
// into downloads().colZeilen. Driven by the access object's events while the
// dialog waits; the dialog closes through the view.
class OwnDownload : public DownloadRun<OwnOutcome>
{
    Q_OBJECT
public:
    using Outcome = OwnOutcome;

    OwnDownload(db::Database& db, LadeView& view, QObject* parent = nullptr);
    ~OwnDownload() override;

    // Starts a check for `member`: a new access object and the count request.
    void checkneueBewertungen(const QString& member);
    // "Abbrechen", and the dialog's close box.
    void cmdabort_Click();

    // Nothing to store: the check-now step shows its notice for these.
    bool keineBewertungen() const;
    // The outcome leaves lines to store; placeholders only after a complete one.
    bool storeLines() const;
    bool withPlaceholders() const { return m_outcome == Outcome::Complete; }
    // The outcome had a message of its own (member unknown, request failed).
    bool reported() const
    {
        return m_outcome == Outcome::NotFound || m_outcome == Outcome::CountFailed ||
               m_outcome == Outcome::Failed;
    }

private:
    void Finished(bool cAbort) override;
    void BewertungenText(const QString& TextZeile) override;
    void bytesloaded(qint32 bytes);
    void Fehler(qint16 Number, const QString& Description) override;
    void request(long page, long rows, bool zweihundert) override;

    void firstReply();
    void nextPage();
    QString keyOf(const QString& line) const;
    void loadStoredKeys();

    db::Database& m_db;
    QString m_member;

    // Lines already stored, so that a check after a broken one fetches on
    // past what the earlier one stored instead of storing it twice.
    QSet<QString> m_known;
    long m_wanted = 0;       // new ratings the count promised
    long m_new = 0;          // lines received that were not stored yet
    long m_seen = 0;         // positions covered in the newest-first order
    long m_pageSize = 0;     // rows a page held, as the library chose
    long m_pageLines = 0;    // lines of the page being received
    bool m_sawStored = false;
    bool m_continuation = false;
    long m_requestedPage = 0;
};

} // namespace velmora::rating
