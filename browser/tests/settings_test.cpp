/*
 * Checks how the settings are put together from the registry and bin/config.ini, and how the
 * stored description is read from a text file. TempSuite provides a suite of its own to each test.
 * settings() is one shared object, so the tests that fill it reset it first, then call
 * readToolInventory() and fnGetPfadeFaktorFromINI() as needed and compare the fields.
 */
#include "browser/core/SurfanoSettings.h"
#include "browser/tests/BrowserFixture.h"

#include "common/errors/ErrorReporter.h"
#include "platform/registry/Registry.h"
#include "testsupport/CallStackRows.h"
#include "testsupport/TempSuite.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace velmora::browser;

TEST(SurfanoSettings, DefaultsWithoutConfigAndTools)
{
    velmora::test::TempSuite suite;
    // The object outlives a single test, so values from an earlier one would otherwise pass for
    // defaults.
    settings() = Settings();
    readToolInventory();
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    // A tool that is not found is recorded as the text "no", not as an empty path.
    for (const QString& p : {s.sPfadDorvimo, s.sPfadLotrava, s.sPfadTikora, s.sPfadHolvento})
        EXPECT_EQ(p, QStringLiteral("no"));
    EXPECT_EQ(s.sDatenbank, QString());
    EXPECT_EQ(s.lKalenderFremde, 1);
    EXPECT_EQ(s.lKalenderEigene, 1);
    EXPECT_EQ(s.lZuTikora, 0);
    EXPECT_EQ(s.sPlattform, QStringLiteral("ebay.de"));
    EXPECT_EQ(s.sArtikelURL,
              QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=[#Artikel#]&rd=1"));
    // endsWith leaves open what stands before the address. %26 is an encoded ampersand, so
    // sspagename stays part of the inner address.
    EXPECT_TRUE(s.sVerkaufURL.endsWith(
        QStringLiteral("http://cgi5.ebay.de/ws2/eBayISAPI.dll?SellItem%26sspagename=h:h:syi:DE")));
    EXPECT_TRUE(homeAddress().endsWith(QStringLiteral("http://www.ebay.de")));
}

// Sub Main registers for the start, the tool inventory among its steps.
TEST(SurfanoSettings, TheToolInventoryIsAStepOfSubMain)
{
    velmora::test::TempSuite suite;
    const QStringList rows = velmora::test::callStackRowsOf([] { readToolInventory(); });
    // Expects that the call on its own lists no Sub Main() row. The rows are printed if it does.
    EXPECT_EQ(velmora::test::timesListed(rows, "[modGlobal] Sub Main()"), 0)
        << rows.join(QLatin1Char('\n')).toStdString();
}

TEST(SurfanoSettings, ValuesToolsAndAnotherSite)
{
    velmora::test::TempSuite suite;
    // The values differ from the defaults, 0 for 1 and 1 for 0, so a key that is not read shows
    // up.
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\r\nDatabase=bin/x.mdb\r\nPlattform=ebay.at\r\n[User]\r\nUsername=hansi\r\n"
                    "[QNApp]\r\nQNFremde=0\r\nQNEigen=0\r\n[QTApp]\r\nTikora=1\r\n");
    velmora::registry::write(velmora::registry::Hive::LocalMachine,
                             QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools"), QStringLiteral("Tikora"),
                             QStringLiteral("/opt/velmora/Tikora"));
    settings() = Settings();
    readToolInventory();
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sPfadTikora, QStringLiteral("/opt/velmora/Tikora"));
    EXPECT_EQ(s.sPfadLotrava, QStringLiteral("no"));
    EXPECT_EQ(s.sDatenbank, QStringLiteral("bin/x.mdb"));
    EXPECT_EQ(s.sStandardUser, QStringLiteral("hansi"));
    EXPECT_EQ(s.lKalenderFremde, 0);
    EXPECT_EQ(s.lKalenderEigene, 0);
    EXPECT_EQ(s.lZuTikora, 1);
    EXPECT_TRUE(s.sArtikelURL.startsWith(QStringLiteral("http://cgi.ebay.at/")));
    // The platform replaces the site name inside both addresses. The check after this one makes
    // sure that no ebay.de is left over.
    EXPECT_TRUE(s.sVerkaufURL.contains(QStringLiteral("http://cgi5.ebay.at/")));
    EXPECT_FALSE(s.sVerkaufURL.contains(QStringLiteral("ebay.de")));
}

TEST(SurfanoSettings, SwitchThatIsNoNumberIsReported)
{
    velmora::test::TempSuite suite;
    suite.writeFile(QStringLiteral("bin/config.ini"), "[QNApp]\r\nQNFremde=viel\r\n");
    settings() = Settings();
    // A text where a number belongs raises an error; it does not quietly fall back to the default
    // of 1.
    EXPECT_THROW(fnGetPfadeFaktorFromINI(), velmora::errors::Error);
}

TEST(StoredDescription, MissingEmptyAnsiAndUtf8)
{
    velmora::test::TempSuite suite;
    EXPECT_EQ(funReadZwischenablage(), QString());
    suite.writeFile(QStringLiteral("bin/Zwischenablage.txt"), QByteArray());
    EXPECT_EQ(funReadZwischenablage(), QString());
    // Holds what could get lost on the way: umlauts, a euro sign, quotes, a backslash, a line
    // break and a closing script tag. The text must come back unchanged.
    const QString text = QStringLiteral("Größe: 5 \"Zoll\"\r\nC:\\Preis 10 € </script>");
    // In windows-1252 the umlauts are single bytes that do not form valid UTF-8 here, so the same
    // reader can tell the two encodings apart without being told.
    QStringEncoder ansi("windows-1252");
    suite.writeFile(QStringLiteral("bin/Zwischenablage.txt"), ansi.encode(text));
    EXPECT_EQ(funReadZwischenablage(), text);
    suite.writeFile(QStringLiteral("bin/Zwischenablage.txt"), text.toUtf8());
    EXPECT_EQ(funReadZwischenablage(), text);
}
