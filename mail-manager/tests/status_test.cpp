/*
 * Checks how reached states of a sale are stored in Auktionen by SaveStatus and SaveStatusMail: a
 * flag, a date and the shared Status text. The fixture inserts one sale, then each test sets dates
 * in the member sale, saves one index and reads the row back by SQL or through funLoadAuktion.
 * Dates stay in sale between saves, so earlier steps of a test influence later ones. Recorded
 * prompts show whether a failure was reported to the user.
 */
#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/Status.h"
#include "mail-manager/tests/PosteloFixture.h"

#include "common/db/DbSettings.h"

using namespace velmora::postelo;
namespace db = velmora::db;
using velmora::postelo::test::PosteloFixture;

namespace {

class StatusTest : public PosteloFixture
{
protected:
    // A constructor cannot use ASSERT_ macros, hence EXPECT_TRUE. The SELECT needs no WHERE
    // because the sale just saved is the row it reads; sale itself carries just the id and
    // otherwise default values.
    StatusTest()
    {
        tAuktion a;
        a.AuktionsNr = QStringLiteral("1");
        a.EndeDatum = QStringLiteral("01.12.2026");
        a.ebayName = QStringLiteral("k");
        QString nr;
        EXPECT_TRUE(funSaveAuktionnew(a, nr));
        id = row(QStringLiteral("SELECT AuktionsID FROM Auktionen")).value(0);
        sale.AuktionsID = id;
    }
    // Returns flag, date and Status text in that order. Column names cannot be bound as SQL
    // parameters, so they are spliced in from stateInfo, while the id is bound.
    QStringList state(int i)
    {
        return row(QStringLiteral("SELECT \"") + QString::fromUtf8(stateInfo(i).flagColumn) +
                       QStringLiteral("\", \"") + QString::fromUtf8(stateInfo(i).dateColumn) +
                       QStringLiteral("\", Status FROM Auktionen WHERE AuktionsID = ?1"),
                   {id});
    }
    QString id;
    tAuktion sale;
};

const QDateTime kDay(QDate(2026, 12, 12), QTime(0, 0));

TEST_F(StatusTest, TickingAndUntickingFollowTheHighestReachedState)
{
    sale.StatusDatum[2] = kDay;
    ASSERT_TRUE(SaveStatus(sale, 2));
    EXPECT_EQ(state(2), (QStringList{QStringLiteral("-1"), QStringLiteral("2026-12-12 00:00:00"),
                                     QStringLiteral("Bezahlt")}));

    // A lower state leaves the text at the higher one.
    sale.StatusDatum[0] = kDay.addDays(-1);
    ASSERT_TRUE(SaveStatus(sale, 0));
    EXPECT_EQ(state(0).value(2), QStringLiteral("Bezahlt"));

    // States may be reached with gaps: 3 and 4 stay unset here, so unticking 5 below drops the
    // text straight to state 2.
    sale.StatusDatum[5] = kDay;
    ASSERT_TRUE(SaveStatus(sale, 5));
    EXPECT_EQ(state(5).value(2), QStringLiteral("Bewertung erhalten"));

    // Unticking writes the zero date and falls back to the next lower state.
    sale.StatusDatum[5] = zeroDate();
    ASSERT_TRUE(SaveStatus(sale, 5));
    EXPECT_EQ(state(5), (QStringList{QStringLiteral("0"), QStringLiteral("1899-12-30 00:00:00"),
                                     QStringLiteral("Bezahlt")}));
    sale.StatusDatum[2] = zeroDate();
    ASSERT_TRUE(SaveStatus(sale, 2));
    sale.StatusDatum[0] = zeroDate();
    ASSERT_TRUE(SaveStatus(sale, 0));
    EXPECT_EQ(state(0).value(2), QString());

    tAuktion loaded;
    ASSERT_TRUE(funLoadAuktion(loaded, id));
    // States 1, 3, 4 and 6 were never saved, yet they must load as the zero date just like the
    // unticked ones.
    for (const QDateTime& d : loaded.StatusDatum)
        EXPECT_TRUE(isZeroDate(d));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(StatusTest, EachStateRoundTripsWithItsDate)
{
    // Going upwards makes each saved state the highest so far. After i = 2 the dates of states 0
    // to 2 are 12, 13 and 14 December, and states 3 to 6 still load as zero.
    for (int i = 0; i < kStateCount; ++i) {
        SCOPED_TRACE(i);
        sale.StatusDatum[i] = kDay.addDays(i);
        ASSERT_TRUE(SaveStatus(sale, qint16(i)));
        EXPECT_EQ(state(i).value(2), statusTexts()[i]);
        tAuktion loaded;
        ASSERT_TRUE(funLoadAuktion(loaded, id));
        for (int j = 0; j < kStateCount; ++j)
            EXPECT_EQ(loaded.StatusDatum[j], j <= i ? kDay.addDays(j) : zeroDate());
    }
    // The loop compares against statusTexts() itself and would not notice a changed wording, so
    // the literal texts are pinned here.
    EXPECT_EQ(statusTexts(),
              (QStringList{QStringLiteral("Geantwortet"), QStringLiteral("Bestätigt"),
                           QStringLiteral("Bezahlt"), QStringLiteral("Versendet"),
                           QStringLiteral("Bewertet"), QStringLiteral("Bewertung erhalten"),
                           QStringLiteral("Abgeschlossen")}));
}

TEST_F(StatusTest, MailStateSetsItsTextWhateverElseIsReached)
{
    sale.StatusDatum[2] = kDay;
    ASSERT_TRUE(SaveStatus(sale, 2));
    // State 0 is lower than the reached state 2, but unlike SaveStatus this call takes no record
    // to compare with and sets its own text.
    ASSERT_TRUE(SaveStatusMail(id, kDay.addDays(1), 0));
    EXPECT_EQ(state(0), (QStringList{QStringLiteral("-1"), QStringLiteral("2026-12-13 00:00:00"),
                                     QStringLiteral("Geantwortet")}));
    // The text is left out because state 0 has just replaced it; flag and date of state 2 must
    // survive.
    EXPECT_EQ(state(2).mid(0, 2), (QStringList{QStringLiteral("-1"), QStringLiteral("2026-12-12 00:00:00")}));
}

TEST_F(StatusTest, OtherMembersRowsAndUnknownIdsAreNotTouched)
{
    settings().Username = QStringLiteral("anderer");
    sale.StatusDatum[6] = kDay;
    // Matching no row for the current user counts as success, without a prompt.
    EXPECT_TRUE(SaveStatus(sale, 6));
    EXPECT_TRUE(SaveStatusMail(id, kDay, 6));
    // The apostrophe must not break the statement. Index 9 is out of range as well, but that
    // raises an error just for a sale that is found, as index 7 does in the next test.
    EXPECT_TRUE(SaveStatusMail(QStringLiteral("gibt's nicht"), kDay, 9));
    settings().Username = QStringLiteral("verkaeufer1");
    EXPECT_EQ(state(6).value(0), QStringLiteral("0"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(StatusTest, BadIndexOrUnusableDatabaseReportsAndFails)
{
    // Valid indexes run from 0 to 6, so 7 is the first one outside.
    EXPECT_FALSE(SaveStatusMail(id, kDay, 7));
    ASSERT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:\r"
                                         "9: Index außerhalb des gültigen Bereichs")});
    // SaveStatus with an index outside the states writes no flag, only the text.
    sale.StatusDatum[3] = kDay;
    // The text becomes that of state 3 although its stored flag is 0 and its date null: it is
    // derived from the dates in the passed record, not from the row.
    EXPECT_TRUE(SaveStatus(sale, 8));
    EXPECT_EQ(state(3), (QStringList{QStringLiteral("0"), QStringLiteral("<null>"),
                                     QStringLiteral("Versendet")}));

    // Closing first makes the next call open the database anew, now at a path that does not exist.
    closeConnection();
    settings().sDataSource = suite.programDir() + QStringLiteral("/fehlt.mdb");
    prompts.shown.clear();
    EXPECT_FALSE(SaveStatus(sale, 3));
    EXPECT_FALSE(SaveStatusMail(id, kDay, 3));
    // One prompt for each of the two failed calls; the earlier message was cleared above.
    EXPECT_EQ(prompts.shown.size(), 2u);
}

} // namespace
