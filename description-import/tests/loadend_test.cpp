#include "description-import/core/DescriptionImport.h"
#include "description-import/tests/HolventoTesting.h"
#include "description-import/ui/frmBrowser.h"
#include "description-import/ui/frmartikelinput.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "marketplace-access/clsEbay.h"
#include "platform/dde/DdeServer.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

using holvento::test::MessageBoxes;
using test::FakeMarketplace;
using test::waitFor;

namespace {

// The web engine keeps the proxy it saw at its first load, so the whole test
// program goes through one stand-in, and each case sets how it behaves.
FakeMarketplace& proxyStandIn()
{
    static QPointer<FakeMarketplace> market;
    if (!market)
        market = new FakeMarketplace(qApp);
    return *market;
}

enum class Path {
    Dialog,   // "Auktionsnummer eingeben" with the online test off
    Launcher, // a number handed over through the launcher, loaded without the online test
};

void PrintTo(Path path, std::ostream* os)
{
    *os << (path == Path::Dialog ? "Dialog" : "Launcher");
}

enum class Outcome {
    Shown,  // cut, written and shown, its title in the status strip
    Kept,   // nothing to cut: no message, the loading text stays
    Failed, // no page: one message, no loading text
};

struct Case
{
    const char* name;
    FakeMarketplace::Mode mode;
    QByteArray page;
    int deadlineMs;
    Outcome outcome;
    QString title; // of a shown page
};

// A whole reply with another status line; the body as given, empty included.
QByteArray httpReply(const QByteArray& status, const QByteArray& body)
{
    return FakeMarketplace::httpReply(status, body, "text/html; charset=windows-1252");
}

QByteArray itemBody(const char* title)
{
    return QByteArray("<html><head><title>") + title +
           "</title></head><body><p>Kopf</p><!-- Begin Description -->"
           "<b>Eine Kanne</b><!-- End Description --></body></html>";
}

QByteArray itemPage(const char* title)
{
    return FakeMarketplace::httpOk(itemBody(title));
}

const QByteArray kInvalidBody = "<html><body><h1>Ung\xFCltiger Artikel</h1></body></html>";
// What a proxy sends of its own when it cannot reach the site.
const QByteArray kProxyBody = "<html><head><title>502 Bad Gateway</title></head><body>"
                              "<h1>Bad Gateway</h1><p>Der Proxy erreicht den Server nicht.</p>"
                              "</body></html>";

// The window asks the loader for the body as soon as its page came; a script
// asked after that is answered after it, so once it answers the body is cut.
bool bodyWasCut(holvento::ui::frmBrowser& window)
{
    bool answered = false;
    window.WebBrowser1()->runJavaScript(QStringLiteral("0"),
                                        [&](const QVariant&) { answered = true; });
    return waitFor([&] { return answered; }, 60000);
}

class HolventoLoadEnd : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        suite.writeFile(QStringLiteral("anzeige.html"), "<html><body>Start</body></html>");
        ASSERT_TRUE(suite::INISetValue(suite::configFile(), QStringLiteral("Main"),
                                       QStringLiteral("checkInet"), QStringLiteral("False")));
        holvento::test::proxyThrough(proxyStandIn());
        launcher.addItem(QStringLiteral("txtQH"));
        ASSERT_TRUE(launcher.listen());
    }
    void TearDown() override
    {
        quellin::clsEbay::setRequestLimitMs(180000);
        proxyStandIn().setMode(FakeMarketplace::Mode::Answer);
        proxyStandIn().setPieces(1);
    }

    // Asks for the number the way the path does and returns once it is asked.
    void load(holvento::ui::frmBrowser& window, const QString& number)
    {
        if (GetParam() == Path::Launcher) {
            launcher.setItem(QStringLiteral("txtQH"), QStringLiteral("nix"));
            launcher.setItem(QStringLiteral("txtQH"), number);
            ASSERT_TRUE(waitFor([&] { return window.import().sArtikel() == number; }, 60000));
            return;
        }
        bool typed = false;
        QTimer::singleShot(0, &window, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<holvento::ui::frmartikelinput*>(w);
                    dialog && dialog->isVisible()) {
                    dialog->txtAuktion()->setText(number);
                    QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
                    typed = true;
                }
        });
        window.runMenuCommand(QStringLiteral("keyAuktionsnummer"));
        ASSERT_TRUE(typed);
    }

    test::TempSuite suite;
    QTemporaryDir runtime;
    test::ScopedRuntimeDir runtimeDir{runtime.path()};
    dde::DdeServer launcher{QStringLiteral("QuorVelmora"), QStringLiteral("Talk")};
    MessageBoxes boxes;
};

} // namespace

// Every load by number ends: a page that cannot be loaded (refused, reset, no
// answer until the deadline) with one message and no loading text, while the
// viewer keeps the page it shows; a page of an item that does not exist keeps
// its loading text and says nothing; a page that comes is shown, whatever the
// status it came with.
TEST_P(HolventoLoadEnd, EveryLoadEndsAndAFailedOneSaysSoOnce)
{
    FakeMarketplace& market = proxyStandIn();
    auto* window = new holvento::ui::frmBrowser;
    QPointer<holvento::ui::frmBrowser> alive(window);
    window->resize(1000, 700);
    window->show();
    if (GetParam() == Path::Launcher) {
        window->makeconnection(60000);
        ASSERT_TRUE(waitFor([&] { return window->launcherLink().isLinked(); }, 60000));
    }

    const Case cases[] = {
        {"page", FakeMarketplace::Mode::Answer, itemPage("Kanne 7001"), 180000, Outcome::Shown,
         QStringLiteral("Kanne 7001")},
        {"Ungültiger Artikel",
         FakeMarketplace::Mode::Answer,
         FakeMarketplace::httpOk(kInvalidBody, "text/html; charset=windows-1252"),
         180000,
         Outcome::Kept,
         {}},
        {"refused", FakeMarketplace::Mode::Refuse, {}, 180000, Outcome::Failed, {}},
        // The deadline ends it.
        {"never answers", FakeMarketplace::Mode::NeverAnswer, {}, 3000, Outcome::Failed, {}},
        {"reset", FakeMarketplace::Mode::Reset, {}, 180000, Outcome::Failed, {}},
        {"page after the failures", FakeMarketplace::Mode::Answer, itemPage("Kanne 7006"), 180000,
         Outcome::Shown, QStringLiteral("Kanne 7006")},
        // A page served with an error status is a page all the same.
        {"404 Ungültiger Artikel",
         FakeMarketplace::Mode::Answer,
         httpReply("404 Not Found", kInvalidBody),
         180000,
         Outcome::Kept,
         {}},
        {"the proxy's own 502 page", FakeMarketplace::Mode::Answer,
         httpReply("502 Bad Gateway", kProxyBody), 180000, Outcome::Shown,
         QStringLiteral("502 Bad Gateway")},
        {"500 with the item's page", FakeMarketplace::Mode::Answer,
         httpReply("500 Internal Server Error", itemBody("Kanne 7009")), 180000, Outcome::Shown,
         QStringLiteral("Kanne 7009")},
        // Nothing to cut, as an empty page with status 200; never the engine's own error page.
        {"404 without a body",
         FakeMarketplace::Mode::Answer,
         httpReply("404 Not Found", {}),
         180000,
         Outcome::Kept,
         {}},
        {"page after the error pages", FakeMarketplace::Mode::Answer, itemPage("Kanne 7011"),
         180000, Outcome::Shown, QStringLiteral("Kanne 7011")},
    };
    // The messages of the whole run stay in one list: one that comes after its
    // load has ended lands in a later case's share, or is counted at the run's end.
    qsizetype failedLoads = 0;
    int number = 7000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deadline of the case that meets it is short; should the machine be too
        // slow for the request to leave within it, the case runs again with a longer one.
        for (int deadline = c.deadlineMs;; deadline *= 4) {
            const QString nr = QString::number(++number);
            market.setMode(c.mode);
            market.setDefaultReply(c.page);
            quellin::clsEbay::setRequestLimitMs(deadline);
            const qsizetype shownBefore = boxes.texts.size();
            const auto shownTexts = [&] {
                return boxes.texts.mid(shownBefore).join(QStringLiteral(" | ")).toStdString();
            };
            const QUrl shown = window->brwWebBrowser()->url();
            const qsizetype asked = market.requests().size();
            const auto standInAsked = [&] {
                for (const QByteArray& r : market.requests().mid(asked))
                    if (r.contains(nr.toLatin1()))
                        return true;
                return false;
            };

            load(*window, nr);
            ASSERT_FALSE(HasFatalFailure());
            // A load refused at once may have ended while the number was handed over.
            if (window->import().loading()) {
                EXPECT_EQ(window->lblhttp()->text(),
                          nr + QStringLiteral(" wird geladen.........."));
            }
            const bool fails = c.outcome == Outcome::Failed;
            const bool ended = waitFor(
                [&] {
                    return !window->import().loading() &&
                           (!fails || boxes.texts.size() > shownBefore);
                },
                60000);
            EXPECT_TRUE(ended) << "status: " << window->lblhttp()->text().toStdString();
            if (!ended)
                break;
            ASSERT_TRUE(fails || bodyWasCut(*window));
            if (fails) {
                ++failedLoads;
                EXPECT_EQ(shownTexts(), support::noConnectionText().toStdString());
                EXPECT_EQ(window->lblhttp()->text(), QString());
                EXPECT_EQ(window->brwWebBrowser()->url(), shown);
                EXPECT_FALSE(QFile::exists(window->import().localPage()));
            } else if (c.outcome == Outcome::Shown) {
                const QUrl local = QUrl::fromLocalFile(window->import().localPage());
                EXPECT_TRUE(
                    waitFor([&] { return window->brwWebBrowser()->url() == local; }, 60000));
                EXPECT_EQ(window->lblhttp()->text(), c.title);
                EXPECT_EQ(shownTexts(), "");
            } else {
                EXPECT_EQ(shownTexts(), "");
                EXPECT_EQ(window->lblhttp()->text(),
                          nr + QStringLiteral(" wird geladen.........."));
                EXPECT_EQ(window->brwWebBrowser()->url(), shown);
                EXPECT_FALSE(QFile::exists(window->import().localPage()));
            }
            // The stand-in was asked for this number, except where nothing listens.
            // A request whose answer the load stopped waiting for is seen on its own time.
            if (c.mode == FakeMarketplace::Mode::Refuse) {
                EXPECT_FALSE(standInAsked());
            } else {
                const bool wasAsked = waitFor(standInAsked, 60000);
                if (!wasAsked && c.mode == FakeMarketplace::Mode::NeverAnswer && deadline < 30000)
                    continue;
                EXPECT_TRUE(wasAsked);
            }
            break;
        }
    }

    window->close();
    ASSERT_TRUE(waitFor([&] { return alive.isNull(); }, 60000));
    // The loader went with its window: nothing more can be reported.
    EXPECT_EQ(boxes.texts.size(), failedLoads)
        << boxes.texts.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// An item's page with no icon to fetch, whose three pieces leave the headers
// and a part of the body in the first.
QByteArray longItemPage(const char* number)
{
    return FakeMarketplace::httpOk(
        QByteArray("<html><head><title>Kanne ") + number +
        "</title><link rel=\"icon\" href=\"data:,\"></head><body><p>Kopf</p><!-- Begin Description "
        "--><b>Beschreibung " +
        number + "</b><!-- End Description --><p>" + QByteArray(400, '.') + "</p></body></html>");
}

// The item of an item page's request; empty for any other.
QString askedItem(const QByteArray& raw)
{
    const QByteArray line = raw.left(raw.indexOf("\r\n"));
    const qsizetype at = line.indexOf("item=");
    return at < 0 ? QString() : QString::fromLatin1(line.mid(at + 5, 4));
}

// A local picture whose bytes never come, so the page showing it stays loading:
// a named pipe held open for writing, with nothing written, while this lives.
class PendingPicture
{
public:
    explicit PendingPicture(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    }
    ~PendingPicture()
    {
        // The reader gets its end of file; one still opening gets a writer first.
        if (m_writer < 0)
            m_writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (m_writer >= 0)
            ::close(m_writer);
    }
    PendingPicture(const PendingPicture&) = delete;
    PendingPicture& operator=(const PendingPicture&) = delete;

    bool made() const { return m_made; }
    // Whether a page has begun reading it; from then on it waits for bytes.
    bool read()
    {
        if (m_writer < 0)
            m_writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        return m_writer >= 0;
    }

private:
    QByteArray m_path;
    bool m_made = false;
    int m_writer = -1;
};

} // namespace

// An item asked for while the page of the one before is still coming is the
// one cut and shown. The hidden loader begins its load once the load before
// has ended; the viewer, still loading its start page (a picture that never
// comes), shows the item's page once that load has ended.
TEST_P(HolventoLoadEnd, AnItemAskedForWhileTheOneBeforeLoadsIsTheOneShown)
{
    PendingPicture picture(suite.programDir() + QStringLiteral("/bild.png"));
    ASSERT_TRUE(picture.made());
    suite.writeFile(QStringLiteral("anzeige.html"),
                    "<html><body>Start<img src=\"bild.png\"></body></html>");
    FakeMarketplace& market = proxyStandIn();
    market.setPiecesOnDemand(3);
    market.setDefaultReply(longItemPage("7101"));

    auto* window = new holvento::ui::frmBrowser;
    QPointer<holvento::ui::frmBrowser> alive(window);
    // In the order it happens: the stand-in's requests and the loader's ends.
    QStringList loader;
    QObject::connect(&market, &FakeMarketplace::requestReceived, window,
                     [&](const QByteArray& raw) {
                         if (const QString item = askedItem(raw); !item.isEmpty())
                             loader << QStringLiteral("asked ") + item;
                     });
    QObject::connect(window->WebBrowser1(), &QWebEnginePage::loadingChanged, window,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             loader << QStringLiteral("end");
                     });
    QStringList viewer;
    QObject::connect(window->brwWebBrowser()->page(), &QWebEnginePage::loadingChanged, window,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             viewer << info.url().fileName();
                     });
    window->resize(1000, 700);
    window->show();
    if (GetParam() == Path::Launcher) {
        window->makeconnection(60000);
        ASSERT_TRUE(waitFor([&] { return window->launcherLink().isLinked(); }, 60000));
    }
    // The start page is loading and stays so.
    ASSERT_TRUE(waitFor([&] { return picture.read(); }, 60000));

    // The next item is asked for once the page of the first shows, the rest of it held.
    bool shows = false;
    QObject::connect(
        window->WebBrowser1(), &QWebEnginePage::titleChanged, window,
        [&](const QString& title) { shows = shows || title == QLatin1String("Kanne 7101"); });
    load(*window, QStringLiteral("7101"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return shows; }, 60000));
    market.setDefaultReply(longItemPage("7102"));
    load(*window, QStringLiteral("7102"));
    ASSERT_FALSE(HasFatalFailure());
    // The rest of the page that is held comes: the first item's, unless the
    // second's is asked for already.
    while (market.sendNextPiece()) {
    }
    ASSERT_TRUE(waitFor([&] { return loader.contains(QStringLiteral("asked 7102")); }, 60000))
        << loader.join(QStringLiteral(", ")).toStdString();
    while (market.sendNextPiece()) {
    }

    const QUrl local = QUrl::fromLocalFile(window->import().localPage());
    EXPECT_TRUE(waitFor(
        [&] { return !window->import().loading() && window->brwWebBrowser()->url() == local; },
        60000))
        << "status: " << window->lblhttp()->text().toStdString()
        << "; viewer: " << viewer.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(window->import().sArtikel(), QStringLiteral("7102"));
    EXPECT_EQ(window->lblhttp()->text(), QStringLiteral("Kanne 7102"));
    QFile file(window->import().localPage());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<html><Body><b>Beschreibung 7102</b></Body></html>\r\n"));
    // The first item's load has ended when the second's is begun.
    const auto order = loader.join(QStringLiteral(", ")).toStdString();
    const qsizetype second = loader.indexOf(QStringLiteral("asked 7102"));
    EXPECT_EQ(loader.mid(0, second).join(QStringLiteral(", ")).toStdString(), "asked 7101, end")
        << order;
    EXPECT_FALSE(loader.mid(second).contains(QStringLiteral("asked 7101"))) << order;
    EXPECT_EQ(loader.constLast(), QStringLiteral("end")) << order;
    EXPECT_TRUE(waitFor([&] { return viewer.contains(QStringLiteral("7102.html")); }, 60000));
    EXPECT_EQ(viewer.join(QStringLiteral(", ")).toStdString(), "anzeige.html, 7102.html");
    EXPECT_EQ(boxes.texts.join(QStringLiteral(" | ")).toStdString(), "");

    window->close();
    ASSERT_TRUE(waitFor([&] { return alive.isNull(); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(Paths, HolventoLoadEnd, ::testing::Values(Path::Dialog, Path::Launcher),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             return ::testing::PrintToString(info.param);
                         });
