/*
 * Checks how config.ini and the tool inventory end up in the process-wide settings() object, and
 * how the writers put values back. A test lays down a file if it needs one, calls the reader and
 * then inspects settings(). The object outlives each test, so the fixture resets it on both sides.
 */
#include "calendar/core/DorvimoSettings.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

namespace velmora::calendar {
namespace {

class SettingsTest : public ::testing::Test
{
protected:
    // Resetting before the test as well keeps out values left by other code in the same process.
    void SetUp() override { settings() = Settings{}; }
    void TearDown() override { settings() = Settings{}; }
    void writeIni(const QByteArray& text) { m_suite.writeFile(QStringLiteral("bin/config.ini"), text); }
    velmora::test::TempSuite m_suite;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults)
{
    // No file is written first, so each value checked here comes from the defaults.
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatenbank, QString());
    EXPECT_EQ(s.StandardUser, QString());
    EXPECT_TRUE(s.bSurfano);
    EXPECT_EQ(s.lQNEigen, 1);
    EXPECT_EQ(s.lQNFremde, 1);
    EXPECT_TRUE(s.bCheckInet);
    EXPECT_EQ(s.lQTTikora, 0);
    EXPECT_EQ(s.lLastButton, 1); // the two-day view
    EXPECT_EQ(s.sPlattform, QStringLiteral("ebay.de"));
    // The %26 is an encoded ampersand: it keeps item and rd inside the loc value instead of making
    // them parameters of the outer address.
    EXPECT_TRUE(s.sArtikelURL.endsWith(QStringLiteral(
        "loc=http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1")))
        << qPrintable(s.sArtikelURL);
}

TEST_F(SettingsTest, FullFileIsReadIntoEveryVariable)
{
    writeIni("[Main]\r\nDatabase=/data/auktion.db\r\nSurfano=False\r\ncheckInet=False\r\n"
             "Plattform=ebay.at\r\n[User]\r\nUsername=Hansi Huber\r\n"
             "[QNApp]\r\nQNEigen=0\r\nQNFremde=0\r\nlastButton=3\r\n[QTApp]\r\nTikora=1\r\n");
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatenbank, QStringLiteral("/data/auktion.db"));
    EXPECT_EQ(s.StandardUser, QStringLiteral("Hansi Huber"));
    EXPECT_FALSE(s.bSurfano);
    EXPECT_EQ(s.lQNEigen, 0);
    EXPECT_EQ(s.lQNFremde, 0);
    EXPECT_FALSE(s.bCheckInet);
    // Reading the file also hands the switch on to the support module, which keeps its own.
    EXPECT_FALSE(support::checkInet());
    EXPECT_EQ(s.lQTTikora, 1);
    EXPECT_EQ(s.lLastButton, 3);
    // The item host follows the site; the redirect prefix does not change.
    EXPECT_TRUE(s.sArtikelURL.contains(QStringLiteral("loc=http://cgi.ebay.at/ws/")));
    EXPECT_FALSE(s.sArtikelURL.contains(QStringLiteral("ebay.de")));
    EXPECT_TRUE(s.sArtikelURL.startsWith(QStringLiteral("http://werbung.")));
}

TEST_F(SettingsTest, DamagedFileKeepsWhatItCanRead)
{
    // Lines without "=", junk bytes, a section without a closing bracket, and
    // a switch that is no truth value.
    writeIni("\xff\xfe garbage\r\nnonsense line\r\n[Main]\r\nDatabase=auktion.db\r\n"
             "=no key\r\nSurfano=vielleicht\r\n[User]\r\nUsername=hansi\r\n");
    // Caught by hand rather than with EXPECT_THROW, because the error number matters too.
    try {
        fnGetPfadeFaktorFromINI();
        FAIL() << "a switch that is no truth value must be refused";
    } catch (const errors::Error& e) {
        EXPECT_EQ(e.number(), 13);
    }
    // Keys before the bad one are read, the ones after it keep their defaults.
    EXPECT_EQ(settings().sDatenbank, QStringLiteral("auktion.db"));
    // Username stands after the bad Surfano line in the file and is still read: what counts is the
    // order in which the reader asks for keys, not their order in the file.
    EXPECT_EQ(settings().StandardUser, QStringLiteral("hansi"));
    EXPECT_EQ(settings().lQNFremde, 1);

    writeIni("[QNApp]\r\nlastButton=zwei\r\n");
    EXPECT_THROW(fnGetPfadeFaktorFromINI(), errors::Error);
}

TEST_F(SettingsTest, WritesGoToTheQNAppSection)
{
    // The writer takes the current view from lAnsicht, while the reader puts it into lLastButton.
    settings().lAnsicht = 2;
    writeLastButton();
    // The first argument is the option for others' auctions, the second the one for own: false,
    // true comes back as lQNFremde 0 and lQNEigen 1.
    writeOptionBoxes(false, true);
    fnGetPfadeFaktorFromINI();
    EXPECT_EQ(settings().lLastButton, 2);
    EXPECT_EQ(settings().lQNFremde, 0);
    EXPECT_EQ(settings().lQNEigen, 1);
}

TEST_F(SettingsTest, TikoraPathFromTheToolInventory)
{
    readTikoraPath();
    // With no inventory entry the path is the text "no", not an empty string.
    EXPECT_EQ(settings().sTikoraPfad, QStringLiteral("no"));
    ASSERT_TRUE(support::SaveSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"),
                                 QStringLiteral("/opt/velmora/Tikora")));
    readTikoraPath();
    EXPECT_EQ(settings().sTikoraPfad, QStringLiteral("/opt/velmora/Tikora"));
}

} // namespace
} // namespace velmora::calendar
