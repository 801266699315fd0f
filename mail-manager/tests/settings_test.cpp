/*
 * Checks how config.ini becomes the global Settings object, how the database file is located and
 * how texts are converted to numbers and dates. A test writes its own config.ini into a temporary
 * program folder, calls subInitApp() and looks at settings(). Since that object is shared by the
 * whole process, the fixture resets it after each test.
 */
#include "mail-manager/core/Settings.h"

#include "common/settingsfile/Crypt.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace velmora::postelo;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    // Without the reset, values read by one test would still be there for the next test in the
    // same run.
    ~SettingsTest() override { settings() = Settings(); }
    void config(const QByteArray& body) { suite.writeFile(QStringLiteral("bin/config.ini"), body); }
    velmora::test::TempSuite suite;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults)
{
    subInitApp();
    const Settings& s = settings();
    EXPECT_TRUE(s.Username.isEmpty());
    EXPECT_TRUE(s.Surfano);
    EXPECT_TRUE(s.Standardversandmail);
    EXPECT_EQ(s.SMTPPort, 25);
    EXPECT_EQ(s.Kopie, 1);
    EXPECT_EQ(s.Auth, 0);
    EXPECT_EQ(s.prozent20, 0);
    EXPECT_EQ(s.nobody, 0);
    EXPECT_TRUE(s.Kennwort.isEmpty());
    EXPECT_EQ(s.Plattform, QStringLiteral("ebay.de"));
    EXPECT_TRUE(s.sDataSource.isEmpty());
    EXPECT_EQ(s.sFelderIni, QDir(suite.binDir()).filePath(QStringLiteral("Postelo.ini")));
    // Only the end of the link is compared, because the template has more text in front of the
    // address.
    EXPECT_TRUE(s.sLinkArtikel.endsWith(
        QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1")));
    EXPECT_TRUE(s.sLinkBewertungen.endsWith(
        QStringLiteral("http://feedback.ebay.de/ws1/eBayISAPI.dll?GetAndShowTransactions%26item=0%26page=1%26nflw=1")));
}

TEST_F(SettingsTest, FullFileIsReadWithThePasswordDescrambled)
{
    // The file has to hold the password in scrambled form. It is made here with the same key, and
    // subInitApp turns it back into the plain text.
    const QString scrambled =
        velmora::settingsfile::Crypt(QStringLiteral("geheim ä"), velmora::settingsfile::cryptKey(), true);
    config("[User]\nUsername=Händler_1\n[Main]\nSurfano=False\nHTTPLink1=http://a.example\n"
           "httplink2=http://b.example\nPlattform=ebay.at\nDatabase=/x/y.mdb\n"
           "[Konto]\nStandardkontonummer=123\nStandardbank=Bank\nStandardkontoinhaber=Inh\n"
           "StandardBLZ=100\nversicherterversand=6,90\nProzent20=1\nnobody=1\n"
           "Standardversandmail=False\nSMTPServer=smtp.example\nSMTPPort=587\n"
           "Absender=me@example.org\nKopie=0\nAuth=1\nKonto=acc\nKennwort=" +
           scrambled.toUtf8() + "\n");
    subInitApp();
    const Settings& s = settings();
    EXPECT_EQ(s.Username, QStringLiteral("Händler_1"));
    EXPECT_FALSE(s.Surfano);
    EXPECT_EQ(s.HTTPLink1, QStringLiteral("http://a.example"));
    EXPECT_EQ(s.HTTPlink2, QStringLiteral("http://b.example"));
    EXPECT_EQ(s.Standardkontonummer, QStringLiteral("123"));
    EXPECT_EQ(s.versicherterversand, QStringLiteral("6,90"));
    EXPECT_EQ(s.prozent20, 1);
    EXPECT_EQ(s.nobody, 1);
    EXPECT_FALSE(s.Standardversandmail);
    EXPECT_EQ(s.SMTPServer, QStringLiteral("smtp.example"));
    EXPECT_EQ(s.SMTPPort, 587);
    EXPECT_EQ(s.Absender, QStringLiteral("me@example.org"));
    EXPECT_EQ(s.Kopie, 0);
    EXPECT_EQ(s.Auth, 1);
    EXPECT_EQ(s.Konto, QStringLiteral("acc"));
    EXPECT_EQ(s.Kennwort, QStringLiteral("geheim ä"));
    EXPECT_EQ(s.sDataSource, QStringLiteral("/x/y.mdb"));
    // Every occurrence of the German domain changes, the ratings host included.
    EXPECT_TRUE(s.sLinkArtikel.contains(QStringLiteral("http://cgi.ebay.at/ws/")));
    // Plattform=ebay.at replaces ebay.de inside both templates, so the article link and the
    // ratings link change together.
    EXPECT_TRUE(s.sLinkBewertungen.contains(QStringLiteral("http://feedback.ebay.at/ws1/")));
    EXPECT_FALSE(s.sLinkArtikel.contains(QStringLiteral("ebay.de")));

    // A second read rebuilds the templates from scratch.
    subInitApp();
    // The reference s still points to the same object, so it shows the second read. A count of 1
    // means the new link was not added to the old one.
    EXPECT_EQ(s.sLinkArtikel.count(QStringLiteral("ebay.at")), 1);
}

// Unreadable truth values keep their default of true, while unreadable or empty numbers become 0,
// even where the default differs: Kopie would be 1 if its key were absent. Lines that fit no
// pattern do not stop the reading.
TEST_F(SettingsTest, DamagedValuesFallBackWithoutStoppingTheStart)
{
    config("garbage without section\n[Konto]\nStandardversandmail=vielleicht\nSMTPPort=abc\n"
           "Kopie=\nprozent20=\nnobody=x\nAuth=2,5\nKennwort=ZZ12\n[Main]\nSurfano=\n"
           "=novalue\n\x01\x02\xff\n[User\nUsername=ignored?\n");
    subInitApp();
    const Settings& s = settings();
    EXPECT_TRUE(s.Standardversandmail);
    EXPECT_TRUE(s.Surfano);
    EXPECT_EQ(s.SMTPPort, 0); // a text that is no number reads 0
    EXPECT_EQ(s.Kopie, 0);
    EXPECT_EQ(s.prozent20, 0);
    EXPECT_EQ(s.nobody, 0);
    EXPECT_EQ(s.Auth, 2); // half to even
    // A password that cannot be unscrambled is replaced by 21 times x, so the start goes on with a
    // filler value.
    EXPECT_EQ(s.Kennwort, QString(21, QLatin1Char('x')));
}

TEST_F(SettingsTest, DataSourceFallsBackToTheProgramFolderOnlyWhenThatFileExists)
{
    config("[Main]\nDatabase=/nowhere/missing.mdb\n");
    // A configured path is returned as it stands, even though no such file exists.
    EXPECT_EQ(funcGetDataSource(), QStringLiteral("/nowhere/missing.mdb"));
    config("[Main]\n");
    EXPECT_TRUE(funcGetDataSource().isEmpty());
    // Only now does the fallback have a file to find; the same configuration gave an empty result
    // just before.
    const QString file = suite.writeFile(QStringLiteral("Postelo.mdb"), "x");
    EXPECT_EQ(QDir(funcGetDataSource()).canonicalPath(), QDir(file).canonicalPath());
}

TEST(PosteloConversions, NumbersDatesAndNulls)
{
    EXPECT_DOUBLE_EQ(funCDbl(QStringLiteral("12,50")), 12.5);
    EXPECT_DOUBLE_EQ(funCDbl(QString()), 0.0);
    EXPECT_EQ(funCLng(QStringLiteral("abc")), 0);
    EXPECT_EQ(funCLng(QStringLiteral("2,5")), 2);
    // Halves go to the even neighbour, so 2,5 gives 2 but 3,5 gives 4.
    EXPECT_EQ(funCLng(QStringLiteral("3,5")), 4);
    // Too large for a 32-bit number, whose limit is 2147483647. It gives 0 like a text that is no
    // number.
    EXPECT_EQ(funCLng(QStringLiteral("99999999999")), 0);
    EXPECT_EQ(funNullWertS(QVariant()), QString());
    EXPECT_EQ(funNullWertS(QVariant(5)), QStringLiteral("5"));
    EXPECT_EQ(funCDate(QStringLiteral("24.12.2026 18:05:09")),
              QDateTime(QDate(2026, 12, 24), QTime(18, 5, 9)));
    // Dates differ from numbers here: an unreadable one throws, so callers have to be ready for an
    // exception.
    EXPECT_THROW(funCDate(QStringLiteral("kein Datum")), std::exception);
}

} // namespace
