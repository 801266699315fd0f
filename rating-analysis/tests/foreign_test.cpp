/*
 * Drives the member dialog against the marketplace on loopback: searches for another member's
 * ratings and refreshes of a member's profile. A search reads the count page, then the rating
 * pages, replaces the member's rows in BewertungenTemp and switches the main window to the foreign
 * view; a refresh stores the overview and removes those rows. The dialog and the main window share
 * one logic object and one store, so the tests read results from labels, tables, recorded messages
 * and reported errors alike. Much of the code checks the opposite: after a failure the earlier
 * rows, overview and panel must be as they were.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/widgets/chbox.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FormChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace velmora::rating::test {

namespace {

const QString kOther = QStringLiteral("anna_a");

QStringList items(const char* joinedTexts)
{
    // Lets a test write a list as one literal with "|" between the texts, the same form in which
    // joined() shows lists in failures.
    return QString::fromUtf8(joinedTexts).split(QLatin1Char('|'));
}

// The profile tests' overviews: the stored one unlike the page's, so that the
// panel shows which one it holds; the panel's labels in the overview's order.
const QStringList kStoredOverview = items("5|6|7|0|0|1|0|0|0|9|97,5%");
// The eleven values that ratingPage() puts into its overview. A test that finds them in the store
// or panel knows that they came from the page and not from kStoredOverview.
const QStringList kPageOverview = items("12|40|120|1|2|3|0|1|2|118|99,2%");
// Thirteen texts, as the panel has two more fields than an overview: the total and the date.
// Without a stored profile the percentage is "-" and the date "keine Daten".
const QStringList kEmptyPanel = items("0|0|0|0|0|0|0|0|0|0|-|0|keine Daten");
// The index ties a label to its value: 0 to 8 are the positive, neutral and negative counts, 9 and
// 10 profile and percentage, 11 the total, 12 the date.
const char* const kPanelLabels[13] = {"lblpos1",    "lblpos2",   "lblpos3", "lblNeu4", "lblNeu5",
                                      "lblNeu6",    "lblNeg7",   "lblNeg8", "lblNeg9", "lblProfil",
                                      "lblprozent", "lblGesamt", "lblDatum"};

class ForeignTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_window->Form_Load();
        m_user = std::make_unique<ui::frmuser>(*m_store, m_window->logic());
        // The dialog's own ping is replaced by a yes, so the marketplace's mode alone decides
        // whether a download gets through.
        m_user->setPing([] { return true; });
    }
    void TearDown() override
    {
        // The dialog uses the logic of m_window, which the base's TearDown destroys, so it has to
        // go first.
        m_user.reset();
        WindowFixture::TearDown();
    }
    void search(const QString& member, bool all)
    {
        // Fills in the dialog as a user would and starts the search. With all = false just the box
        // at index 2, the negative ratings, is ticked. The results can be read as soon as this
        // returns.
        m_user->cmbUser()->setEditText(member);
        for (int k = 0; k < 3; ++k)
            m_user->kindBox(k)->setValue(all || k == 2);
        m_user->Option1_Click(0);
        m_user->cmdsuche_Click();
    }

    std::unique_ptr<ui::frmuser> m_user;
};

TEST_F(ForeignTest, SearchOfAllRatingsFillsTheForeignView)
{
    // 450 ratings take the count page and three pages of 200, the last one partly filled.
    serveRatings(kOther, 450);
    search(kOther, true);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 450);
    QStringList asked;
    for (const QByteArray& raw : m_market.requests())
        asked << QString::fromLatin1(raw.left(raw.indexOf(" HTTP/")).mid(4));
    // The exact list also shows that no page is asked twice and none beyond the third.
    EXPECT_EQ(asked, (QStringList{QString::fromLatin1(countPath(kOther)),
                                  QString::fromLatin1(pagePath(kOther, 200, 1)),
                                  QString::fromLatin1(pagePath(kOther, 200, 2)),
                                  QString::fromLatin1(pagePath(kOther, 200, 3))}));
    EXPECT_TRUE(m_window->logic().state().bFremdUser);
    EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Fremd-User: anna_a"));
    EXPECT_EQ(m_window->lblProzente()->text(), QStringLiteral("Fremd-User Analyse"));
    // The window has not been shown, so isVisible() would be false for both buttons. isVisibleTo()
    // tells whether they would appear along with the window.
    EXPECT_FALSE(m_window->button(Button::JetztPruefen)->isVisibleTo(m_window.get()));
    EXPECT_TRUE(m_window->button(Button::StandardUser)->isVisibleTo(m_window.get()));
    const RatingPage rows = storedRows(RatingTable::Temp, kOther);
    const PageRating first = makeRatings(1)[0];
    EXPECT_EQ(rows[0].comment, first.comment);
    EXPECT_EQ(rows[0].member, first.member);
    EXPECT_EQ(rows[0].item, first.item);

    // Searching only the negative ones replaces the member's rows.
    search(kOther, false);
    // Every tenth rating is negative: 450 / 10 = 45. The total being 45 too shows that the 450
    // rows of the first search were replaced and not added to.
    EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 45);
    EXPECT_EQ(m_store->read_BewertungenPosZahl(kOther, 3, QStringLiteral("BewertungenTemp")), 45);

    m_window->logic().cmdback_Click();
    EXPECT_FALSE(m_window->logic().state().bFremdUser);
    EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Standard-User: hansi"));
}

// The dialog's two download buttons are disabled while a download runs, and
// the focus moves on; once it is over, the pressed one has it again.
TEST_F(ForeignTest, TheDownloadButtonPressedHasTheFocusAgainWhenItsDownloadEnds)
{
    // The buttons are read from the dialog here, before it is shown; the panel functions run
    // later, once per case, to bring the right button into view.
    const struct
    {
        const char* name;
        QWidget* button;
        // The panel the button stands on.
        std::function<void()> panel;
        QStringList messages;
    } cases[] = {
        {"Aktualisieren", m_user->refreshButton(), [&] { m_user->Zuvaro4_Click(); }, {}},
        // Nothing found: the dialog stays open.
        {"Suche starten",
         m_user->searchButton(),
         [&] {
             m_user->Zuvaro2_Click();
             m_user->Option1_Click(0);
         },
         {QStringLiteral("Es wurden keine Bewertungen gefunden die mit den ausgewählten "
                         "Optionen übereinstimmen!")}},
    };
    serveRatings(kOther, 1234, 0);
    // Replaces the count page that names 1234 by one that names 0. The refresh stores that count
    // without a message, while the search finds nothing, reports it and leaves the dialog open.
    m_market.setReply(countPath(kOther), ratingPage(kOther, 0, {}));
    m_user->show();
    m_user->activateWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_user->cmbUser()->setEditText(kOther);
        c.panel();
        for (int k = 0; k < 3; ++k)
            m_user->kindBox(k)->setValue(true);
        // A disabled or hidden button would not take the focus, so the check that follows also
        // shows that the panel was switched correctly.
        c.button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(m_user->focusWidget(), c.button);
        QTest::keyClick(c.button, Qt::Key_Space);
        // The message may come while the download is still being wound up, so the wait is for
        // both: the expected messages and a logic that is no longer busy.
        ASSERT_TRUE(waitFor([&] { return m_messages == c.messages && !m_window->logic().busy(); }));
        EXPECT_TRUE(m_user->isVisible());
        // focusWidget() names the child that holds the dialog's focus even when the window system
        // has not made the dialog the active window.
        EXPECT_EQ(m_user->focusWidget(), c.button);
    }
}

TEST_F(ForeignTest, UnknownMemberAndEarlyFailureShowOneMessageAndStoreNothing)
{
    // The default reply serves paths without a reply of their own, so the count request for this
    // name is answered with the note.
    m_market.setDefaultReply(velmora::test::FakeMarketplace::httpOk(
        "<html><p>Der Mitgliedsname wurde nicht gefunden.</p></html>"));
    search(QStringLiteral("niemand"), true);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Der eingegebene Mitgliedsname")));
    EXPECT_TRUE(m_user->Abort());

    m_messages.clear();
    m_market.setMode(velmora::test::FakeMarketplace::Mode::Refuse);
    search(kOther, true);
    // A refused connection has to give one message, not one for the count and another for the
    // pages or the empty result.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
    EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 0);
    EXPECT_FALSE(m_window->logic().state().bFremdUser);
}

TEST_F(ForeignTest, CountPageWithoutTheCountFailsAndKeepsTheStoredRows)
{
    const QString nothingFound = QStringLiteral(
        "Es wurden keine Bewertungen gefunden die mit den ausgewählten Optionen übereinstimmen!");
    const struct
    {
        const char* name;
        QByteArray countPage;
        QStringList messages;
        int requests;
    } cases[] = {
        // The rating pages still answer: page 1 holds a real row.
        {"profile without the count",
         ratingPage(kOther, -1, makeRatings(25, 500)),
         {countMissingText()},
         1},
        {"maintenance page",
         velmora::test::FakeMarketplace::httpOk("<html>Wartungsarbeiten</html>"),
         {countMissingText()},
         1},
        // A count of 0 is a count: its empty page is asked, nothing found.
        {"count of 0", ratingPage(kOther, 0, {}), {nothingFound}, 2},
    };
    // Every case starts from 30 stored rows and ends with the same 30, whether the count fails or
    // the search finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveRatings(kOther, 30);
        search(kOther, true);
        ASSERT_EQ(m_store->read_AnzahlTemp(kOther), 30);
        const RatingPage before = storedRows(RatingTable::Temp, kOther);
        // Back to the standard member, so that the view checked at the end is the one the second
        // search leaves behind, not the one of the first.
        m_window->logic().cmdback_Click();
        m_messages.clear();

        m_market.setReply(countPath(kOther), c.countPage);
        // The requests of the first search and of earlier cases are already in the list. A failed
        // count must add one request, so no rating page is fetched after it.
        const qsizetype asked = m_market.requests().size();
        search(kOther, true);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(m_market.requests().size(), asked + c.requests);
        const RatingPage after = storedRows(RatingTable::Temp, kOther);
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].comment, before[i].comment) << i;
        EXPECT_FALSE(m_window->logic().state().bFremdUser);
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Standard-User: hansi"));
        // The button belongs to the standard view, so this shows that the window did not change
        // over.
        EXPECT_TRUE(m_window->button(Button::JetztPruefen)->isVisibleTo(m_window.get()));
    }
}

// A search whose ratings cannot all be stored, as the user runs it: one
// report, the member's earlier rows stay as they were and are listed, and
// another member's rows stay too.
TEST_F(ForeignTest, SearchWhoseRatingsCannotAllBeStoredKeepsTheEarlierRows)
{
    // The rowid is part of the comparison, so rows that were deleted and written anew show up even
    // when their fields are the same.
    const QString rowsOf =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp WHERE Usereigen = ? ORDER BY rowid");
    const QString rowsOfOthers =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp WHERE Usereigen <> ? ORDER BY rowid");
    const struct
    {
        const char* name;
        bool full; // else a trigger refuses the rating on line 300
        QString failure;
    } cases[] = {
        {"full file", true, QStringLiteral("database or disk is full")},
        {"refused row", false, QStringLiteral("verweigert")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from an empty table, so the rows of the first do not mix with those of
        // the second.
        m_db.exec(QStringLiteral("DELETE FROM BewertungenTemp"));
        serveRatings(kOther, 30);
        search(kOther, true);
        serveRatings(QStringLiteral("bert_b"), 3);
        // Written after the 30 rows of the first member. A replacement that deletes too much would
        // take these three with it.
        search(QStringLiteral("bert_b"), true);
        m_window->logic().cmdback_Click();
        ASSERT_EQ(m_store->read_AnzahlTemp(kOther), 30);
        const QStringList before = rowTexts(rowsOf, kOther);
        const QStringList others = rowTexts(rowsOfOthers, kOther);

        // Sets up a result far larger than what is stored. Ten pages of growth are too few for 450
        // rows. In the other case index 299 is the 300th rating, so the refusal comes in the
        // middle of the write, and what was written before it has to be undone as well.
        serveRatings(kOther, 450);
        if (c.full)
            limitGrowth(10);
        else
            m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BewertungenTemp "
                                     "WHEN NEW.Bewertungstext = '") +
                      makeRatings(450)[299].comment +
                      QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        m_messages.clear();
        m_reported.clear();
        search(kOther, true);
        // The limit goes before the trigger is dropped, since dropping it writes to the database
        // too. Both lines run in either case; the one that was not set up has no effect.
        limitGrowth(-1);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));

        // The failure goes through the error prompt, not the message hook: one entry there and no
        // message beside it.
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module, QStringLiteral("frmAnzeige"));
        EXPECT_EQ(m_reported[0].procedure, QStringLiteral("saveTemp"));
        EXPECT_EQ(m_reported[0].description, c.failure);
        EXPECT_EQ(joined(m_messages), "");
        EXPECT_EQ(joined(rowTexts(rowsOf, kOther)), joined(before));
        EXPECT_EQ(joined(rowTexts(rowsOfOthers, kOther)), joined(others));
        // The foreign view lists what is stored.
        EXPECT_TRUE(m_window->logic().state().bFremdUser);
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Fremd-User: anna_a"));
        // The 30 rows from before, not the 450 that were downloaded, are what the view counts.
        EXPECT_EQ(m_window->logic().state().lAnzahl, 30);
    }
}

TEST_F(ForeignTest, RowDeliveredTwiceInOneSearchIsStoredOnce)
{
    // The pages of 200 as the marketplace hands them out, by the first and
    // last rating of each (1-based, newest first).
    const struct
    {
        // not numbered
        const char* name;
        bool allKinds;
        QList<QPair<int, int>> pages;
        int distinct;
    } cases[] = {
        // A rating arrived after page 1: page 2 starts with page 1's last row.
        {"shifted boundary", true, {{1, 200}, {200, 399}}, 399},
        // Of the negatives (every tenth), page 2 repeats all of page 1's.
        {"negatives, the same page twice", false, {{1, 200}, {1, 200}}, 20},
    };
    const QList<PageRating> all = makeRatings(400);
    // The table is not emptied between the cases: the second search replaces the 399 rows of the
    // first, so 20 can be expected without an offset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_market.setReply(countPath(kOther), ratingPage(kOther, 400, all.mid(0, 25)));
        for (int p = 0; p < c.pages.size(); ++p) {
            // Bounds from 1 become a start from 0 and a length: {1, 200} is mid(0, 200), {200,
            // 399} is mid(199, 200).
            const auto [first, last] = c.pages[p];
            m_market.setReply(pagePath(kOther, 200, p + 1),
                              ratingPage(kOther, 400, all.mid(first - 1, last - first + 1)));
        }
        // The served pages hold ratings of every kind. With negatives alone the search keeps 20 of
        // each 200 rows, and the repeat of the page must not turn them into 40.
        search(kOther, c.allKinds);
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
        // The count page says 400, but the expected number is that of the distinct rows: a foreign
        // search is not filled up with placeholders as own ratings are.
        EXPECT_EQ(m_store->read_AnzahlTemp(kOther), c.distinct);
        EXPECT_EQ(count(QStringLiteral("select count(*) from (select distinct Bewertungszahl, "
                                       "Bewertungstext, KV, Datum, Ebayuser, Artikel from "
                                       "BewertungenTemp where Usereigen = ?1)"),
                        kOther),
                  c.distinct);
        EXPECT_TRUE(m_window->logic().state().bFremdUser);
    }
}

TEST_F(ForeignTest, ChecksBeforeTheSearchAskForWhatIsMissing)
{
    // Blanks alone do not count as a name.
    m_user->cmbUser()->setEditText(QStringLiteral("  "));
    m_user->cmdsuche_Click();
    m_user->cmbUser()->setEditText(kOther);
    // Index 4 is the free amount, the choice for which txtanzahl has to be filled.
    m_user->Option1_Click(4);
    m_user->txtanzahl()->setText(QString());
    m_user->cmdsuche_Click();
    // With name and amount in place, the three empty boxes are the one thing left to complain
    // about.
    m_user->txtanzahl()->setText(QStringLiteral("30"));
    for (int k = 0; k < 3; ++k)
        m_user->kindBox(k)->setValue(false);
    m_user->cmdsuche_Click();
    // Three searches, three messages: a search stops at the first thing it lacks. The request
    // count below shows that it does so before anything is sent.
    EXPECT_EQ(m_messages, (QStringList{QStringLiteral("Bitte geben Sie einen gültigen Ebay-Namen ein!"),
                                       QStringLiteral("Bitte geben Sie einen Wert unter Benutzerdefiniert ein!"),
                                       QStringLiteral("Bitte wählen Sie 'Suche nach' aus!")}));
    EXPECT_EQ(m_market.requests().size(), 0);
}

TEST_F(ForeignTest, ProfileRefreshShowsStoresAndListsTheOverview)
{
    // The store stamps the overview with the current time, so a fixed clock makes the date
    // predictable. The 30 seconds are there to show that they are cut off: 09:07:30 becomes
    // "09:07".
    velmora::test::FakeClock clock(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 30)));
    // The count page names 1234 ratings, while 0 rows are delivered; a refresh reads the overview
    // and needs no rows.
    serveRatings(kOther, 1234, 0);
    m_store->save_BewertungenTemp(1, QStringLiteral("alt"), QStringLiteral("K"),
                                  QStringLiteral("01.01.2006 10:00"), QStringLiteral("m"),
                                  QStringLiteral("1"), kOther, 1);
    m_user->cmbUser()->setEditText(kOther);
    m_user->Zuvaro3_Click();
    EXPECT_TRUE(m_messages.isEmpty());
    const char* expected[][2] = {{"lblpos1", "12"}, {"lblpos2", "40"}, {"lblpos3", "120"},
                                 {"lblNeu4", "1"},  {"lblNeu5", "2"},  {"lblNeu6", "3"},
                                 {"lblNeg7", "0"},  {"lblNeg8", "1"},  {"lblNeg9", "2"},
                                 {"lblProfil", "118"}, {"lblprozent", "99,2%"},
                                 {"lblGesamt", "1234"}, {"lblDatum", "05.03.2006 09:07"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(m_user->label(QLatin1String(name))->text(), QLatin1String(text)) << name;
    // Positions 9 to 12 of the stored overview are profile, percentage, total and date.
    EXPECT_EQ(m_store->read_UebersichtBewertungen(kOther).mid(9, 4),
              (QStringList{QStringLiteral("118"), QStringLiteral("99,2%"), QStringLiteral("1234"),
                           QStringLiteral("05.03.2006 09:07")}));
    // A refresh removes the member's downloaded ratings.
    EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 0);
    // The member had no profile before the refresh, so this entry in the list was added by it.
    EXPECT_EQ(m_user->cmbUser()->count(), 1);
    EXPECT_EQ(m_user->cmbUser()->currentText(), kOther);

    // Typing empties the panel; choosing the member shows the stored overview.
    m_user->cmbUser()->setEditText(QStringLiteral("x"));
    EXPECT_EQ(m_user->label(QStringLiteral("lblDatum"))->text(), QStringLiteral("keine Daten"));
    EXPECT_EQ(m_user->label(QStringLiteral("lblprozent"))->text(), QStringLiteral("-"));
    EXPECT_FALSE(m_user->datenbank()->isEnabled());
    m_user->chooseMember(0);
    EXPECT_EQ(m_user->label(QStringLiteral("lblGesamt"))->text(), QStringLiteral("1234"));
    EXPECT_TRUE(m_user->datenbank()->isEnabled());
    m_user->show();
    // An empty text means that no caption is cut. The check is made once per panel, as a hidden
    // panel's captions say nothing about how they look when shown.
    EXPECT_EQ(velmora::test::clippedCaptions(*m_user), "");
    EXPECT_EQ(velmora::test::cutTitle(*m_user), "");
    m_user->Zuvaro2_Click();
    EXPECT_EQ(velmora::test::clippedCaptions(*m_user), "");

    // The deleted member was the only one, so the list is empty and there is nothing left to
    // delete.
    m_user->cmddelete_Click();
    EXPECT_EQ(m_user->cmbUser()->count(), 0);
    EXPECT_FALSE(m_user->deleteButton()->isEnabled());
}

TEST_F(ForeignTest, ProfileRefreshWithoutTheCountFailsAndKeepsTheStoredProfile)
{
    velmora::test::FakeClock clock(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 30)));
    // Lies after the time at which the profile is stored, so the date in the panel tells whether
    // it was stored anew.
    const QDateTime later(QDate(2006, 4, 1), QTime(18, 45));
    const struct
    {
        const char* name;
        QByteArray page;
        bool counted;  // the page names a count: the refresh stores it
        QString total; // the count it names
    } cases[] = {
        {"overview without the count", ratingPage(kOther, -1, {}), false, {}},
        {"maintenance page",
         velmora::test::FakeMarketplace::httpOk("<html>Wartungsarbeiten</html>"),
         false,
         {}},
        {"empty body", velmora::test::FakeMarketplace::httpOk(""), false, {}},
        {"count of 0", ratingPage(kOther, 0, {}), true, QStringLiteral("0")},
        {"count of 1500", ratingPage(kOther, 1500, {}), true, QStringLiteral("1500")},
    };
    for (const auto& c : cases) {
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stored ? ", profile stored" : ", none stored"));
            clock.set(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 30)));
            // Starts afresh after the pass before. The last pass of an uncounted page leaves its
            // three ratings behind, and the 0 expected in the next one holds because they are
            // removed here with the overview.
            m_store->deleteUebersichtUser(kOther);
            if (stored) {
                ASSERT_TRUE(m_store->save_UebersichtBewertungen(kStoredOverview, 1234, kOther));
                // Three ratings beside the overview, as a refresh that fails must keep these too.
                for (int i = 1; i <= 3; ++i)
                    m_store->save_BewertungenTemp(1, QStringLiteral("alt"), QStringLiteral("K"),
                                                  QStringLiteral("01.01.2006 10:00"),
                                                  QStringLiteral("m") + QString::number(i),
                                                  QString::number(i), kOther, i);
            }
            // Read back before the refresh, in the store's own form. With nothing stored this is
            // the answer for an unknown member, and it has to be the same afterwards.
            const QStringList before = m_store->read_UebersichtBewertungen(kOther);
            // The store was changed behind the dialog's back, so its list has to be read again
            // before a member can be chosen.
            m_user->readcmbnew();
            if (stored)
                m_user->chooseMember(0); // as picked from the list
            else
                m_user->cmbUser()->setEditText(kOther); // as typed
            m_market.setReply(countPath(kOther), c.page);
            clock.set(later);
            m_messages.clear();
            m_user->Zuvaro3_Click();

            const QStringList after = m_store->read_UebersichtBewertungen(kOther);
            // A count of 0 belongs on this side: it is stored with "0" as the total, whereas a
            // page without a count changes nothing.
            if (c.counted) {
                EXPECT_EQ(joined(m_messages), "");
                // Fourteen fields: eleven of the overview, then total, date and one more that is
                // not compared.
                ASSERT_EQ(after.size(), 14);
                EXPECT_EQ(joined(after.mid(0, 11)), joined(kPageOverview));
                EXPECT_EQ(after[11], c.total);
                EXPECT_EQ(after[12], QStringLiteral("01.04.2006 18:45"));
                // A refresh removes the member's downloaded ratings.
                EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 0);
            } else {
                EXPECT_EQ(joined(m_messages), joined({countMissingText()}));
                EXPECT_EQ(joined(after), joined(before));
                EXPECT_EQ(m_store->read_AnzahlTemp(kOther), stored ? 3 : 0);
            }
            // The panel shows what is stored, and the member stays in the box.
            const QStringList shown = after.size() > 1 ? after.mid(0, 13) : kEmptyPanel;
            for (int i = 0; i < 13; ++i)
                EXPECT_EQ(m_user->label(QLatin1String(kPanelLabels[i]))->text().toStdString(),
                          shown[i].toStdString())
                    << kPanelLabels[i];
            EXPECT_EQ(m_user->cmbUser()->currentText().toStdString(), kOther.toStdString());
            // The list names members with a stored profile, so a name that was typed and whose
            // refresh failed stays in the edit field without becoming an entry.
            EXPECT_EQ(m_user->cmbUser()->count(), after.size() > 1 ? 1 : 0);
        }
    }
}

// A refreshed profile that cannot be stored: the file full (its limit raised
// a page at a time until the profile fits) or a trigger refusing the overview.
// One report, the stored overview and ratings stay as they were, and the panel
// shows what is stored; once it fits the refresh stores as always.
TEST_F(ForeignTest, ProfileRefreshThatCannotBeStoredKeepsTheStoredProfile)
{
    velmora::test::FakeClock clock(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 30)));
    const QDateTime later(QDate(2006, 4, 1), QTime(18, 45));
    // These queries include the rowid, so an overview that was deleted and written again counts as
    // changed even with equal values.
    const QString allOverviews =
        QStringLiteral("SELECT rowid, * FROM UebersichtBewertung ORDER BY rowid");
    const QString allRatings =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp ORDER BY rowid");
    const QString otherOverviews = QStringLiteral(
        "SELECT rowid, * FROM UebersichtBewertung WHERE Ebayuser <> ? ORDER BY rowid");
    const QString otherRatings =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp WHERE Usereigen <> ? ORDER BY rowid");
    // The ASSERT inside ends the lambda, not the test; the failure is still recorded.
    const auto addRating = [&](const QString& owner, int i) {
        ASSERT_TRUE(m_store->save_BewertungenTemp(
            1, QStringLiteral("alt"), QStringLiteral("K"), QStringLiteral("01.01.2006 10:00"),
            QStringLiteral("m") + QString::number(i), QString::number(i), owner, i));
    };
    const auto pageCount = [&] {
        // Counts the pages of the whole file including free ones, so it rises when a write finds
        // no free page left.
        db::Statement st = m_db.prepare(QStringLiteral("PRAGMA page_count"));
        return st.step() ? st.number(0) : -1;
    };
    const auto expectPanel = [&](const QStringList& shown) {
        // Compares the thirteen labels with the texts in the order of kPanelLabels and checks that
        // the member's name is still in the box.
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(m_user->label(QLatin1String(kPanelLabels[i]))->text().toStdString(),
                      shown[i].toStdString())
                << kPanelLabels[i];
        EXPECT_EQ(m_user->cmbUser()->currentText().toStdString(), kOther.toStdString());
    };
    // One reply serves the whole test: the page is fine in every pass, so a failure comes from the
    // store alone.
    m_market.setReply(countPath(kOther), ratingPage(kOther, 1500, {}));

    for (bool full : {true, false}) {
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(full ? "full file" : "refused overview") +
                         (stored ? ", profile stored" : ", none stored"));
            clock.set(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 30)));
            // The pages freed here stay in the file and are used again by later writes, which is
            // why the next pass has to fill it up anew.
            m_db.exec(
                QStringLiteral("DELETE FROM UebersichtBewertung; DELETE FROM BewertungenTemp"));
            if (stored) {
                ASSERT_TRUE(m_store->save_UebersichtBewertungen(kStoredOverview, 1234, kOther));
                for (int i = 1; i <= 3; ++i)
                    addRating(kOther, i);
            }
            // Another member's overview and rating, which neither a failed nor a successful
            // refresh may touch.
            ASSERT_TRUE(
                m_store->save_UebersichtBewertungen(kStoredOverview, 77, QStringLiteral("bert_b")));
            addRating(QStringLiteral("bert_b"), 1);
            if (full) {
                // Other members' overviews until the refresh's own store (tried
                // in a transaction that is undone) would need a page more.
                for (int n = 0;; ++n) {
                    // Ends the test should the filling never reach the point where a page more is
                    // needed.
                    ASSERT_LT(n, 5000);
                    const qint64 pages = pageCount();
                    bool grows = false;
                    {
                        // The transaction ends with this block and is not committed, so the trial
                        // leaves no overview behind. The page count is read inside it, while the
                        // growth is still there.
                        db::Transaction tx(m_db);
                        // The same values that the refresh will store, so that the trial needs the
                        // same room.
                        m_store->replaceOverview(kPageOverview, 1500, kOther);
                        grows = pageCount() > pages;
                    }
                    if (grows)
                        break;
                    // The trial still fitted, so one more overview goes in. The number is padded
                    // to four digits (zz0000, zz0001) to keep the names equally long and the file
                    // growing in even steps.
                    ASSERT_TRUE(m_store->save_UebersichtBewertungen(
                        kPageOverview, 1500,
                        QStringLiteral("zz") +
                            QString::number(n).rightJustified(4, QLatin1Char('0'))));
                }
            }
            // Taken after the filling, so the added overviews belong to the state that has to
            // survive.
            const QStringList overviewsBefore = rowTexts(allOverviews);
            const QStringList ratingsBefore = rowTexts(allRatings);
            const QStringList othersBefore =
                rowTexts(otherOverviews, kOther) + rowTexts(otherRatings, kOther);
            // The panel has thirteen fields, so the last of the fourteen stored ones is cut off.
            const QStringList shownBefore =
                stored ? m_store->read_UebersichtBewertungen(kOther).mid(0, 13) : kEmptyPanel;
            m_user->readcmbnew();
            if (stored)
                m_user->chooseMember(m_user->cmbUser()->findText(kOther));
            else
                m_user->cmbUser()->setEditText(kOther);
            clock.set(later);

            int failures = 0;
            // With a full file, room counts the extra pages allowed: 0 fails, and the loop goes on
            // until a refresh reports nothing. With the trigger there is a single round, as it
            // would refuse again.
            for (int room = 0;; ++room) {
                SCOPED_TRACE(room);
                // At most 50 rounds for the full file and one for the trigger, so the loop cannot
                // run on without end.
                ASSERT_LT(room, full ? 50 : 1);
                if (full)
                    limitGrowth(room);
                else
                    m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON "
                                             "UebersichtBewertung BEGIN "
                                             "SELECT RAISE(ABORT, 'verweigert'); END"));
                m_reported.clear();
                m_messages.clear();
                m_user->Zuvaro3_Click();
                // Lifted at once, so that dropping the trigger and the checks below do not run
                // into the limit.
                limitGrowth(-1);
                m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
                EXPECT_EQ(joined(m_messages), "");
                // Nothing reported means that the refresh was stored. In the pass with the trigger
                // this leaves failures at 0, which the check after the loop rejects.
                if (m_reported.isEmpty())
                    break;
                ++failures;
                ASSERT_EQ(m_reported.size(), 1);
                EXPECT_EQ(m_reported[0].module, QStringLiteral("frmuser"));
                EXPECT_EQ(m_reported[0].procedure, QStringLiteral("Zuvaro3_Click"));
                EXPECT_EQ(m_reported[0].description,
                          full ? QStringLiteral("database or disk is full")
                               : QStringLiteral("verweigert"));
                // The next round relies on this as well: it starts from the same state, since a
                // failed refresh left nothing behind.
                EXPECT_EQ(joined(rowTexts(allOverviews)), joined(overviewsBefore));
                EXPECT_EQ(joined(rowTexts(allRatings)), joined(ratingsBefore));
                expectPanel(shownBefore);
                if (!full)
                    break;
            }
            // Shows that the limit or the trigger really struck; without a failure the comparisons
            // above would not have run.
            EXPECT_GE(failures, 1);
            if (full) {
                // Room enough at last: stored as always.
                const QStringList after = m_store->read_UebersichtBewertungen(kOther);
                ASSERT_EQ(after.size(), 14);
                EXPECT_EQ(joined(after.mid(0, 11)), joined(kPageOverview));
                EXPECT_EQ(after[11], QStringLiteral("1500"));
                EXPECT_EQ(after[12], QStringLiteral("01.04.2006 18:45"));
                // The refresh has removed the member's downloaded ratings along with storing the
                // overview, which the failed rounds did not do.
                EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 0);
                // The other members' overviews, the added ones among them, and their ratings have
                // come through both the failures and the final store.
                EXPECT_EQ(joined(rowTexts(otherOverviews, kOther) + rowTexts(otherRatings, kOther)),
                          joined(othersBefore));
                expectPanel(after.mid(0, 13));
            }
        }
    }
}

} // namespace

} // namespace velmora::rating::test
