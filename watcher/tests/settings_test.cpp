/*
 * These tests check how the program's settings are read from its INI file and its tool paths from
 * the registry. The reader fills one shared settings object key by key, falls back to defaults for
 * missing keys, and derives the second database name, the category column and the site addresses
 * from what it read. A value it cannot convert throws at that key, so the keys before it are new
 * and those after it keep their earlier values. The conversions are also tested on their own.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/core/WatcherSettings.h"

#include "common/suite/AddressTemplates.h"

#include "common/errors/ErrorReporter.h"
#include "platform/registry/Registry.h"
#include "testsupport/TempSuite.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

// Expected addresses take the prefix from the shared function instead of spelling it out, so a
// change of prefix does not break these tests.
QString prefix()
{
    return velmora::suite::redirectPrefix();
}

class SettingsReaderTest : public ::testing::Test
{
protected:
    // Replaces the whole file, so a test can call it again with other text and nothing of the
    // earlier text remains.
    void writeConfig(const char* text)
    {
        m_suite.writeFile(QStringLiteral("bin/config.INI"), text);
    }

    test::TempSuite m_suite;
    fakes::SettingsReset m_reset;
    fakes::ListRecorder m_list;
};

TEST_F(SettingsReaderTest, MissingFileGivesDefaults)
{
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatabase, QString());
    // Nothing is derived from an empty first database name, so the second stays empty as well.
    EXPECT_EQ(s.sDatabase2, QString());
    EXPECT_EQ(s.sStandardUser, QString());
    EXPECT_TRUE(s.bQLTimer);
    // Reading the settings also acts on the program: the remaining-time timer runs or rests
    // according to bQLTimer.
    EXPECT_TRUE(watcherState().remainingTimer().isActive());
    EXPECT_EQ(s.lRedlist, 90);
    EXPECT_TRUE(s.bEigeneauto);
    EXPECT_TRUE(s.bProoftimer);
    EXPECT_FALSE(s.bNeuDelete);
    EXPECT_EQ(s.sTabindex, QStringLiteral("S3"));
    // The default picture folder is the program folder with a slash at its end.
    EXPECT_EQ(s.sAuktionsbilder, QDir(m_suite.programDir()).path() + QLatin1Char('/'));
    EXPECT_TRUE(s.bCheckInet);
    EXPECT_EQ(s.lQNFremde, 1);
    EXPECT_EQ(s.lQNEigen, 1);
    EXPECT_EQ(s.lTikora, 0);
    EXPECT_TRUE(s.bSurfano);
    EXPECT_EQ(s.sPlattform, QStringLiteral("ebay.de"));
    EXPECT_EQ(s.sKategorieSpalte, QStringLiteral("bezeichnung"));
    // The marks in [# #] stay in the setting as they are. Here the ampersands between parameters
    // are written as %26, whereas the sURLMeinEbay address below has a plain one.
    EXPECT_EQ(s.sURLArtikel,
              prefix() + "http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1");
    EXPECT_EQ(s.sURLVerkaeufer,
              prefix() + "http://cgi6.ebay.de/ws/eBayISAPI.dll?ViewSellersOtherItems%26userid="
                         "[#Verkaeufer#]%26include=0%26since=-1%26sort=3%26rows=200");
    EXPECT_EQ(s.sURLMeinEbay,
              prefix() + "http://my.ebay.de/ws/eBayISAPI.dll?MyEbay&ssPageName=h:h:myebay:DE");
    EXPECT_EQ(s.sURLSuche, prefix() + "http://search.ebay.de/");
    EXPECT_EQ(s.sURLSucheBeendet, prefix() + "http://search-completed.ebay.de/");
}

TEST_F(SettingsReaderTest, FullFileWithOtherLetterCase)
{
    // Section and key names differ in letter case from those in the other tests and must still be
    // found. Database2 is left out on purpose, so it has to be derived.
    writeConfig("[MAIN]\r\ndatabase=daten/auktion.mdb\r\nAuktionsbilder=/bilder/\r\n"
                "CHECKINET=False\r\nsurfano=0\r\nplattform=ebay.at\r\n"
                "[user]\r\nUSERNAME=hansi\r\n"
                "[qlapp]\r\nqltimer=0\r\nREDLIST=14\r\neigeneauto=0\r\nprooftimer=0\r\n"
                "neudelete=1\r\ntabindex=T2\r\n"
                "[QNAPP]\r\nqnfremde=0\r\nqneigen=-1\r\n[qtapp]\r\ntikora=1\r\n");
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatabase, QStringLiteral("daten/auktion.mdb"));
    // Derived from the first name by putting "kat" before ".mdb".
    EXPECT_EQ(s.sDatabase2, QStringLiteral("daten/auktionkat.mdb"));
    EXPECT_EQ(s.sStandardUser, QStringLiteral("hansi"));
    EXPECT_FALSE(s.bQLTimer);
    EXPECT_FALSE(watcherState().remainingTimer().isActive());
    EXPECT_EQ(s.lRedlist, 14);
    EXPECT_FALSE(s.bEigeneauto);
    EXPECT_FALSE(s.bProoftimer);
    EXPECT_TRUE(s.bNeuDelete);
    EXPECT_EQ(s.sTabindex, QStringLiteral("T2"));
    EXPECT_EQ(s.sAuktionsbilder, QStringLiteral("/bilder/"));
    // CheckInet understands the word "False", unlike the flags that go through the strict "1"
    // test.
    EXPECT_FALSE(s.bCheckInet);
    EXPECT_EQ(s.lQNFremde, 0);
    EXPECT_EQ(s.lQNEigen, -1);
    EXPECT_EQ(s.lTikora, 1);
    EXPECT_FALSE(s.bSurfano);
    EXPECT_EQ(s.sPlattform, QStringLiteral("ebay.at"));
    // The column name is the platform without its dot, "ebay.at" giving "ebayat". Exactly
    // "ebay.de" is the exception and uses "bezeichnung".
    EXPECT_EQ(s.sKategorieSpalte, QStringLiteral("ebayat"));
    for (const QString* url :
         {&s.sURLArtikel, &s.sURLVerkaeufer, &s.sURLMeinEbay, &s.sURLSuche, &s.sURLSucheBeendet}) {
        // A failure names the address, since the loop variable alone would not tell which of the
        // five it was.
        EXPECT_TRUE(url->startsWith(prefix())) << url->toStdString();
        EXPECT_FALSE(url->contains(QLatin1String("ebay.de"))) << url->toStdString();
    }
    EXPECT_EQ(s.sURLArtikel,
              prefix() + "http://cgi.ebay.at/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1");
    EXPECT_EQ(s.sURLSucheBeendet, prefix() + "http://search-completed.ebay.at/");
}

TEST_F(SettingsReaderTest, PresentButEmptyValuesAndStrictOnes)
{
    writeConfig(
        "[Main]\nDatabase=C:/x/AUKTION.MDB\nDatabase2=\nAuktionsbilder=\nPlattform=EBAY.DE\n"
        "[User]\nUsername=\n[QLApp]\nQLTimer=True\nRedlist=\nEigeneauto=01\n"
        "Prooftimer=-1\nTabindex=\n");
    fnGetPfadeFaktorFromINI();
    const Settings& s = settings();
    EXPECT_EQ(s.sDatabase, QStringLiteral("C:/x/AUKTION.MDB"));
    EXPECT_EQ(s.sDatabase2, QString()); // present but empty: no default
    EXPECT_EQ(s.sStandardUser, QString());
    EXPECT_FALSE(s.bQLTimer); // only "1" is true
    // An empty Redlist counts as 0 and not as the default 90, which applies when the key is
    // missing. An empty QNFremde, by contrast, is refused in the next test.
    EXPECT_EQ(s.lRedlist, 0);
    // "01" is not the text "1", so the flag is off; no number is parsed here.
    EXPECT_FALSE(s.bEigeneauto);
    EXPECT_FALSE(s.bProoftimer);
    EXPECT_EQ(s.sTabindex, QString());
    // An empty value stays empty, so the program folder is not put in its place.
    EXPECT_EQ(s.sAuktionsbilder, QString());
    // Differs from the German site in letter case only: a column of its own.
    EXPECT_EQ(s.sKategorieSpalte, QStringLiteral("EBAYDE"));
    EXPECT_TRUE(s.sURLArtikel.contains(QLatin1String("http://cgi.EBAY.DE/")));
}

TEST_F(SettingsReaderTest, RefusedValueStopsTheReaderAtItsKey)
{
    struct Case
    {
        const char* name;
        const char* config;
        // The number carried by the thrown error: 13 for text that is no number or flag, 6 for a
        // number too large for 32 bits.
        int error;
        // What the settings after the failing key hold: the earlier run's values.
        qint32 tikora;
        qint32 qnFremde;
    };
    // The expected values follow the reading order checkInet, QNFremde, QNEigen, Tikora, Surfano.
    // With a bad QNEigen, QNFremde is already 0 from the file but Tikora still holds the earlier
    // 7; with a bad Surfano, Tikora has already become its default 0. Changing the order in the
    // reader changes this table.
    const Case cases[] = {
        {"QNFremde empty", "[QNApp]\nQNFremde=\n", 13, 7, 5},
        {"QNEigen a word", "[QNApp]\nQNFremde=0\nQNEigen=viele\n", 13, 7, 0},
        {"Tikora too large", "[QTApp]\nTikora=99999999999\n", 6, 7, 1},
        {"Surfano a word", "[Main]\nSurfano=ja\n", 13, 0, 1},
        {"checkInet empty", "[Main]\ncheckInet=\n", 13, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.config);
        Settings& s = settings();
        // Each case starts from the same picture of an earlier run. The marker values differ from
        // the defaults, so a key that was read can be told from one that was not reached.
        s = Settings();
        s.lQNFremde = 5;
        s.lTikora = 7;
        s.bSurfano = true;
        s.sPlattform = QStringLiteral("earlier");
        s.sURLArtikel = QStringLiteral("earlier");
        s.sKategorieSpalte = QStringLiteral("earlier");
        try {
            fnGetPfadeFaktorFromINI();
            // Reached only if the reader did not throw; it marks the test as failed but lets the
            // checks below run.
            ADD_FAILURE() << "no error";
        } catch (const errors::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(s.lQNFremde, c.qnFremde);
        EXPECT_EQ(s.lTikora, c.tikora);
        // Surfano is among the failing keys, and even then the earlier value stands: a refused
        // value is not stored.
        EXPECT_TRUE(s.bSurfano);
        // Platform, addresses and column come after all the failing keys, so none of these cases
        // may touch them.
        EXPECT_EQ(s.sPlattform, QStringLiteral("earlier"));
        EXPECT_EQ(s.sURLArtikel, QStringLiteral("earlier"));
        EXPECT_EQ(s.sKategorieSpalte, QStringLiteral("earlier"));
        // The keys before the failing one were read.
        EXPECT_EQ(s.sTabindex, QStringLiteral("S3"));
    }
}

TEST(SettingsConversions, Makeboolean10AndDatabase2)
{
    // Exactly the text "1" is true. A leading blank is not trimmed, and "True" and "-1" count as
    // false.
    const std::pair<const char*, bool> flags[] = {{"1", true},   {"0", false},  {"True", false},
                                                  {"-1", false}, {" 1", false}, {"", false}};
    for (const auto& [text, expected] : flags)
        EXPECT_EQ(makeboolean10(QString::fromLatin1(text)), expected) << text;

    // Every ".mdb" in lower case becomes "kat.mdb", even inside a folder name, as "a.mdb/b.mdb"
    // shows. Upper case is not matched, so "AUKTION.MDB" comes back unchanged and both names are
    // then the same.
    const std::pair<const char*, const char*> paths[] = {
        {"C:\\daten\\auktion.mdb", "C:\\daten\\auktionkat.mdb"},
        {"AUKTION.MDB", "AUKTION.MDB"},
        {"a.mdb/b.mdb", "akat.mdb/bkat.mdb"},
        {"", ""},
    };
    for (const auto& [in, out] : paths)
        EXPECT_EQ(getDatabase2(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(SettingsTools, InstalledToolsFromTheRegistry)
{
    test::TempSuite suite;
    fakes::SettingsReset reset;
    // With nothing in the registry, each tool is recorded as the word "no" and not as an empty
    // path.
    readToolInventory();
    EXPECT_EQ(settings().sToolDorvimo, QStringLiteral("no"));
    EXPECT_EQ(settings().sToolTikora, QStringLiteral("no"));

    const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools");
    registry::write(registry::Hive::LocalMachine, key, QStringLiteral("Dorvimo"),
                    QStringLiteral("/opt/velmora/Dorvimo"));
    registry::write(registry::Hive::LocalMachine, key, QStringLiteral("tikora"), QString());
    // Values written to the registry reach the settings only through another read.
    readToolInventory();
    EXPECT_EQ(settings().sToolDorvimo, QStringLiteral("/opt/velmora/Dorvimo"));
    EXPECT_EQ(settings().sToolTikora, QStringLiteral("no")); // empty counts as missing
}

} // namespace
