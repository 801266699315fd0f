/*
 * Drives a ReminderPanel through its handlers and checks what labels, lists and tick boxes then
 * hold. The fixture plays the surrounding window: hooks supply a marked row and a record, and
 * collect what is saved, refreshed or reported. A test adjusts rec, calls show() to load it, then
 * clicks or chooses and compares label texts with at(). Handlers take reminder numbers from 1,
 * while the combo and lblerinnerung arrays count from 0. List entries 0 to 4 stand for 60, 30, 15,
 * 10 and 5 minutes before the end.
 */
#include "countdown-clock/core/ReminderPanel.h"
#include "countdown-clock/core/ReminderTimes.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::tikora;

namespace {

const QDateTime kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

// Filled by position from the save hook's arguments, so the member order must match the hook's
// signature; two swapped flags would still compile.
struct Saved
{
    QString nr;
    bool popup, f1, f2, f3;
    QString d1, d2, d3;
};

class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rec.sArtikelnummer = QStringLiteral("4711");
        rec.sBezeichnung = QStringLiteral("Uhr");
        // The end is 21:50:10 and reminder 1 falls at 20:50:10, both ahead of kNow; offTime()
        // marks reminders 2 and 3 as not set.
        rec.dEndet = kNow.addSecs(2 * 3600);
        rec.dErinnerung1 = rec.dEndet.addSecs(-3600);
        rec.dErinnerung2 = offTime();
        rec.dErinnerung3 = offTime();
        ReminderPanel::Hooks h;
        h.iMarkiert = [this] { return marked; };
        // rec is copied at the moment of the call, so a test has to change it before show(). Rows
        // other than 2 have no record.
        h.record = [this](int row) {
            return row == 2 ? std::optional<PanelRecord>(rec) : std::nullopt;
        };
        h.save = [this](const QString& nr, bool p, bool f1, bool f2, bool f3, const QString& d1,
                        const QString& d2, const QString& d3) {
            saved.append({nr, p, f1, f2, f3, d1, d2, d3});
        };
        h.refreshListe = [this] { ++refreshes; };
        h.critical = [this](const QString& t) { messages.append(t); };
        p.setHooks(h);
        p.initCombos();
    }
    void show()
    {
        marked = 2;
        p.FillInfo(2);
    }
    // Reads rec.dEndet when called, so it follows a test that moves the end. With the default end,
    // at(15) is the text for 21:35 that day, without the seconds.
    QString at(int minutesBefore) const { return minuteText(rec.dEndet.addSecs(-60 * minutesBefore)); }

    test::FakeClock clock{kNow};
    PanelRecord rec;
    int marked = 0;
    ReminderPanel p;
    QList<Saved> saved;
    int refreshes = 0;
    QStringList messages;
};

TEST_F(PanelTest, StartsWithFirstLeadTimeAndNoLabels)
{
    // Each list is set to its first entry; the later ones move past the earlier.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.combo[i].index, i);
        EXPECT_EQ(p.combo[i].count, 5);
    }
    for (const auto& l : p.lblerinnerung)
        EXPECT_TRUE(l.text.isEmpty());
    EXPECT_EQ(p.chb2.caption, QStringLiteral("Deaktiviert"));
    // Without a marked row a choice leaves the label empty.
    p.chooseCombo(1, 2);
    EXPECT_TRUE(p.lblerinnerung[0].text.isEmpty());
    EXPECT_FALSE(p.lblerinnerung[0].struck);
    // Entries are added to those already in the list, so this second call after the one in SetUp
    // turns 5 into 10.
    p.initCombos();
    EXPECT_EQ(p.combo[0].count, 10);
}

TEST_F(PanelTest, LaterReminderMovesPastTheEarlierOne)
{
    show();
    p.chooseCombo(1, 1);
    p.clickChb2();
    p.chooseCombo(2, 0);
    // Reminder 1 is at 30 minutes, so 60 is not allowed for reminder 2 and the next shorter entry,
    // 15, is taken.
    EXPECT_EQ(p.combo[1].index, 2);
    EXPECT_EQ(p.lblerinnerung[1].text, at(15));
    // Ticking reminder 2 while reminder 1 is at 15 minutes puts it at 10.
    p.clickChb2();
    p.chooseCombo(1, 2);
    p.clickChb2();
    EXPECT_TRUE(p.chb2.value);
    EXPECT_EQ(p.combo[1].index, 3);
    EXPECT_EQ(p.chb2.caption, QStringLiteral("Aktiviert"));
    EXPECT_TRUE(p.combo[1].enabled);
    EXPECT_EQ(p.lblerinnerung[1].text, at(10));
}

TEST_F(PanelTest, ShortLeadTimesSwitchLaterRemindersOff)
{
    show();
    p.clickChb2();
    p.clickChb3();
    EXPECT_TRUE(p.chb3.value);
    // With reminder 1 at 10 minutes only the 5 minute entry is left, enough for reminder 2 but not
    // for reminder 3.
    p.chooseCombo(1, 3);
    EXPECT_TRUE(p.chb2.value);
    EXPECT_FALSE(p.chb3.value);
    EXPECT_EQ(p.chb3.caption, QStringLiteral("Deaktiviert"));
    EXPECT_FALSE(p.combo[2].enabled);
    EXPECT_TRUE(p.lblerinnerung[2].text.isEmpty());
    // Reminder 3 cannot be ticked now.
    p.clickChb3();
    EXPECT_FALSE(p.chb3.value);
    p.chooseCombo(1, 4);
    EXPECT_FALSE(p.chb2.value);
    EXPECT_FALSE(p.combo[1].enabled);
    EXPECT_TRUE(p.lblerinnerung[1].text.isEmpty());
    p.clickChb2();
    EXPECT_FALSE(p.chb2.value);
}

TEST_F(PanelTest, ThirdReminderRefusedWhenSecondIsAtFiveMinutes)
{
    show();
    p.clickChb2();
    p.chooseCombo(2, 4);
    // Reminder 2 holds the shortest lead time, which leaves no entry for reminder 3.
    p.clickChb3();
    EXPECT_FALSE(p.chb3.value);
    EXPECT_EQ(p.chb3.caption, QStringLiteral("Deaktiviert"));
    // Unticking reminder 2 leaves a ticked reminder 3 on.
    p.chooseCombo(2, 1);
    p.clickChb3();
    EXPECT_TRUE(p.chb3.value);
    p.clickChb2();
    EXPECT_FALSE(p.chb2.value);
    EXPECT_TRUE(p.chb3.value);
    EXPECT_EQ(p.chb3.caption, QStringLiteral("Aktiviert"));
}

TEST_F(PanelTest, PastMarksFollowTheChosenLeadTime)
{
    rec.dEndet = kNow.addSecs(20 * 60);
    rec.dErinnerung1 = rec.dEndet.addSecs(-10 * 60);
    show();
    p.chooseCombo(1, 0);
    // The end is 20:10:10: 60 minutes before is 19:10:10, already past and so struck, while 5
    // minutes before is 20:05:10 and still ahead.
    EXPECT_EQ(p.lblerinnerung[0].text, at(60));
    EXPECT_TRUE(p.lblerinnerung[0].struck);
    p.chooseCombo(1, 4);
    EXPECT_FALSE(p.lblerinnerung[0].struck);
}

TEST_F(PanelTest, SavingStoresFlagsAndTimes)
{
    rec.dEndet = kNow.addSecs(20 * 60);
    rec.dErinnerung1 = rec.dEndet.addSecs(-3600);
    show();
    ASSERT_TRUE(p.lblerinnerung[0].struck);
    p.cmdsave_Click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].nr, QStringLiteral("4711"));
    // Reminder 1 is stored as off because its label is struck. The save still goes through, since
    // the empty labels of reminders 2 and 3 are not struck.
    EXPECT_FALSE(saved[0].f1);
    EXPECT_FALSE(saved[0].f2);
    EXPECT_FALSE(saved[0].f3);
    EXPECT_EQ(saved[0].d1, at(60));
    EXPECT_EQ(saved[0].d2, offTimeText());
    EXPECT_EQ(saved[0].d3, offTimeText());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(messages.isEmpty());

    // A ticked reminder 2 with a struck time is stored on.
    p.clickChb2();
    p.chooseCombo(2, 1);
    // 30 minutes before 20:10:10 is 19:40:10, in the past; the stored flag follows the tick box
    // here, not the strike.
    EXPECT_TRUE(p.lblerinnerung[1].struck);
    p.cmdsave_Click();
    EXPECT_TRUE(saved[1].f2);
    EXPECT_EQ(saved[1].d2, at(30));

    // All three struck: the message, nothing stored.
    p.lblerinnerung[1].struck = p.lblerinnerung[2].struck = true;
    p.cmdsave_Click();
    EXPECT_EQ(saved.size(), 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Es ist keine Erinnerung möglich, da alle "
                                                   "Erinnerungszeiträume in der Vergangenheit "
                                                   "liegen!")});
}

TEST_F(PanelTest, FillInfoShowsTheRecord)
{
    rec.dErinnerung1 = offTime();
    rec.dErinnerung2 = rec.dEndet.addSecs(-30 * 60);
    rec.dErinnerung3 = rec.dEndet.addSecs(-15 * 60);
    rec.bFlagE2 = true;
    rec.bFlagE3 = false;
    rec.bpopup = true;
    show();
    EXPECT_EQ(p.lblArtikelnr, QStringLiteral("4711"));
    EXPECT_EQ(p.lblendet, QStringLiteral("02:00:00"));
    EXPECT_TRUE(p.cmdsaveEnabled);
    EXPECT_EQ(p.lblerinnerung[0].text, QStringLiteral("19.11.1970 21:15"));
    // The off time lies far more than 60 minutes before the end, so the list falls to entry 0.
    EXPECT_EQ(p.combo[0].index, 0);
    EXPECT_EQ(p.lblerinnerung[1].text, at(30));
    EXPECT_EQ(p.combo[1].index, 1);
    EXPECT_TRUE(p.chb2.value);
    EXPECT_EQ(p.chb2.caption, QStringLiteral("Aktiviert"));
    EXPECT_FALSE(p.lblerinnerung[1].struck);
    // Reminder 3 is struck when its switch is off, whatever its time.
    EXPECT_EQ(p.lblerinnerung[2].text, at(15));
    EXPECT_TRUE(p.lblerinnerung[2].struck);
    EXPECT_FALSE(p.combo[2].enabled);
    EXPECT_TRUE(p.chbPopup.value);

    // ID 0 empties the labels and nothing else.
    p.FillInfo(0);
    for (const auto& l : p.lblerinnerung)
        EXPECT_TRUE(l.text.isEmpty());
    EXPECT_TRUE(p.lblArtikelnr.isEmpty());
    EXPECT_EQ(p.lblendet, QStringLiteral("02:00:00"));
    EXPECT_TRUE(p.chb2.value);
}

TEST_F(PanelTest, EndedAuctionIsReadOnly)
{
    rec.dEndet = kNow.addSecs(-5);
    rec.dErinnerung1 = rec.dEndet.addSecs(-3600);
    rec.dErinnerung2 = rec.dEndet.addSecs(-30 * 60);
    rec.bFlagE2 = true;
    show();
    EXPECT_EQ(p.lblendet, QStringLiteral("beendet"));
    EXPECT_FALSE(p.cmdsaveEnabled);
    for (const auto& c : p.combo)
        EXPECT_FALSE(c.enabled);
    EXPECT_FALSE(p.chb2.enabled);
    EXPECT_FALSE(p.chbPopup.enabled);
    EXPECT_TRUE(p.lblerinnerung[0].struck);
    EXPECT_TRUE(p.lblerinnerung[1].struck);
    // A click toggles the box and the handler sets it back.
    p.clickChb3();
    EXPECT_FALSE(p.chb3.value);
    p.clickChb2(); // was ticked from the record: unticked by the click, stays so
    p.clickChb2();
    EXPECT_FALSE(p.chb2.value);
}

TEST_F(PanelTest, ReminderTwoOffKeepsItsList)
{
    show();
    p.chooseCombo(2, 3);
    // Set by hand to show that FillInfo leaves the enabled state and the chosen entry alone when
    // reminder 2 has the off time.
    p.combo[1].enabled = true;
    p.FillInfo(2);
    EXPECT_TRUE(p.lblerinnerung[1].text.isEmpty());
    EXPECT_FALSE(p.chb2.value);
    EXPECT_EQ(p.combo[1].index, 3);
    EXPECT_TRUE(p.combo[1].enabled);
    // A marked row without a record: no error, the label stays empty.
    marked = 5;
    // The label held the 60 minute time from FillInfo, so the choice has to clear it.
    p.chooseCombo(1, 2);
    EXPECT_TRUE(p.lblerinnerung[0].text.isEmpty());
}

} // namespace
