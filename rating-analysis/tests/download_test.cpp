/*
 * Runs the download of a member's own ratings against the marketplace on loopback and checks what
 * it asks, which pages it requests and what the store then holds. A test serves pages, lets
 * check() run one download to its end and looks at the outcome, the recorded dialog and the
 * request paths; storeStep() then writes the lines. Lines and the marketplace's count pass from
 * one to the other through the shared downloads(), which outlives a single OwnDownload. Tests that
 * cancel in mid-run start OwnDownload by hand, since check() returns when the dialog has closed.
 */
#include "rating-analysis/tests/RatingFixture.h"

#include "rating-analysis/core/OwnDownload.h"
#include "rating-analysis/core/StoreLines.h"

#include "common/data/UserData.h"
#include "marketplace-access/clsEbay.h"

#include <QTimer>

namespace velmora::rating::test {

namespace {

const QString kMember = QStringLiteral("hansi");
using Outcome = OwnDownload::Outcome;

// check() makes a new dialog and a new OwnDownload, while database, store and marketplace last for
// the whole test. Checks in a row therefore build on what storeStep() wrote between them.
class DownloadTest : public RatingFixture
{
protected:
    // Runs one check to its end, the question answered with `yes`.
    void check(bool yes = true)
    {
        // A fresh dialog puts the closed flag, questions and messages back to their defaults, so
        // what a test reads afterwards comes from this run alone.
        m_lade = RecordingLade();
        m_lade.answer = yes;
        m_download = std::make_unique<OwnDownload>(m_db, m_lade);
        m_download->checkneueBewertungen(kMember);
        // The download goes on in the event loop after the call has returned; the closed dialog
        // marks its end. The ASSERT leaves just this helper, so a time-out here does not stop the
        // calling test.
        ASSERT_TRUE(waitFor([&] { return m_lade.closed; }));
    }
    // What the check-now step then writes.
    void storeStep()
    {
        // When storeLines() is false, neither lines nor placeholders are written.
        if (m_download->storeLines()) {
            const StoredLines stored = storeOwnLines(*m_store, downloads().colZeilen, kMember);
            // Placeholders need a run that may have them and lines that were stored completely.
            // Otherwise the gap to lOnlineAnzahl has to stay open, because the next check works
            // out the new ratings from it: 200 stored of 450 leaves 250 to fetch, but 200 rows and
            // 250 placeholders would leave nothing.
            if (m_download->withPlaceholders() && stored.complete)
                addPlaceholders(*m_store, kMember, downloads().lOnlineAnzahl);
        }
    }
    QStringList pageRequests() const
    {
        // A raw request begins "GET /path HTTP/". Cutting at " HTTP/" and dropping the four
        // characters "GET " leaves the path in the form that countPath() and pagePath() give. The
        // list covers the whole test, not just the last check.
        QStringList out;
        for (const QByteArray& raw : m_market.requests())
            out << QString::fromLatin1(raw.left(raw.indexOf(" HTTP/")).mid(4));
        return out;
    }
    void storeOld(int n)
    {
        // Numbers from 100000 on keep these rows apart from ratings made with the default first
        // number 1, so that none passes for a repeat of a served one. The fields are kind,
        // comment, role, date, member and item, with a separator after the last one too.
        const QList<PageRating> old = makeRatings(n, 100000);
        QStringList lines;
        for (const PageRating& r : old)
            lines << QString::number(r.kind) + QStringLiteral("#//#") + r.comment +
                         QStringLiteral("#//#K#//#") + r.date + QStringLiteral("#//#") + r.member +
                         QStringLiteral("#//#") + r.item + QStringLiteral("#//#");
        storeOwnLines(*m_store, lines, kMember);
    }

    RecordingLade m_lade;
    // Declared after m_lade, to which it reports, and so destroyed before it.
    std::unique_ptr<OwnDownload> m_download;
};

TEST_F(DownloadTest, NewRatingsArePagedAndStoredFieldByField)
{
    // The new ratings are the marketplace's count less the stored rows, and their number decides
    // the page size and how many pages are asked. 500 - 480 = 20 and 1 take one page of 25; 200
    // fills one page of 200, 201 needs a second, 450 a third and 1000 takes five.
    struct Case
    {
        int stored;
        int total;
        QList<QPair<int, int>> pages; // size, page
        QStringList statuses;
    } cases[] = {
        {480, 500, {{25, 1}}, {QStringLiteral("Lade Daten aus dem Internet (1 von 1)")}},
        {0, 1, {{25, 1}}, {}},
        {0, 200, {{200, 1}}, {}},
        {0, 201, {{200, 1}, {200, 2}}, {}},
        {0, 450, {{200, 1}, {200, 2}, {200, 3}},
         {QStringLiteral("Lade Daten aus dem Internet (1 von 3)"),
          QStringLiteral("Lade Daten aus dem Internet (2 von 3)"),
          QStringLiteral("Lade Daten aus dem Internet (3 von 3)")}},
        {0, 1000, {{200, 1}, {200, 2}, {200, 3}, {200, 4}, {200, 5}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // The rows of the case before would otherwise count as stored and change the number of new
        // ratings.
        m_store->delete_Eigene_Bewertungen(kMember);
        storeOld(c.stored);
        serveRatings(kMember, c.total);
        // The marketplace keeps the requests of earlier cases, so the paths of this check start at
        // this index.
        const int before = int(m_market.requests().size());
        check();
        EXPECT_EQ(m_download->outcome(), Outcome::Complete);
        const int n = c.total - c.stored;
        ASSERT_EQ(m_lade.questions,
                  QStringList{QStringLiteral("Sie haben ") + QString::number(n) +
                              QStringLiteral(" neue Bewertungen. Sollen die neuen Bewertungen "
                                             "geladen werden?")});
        // The whole sequence is compared: the count page first, then the rating pages in ascending
        // order, with nothing between or after them.
        QStringList expected{QString::fromLatin1(countPath(kMember))};
        for (const auto& [size, page] : c.pages)
            expected << QString::fromLatin1(pagePath(kMember, size, page));
        EXPECT_EQ(pageRequests().mid(before), expected);
        for (const QString& s : c.statuses)
            EXPECT_TRUE(m_lade.statuses.contains(s)) << s.toStdString();
        // In the first case a page of 25 is requested for 20 new ratings, and 20 lines are
        // expected, not 25.
        EXPECT_EQ(downloads().colZeilen.size(), n);
        storeStep();
        EXPECT_EQ(data::read_Anzahl(m_db, kMember), c.total);
    }
    // The newest of the 1000 as stored.
    const RatingPage rows = storedRows(RatingTable::Eigen, kMember);
    // Index 9 is the tenth rating and a negative one. The last case started from an empty store,
    // so the served ratings stand there from index 0 without older rows among them.
    const PageRating r = makeRatings(10)[9];
    EXPECT_EQ(rows[9].kind, QStringLiteral("3"));
    EXPECT_EQ(rows[9].comment, r.comment);
    EXPECT_EQ(rows[9].role, QStringLiteral("V"));
    // The page writes the year with two digits, the store keeps it with four.
    EXPECT_EQ(rows[9].date, QStringLiteral("26.11.2005 08:57"));
    EXPECT_EQ(rows[9].member, r.member);
    EXPECT_EQ(rows[9].item, r.item);
}

TEST_F(DownloadTest, ShortPageOfACompleteDownloadIsToppedUpWithPlaceholders)
{
    storeOld(480);
    // The count says 500, but 18 of the 20 new rows arrive. 480 + 18 = 498, so two placeholders
    // have to close the gap, and the outcome is Complete all the same.
    serveRatings(kMember, 500, 18);
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::Complete);
    EXPECT_EQ(downloads().colZeilen.size(), 18);
    storeStep();
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 500);
    // Placeholders carry kind 0, which no real rating has (those run from 1 to 3), so the query
    // counts them alone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Bewertungeneigen where Usereigen = ? "
                                   "and Bewertungszahl = 0"),
                    kMember),
              2);
}

TEST_F(DownloadTest, NothingNewDeclinedAndUnknownMemberStoreNothing)
{
    // The three checks share these ten rows; the count at the end shows that none of them changed
    // the store.
    storeOld(10);
    serveRatings(kMember, 10);
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::NothingNew);
    EXPECT_TRUE(m_lade.questions.isEmpty());
    EXPECT_EQ(m_lade.statuses.last(), QStringLiteral("Sie haben keine neue Bewertungen."));
    EXPECT_FALSE(m_download->reported());

    serveRatings(kMember, 30);
    check(false);
    EXPECT_EQ(m_download->outcome(), Outcome::Declined);
    EXPECT_TRUE(m_download->keineBewertungen());

    // This page names no count either, but its note about the name has to win: NotFound with its
    // own text, not CountFailed.
    m_market.setReply(countPath(kMember), ratingPage(kMember, -1, {}).replace(
                                              "Bewertungsprofil</title>",
                                              "Bewertungsprofil</title><p>Der Mitgliedsname wurde nicht gefunden.</p>"));
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::NotFound);
    EXPECT_EQ(m_lade.messages, QStringList{memberNotFoundText()});
    EXPECT_TRUE(m_download->reported());
    EXPECT_TRUE(m_download->keineBewertungen());
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 10);
}

TEST_F(DownloadTest, FailedCountAsksNothingAndForgetsTheEarlierCount)
{
    serveRatings(kMember, 30);
    check();
    // downloads() is shared between runs, so these 30 would still stand there after the next one.
    // A failed count must put -1 in their place, or they could be taken for the current count.
    ASSERT_EQ(downloads().lOnlineAnzahl, 30);
    m_market.setMode(velmora::test::FakeMarketplace::Mode::Refuse);
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::CountFailed);
    EXPECT_TRUE(m_lade.questions.isEmpty());
    ASSERT_EQ(m_lade.messages.size(), 1);
    EXPECT_TRUE(m_lade.messages[0].startsWith(QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
    EXPECT_TRUE(m_download->reported());
    EXPECT_TRUE(m_download->keineBewertungen());
    EXPECT_EQ(downloads().lOnlineAnzahl, -1);
}

TEST_F(DownloadTest, CountPageWithoutTheCountFailsAndStoresNothing)
{
    const struct
    {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"profile without the count", ratingPage(kMember, -1, makeRatings(25))},
        {"maintenance page",
         velmora::test::FakeMarketplace::httpOk("<html>Wartungsarbeiten</html>")},
    };
    for (const auto& c : cases) {
        // A missing count taken for 0 would look like nothing new with 0 stored, and would give 0
        // - 10 = -10 new ratings with 10 stored. Both have to end as a failed count.
        for (int stored : {0, 10}) {
            SCOPED_TRACE(std::string(c.name) + ", stored " + std::to_string(stored));
            m_store->delete_Eigene_Bewertungen(kMember);
            storeOld(stored);
            m_market.setReply(countPath(kMember), c.reply);
            check();
            EXPECT_EQ(m_download->outcome(), Outcome::CountFailed);
            EXPECT_TRUE(m_lade.questions.isEmpty());
            ASSERT_EQ(m_lade.messages, QStringList{countMissingText()});
            EXPECT_TRUE(m_lade.messages[0].startsWith(
                QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
            EXPECT_FALSE(m_lade.statuses.contains(QStringLiteral("Sie haben keine neue Bewertungen.")));
            EXPECT_TRUE(m_download->reported());
            EXPECT_TRUE(m_download->keineBewertungen());
            // The store step after the failure must write nothing, even in the first case, whose
            // page does carry 25 ratings.
            storeStep();
            EXPECT_EQ(data::read_Anzahl(m_db, kMember), stored);
        }
    }
}

TEST_F(DownloadTest, RowsDeliveredTwiceInOneRunAreStoredOnce)
{
    // The pages of 200 as the marketplace hands them out, by the first and
    // last rating of each (1-based, newest first).
    const struct
    {
        const char* name;
        int total;
        QList<QPair<int, int>> pages;
        int distinct;
    } cases[] = {
        // A rating arrived after page 1: page 2 starts with page 1's last row.
        {"shifted boundary", 400, {{1, 200}, {200, 399}}, 399},
        {"the same page every time", 2000,
         {{1, 200}, {1, 200}, {1, 200}, {1, 200}, {1, 200},
          {1, 200}, {1, 200}, {1, 200}, {1, 200}, {1, 200}},
         200},
    };
    const QList<PageRating> all = makeRatings(400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->delete_Eigene_Bewertungen(kMember);
        m_market.setReply(countPath(kMember), ratingPage(kMember, c.total, all.mid(0, 25)));
        for (int p = 0; p < c.pages.size(); ++p) {
            // The bounds count from 1 and mid() from 0: {200, 399} becomes mid(199, 200), the
            // 200th to the 399th rating. In the same way p + 1 is the number of the page in the
            // request.
            const auto [first, last] = c.pages[p];
            m_market.setReply(pagePath(kMember, 200, p + 1),
                              ratingPage(kMember, c.total, all.mid(first - 1, last - first + 1)));
        }
        check();
        EXPECT_EQ(m_download->outcome(), Outcome::Complete);
        // Repeats are dropped while the pages come in: 200 + 200 rows with one in common give 399
        // lines, and ten times the same 200 give 200.
        EXPECT_EQ(downloads().colZeilen.size(), c.distinct);
        storeStep();
        // The two counts have to agree. Distinct rows alone would not show a rating stored twice,
        // and plain rows alone would not show one lost in favour of a repeat. Kind 0 is left out
        // because placeholders are added on top: 1 in the first case, 1800 in the second.
        EXPECT_EQ(count(QStringLiteral("select count(*) from (select distinct Bewertungszahl, "
                                       "Bewertungstext, KV, Datum, Ebayuser, Artikel from "
                                       "Bewertungeneigen where Usereigen = ?1 and "
                                       "Bewertungszahl <> 0)"),
                        kMember),
                  c.distinct);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Bewertungeneigen where Usereigen = ? "
                                       "and Bewertungszahl <> 0"),
                        kMember),
                  c.distinct);
        // Placeholders make up the rest of the marketplace's count.
        EXPECT_EQ(data::read_Anzahl(m_db, kMember), c.total);
    }
}

TEST_F(DownloadTest, PageFailureStoresWhatArrivedWithoutPlaceholdersAndTheNextCheckFetchesTheRest)
{
    serveRatings(kMember, 450);
    // The count and page 1 are answered; page 2 finds the port closed.
    QObject guard;
    // Request 1 is the count and request 2 is page 1. The mode changes in a zero timer, after the
    // signal's handlers have returned, because a change inside the signal could still strike the
    // reply to page 1.
    QObject::connect(&m_market, &velmora::test::FakeMarketplace::requestReceived, &guard, [this] {
        // Once page 1 has gone out.
        if (m_market.requests().size() == 2)
            QTimer::singleShot(0, &m_market, [this] {
                m_market.setMode(velmora::test::FakeMarketplace::Mode::Refuse);
            });
    });
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::Failed);
    EXPECT_EQ(m_lade.messages.size(), 1);
    EXPECT_TRUE(m_download->storeLines());
    EXPECT_FALSE(m_download->withPlaceholders());
    storeStep();
    // The 250 ratings that did not arrive stay uncounted, and that is what lets the next check
    // find them.
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 200);

    m_market.disconnect(&guard);
    m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
    check();
    EXPECT_EQ(m_lade.questions.last(),
              QStringLiteral("Sie haben 250 neue Bewertungen. Sollen die neuen Bewertungen "
                             "geladen werden?"));
    EXPECT_EQ(m_download->outcome(), Outcome::Complete);
    storeStep();
    const RatingPage rows = storedRows(RatingTable::Eigen, kMember);
    ASSERT_EQ(rows.size(), 450);
    const QList<PageRating> all = makeRatings(450);
    // The 200 rows from the first run are the newest, so the second run has to add older ones
    // behind them. Comparing by position shows rows that are doubled, lost or out of order.
    for (int i = 0; i < 450; ++i)
        ASSERT_EQ(rows[i].comment, all[i].comment) << i;
}

TEST_F(DownloadTest, TimeOutAndUnreadablePageFailTheSameWay)
{
    serveRatings(kMember, 300);
    // The idle time-out is what ends the run, and it is short; should a slow
    // machine meet it on a page that is served, the run goes again with a longer one.
    for (int idle = 300;; idle *= 4) {
        // The limits tried are 300, 1200, 4800, 19200 and 76800 ms. The last is above 30000, so
        // its result is judged whatever it is and the loop ends.
        quellin::clsEbay::setIdleTimeoutMs(idle);
        const qsizetype before = m_market.requests().size();
        QObject guard;
        QObject::connect(
            &m_market, &velmora::test::FakeMarketplace::requestReceived, &guard, [this, before] {
                // The second request of this round is page 1; the one after it is page 2, which
                // gets no answer.
                if (m_market.requests().size() == before + 2)
                    QTimer::singleShot(0, &m_market, [this] {
                        m_market.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
                    });
            });
        check();
        m_market.disconnect(&guard);
        m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
        // Fewer than 200 lines mean that the time-out already struck at the count or at page 1, so
        // this round says nothing about page 2.
        if (downloads().colZeilen.size() < 200 && idle < 30000)
            continue;
        EXPECT_EQ(m_download->outcome(), Outcome::Failed);
        EXPECT_EQ(downloads().colZeilen.size(), 200);
        break;
    }
    // Only the page ends this run.
    quellin::clsEbay::setIdleTimeoutMs(60000);

    // A page that is answered but holds no ratings must fail like one that never comes, and the
    // 200 lines of page 1 are kept in both cases.
    m_market.setReply(pagePath(kMember, 200, 2),
                      velmora::test::FakeMarketplace::httpOk("<html>Wartungsarbeiten</html>"));
    check();
    EXPECT_EQ(m_download->outcome(), Outcome::Failed);
    EXPECT_EQ(m_lade.messages.size(), 1);
    EXPECT_EQ(downloads().colZeilen.size(), 200);
}

TEST_F(DownloadTest, CancelBeforeTheDownloadStoresNothingAfterItKeepsTheLines)
{
    m_market.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
    // check() waits for the dialog to close, but here cmdabort_Click() closes it, so the run is
    // started by hand.
    m_lade = RecordingLade();
    m_download = std::make_unique<OwnDownload>(m_db, m_lade);
    m_download->checkneueBewertungen(kMember);
    ASSERT_TRUE(m_market.waitForRequests(1));
    // The count is still outstanding, so there is nothing to keep. The user ended the run, which
    // is why reported() stays false.
    m_download->cmdabort_Click();
    EXPECT_TRUE(m_lade.closed);
    EXPECT_EQ(m_download->outcome(), Outcome::Cancelled);
    EXPECT_TRUE(m_download->keineBewertungen());
    EXPECT_FALSE(m_download->reported());

    m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
    serveRatings(kMember, 450);
    const int before = int(m_market.requests().size());
    QObject guard;
    // Page 2 never comes.
    QObject::connect(&m_market, &velmora::test::FakeMarketplace::requestReceived, &guard, [&] {
        if (m_market.requests().size() == before + 2)
            QTimer::singleShot(0, &m_market, [this] {
                m_market.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
            });
    });
    m_lade = RecordingLade();
    m_download = std::make_unique<OwnDownload>(m_db, m_lade);
    m_download->checkneueBewertungen(kMember);
    // The third request is page 2. It goes out once page 1 has been taken in, so 200 lines exist
    // when the run is cancelled, and the outcome is CancelledPart instead of Cancelled.
    ASSERT_TRUE(waitFor([&] { return m_market.requests().size() == before + 3; }));
    m_download->cmdabort_Click();
    EXPECT_EQ(downloads().colZeilen.size(), 200);
    EXPECT_EQ(m_download->outcome(), Outcome::CancelledPart);
    EXPECT_TRUE(m_download->storeLines());
    EXPECT_FALSE(m_download->withPlaceholders());
}

TEST_F(DownloadTest, EmptyMemberSendsNothingUntilCancelled)
{
    m_lade = RecordingLade();
    m_download = std::make_unique<OwnDownload>(m_db, m_lade);
    m_download->checkneueBewertungen(QString());
    // A check of a member on the same stand-in, begun after it, runs its whole
    // course first: a request or a report of the empty one would come before.
    serveRatings(kMember, 450);
    RecordingLade otherLade;
    // Declining ends the other run after its count request, so that one path is the whole list
    // expected below.
    otherLade.answer = false;
    OwnDownload other(m_db, otherLade);
    other.checkneueBewertungen(kMember);
    ASSERT_TRUE(waitFor([&] { return otherLade.closed; }));
    EXPECT_FALSE(m_lade.closed);
    EXPECT_EQ(pageRequests(), QStringList{QString::fromLatin1(countPath(kMember))});
    m_download->cmdabort_Click();
    EXPECT_EQ(m_download->outcome(), Outcome::Cancelled);
}

} // namespace

} // namespace velmora::rating::test
