/*
 * Runs the settings reader and the options dialog rules on a config.ini in a temporary folder.
 * fnGetPfadeFaktorFromINI fills the shared settings(), Form_Load takes the dialog's state from
 * them, and cmdueber_Click writes the Tikora section and reads it back, so the reader has to run
 * before the form is loaded. Reader errors go to a prompt whose answer decides whether reading
 * stops or goes on. Settings and prompt outlive a single test, so the fixture resets the one and
 * restores the other.
 */
#include "countdown-clock/core/OptionsRules.h"
#include "countdown-clock/core/TikoraSettings.h"

#include "common/data/Globals.h"
#include "common/errors/ErrorReporter.h"
#include "platform/profile/Profile.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::tikora;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings() = Settings();
        // The lambda holds this, so TearDown must put the old prompt back before the fixture is
        // destroyed.
        previous = errors::setPrompt([this](const errors::ErrorInfo& e) {
            reported.append(e);
            return answer;
        });
    }
    void TearDown() override { errors::setPrompt(previous); }
    void write(const QByteArray& ini) { suite.writeFile(QStringLiteral("bin/config.ini"), ini); }
    QString stored(const char* key)
    {
        return profile::getString(suite.configIni(), QStringLiteral("Tikora"), QLatin1String(key));
    }

    velmora::test::TempSuite suite;
    QList<errors::ErrorInfo> reported;
    short answer = errors::Leave;
    errors::Prompt previous;
};

TEST_F(SettingsTest, EmptyFolderGivesTheDefaults)
{
    // No config.ini has been written, so the values below are the reader's own defaults: reminder
    // 1 on at 60 minutes, the others off at 30 and 15.
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_TRUE(s.sDatabase.isEmpty());
    EXPECT_TRUE(s.sStandardUser.isEmpty());
    EXPECT_TRUE(s.bSurfano);
    EXPECT_EQ(s.lStandardE1, 0);
    EXPECT_EQ(s.lStandardE2, 1);
    EXPECT_EQ(s.lStandardE3, 2);
    EXPECT_TRUE(s.bStandardFlagE1);
    EXPECT_FALSE(s.bStandardFlagE2 || s.bStandardFlagE3 || s.bStandardPopup);
    EXPECT_TRUE(s.bStandardMessage);
    EXPECT_TRUE(s.bCheckInet);
    EXPECT_EQ(s.lQNFremde, 1);
    EXPECT_TRUE(s.sArtikelURL.contains(QStringLiteral("cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1")));
    EXPECT_TRUE(reported.isEmpty());
    // The shared tables see the defaults of new reminder rows.
    EXPECT_FALSE(data::globals().Popup);
}

TEST_F(SettingsTest, FullFileIsReadAndThePlatformReplaced)
{
    // Switches are given as words in different case and as digits, and all of these forms are
    // understood.
    write("[Main]\nDatabase=x.mdb\nSurfano=false\ncheckInet=0\nPlattform=ebay.at\n"
          "[User]\nUsername=hansi\n[Tikora]\nStandardE1=1\nStandardE2=3\nStandardE3=-1\n"
          "FlagE1=False\nFlagE2=TRUE\nFlagE3=1\nPopup=True\nMessage=False\n[QNApp]\nQNFremde=0\n");
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatabase, QStringLiteral("x.mdb"));
    EXPECT_EQ(s.sStandardUser, QStringLiteral("hansi"));
    EXPECT_FALSE(s.bSurfano);
    EXPECT_FALSE(s.bCheckInet);
    EXPECT_EQ(s.lStandardE3, -1);
    EXPECT_FALSE(s.bStandardFlagE1);
    EXPECT_TRUE(s.bStandardFlagE2 && s.bStandardFlagE3 && s.bStandardPopup);
    EXPECT_FALSE(s.bStandardMessage);
    EXPECT_EQ(s.lQNFremde, 0);
    // Plattform replaces the host in the article address: cgi.ebay.de becomes cgi.ebay.at.
    EXPECT_TRUE(s.sArtikelURL.contains(QStringLiteral("cgi.ebay.at/")));
    EXPECT_EQ(data::globals().sStandardUser, QStringLiteral("hansi"));
}

TEST_F(SettingsTest, DamagedValueIsReportedAndLeavingKeepsTheRest)
{
    // A key that is present but blank is an error, unlike a missing key, which gives the default.
    write("[User]\nUsername=hansi\n[Tikora]\nStandardE1=\nStandardE2=3\n[Main]\ncheckInet=vielleicht\n");
    fnGetPfadeFaktorFromINI();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].number, 13);
    EXPECT_EQ(settings().sStandardUser, QStringLiteral("hansi"));
    // 0 comes from the fresh Settings in SetUp; it is neither the 3 in the file nor the reader's
    // default of 1.
    EXPECT_EQ(settings().lStandardE2, 0); // never reached
    // Going on skips each bad key only.
    reported.clear();
    answer = errors::Next;
    fnGetPfadeFaktorFromINI();
    // One report is for the blank StandardE1, the other for the word in checkInet.
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(settings().lStandardE2, 3);
    EXPECT_EQ(settings().lQNFremde, 1);
    EXPECT_FALSE(settings().sArtikelURL.isEmpty());
}

TEST_F(SettingsTest, DialogOpensWithTheDefaults)
{
    fnGetPfadeFaktorFromINI();
    OptionsRules o;
    o.Form_Load();
    EXPECT_EQ(o.combo[0].index, 0);
    EXPECT_TRUE(o.combo[0].enabled);
    EXPECT_EQ(o.combo[1].index, 1);
    EXPECT_EQ(o.combo[2].index, 2);
    EXPECT_FALSE(o.combo[1].enabled || o.combo[2].enabled);
    EXPECT_FALSE(o.chb2.value || o.chb3.value || o.chbPopup.value);
    EXPECT_EQ(o.chb2.caption, QStringLiteral("Deaktiviert"));
    EXPECT_TRUE(o.cmdueberEnabled);
}

TEST_F(SettingsTest, DialogRulesKeepLeadTimesShorter)
{
    fnGetPfadeFaktorFromINI();
    OptionsRules o;
    o.Form_Load();
    // Reminder 1 at 5 minutes: 2 and 3 go off and cannot be ticked.
    o.chooseCombo(1, 4);
    o.clickChb2();
    o.clickChb3();
    EXPECT_FALSE(o.chb2.value || o.chb3.value);
    // Reminder 1 at 10 minutes: switching 2 on gives it 5 minutes; 3 stays off.
    o.chooseCombo(1, 3);
    o.clickChb2();
    EXPECT_TRUE(o.chb2.value);
    // Reminder 2 gets the entry after reminder 1's, so 3 leads to 4.
    EXPECT_EQ(o.combo[1].index, 4);
    EXPECT_EQ(o.chb2.caption, QStringLiteral("Aktiviert"));
    // Reminder 1 at 30, picking 60 for reminder 2 gives 15.
    o.chooseCombo(1, 1);
    o.chooseCombo(2, 0);
    EXPECT_EQ(o.combo[1].index, 2);
    // Moving reminder 1 shorter leaves reminder 2's choice.
    o.chooseCombo(1, 2);
    // Both reminders now stand at 15 minutes: the move past reminder 1 happened when reminder 2
    // was chosen and is not repeated here.
    EXPECT_EQ(o.combo[1].index, 2);
    // Switching reminder 2 off takes reminder 3 with it.
    o.clickChb3();
    EXPECT_TRUE(o.chb3.value);
    // This differs from ReminderPanel, where reminder 3 stays ticked when reminder 2 goes off.
    o.clickChb2();
    EXPECT_FALSE(o.chb3.value);
    EXPECT_FALSE(o.combo[1].enabled || o.combo[2].enabled);
    // Reminder 3's box with reminder 2 off: stays unticked, apply not enabled.
    o.cmdueber_Click();
    o.clickChb3();
    EXPECT_FALSE(o.chb3.value);
    // A refused click is no change, so the button stays as cmdueber_Click left it.
    EXPECT_FALSE(o.cmdueberEnabled);
}

TEST_F(SettingsTest, SavingWritesTheSectionAndReadsAgain)
{
    write("[Tikora]\nFlagE1=False\nStandardE1=1\nStandardE2=1\n");
    fnGetPfadeFaktorFromINI();
    OptionsRules o;
    o.Form_Load();
    EXPECT_FALSE(o.combo[0].enabled);
    EXPECT_EQ(o.combo[1].index, 2); // not after reminder 1's: moved past it
    // Typing leaves list 3 without a chosen entry, and that index of -1 is stored as it is.
    o.typeIntoCombo(3);
    o.clickChbPopup();
    o.cmdueber_Click();
    EXPECT_FALSE(o.cmdueberEnabled);
    EXPECT_EQ(stored("FlagE1"), QStringLiteral("True"));
    // The moved entry is stored, not the 1 that was in the file.
    EXPECT_EQ(stored("StandardE2"), QStringLiteral("2"));
    EXPECT_EQ(stored("StandardE3"), QStringLiteral("-1"));
    EXPECT_EQ(stored("Popup"), QStringLiteral("True"));
    EXPECT_TRUE(stored("Message").isEmpty());
    // The test does not call the reader again; cmdueber_Click has already refreshed the settings.
    EXPECT_TRUE(settings().bStandardFlagE1);
    EXPECT_EQ(settings().lStandardE3, -1);
    // A stored choice outside -1..4 is an invalid value.
    write("[Tikora]\nStandardE1=7\n");
    fnGetPfadeFaktorFromINI();
    OptionsRules bad;
    // Reading lets the 7 through without throwing; the error comes only when the dialog loads it.
    EXPECT_THROW(bad.Form_Load(), errors::Error);
}

} // namespace
