/*
 * Fills the ratings store with generated rows, calls the main window's click handlers directly and
 * compares the label, buttons, sums and list rows with the expected page. Each click reads the
 * store again, so rows added or deleted in between show up at the next click. The fixture's row
 * counter m_added runs across add() calls and fixes how old each row is, which in turn decides the
 * order the list shows. Two tests need no window: they feed the percent text and the link rules
 * with boundary values.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/ListRules.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmAnzeige.h"

#include "common/support/modIConnect.h"
#include "testsupport/FakeClock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace velmora::rating::test {

namespace {

const QString kMember = QStringLiteral("hansi");

class ListTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_window->Form_Load();
    }
    // `n` own ratings of `kind`, newest first from 01.03.2006 12:00 back by hours.
    void add(int n, int kind, const QString& owner = kMember)
    {
        // Comments read k<kind>-<i>. As m_added keeps counting over calls, a second add()
        // continues with older times: after add(300, 1), row k2-0 lies 300 hours before 01.03.2006
        // 12:00. One transaction holds the whole batch.
        db::Transaction tx(m_db);
        for (int i = 0; i < n; ++i)
            m_store->save_Bewerungen(kind, QStringLiteral("k") + QString::number(kind) +
                                               QStringLiteral("-") + QString::number(i),
                                     QStringLiteral("K"),
                                     QDateTime(QDate(2006, 3, 1), QTime(12, 0))
                                         .addSecs(-3600LL * (m_added++))
                                         .toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                     QStringLiteral("m"), QStringLiteral("77"), owner, i);
        tx.commit();
    }
    bool on(Button b) const { return m_window->button(b)->isEnabled(); }
    QString info() const { return m_window->lblinfo()->text(); }
    // Row 0 is the header, so it is taken off the count.
    int rows() const { return m_window->list()->rowCount() - 1; }

    int m_added = 0;
};

TEST_F(ListTest, PagesOf200WithTheirLabelsAndBoundsAtBothEnds)
{
    struct Case
    {
        int total;
        QStringList labels; // after "Alle", then each "-->"
    } cases[] = {
        {350, {QStringLiteral("Anzeige: 1 - 200 von 350"), QStringLiteral("Anzeige: 201 - 350 von 350")}},
        {200, {QStringLiteral("Anzeige: 1 - 200 von 200")}},
        {201, {QStringLiteral("Anzeige: 1 - 200 von 201"), QStringLiteral("Anzeige: 201 - 201 von 201")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // The cases share one database: without the delete the totals would add up, and without
        // the reset of m_added the rows of later cases would start at older times.
        m_store->delete_Eigene_Bewertungen(kMember);
        m_added = 0;
        add(c.total, 1);
        m_window->logic().cmdalleanzeigen_Click();
        for (int p = 0; p < c.labels.size(); ++p) {
            EXPECT_EQ(info(), c.labels[p]);
            // A page holds 200 rows at most and the last one holds the rest: for 350 rows, page
            // index 1 gives min(200, 350 - 200) = 150.
            EXPECT_EQ(rows(), qMin(200, c.total - 200 * p));
            EXPECT_EQ(on(Button::Prev), p > 0);
            EXPECT_EQ(on(Button::Next), p + 1 < c.labels.size());
            // "Alle" is off because the unfiltered list is what is being shown.
            EXPECT_FALSE(on(Button::Alle));
            if (p + 1 < c.labels.size())
                m_window->logic().cmdnext_Click();
        }
        if (c.labels.size() > 1) {
            // Going back has to load the first page again and not just change the label: row 1 is
            // the newest rating, k1-0, once more.
            m_window->logic().cmdprev_Click();
            EXPECT_EQ(info(), c.labels[0]);
            EXPECT_EQ(m_window->list()->row(1).comment, QStringLiteral("k1-0"));
        }
    }
}

TEST_F(ListTest, KindFiltersCountsAndPagesWithinTheKind)
{
    add(300, 1);
    add(3, 2);
    add(250, 3);
    m_window->logic().cmdalleanzeigen_Click();
    // The sums count the whole store by kind, not the 200 rows on the page. The percentage fits
    // (positive - negative) / positive: (300 - 250) / 300 = 16.67, shown as 16,7; the 3 neutral
    // ratings play no part.
    EXPECT_EQ(m_window->sum(1)->text(), QStringLiteral("300"));
    EXPECT_EQ(m_window->sum(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(m_window->sum(3)->text(), QStringLiteral("250"));
    EXPECT_EQ(m_window->lblProzente()->text(), QStringLiteral("Positive Bewertungen : 16,7 % "));

    m_window->logic().Command3_Click();
    EXPECT_EQ(info(), QStringLiteral("Anzeige: 1 - 200 von 250"));
    // The button of the active filter is off, and it must stay off after paging, which the same
    // check below proves for the second page.
    EXPECT_FALSE(on(Button::Negativ));
    m_window->logic().cmdnext_Click();
    EXPECT_EQ(info(), QStringLiteral("Anzeige: 201 - 250 von 250"));
    EXPECT_EQ(rows(), 50);
    // Paging must keep the filter: a next page taken from all 553 rows would bring in other kinds.
    for (int i = 1; i <= rows(); ++i)
        ASSERT_EQ(m_window->list()->row(i).kind, 3);
    EXPECT_FALSE(on(Button::Negativ));
    EXPECT_TRUE(on(Button::Alle));

    m_window->logic().Command2_Click();
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(on(Button::Next));
    // The counts stay as "Alle" left them.
    EXPECT_EQ(m_window->sum(1)->text(), QStringLiteral("300"));

    // The store is emptied behind the window's back. The filtered and the unfiltered view have
    // their own text for an empty result, and with nothing to show, paging and "Alle" are off as
    // well.
    m_store->delete_Eigene_Bewertungen(kMember);
    m_window->logic().Command1_Click();
    EXPECT_EQ(info(), QStringLiteral("keine Positiven Bewertungen vorhanden!"));
    m_window->logic().cmdalleanzeigen_Click();
    EXPECT_EQ(info(), QStringLiteral("keine Bewertungen vorhanden!"));
    EXPECT_EQ(m_window->lblProzente()->text(), QStringLiteral("Positive Bewertungen : 0 %"));
    EXPECT_FALSE(on(Button::Next));
    EXPECT_FALSE(on(Button::Prev));
    EXPECT_FALSE(on(Button::Alle));
}

TEST(PercentText, RoundsToOneDecimalWithAComma)
{
    struct Case
    {
        // The texts fit (pos - neg) / pos: 199 and 1 give 198 / 199 = 99.497, so 99,5; 120 and 1
        // give 99.17, so 99,2. No positives, or as many negatives as positives, gives a plain 0.
        // Mind the blank after the percent sign, which is there for all results but 0.
        long pos, neg;
        const char* text;
    } cases[] = {
        {0, 0, "Positive Bewertungen : 0 %"},
        {1, 0, "Positive Bewertungen : 100 % "},
        {199, 1, "Positive Bewertungen : 99,5 % "},
        {200, 0, "Positive Bewertungen : 100 % "},
        {120, 1, "Positive Bewertungen : 99,2 % "},
        {9990, 10, "Positive Bewertungen : 99,9 % "},
        {10000, 0, "Positive Bewertungen : 100 % "},
        {2, 2, "Positive Bewertungen : 0 %"},
        {0, 5, "Positive Bewertungen : 0 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnzeigeLogic::percentText(c.pos, c.neg), QString::fromUtf8(c.text))
            << c.pos << " " << c.neg;
}

TEST(ListRules, RowsLinkForNinetyDaysAndNeverForUnreadableDates)
{
    // Only whole days count: from 01.12.2005 it is 31 + 31 + 28 = 90 days to today, and the time
    // 23:59 changes nothing. A date in the future still links; the header's "Datum" and other text
    // that is no date do not.
    const QDate today(2006, 3, 1);
    EXPECT_TRUE(linksToItem(QStringLiteral("01.12.2005 23:59"), today)); // 90 days
    EXPECT_FALSE(linksToItem(QStringLiteral("30.11.2005 23:59"), today)); // 91
    EXPECT_TRUE(linksToItem(QStringLiteral("05.03.2006 10:00"), today));
    EXPECT_FALSE(linksToItem(QStringLiteral("01.01.1970 00:00"), today));
    EXPECT_FALSE(linksToItem(QStringLiteral("Datum"), today));
    EXPECT_FALSE(linksToItem(QStringLiteral("kein Datum"), today));
    // The date parser takes a two-digit year as 20xx here and ignores what follows the date. The
    // address gets the trimmed item number at every place of the marker.
    EXPECT_EQ(funCDate(QStringLiteral("28.02.06xyz")).date(), QDate(2006, 2, 28));
    EXPECT_EQ(itemAddress(QStringLiteral("a?item=[#Artikel#]&x=[#Artikel#]"), QStringLiteral(" 42 ")),
              QStringLiteral("a?item=42&x=42"));
}

TEST_F(ListTest, RowsShowTheirFieldsAndOnlyRecentOnesOpenTheirItem)
{
    // The clock is fixed because linking depends on today: the first row is 4 days old, the 1970
    // row far beyond the limit.
    velmora::test::FakeClock clock(QDateTime(QDate(2006, 3, 5), QTime(9, 0)));
    m_store->save_Bewerungen(2, QStringLiteral("neu"), QStringLiteral("V"),
                             QStringLiteral("01.03.2006 10:00"), QStringLiteral("max"),
                             QStringLiteral("4711"), kMember, 1);
    m_store->save_Bewerungen(0, QStringLiteral("Bewertung wurde von Ebay nicht geliefert"),
                             QStringLiteral("???"), QStringLiteral("01.01.1970 00:00"),
                             QStringLiteral("???"), QStringLiteral("???"), kMember, 2);
    m_window->logic().cmdalleanzeigen_Click();
    ui::RatingList* list = m_window->list();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_TRUE(list->row(0).header);
    EXPECT_EQ(list->row(0).comment, QStringLiteral("Bemerkungstext"));
    const auto& r = list->row(1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.role, QStringLiteral("V"));
    EXPECT_EQ(r.date, QStringLiteral("01.03.2006 10:00"));
    EXPECT_EQ(r.member, QStringLiteral("max"));
    EXPECT_EQ(list->linkedItem(1), QStringLiteral("4711"));
    EXPECT_EQ(list->linkedItem(2), QString());
    EXPECT_EQ(list->linkedItem(0), QString());
    QString opened;
    QObject::connect(list, &ui::RatingList::openItem, [&](const QString& item) { opened = item; });
    m_window->resize(1000, 600);
    m_window->show();
    // The clicks need a window that is really on screen, so the test waits for it first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 60000));
    // This point lies 5 pixels into row 2, as rows are kPitch high and row 0 is the header; one
    // kPitch less hits row 1. The row without a link is clicked first, while "opened" is still
    // empty, so a wrong signal would be seen.
    const QPoint onRow(200, 1 + ui::RatingList::kPitch * 2 + 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(opened, QString()); // the placeholder row
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow - QPoint(0, ui::RatingList::kPitch));
    EXPECT_EQ(opened, QStringLiteral("4711"));
}

} // namespace

} // namespace velmora::rating::test
