#include "description-import/core/DescriptionImport.h"

#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::holvento;
using velmora::support::noConnectionText;

TEST(DescriptionCut, CutsBetweenTheMarkers)
{
    struct Case
    {
        const char* page;
        const char* description; // nullptr: nothing is cut
    };
    const QString pad(30, QLatin1Char('p'));
    const Case cases[] = {
        {"<p>x</p><!-- Begin Description -->Schöne Vase<!-- End Description -->rest", "Schöne Vase"},
        {"<!-- BEGIN description -->Ein Text<!-- end DESCRIPTION -->", "Ein Text"},
        // The end marker is looked for from the description's fifth character
        // on, so a shorter description runs on past it.
        {"<!-- Begin Description -->abc<!-- End Description -->", "abc<!-- End Description -->"},
        // No end marker: to the page's end.
        {"a<!-- Begin Description -->bis zum Ende", "bis zum Ende"},
        // A second start marker inside belongs to the description.
        {"<!-- Begin Description -->A<!-- Begin Description -->B<!-- End Description -->",
         "A<!-- Begin Description -->B"},
        // The end marker is looked for only from the fifth character on.
        {"<!-- Begin Description -->abcdef<!-- End Description -->x<!-- End Description -->",
         "abcdef"},
        // An item that does not exist: nothing, in any case of the page.
        {"<h1>Ungültiger Artikel</h1><!-- Begin Description -->x", nullptr},
        // No marker: the cut starts at the 26th character.
        {"12345678901234567890123456", "6"},
        {"1234567890123456789012345", ""},
        // Shorter than the start: the cut fails.
        {"kurz", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto cut = cutDescription(QString::fromUtf8(c.page));
        if (!c.description) {
            EXPECT_FALSE(cut.has_value());
        } else {
            ASSERT_TRUE(cut.has_value());
            EXPECT_EQ(*cut, QString::fromUtf8(c.description));
        }
    }
    // Without the start marker the cut begins at the page's 26th character.
    const QString page = QStringLiteral("0123456789012345678901234ABCDEF<!-- End Description -->");
    EXPECT_EQ(cutDescription(page), std::optional<QString>(QStringLiteral("ABCDEF")));
    // Case matters for the invalid-item text.
    EXPECT_TRUE(cutDescription(pad + QStringLiteral("ungültiger artikel")).has_value());
}

TEST(DescriptionCut, LocalPageIsWindows1252WithCrLf)
{
    EXPECT_EQ(localPageBytes(QStringLiteral("äß€ 中")),
              QByteArray("<html><Body>\xE4\xDF\x80 ?</Body></html>\r\n"));
}

TEST(DescriptionImportAddress, ItemPageBehindTheRedirectOnTheItemServer)
{
    test::TempSuite suite;
    const QString standard = itemPageAddress(QStringLiteral("12345"));
    EXPECT_TRUE(standard.endsWith(
        QStringLiteral("loc=http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=12345%26rd=1")))
        << qPrintable(standard);
    support::SaveSet(QString(), QStringLiteral("Server"), QStringLiteral("ItemHost"),
                     QStringLiteral("127.0.0.1"));
    support::SaveSet(QString(), QStringLiteral("Server"), QStringLiteral("ItemPort"),
                     QStringLiteral("8081"));
    EXPECT_TRUE(itemPageAddress(QStringLiteral("7")).endsWith(
        QStringLiteral("loc=http://127.0.0.1:8081/ws/eBayISAPI.dll?ViewItem%26item=7%26rd=1")));
}

namespace {

struct FakePorts : Ports
{
    QStringList log;
    bool isOnline = true;
    void setStatus(const QString& t) override { log << QStringLiteral("status:") + t; }
    void loadInLoader(const QString& a) override
    {
        log << QStringLiteral("load:") + a.section(QStringLiteral("item="), 1);
    }
    void stopLoader() override { log << QStringLiteral("stop"); }
    void showInViewer(const QString& p) override { log << QStringLiteral("show:") + QDir(p).dirName(); }
    void bringToFront() override { log << QStringLiteral("front"); }
    void critical(const QString& t) override { log << QStringLiteral("critical:") + t; }
    bool online() override { return isOnline; }
};

class DescriptionImportTest : public ::testing::Test
{
protected:
    test::TempSuite suite;
    FakePorts ports;
    DescriptionImport import{ports, suite.programDir()};
    const QString notNumeric = QStringLiteral("critical:") + notNumericText();
};

} // namespace

TEST_F(DescriptionImportTest, EntryDialogChecksTheNumberAndTheConnection)
{
    struct Case
    {
        const char* entry;
        bool closes;
    };
    for (const Case& c : {Case{"", false}, {"12a", false}, {"12 34", false}, {"  4711 ", true}}) {
        SCOPED_TRACE(c.entry);
        ports.log.clear();
        EXPECT_EQ(import.einlesen(QString::fromUtf8(c.entry)), c.closes);
        if (c.closes)
            EXPECT_EQ(ports.log, (QStringList{QStringLiteral("status:4711 wird geladen.........."),
                                              QStringLiteral("load:4711%26rd=1")}));
        else
            EXPECT_EQ(ports.log, QStringList{notNumeric});
    }
    EXPECT_EQ(import.sArtikel(), QStringLiteral("4711"));

    // Offline: the old page is gone, the dialog stays, the item stays the old one.
    QFile page(import.localPage());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    ports.log.clear();
    ports.isOnline = false;
    EXPECT_FALSE(import.einlesen(QStringLiteral("815")));
    EXPECT_EQ(ports.log, QStringList{QStringLiteral("critical:Es besteht keine Verbindung zum Internet!")});
    EXPECT_FALSE(QFile::exists(suite.programDir() + QStringLiteral("/4711.html")));
}

TEST_F(DescriptionImportTest, LauncherValuesLoadTrimmedNumbersAgainAndAgain)
{
    for (const char* v : {"", "nix", "nochda"})
        import.itemValue(QString::fromUtf8(v));
    EXPECT_TRUE(ports.log.isEmpty());
    import.itemValue(QStringLiteral("Open"));
    EXPECT_EQ(ports.log, QStringList{QStringLiteral("front")});
    ports.log.clear();
    for (const char* v : {" 123 ", "nix", " 123 "})
        import.itemValue(QString::fromUtf8(v));
    const QStringList once{QStringLiteral("front"), QStringLiteral("status:123 wird geladen.........."),
                           QStringLiteral("load:123%26rd=1")};
    EXPECT_EQ(ports.log, once + once);
    // No online test for a handed-over number, but the number test.
    ports.log.clear();
    ports.isOnline = false;
    import.itemValue(QStringLiteral("abc"));
    EXPECT_EQ(ports.log, (QStringList{QStringLiteral("front"), notNumeric}));
    EXPECT_EQ(import.sArtikel(), QStringLiteral("123"));
}

TEST_F(DescriptionImportTest, CompletedPageIsWrittenShownAndRemovedAtTheEnd)
{
    import.automatic(QStringLiteral("99"));
    ports.log.clear();
    import.documentCompleted(QStringLiteral("<h1>Ungültiger Artikel</h1>"), QStringLiteral("Fehler"));
    EXPECT_TRUE(ports.log.isEmpty());
    EXPECT_FALSE(QFile::exists(import.localPage()));

    import.documentCompleted(
        QStringLiteral("x<!-- Begin Description --><b>Topf</b><!-- End Description -->"),
        QStringLiteral("Topf bei ebay"));
    EXPECT_EQ(ports.log, (QStringList{QStringLiteral("status:Topf bei ebay"), QStringLiteral("show:99.html")}));
    QFile file(import.localPage());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<html><Body><b>Topf</b></Body></html>\r\n"));
    file.close();

    // A frame's completion writes the page anew.
    import.documentCompleted(QStringLiteral("<!-- Begin Description -->Neu"), QStringLiteral("t"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<html><Body>Neu</Body></html>\r\n"));
    file.close();

    // The next item deletes the page of the last one.
    import.automatic(QStringLiteral("100"));
    EXPECT_FALSE(QFile::exists(suite.programDir() + QStringLiteral("/99.html")));
    import.documentCompleted(QStringLiteral("<!-- Begin Description -->z"), QStringLiteral("t"));
    ASSERT_TRUE(QFile::exists(import.localPage()));
    import.closing();
    EXPECT_FALSE(QFile::exists(import.localPage()));
}

// A load ends once, whichever of its page, its failure and its deadline comes
// first; what comes after says nothing more.
TEST_F(DescriptionImportTest, ALoadEndsOnceWithOneMessage)
{
    const struct ShortDeadline
    {
        ShortDeadline() { quellin::clsEbay::setRequestLimitMs(100); }
        ~ShortDeadline() { quellin::clsEbay::setRequestLimitMs(180000); }
    } shortDeadline;
    const QString critical = QStringLiteral("critical:") + noConnectionText();
    const QStringList failed{QStringLiteral("status:"), critical};
    const auto loading = [](const char* n) {
        return QStringList{QStringLiteral("status:") + QLatin1String(n) +
                               QStringLiteral(" wird geladen.........."),
                           QStringLiteral("load:") + QLatin1String(n) + QStringLiteral("%26rd=1")};
    };
    // A timer of twice the deadline, started now, comes after the import's own.
    const auto spinPastTheDeadline = [] {
        QObject context;
        bool past = false;
        QTimer::singleShot(2 * quellin::clsEbay::requestLimitMs(), Qt::PreciseTimer, &context,
                           [&] { past = true; });
        ASSERT_TRUE(test::waitFor([&] { return past; }, 60000));
    };
    // Read as one line, so a failure shows the texts.
    const auto lines = [](const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); };

    // The loader fails; a second report and the deadline bring nothing more.
    import.automatic(QStringLiteral("1"));
    EXPECT_TRUE(import.loading());
    import.loadFailed();
    import.loadFailed();
    EXPECT_FALSE(import.documentArrived());
    spinPastTheDeadline();
    EXPECT_EQ(lines(ports.log), lines(loading("1") + failed));
    EXPECT_FALSE(import.loading());

    // The deadline: the loader is stopped before the message, and its report
    // of the failed or the stopped load brings nothing more.
    ports.log.clear();
    import.automatic(QStringLiteral("2"));
    ASSERT_TRUE(test::waitFor([&] { return !import.loading(); }, 60000));
    import.loadFailed();
    EXPECT_FALSE(import.documentArrived());
    EXPECT_EQ(lines(ports.log), lines(loading("2") + QStringList{QStringLiteral("stop")} + failed));

    // The page comes: no deadline after it, and a failure then says nothing.
    ports.log.clear();
    import.automatic(QStringLiteral("3"));
    EXPECT_TRUE(import.documentArrived());
    import.loadFailed();
    spinPastTheDeadline();
    EXPECT_EQ(lines(ports.log), lines(loading("3")));
    // Later documents of the same page are cut as before.
    EXPECT_TRUE(import.documentArrived());

    // A new number while one loads starts over; closing ends a load without a word.
    ports.log.clear();
    import.automatic(QStringLiteral("4"));
    import.automatic(QStringLiteral("5"));
    import.closing();
    spinPastTheDeadline();
    EXPECT_EQ(lines(ports.log), lines(loading("4") + loading("5")));
    EXPECT_FALSE(import.loading());
}

TEST_F(DescriptionImportTest, ViewerOpensOnlyTheTwoLocalPages)
{
    EXPECT_TRUE(import.viewerMayOpen(QUrl::fromLocalFile(import.startPage())));
    EXPECT_FALSE(import.viewerMayOpen(QUrl::fromLocalFile(suite.programDir() + QStringLiteral("/.html"))));
    import.automatic(QStringLiteral("55"));
    EXPECT_TRUE(import.viewerMayOpen(QUrl::fromLocalFile(suite.programDir() + QStringLiteral("/55.HTML"))));
    EXPECT_TRUE(import.viewerMayOpen(QUrl::fromLocalFile(suite.programDir() + QStringLiteral("/ANZEIGE.html"))));
    EXPECT_FALSE(import.viewerMayOpen(QUrl::fromLocalFile(suite.programDir() + QStringLiteral("/56.html"))));
    EXPECT_FALSE(import.viewerMayOpen(QUrl(QStringLiteral("http://example.com/55.html"))));
}

TEST_F(DescriptionImportTest, OnlineTestSwitchFromTheSettings)
{
    EXPECT_TRUE(fnGetPfadeFaktorFromINI());
    ASSERT_TRUE(suite::INISetValue(suite::configFile(), QStringLiteral("Main"),
                                   QStringLiteral("checkInet"), QStringLiteral("False")));
    EXPECT_FALSE(fnGetPfadeFaktorFromINI());
}
