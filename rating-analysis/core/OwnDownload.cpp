/*
 * Compares the marketplace's count of a member's ratings with the stored number and, if the user
 * agrees, downloads the missing ones into the shared line buffer. The first finished event brings
 * the comparison and the question; later ones close a page and request the next. Arriving lines
 * are checked by key against the stored rows, and m_seen records how far down the newest-first
 * order the run has come. The database is only read here; the outcome tells the caller whether
 * there are lines to store.
 */
#include "rating-analysis/core/OwnDownload.h"

#include "rating-analysis/core/RatingStore.h"

#include "common/basic/Conversions.h"
#include "common/data/UserData.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::rating {

namespace {

constexpr const char* kModule = "frmLade";

// A received date and a stored one must give the same key part. Stored times have no seconds, so
// 14:07:33 received and 14:07:00 stored both end in 1407. A text neither reader understands stands
// for itself.
QString minuteKey(const QString& date)
{
    QDateTime d = basic::dateFromText(date);
    if (!d.isValid())
        d = db::parseDate(date);
    if (!d.isValid())
        return date;
    return d.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString key(const QString& kind, const QString& comment, const QString& role,
            const QString& date, const QString& member, const QString& item)
{
    // The separator keeps the field borders: without it "ab" + "c" and "a" + "bc" would make one
    // key.
    const QChar sep(0x1F);
    return kind.trimmed() + sep + comment + sep + role + sep + minuteKey(date) + sep + member +
           sep + item;
}

} // namespace

OwnDownload::OwnDownload(db::Database& db, LadeView& view, QObject* parent)
    : DownloadRun(view, parent), m_db(db)
{
}

OwnDownload::~OwnDownload()
{
    release();
}

bool OwnDownload::storeLines() const
{
    return m_outcome == Outcome::Complete || m_outcome == Outcome::Failed ||
           m_outcome == Outcome::CancelledPart;
}

bool OwnDownload::keineBewertungen() const
{
    return !storeLines();
}

void OwnDownload::checkneueBewertungen(const QString& member)
{
    VELMORA_PROC(kModule, "Public Sub checkneueBewertungen()");
    m_member = member;
    using quellin::clsEbay;
    clsEbay* ebay = begin();
    connect(ebay, &clsEbay::bytesloaded, this,
            errors::guarded([this](qint32 bytes) { bytesloaded(bytes); }));
    ebay->GetBewertungenZahl(m_member);
}

void OwnDownload::Finished(bool /*cAbort*/)
{
    if (m_outcome != Outcome::Running)
        return;
    if (m_bErsteAntwort)
        firstReply();
    else
        nextPage();
}

void OwnDownload::firstReply()
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    if (failIfCountMissing())
        return;
    const long stored = data::read_Anzahl(m_db, m_member);
    if (stored >= m_lRest) {
        m_view.setStatus(QStringLiteral("Sie haben keine neue Bewertungen."));
        finish(Outcome::NothingNew);
        return;
    }
    // With 110 stored and 118 reported, n is 8.
    const long n = m_lRest - stored;
    if (!m_view.askYesNo(QStringLiteral("Sie haben ") + QString::number(n) +
                         QStringLiteral(" neue Bewertungen. Sollen die neuen Bewertungen "
                                        "geladen werden?"))) {
        finish(Outcome::Declined);
        return;
    }
    // The dialog may have been closed while the question was open.
    if (m_outcome != Outcome::Running || !m_ebay)
        return;
    downloads().colZeilen.clear();
    m_view.setProgressMax(int(n));
    // The counters and the known keys must be ready before firstPage(), as the arriving lines are
    // judged by them.
    m_wanted = n;
    m_new = 0;
    m_seen = 0;
    m_sawStored = false;
    loadStoredKeys();
    m_continuation = false;
    firstPage(n);
}

void OwnDownload::nextPage()
{
    VELMORA_PROC(kModule, "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    const long before = m_seen;
    // Page 3 of 200 rows with 150 lines received covers 2 * 200 + 150 = 550 positions. qMax keeps
    // the mark from moving back when a page overlaps earlier ones.
    m_seen = qMax(m_seen, (m_requestedPage - 1) * m_pageSize + m_pageLines);
    m_lSeite += 1;
    if (m_lSeite == m_lSeiten + 1) {
        // Lines already stored stood where new ones were expected (an earlier
        // check broke off after storing some): fetch on past them.
        const long total = downloads().lOnlineAnzahl;
        // m_seen > before ends the run when a page brought no progress; otherwise the same page
        // could be requested for ever.
        if (m_sawStored && m_new < m_wanted && m_seen > before && m_seen < total) {
            m_lSeiten += 1;
            m_continuation = true;
            m_view.setStatus(pageStatusText(m_lSeite, m_lSeiten));
            // The page that holds the first position not yet covered: with 200 rows a page, 250
            // seen gives page 2, whose first 50 lines BewertungenText() skips.
            request(m_seen / kPageRows + 1, kPageRows, true);
            return;
        }
        finish(Outcome::Complete);
        return;
    }
    followingPage();
}

void OwnDownload::request(long page, long rows, bool zweihundert)
{
    m_requestedPage = page;
    m_pageLines = 0;
    m_ebay->setwinsocknew();
    qint32 anzahl = qint32(rows);
    m_ebay->GetBewertungenNeu(m_member, qint32(page), anzahl, zweihundert);
    // Read back after the call because the library may settle on another number of rows; the
    // positions are worked out from it.
    m_pageSize = anzahl;
}

void OwnDownload::BewertungenText(const QString& TextZeile)
{
    if (!countLine())
        return;
    // Continuation pages can bring more lines than the count promised, so the maximum grows before
    // the value is set.
    if (m_view.progressMax() < m_lZeilen)
        m_view.setProgressMax(int(m_lZeilen));
    m_view.setProgressValue(int(m_lZeilen));
    m_pageLines += 1;
    if (m_continuation) {
        // This run has the positions up to m_seen already.
        const long position = (m_requestedPage - 1) * m_pageSize + m_pageLines;
        if (position <= m_seen || m_new >= m_wanted)
            return;
    }
    if (!m_known.isEmpty() && m_known.contains(keyOf(TextZeile))) {
        m_sawStored = true;
        return;
    }
    // A repeated line takes up a position where a new one was expected, just as a stored one does,
    // so it too can call for a continuation page.
    if (!firstDelivery(TextZeile)) {
        m_sawStored = true;
        return;
    }
    m_new += 1;
    downloads().colZeilen.append(TextZeile);
}

void OwnDownload::bytesloaded(qint32 bytes)
{
    if (m_outcome != Outcome::Running)
        return;
    m_view.setCounter(QStringLiteral("Zeichen Empfangen: ") + QString::number(bytes));
}

void OwnDownload::Fehler(qint16 Number, const QString& Description)
{
    // An error before the count's reply leaves nothing to store; a later one keeps the lines
    // received so far.
    if (m_outcome == Outcome::Running)
        fail(m_bErsteAntwort ? Outcome::CountFailed : Outcome::Failed, Number, Description);
}

void OwnDownload::cmdabort_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdabort_Click()");
    if (closeIfOver())
        return;
    stop(m_bErsteAntwort || downloads().colZeilen.isEmpty() ? Outcome::Cancelled
                                                            : Outcome::CancelledPart);
}

QString OwnDownload::keyOf(const QString& line) const
{
    // A line of fewer than six fields gets an empty key. Stored keys contain separators, so it is
    // not taken for a stored row.
    const QStringList f = line.split(QStringLiteral("#//#"));
    if (f.size() < 6)
        return QString();
    const QString member = f[4].isEmpty() ? QStringLiteral("???") : f[4];
    // insertRow() stores comment and member decoded, so they are decoded here too; otherwise a
    // text with an HTML entity would not match its own row.
    return key(f[0], support::HTMLDecode(f[1]), f[2], f[3], support::HTMLDecode(member), f[5]);
}

void OwnDownload::loadStoredKeys()
{
    m_known.clear();
    // A failed read does not stop the download; rows missing from the set then count as new.
    errors::runHandled("modData", "read_Bewertungen", [&] {
        db::Statement st = m_db.prepare(
            QStringLiteral("SELECT Bewertungszahl, Bewertungstext, KV, Datum, Ebayuser, Artikel "
                           "FROM Bewertungeneigen WHERE Usereigen = ? AND Bewertungszahl <> 0"));
        st.bind(1, m_member);
        while (st.step())
            m_known.insert(
                key(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)));
    });
}

} // namespace velmora::rating
