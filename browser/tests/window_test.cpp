#include "browser/core/SurfanoSettings.h"
#include "browser/tests/BrowserFixture.h"
#include "browser/ui/frmMain.h"

#include "common/launcherlink/LauncherLink.h"
#include "controls/button/ZuvaroButtons.h"
#include "platform/dde/DdeServer.h"
#include "platform/registry/Registry.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/CallStackRows.h"
#include "testsupport/FormChecks.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"

#include <QDeadlineTimer>
#include <QFile>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace velmora::browser;
using namespace velmora::browser::test;
using velmora::browser::ui::frmMain;

namespace {

void installTool(const char* name)
{
    velmora::registry::write(velmora::registry::Hive::LocalMachine,
                             QStringLiteral("SOFTWARE\\QUOR GMBH\\Tools"), QLatin1String(name),
                             QString(QStringLiteral("/opt/velmora/") + QLatin1String(name)));
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    BrowserFixture::waitUntil([&] { return done; }, 60000);
    return result;
}

class WindowTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        velmora::controls::installZuvaroButtons();
        runtime.reset(new QTemporaryDir);
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime->path().toUtf8());
        launcher.addItem(QStringLiteral("txtQS"));
        ASSERT_TRUE(launcher.listen());
        QObject::connect(&launcher, &velmora::dde::DdeServer::executeRequested,
                         [this](quint64, const QString& c) { commands << c; });
    }
    void TearDown() override
    {
        window.reset();
        launcher.close();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        BrowserFixture::TearDown();
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(market->port()) + path;
    }
    QString itemPath(const QString& nr) const
    {
        return QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=") + nr + QStringLiteral("&rd=1");
    }
    // Opens the window with a command line and waits for the first page's check.
    void open(const QString& commandLine)
    {
        readToolInventory();
        window = std::make_unique<frmMain>(commandLine);
        window->setPrompts({[this](const QString& t) {
                                questions << t;
                                return answerYes;
                            },
                            [this](const QString& t) { notices << t; },
                            [this](const QString& t) { notices << t; },
                            [this](const QString& t) { notices << t; }});
        window->show();
    }
    bool waitForCheck(const std::function<bool()>& done)
    {
        return waitUntil([&] { return done(); }, 60000);
    }
    void click(const char* button)
    {
        QWidget* b = window->button(QString::fromUtf8(button));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }

    velmora::dde::DdeServer launcher{QStringLiteral("QuorVelmora"), QStringLiteral("Talk")};
    std::unique_ptr<QTemporaryDir> runtime;
    QByteArray oldRuntime;
    std::unique_ptr<frmMain> window;
    QStringList commands, questions, notices;
    bool answerYes = true;
};

} // namespace

// Where the desktop lays out "Nein" before "Ja", Return still writes the
// marked rows.
TEST_F(WindowTest, ReturnInTheHandOverQuestionWritesTheRowsWhereNoComesFirst)
{
    installTool("Lotrava");
    market->setReply("/suche", resultPage(numberedItems(5)));
    open(url(QStringLiteral("/suche")));
    ASSERT_TRUE(waitForCheck([&] { return window->resultModel()->rowCount() == 5; }));
    // The window's own box, the information after it recorded.
    window->setPrompts({{},
                        [this](const QString& t) { notices << t; },
                        [this](const QString& t) { notices << t; },
                        [this](const QString& t) { notices << t; }});
    click("cmdsuchfenster");
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    for (int i : {0, 1})
        window->resultList()->selectionModel()->select(window->resultModel()->index(i, 0),
                                                       QItemSelectionModel::Select |
                                                           QItemSelectionModel::Rows);

    const auto boxes = velmora::test::answerWithReturn([&] { window->cmdAuktion_Click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Es wurden in der Suchliste 2 Einträge markiert. "
                                            "Sollen die Einträge in die Datenbank geschrieben "
                                            "werden?"));
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    EXPECT_EQ(notices.value(0).left(28), QStringLiteral("2 Auktionen wurden gesichert"));
    EXPECT_EQ(rows(QStringLiteral("select * from TabMorbekuEigene")).size(), 2);
}

TEST_F(WindowTest, ItemPageEnablesTheHandOverAndCapturesForTheWatcher)
{
    installTool("Lotrava");
    installTool("Holvento");
    market->setDefaultReply(itemPage(ItemPage()));
    open(url(itemPath(QStringLiteral("4711000001"))));
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4711000001"; }));
    ASSERT_TRUE(waitUntil([&] { return commands.contains(QStringLiteral("QS")); }));
    EXPECT_TRUE(window->button(QStringLiteral("cmdAuktion"))->isEnabled());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Browser: eBay (Artikel 4711000001)")));
    EXPECT_EQ(window->history().value(0), url(itemPath(QStringLiteral("4711000001"))));
    EXPECT_TRUE(window->storedMark()->isHidden());
    EXPECT_EQ(window->targetList()->count(), 2);

    click("cmdAuktion");
    ASSERT_TRUE(waitUntil([&] { return commands.contains(QStringLiteral("QSQL:")); }));
    EXPECT_FALSE(window->storedMark()->isHidden());
    EXPECT_EQ(rows(QStringLiteral("select bneu from TabAuktionenWatcher where Artikelnummer = "
                                  "'4711000001' and StandardUser = 'hansi'"))
                  .size(),
              1);

    // The drop-down list hands the article to the description import.
    click("cmdDown");
    EXPECT_TRUE(window->targetList()->isVisible());
    window->lstAuktion_Click(1);
    EXPECT_FALSE(window->targetList()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return commands.contains(QStringLiteral("QSQH:4711000001")); }));
    EXPECT_EQ(commands, (QStringList{QStringLiteral("QS"), QStringLiteral("QSQL:"),
                                     QStringLiteral("QSQH:4711000001")}));

    // The launcher's close request ends the window.
    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQS"), QStringLiteral("Close"));
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

// Both hand-over buttons are disabled while the article is captured, and
// the focus moves on past them; once it is stored, "Auktion übernehmen" has
// it again.
TEST_F(WindowTest, TheHandOverButtonHasTheFocusAgainOnceTheArticleIsCaptured)
{
    installTool("Lotrava");
    market->setDefaultReply(itemPage(ItemPage()));
    open(url(itemPath(QStringLiteral("4711000001"))));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4711000001"; }));
    QWidget* take = window->button(QStringLiteral("cmdAuktion"));
    ASSERT_TRUE(take->isEnabled());
    take->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window->focusWidget(), take);
    QTest::keyClick(take, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return commands.contains(QStringLiteral("QSQL:")); }));
    EXPECT_EQ(window->focusWidget(), take);
}

TEST_F(WindowTest, FailedLoadOfAnItemAddressTakesNoNumber)
{
    market->setDefaultReply(itemPage(ItemPage()));
    open(url(itemPath(QStringLiteral("4711000001"))));
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4711000001"; }));
    ASSERT_TRUE(window->button(QStringLiteral("cmdAuktion"))->isEnabled());

    int failed = 0;
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadFinished, window.get(),
                     [&failed](bool ok) { failed += ok ? 0 : 1; });
    int checked = 0;
    QObject::connect(window.get(), &frmMain::pageChecked, window.get(), [&] {
        if (failed > 0)
            ++checked;
    });
    market->setMode(velmora::test::FakeMarketplace::Mode::Refuse);
    window->addressBox()->setEditText(url(itemPath(QStringLiteral("4711000002"))));
    QTest::keyClick(window->addressBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForCheck([&] { return failed == 1 && checked > 0; }));
    EXPECT_TRUE(window->checks().sArtikelNr().isEmpty());
    EXPECT_FALSE(window->button(QStringLiteral("cmdAuktion"))->isEnabled());
}

// A page that came with an error status is a loaded page: its body decides as
// for status 200, and the view shows the server's own page. Only a load that
// brought no page reads no number. Each case differs from the one before, so
// a check that did not run shows.
TEST_F(WindowTest, APageServedWithAnErrorStatusIsCheckedAsLoaded)
{
    installTool("Lotrava");
    struct Case
    {
        const char* name;
        QByteArray reply; // empty: nothing listens
        bool numberRead;
        bool stored;           // the stored mark shows
        const char* shownBody; // the view's body holds it; null: not looked at
    };
    const QByteArray invalid =
        answer(QStringLiteral("<html><head><title>Artikel</title></head><body><h1>Ungültiger "
                              "Artikel</h1></body></html>"));
    const auto withStatus = [](const char* status, const QByteArray& whole) {
        return whole.sliced(whole.indexOf("\r\n")).prepend(QByteArray("HTTP/1.1 ") + status);
    };
    const Case cases[] = {
        {"200 item page", itemPage(ItemPage{.nr = QStringLiteral("4711000101")}), true, false,
         nullptr},
        {"404 holding the invalid-item text", withStatus("404 Not Found", invalid), false, false,
         "Ungültiger Artikel"},
        {"500 with an item page",
         withStatus("500 Internal Server Error",
                    itemPage(ItemPage{.nr = QStringLiteral("4711000103")})),
         true, true, "Alte Taschenuhr aus Silber"},
        {"refused", {}, false, false, nullptr},
        {"a gateway's own 502 page",
         withStatus("502 Bad Gateway",
                    answer(QStringLiteral("<html><head><title>502 Bad Gateway</title></head>"
                                          "<body><h1>Bad Gateway</h1></body></html>"))),
         true, false, "Bad Gateway"},
        // The view shows the engine's own page for it, as for a refused load.
        {"404 without a body", velmora::test::FakeMarketplace::httpReply("404 Not Found", {}), true,
         false, nullptr},
        {"404 holding the invalid-item text after an empty one",
         withStatus("404 Not Found", invalid), false, false, "Ungültiger Artikel"},
    };
    // The 500's item is stored: its mark shows that the stored check ran.
    exec(QStringLiteral("insert into TabAuktionenWatcher (Artikelnummer, StandardUser) values "
                        "('4711000103', 'hansi')"));

    market->setDefaultReply(answer(QStringLiteral("<html><body>leer</body></html>")));
    open(url(QStringLiteral("/leer")));
    ASSERT_TRUE(
        waitUntil([&] { return window->statusLabel()->text() == QStringLiteral("Fertig"); }));
    int finished = 0;
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadFinished, window.get(),
                     [&finished] { ++finished; });
    int checkedAfter = 0;
    QObject::connect(window.get(), &frmMain::pageChecked, window.get(),
                     [&] { checkedAfter = finished; });
    int n = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString nr = QString::number(4711000000LL + ++n);
        market->setMode(c.reply.isEmpty() ? velmora::test::FakeMarketplace::Mode::Refuse
                                          : velmora::test::FakeMarketplace::Mode::Answer);
        market->setDefaultReply(c.reply);
        const int before = finished;
        window->subShowHTML(url(itemPath(nr)));
        ASSERT_TRUE(waitForCheck([&] { return finished > before && checkedAfter > before; }));
        EXPECT_EQ(window->checks().sArtikelNr().toStdString(),
                  c.numberRead ? nr.toStdString() : std::string());
        EXPECT_EQ(window->button(QStringLiteral("cmdAuktion"))->isEnabled(), c.numberRead);
        EXPECT_EQ(window->storedMark()->isVisible(), c.stored);
        if (c.shownBody) {
            EXPECT_TRUE(
                evaluate(window->webView()->page(), QStringLiteral("document.body.innerHTML"))
                    .toString()
                    .contains(QString::fromUtf8(c.shownBody)));
        }
    }
}

// An address asked for while the page before it still loads (shown, the rest
// of it held by its server) is asked of the server once that load has ended,
// and it is the page the window checks.
TEST_F(WindowTest, AnAddressAskedForWhileThePageBeforeLoadsIsTheOneChecked)
{
    installTool("Lotrava");
    const QString first = url(itemPath(QStringLiteral("4711000201")));
    const QString second = url(itemPath(QStringLiteral("4711000202")));
    // In the order it happens: the view's ends and the server's requests.
    QStringList order;
    const QByteArray secondRequest =
        QByteArray("GET ") + itemPath(QStringLiteral("4711000202")).toLatin1();
    QObject::connect(market.get(), &velmora::test::FakeMarketplace::requestReceived,
                     [&](const QByteArray& raw) {
                         if (raw.startsWith(secondRequest))
                             order << QStringLiteral("asked");
                     });
    market->setPiecesOnDemand(3);
    market->setDefaultReply(itemPage(ItemPage{.nr = QStringLiteral("4711000201")}));
    open(first);
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadingChanged, window.get(),
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             order << QStringLiteral("end");
                     });
    ASSERT_TRUE(waitUntil(
        [&] { return window->windowTitle().contains(QStringLiteral("4711000201")); }, 60000));

    market->setDefaultReply(itemPage(ItemPage{.nr = QStringLiteral("4711000202")}));
    window->subShowHTML(second);
    // The rest of the page that is held comes: the first's, unless the
    // second's is asked for already.
    while (market->sendNextPiece()) {
    }
    ASSERT_TRUE(waitUntil([&] { return order.contains(QStringLiteral("asked")); }, 60000));
    while (market->sendNextPiece()) {
    }
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4711000202"; }));
    EXPECT_EQ(order.mid(0, order.indexOf(QStringLiteral("asked")))
                  .join(QStringLiteral(", "))
                  .toStdString(),
              "end")
        << order.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(window->button(QStringLiteral("cmdAuktion"))->isEnabled());
    EXPECT_EQ(window->history().value(0), second);
    EXPECT_EQ(window->webView()->url(), QUrl(second));
}

TEST_F(WindowTest, ResultPageFillsTheListShownByTheButton)
{
    installTool("Lotrava");
    market->setReply("/suche", resultPage(numberedItems(50)));
    open(url(QStringLiteral("/suche")));
    ASSERT_TRUE(waitForCheck([&] { return window->resultModel()->rowCount() == 50; }));
    EXPECT_FALSE(window->resultList()->isVisible());
    EXPECT_EQ(window->checks().sSuchseite(), url(QStringLiteral("/suche")));
    EXPECT_EQ(window->resultModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Bezeichnung   (Seite 1 von 3 )"));
    EXPECT_EQ(window->resultModel()->row(49).nr, QStringLiteral("4712000050"));
    EXPECT_EQ(window->resultModel()->row(0).price, QStringLiteral("12,50 EUR"));
    EXPECT_FALSE(window->button(QStringLiteral("cmdAuktion"))->isEnabled());

    click("cmdsuchfenster");
    EXPECT_TRUE(window->resultList()->isVisible());
    EXPECT_TRUE(window->divider()->isVisible());
    const int frameTw = window->frame()->height() * 15;
    EXPECT_EQ(window->divider()->y(), frameTw / 3 * 2 / 15);

    // A release far below and far above the frame stops at the limits.
    window->dividerReleased(100000);
    EXPECT_EQ(window->checks().lTeilerPos(), frameTw - 985);
    window->dividerReleased(-100000);
    EXPECT_EQ(window->checks().lTeilerPos(), window->addressBox()->y() * 15 + 985);
    EXPECT_LT(window->webView()->geometry().bottom(), window->divider()->y());

    // Three rows selected, one already watched: two are queued.
    exec(QStringLiteral("insert into TabAuktionenWatcher (Artikelnummer, StandardUser) values "
                        "('4712000002', 'hansi')"));
    for (int i : {0, 1, 2})
        window->resultList()->selectionModel()->select(
            window->resultModel()->index(i, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->cmdAuktion_Click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Es wurden in der Suchliste 3 Einträge markiert. Sollen "
                                           "die Einträge in die Datenbank geschrieben werden?"));
    EXPECT_EQ(notices.value(0), QStringLiteral("3 Auktionen wurden gesichert. Die Auktionen werden "
                                               "beim nächsten Aktualisieren in der "
                                               "Auktionsbeobachtung eingelesen.\r"));
    EXPECT_EQ(rows(QStringLiteral("select * from TabMorbekuEigene")).size(), 2);

    // Opening a row shows its item page.
    market->setReply(itemPath(QStringLiteral("4712000007")).toUtf8(),
                     itemPage(ItemPage{.nr = QStringLiteral("4712000007")}));
    window->list1_ItemClick(6);
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4712000007"; }));
    click("cmdsuchfenster");
    EXPECT_FALSE(window->resultList()->isVisible());
}

TEST_F(WindowTest, PasteModeWritesTheDescriptionAsData)
{
    const QString text = QStringLiteral(
        "Er sagte: \"Größe\" \\n 'x' \\\\ </script><script>window.bad=1</script>\r\nÄÖÜ ß €");
    QStringEncoder ansi("windows-1252");
    suite->writeFile(QStringLiteral("bin/Zwischenablage.txt"), ansi.encode(text));
    market->setReply(
        "/sell",
        answer(QStringLiteral(
            "<html><head><title>Verkaufen</title><script>function BuildRTEUI(a, b, c) {"
            " window.built = document.forms[0].elements['itemdescription'].value; }</script>"
            "</head><body><form><input type=\"hidden\" name=\"itemdescription\" value=\"\">"
            "</form><p>Artikelbeschreibung</p></body></html>")));
    open(QStringLiteral("HTML"));
    settings().sVerkaufURL = url(QStringLiteral("/sell"));
    ASSERT_TRUE(waitUntil([&] {
        return window->pasteMode() && window->button(QStringLiteral("cmdpaste"))->isEnabled();
    }));
    EXPECT_TRUE(window->button(QStringLiteral("cmdpaste"))->isVisible());
    EXPECT_TRUE(window->button(QStringLiteral("cmdAuktion"))->isHidden());
    EXPECT_EQ(window->storedDescription(), text);
    // The channel may still be starting: try until the field is written.
    bool ok = false;
    const QDeadlineTimer deadline(60000);
    while (!ok && !deadline.hasExpired()) {
        bool done = false;
        auto c = QObject::connect(window.get(), &frmMain::pasteDone, [&](bool r) {
            ok = r;
            done = true;
        });
        window->cmdpaste_Click();
        waitUntil([&] { return done; });
        QObject::disconnect(c);
    }
    ASSERT_TRUE(ok);
    QWebEnginePage* page = window->webView()->page();
    const QString field = QStringLiteral("document.forms[0].elements['itemdescription'].value");
    // The sell form's own function rebuilt its editor from the field.
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(page, QStringLiteral("typeof window.built")).toString() ==
               QStringLiteral("string");
    }));
    EXPECT_EQ(evaluate(page, field).toString(), text);
    EXPECT_TRUE(evaluate(page, QStringLiteral("window.built === ") + field).toBool());
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof window.bad")).toString(),
              QStringLiteral("undefined"));
}

TEST_F(WindowTest, HistoryCommandsAndMinimumSize)
{
    market->setDefaultReply(answer(QStringLiteral("<html><head><title>Seite</title></head>"
                                                  "<body>x</body></html>")));
    open(url(QStringLiteral("/a")));
    // Each page loads to its end before the next is asked for: an address typed
    // while a page still loads cancels it, which is not what this test is about.
    int loaded = 0;
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadFinished, window.get(),
                     [&loaded] { ++loaded; });
    ASSERT_TRUE(waitUntil([&] { return window->history().size() == 1 && loaded == 1; }));
    // Back on the first page does nothing.
    click("cmdZurück");
    window->addressBox()->setEditText(url(QStringLiteral("/b")));
    QTest::keyClick(window->addressBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window->history().size() == 2 && loaded == 2; }));
    window->addressBox()->setEditText(url(QStringLiteral("/a")));
    QTest::keyClick(window->addressBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return window->history().value(0) == url(QStringLiteral("/a")) &&
               window->windowTitle() == QStringLiteral("Browser: Seite");
    })) << window->history().join(QLatin1Char(' ')).toStdString() << " | "
        << window->windowTitle().toStdString() << " | "
        << window->webView()->url().toString().toStdString() << " | "
        << market->requests().size();
    EXPECT_EQ(window->history().size(), 2);
    EXPECT_EQ(window->addressBox()->count(), 2);

    EXPECT_TRUE(waitUntil([&] { return window->statusLabel()->text() == QStringLiteral("Fertig"); }))
        << window->statusLabel()->text().toStdString();
    window->resize(600, 400);
    EXPECT_EQ(window->frameGeometry().size(), QSize(850, 500));
}

TEST_F(WindowTest, PastingWithoutTheFieldGoesToTheReporter)
{
    suite->writeFile(QStringLiteral("bin/Zwischenablage.txt"), "Text");
    market->setReply("/sell", answer(QStringLiteral(
                                  "<html><head><title>Verkaufen</title><script>function "
                                  "BuildRTEUI() { window.built = 1; }</script></head><body><form>"
                                  "</form><p>Artikelbeschreibung</p></body></html>")));
    QStringList reported;
    QStringList rows;
    const auto old = velmora::errors::setPrompt([&](const velmora::errors::ErrorInfo& e) {
        reported << e.procedure;
        rows = velmora::errors::callStackEntries();
        return short(velmora::errors::Leave);
    });
    open(QStringLiteral("xHTMLx"));
    settings().sVerkaufURL = url(QStringLiteral("/sell"));
    ASSERT_TRUE(waitUntil([&] {
        return window->pasteMode() && window->button(QStringLiteral("cmdpaste"))->isEnabled();
    }));
    bool done = false;
    QObject::connect(window.get(), &frmMain::pasteDone, [&](bool) { done = true; });
    velmora::errors::clearCallStack();
    window->cmdpaste_Click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    velmora::errors::setPrompt(old);
    EXPECT_EQ(reported, QStringList{QStringLiteral("cmdpaste_Click")});
    // The click stands once in the report's call stack, its page's answer a step of it.
    EXPECT_EQ(velmora::test::timesListed(rows, "[frmMain] Private Sub cmdpaste_Click()"), 1)
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(evaluate(window->webView()->page(), QStringLiteral("typeof window.built")).toString(),
              QStringLiteral("undefined"));
}

TEST_F(WindowTest, PageAskingForANewWindowOpensItHere)
{
    market->setReply("/start", answer(QStringLiteral(
                                   "<html><head><title>Start</title></head><body><a id=\"n\" "
                                   "href=\"/neu\" target=\"_blank\">neu</a></body></html>")));
    market->setReply("/neu", answer(QStringLiteral(
                                 "<html><head><title>Neu</title></head><body>x</body></html>")));
    open(url(QStringLiteral("/start")));
    // The title comes with the head; the link is there once the page has loaded.
    int loaded = 0;
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadFinished, window.get(),
                     [&loaded] { ++loaded; });
    ASSERT_TRUE(waitUntil(
        [&] { return loaded == 1 && window->windowTitle() == QStringLiteral("Browser: Start"); },
        60000));
    window->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('n').click()"));
    ASSERT_TRUE(
        waitUntil([&] { return window->windowTitle() == QStringLiteral("Browser: Neu"); }, 60000));
    EXPECT_EQ(window->history().value(0), url(QStringLiteral("/neu")));
}

// Pictures of the window for a person to look at: an item page captured for
// the watcher, then a result page with its list shown. Runs only when
// SURFANO_SHOT_DIR names a folder.
TEST_F(WindowTest, Shots)
{
    const QString dir = qEnvironmentVariable("SURFANO_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "SURFANO_SHOT_DIR not set";
    installTool("Lotrava");
    installTool("Tikora");
    ItemPage shown;
    shown.end = QStringLiteral("24.12.26 18:30:00 MEZ");
    market->setDefaultReply(itemPage(shown));
    market->setReply("/suche", resultPage(numberedItems(50)));
    open(url(itemPath(QStringLiteral("4711000001"))));
    window->resize(1000, 720);
    ASSERT_TRUE(waitForCheck([&] { return window->checks().sArtikelNr() == "4711000001"; }));
    window->Auktioneinlesen(ZielTikora);
    ASSERT_TRUE(waitUntil([&] { return commands.contains(QStringLiteral("QSQL:")); }));
    QTest::qWait(300); // let the engine paint before the picture
    window->grab().save(dir + QStringLiteral("/surfano_item.png"));
    // The database with the captured auction, for the watcher and the clock to show.
    QFile::remove(dir + QStringLiteral("/velmora.mdb"));
    velmora::db::sharedConnection()->exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
    QFile::copy(suite->binDir() + QStringLiteral("/velmora.mdb"), dir + QStringLiteral("/velmora.mdb"));
    window->subShowHTML(url(QStringLiteral("/suche")));
    ASSERT_TRUE(waitForCheck([&] { return window->resultModel()->rowCount() == 50; }));
    click("cmdsuchfenster");
    for (int i : {1, 3, 4})
        window->resultList()->selectionModel()->select(
            window->resultModel()->index(i, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::qWait(300);
    window->grab().save(dir + QStringLiteral("/surfano_results.png"));
}

// Every caption fits its button on one line; a wrapped caption is cut at the
// button's height.
TEST_F(WindowTest, ButtonCaptionsFitOnOneLine)
{
    market->setDefaultReply(answer(QStringLiteral("<html><body>leer</body></html>")));
    open(url(QStringLiteral("/leer")));
    EXPECT_EQ(velmora::test::clippedCaptions(*window), "");
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdZurück", "Zurück"},
        {"cmdAbbrechen", "Abbrechen"},
        {"cmdAktualisieren", "Aktualisieren"},
        {"cmdsuchfenster", "Liste ein/aus"},
        {"cmdsuchliste", "Suchseite"},
        {"cmdAuktion", "Auktion übernehmen"},
        {"cmdpaste", "Beschreibung einfügen"},
    };
    for (const auto& [name, caption] : buttons) {
        SCOPED_TRACE(name);
        QWidget* b = window->button(QString::fromUtf8(name));
        ASSERT_TRUE(b);
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(QString::fromUtf8(caption)) + 12,
                  b->width());
    }
}

// Seen in paste mode: the window was widened to its least width as it was
// shown, but its frame and the paste button stayed where the narrower window
// had them, the button over "Suchseite".
TEST_F(WindowTest, AWindowWidenedAsItIsShownIsLaidOutAtItsNewWidth)
{
    open(QStringLiteral("HTML"));
    ASSERT_TRUE(waitUntil([&] { return window->button(QStringLiteral("cmdpaste"))->isVisible(); }));
    EXPECT_GE(window->frameGeometry().width(), 850);
    // The frame keeps 100 twips either side of the window's inner width.
    EXPECT_EQ(window->frame()->width(), (window->width() * 15 - 200) / 15);
    const QRect paste = window->button(QStringLiteral("cmdpaste"))->geometry();
    EXPECT_FALSE(paste.intersects(window->button(QStringLiteral("cmdsuchliste"))->geometry()));
}

namespace {

// Asks for no icon: the server holds only the last reply's pieces.
const QString kNoIcon = QStringLiteral("<link rel=\"icon\" href=\"data:,\">");

// A page whose title stands in the middle of three equal pieces: with the
// pieces sent on demand, its address commits with the first and its title
// comes only with the second.
QByteArray titledInTheMiddle(const QString& title)
{
    const QString pad(3000, QLatin1Char('x'));
    return answer(QStringLiteral("<html><head>") + kNoIcon + QStringLiteral("<!--") + pad +
                  QStringLiteral("--><title>") + title +
                  QStringLiteral("</title></head><body><p>") + pad +
                  QStringLiteral("</p></body></html>"));
}

} // namespace

// The user sends one address off and types the next while the first page
// comes: its title, whenever it comes, leaves what they type alone, and
// Return loads what stands in the box. The page's address shows in the box
// again once it has been sent off.
TEST_F(WindowTest, AnAddressTypedWhileThePageBeforeComesIsTheOneLoaded)
{
    enum class TitleComes {
        AfterSelectingAll,
        HalfwayThrough,
        OnceTyped,
        WhileAStrayTailIsSelected,
        AtTheFront
    };
    struct Case
    {
        const char* name;
        TitleComes when;
    };
    const Case cases[] = {
        {"title after the box's text is selected", TitleComes::AfterSelectingAll},
        {"title halfway through the next address", TitleComes::HalfwayThrough},
        {"title once the next address is typed", TitleComes::OnceTyped},
        {"title while the user selects letters typed too many to delete them",
         TitleComes::WhileAStrayTailIsSelected},
        {"title while the user adds the host at the front", TitleComes::AtTheFront},
    };
    market->setDefaultReply(
        answer(QStringLiteral("<html><head>") + kNoIcon +
               QStringLiteral("<title>Start</title></head><body>x</body></html>")));
    open(url(QStringLiteral("/start")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    ASSERT_TRUE(waitUntil([&] { return window->statusLabel()->text() == QStringLiteral("Fertig"); },
                          60000));
    market->setPiecesOnDemand(3);
    QStringList asked; // request paths in the order the server saw them
    QObject::connect(
        market.get(), &velmora::test::FakeMarketplace::requestReceived,
        [&](const QByteArray& raw) { asked << QString::fromLatin1(raw.split(' ').value(1)); });
    QComboBox* box = window->addressBox();
    // Where the keys go: the keyboard's widget, as for a user.
    const auto type = [&](const QString& text) {
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString first = QStringLiteral("/erste") + QString::number(n);
        const QString next = QStringLiteral("/zweite") + QString::number(n);
        const QString firstTitle = QStringLiteral("Erste ") + QString::number(n);
        const QString nextTitle = QStringLiteral("Zweite ") + QString::number(n);
        market->setReply(first.toLatin1(), titledInTheMiddle(firstTitle));
        market->setReply(next.toLatin1(), titledInTheMiddle(nextTitle));

        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, box->lineEdit()->rect().center());
        key(Qt::Key_A, Qt::ControlModifier);
        type(url(first));
        const qsizetype before = asked.size();
        const auto seen = [&] {
            return asked.mid(before).join(QStringLiteral(", ")).toStdString();
        };
        const std::string both = QString(first + QStringLiteral(", ") + next).toStdString();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return asked.size() > before; }, 60000));
        ASSERT_EQ(seen(), first.toStdString());

        const auto titleComes = [&] {
            ASSERT_TRUE(market->sendNextPiece());
            ASSERT_TRUE(waitUntil(
                [&] { return window->windowTitle() == QStringLiteral("Browser: ") + firstTitle; },
                60000));
        };
        // Without the scheme: the page's address differs from it.
        const QString typed = url(next).mid(QStringLiteral("http://").size());
        key(Qt::Key_A, Qt::ControlModifier);
        if (c.when == TitleComes::AfterSelectingAll)
            titleComes();
        if (c.when == TitleComes::AtTheFront) {
            const QString host = typed.left(typed.indexOf(QLatin1Char('/')));
            type(typed.mid(host.size()));
            key(Qt::Key_Home);
            titleComes();
            type(host);
        } else {
            type(typed.left(typed.size() / 2));
            if (c.when == TitleComes::HalfwayThrough)
                titleComes();
            type(typed.mid(typed.size() / 2));
        }
        if (c.when == TitleComes::OnceTyped)
            titleComes();
        if (c.when == TitleComes::WhileAStrayTailIsSelected) {
            type(QStringLiteral("xyz"));
            for (int i = 0; i < 3; ++i)
                key(Qt::Key_Left, Qt::ShiftModifier);
            titleComes();
            key(Qt::Key_Backspace);
        }
        EXPECT_EQ(box->currentText().toStdString(), typed.toStdString());
        EXPECT_EQ(window->history().value(0).toStdString(), url(first).toStdString());
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return asked.size() > before + 1; }, 60000));
        while (market->sendNextPiece()) {
        }
        // Every load asked for has ended before the next case.
        ASSERT_TRUE(waitUntil(
            [&] { return window->statusLabel()->text() == QStringLiteral("Fertig"); }, 60000));
        EXPECT_EQ(seen(), both);
        EXPECT_EQ(window->windowTitle().toStdString(),
                  QString(QStringLiteral("Browser: ") + nextTitle).toStdString());
        EXPECT_EQ(box->currentText().toStdString(), url(next).toStdString());
        EXPECT_EQ(window->history().mid(0, 2).join(QLatin1Char(' ')).toStdString(),
                  QString(url(next) + QLatin1Char(' ') + url(first)).toStdString());
    }
}

// While the user types in the box, the page's own loads leave their text
// alone; once they have left the box, a link or the back button shows the
// page's address there again.
TEST_F(WindowTest, TheBoxShowsThePagesAddressOnceTheUserHasLeftIt)
{
    const auto page = [](const char* title, const char* body) {
        return answer(QStringLiteral("<html><head><title>") + QString::fromUtf8(title) +
                      QStringLiteral("</title></head><body>") + QString::fromUtf8(body) +
                      QStringLiteral("</body></html>"));
    };
    market->setReply("/start", page("Start", "<p>Start</p>"));
    // The page counts the presses it sees.
    market->setReply("/eigen", page("Eigen", "<a id=\"n\" href=\"/link\">weiter</a><script>"
                                             "var presses = 0;"
                                             "addEventListener('mousedown', () => ++presses);"
                                             "</script>"));
    market->setReply("/link", page("Link", "<p>Link</p>"));
    open(url(QStringLiteral("/start")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    int loaded = 0;
    QObject::connect(window->webView()->page(), &QWebEnginePage::loadFinished, window.get(),
                     [&loaded] { ++loaded; });
    ASSERT_TRUE(waitUntil([&] { return loaded == 1; }, 60000));
    QComboBox* box = window->addressBox();
    const auto typeIntoTheBox = [&](const QString& text) {
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, box->lineEdit()->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    const auto shown = [&](const char* title) {
        return waitUntil(
            [&] { return window->windowTitle() == QStringLiteral("Browser: ") + title; }, 60000);
    };

    // The address of a page in the list, typed and not sent off.
    const QString typed = url(QStringLiteral("/start"));
    typeIntoTheBox(typed);
    window->webView()->page()->runJavaScript(QStringLiteral("location.href = '/eigen'"));
    ASSERT_TRUE(shown("Eigen"));
    EXPECT_EQ(box->currentText().toStdString(), typed.toStdString());
    EXPECT_EQ(box->lineEdit()->cursorPosition(), typed.size());
    EXPECT_EQ(window->history().value(0), url(QStringLiteral("/eigen")));

    // A click into the page takes the keyboard there and loads nothing; a
    // link then shows.
    ASSERT_TRUE(waitUntil([&] { return loaded == 2; }, 60000));
    QStringList asked;
    QObject::connect(
        market.get(), &velmora::test::FakeMarketplace::requestReceived,
        [&](const QByteArray& raw) { asked << QString::fromLatin1(raw.split(' ').value(1)); });
    QWidget* view = window->webView();
    // The engine now and then misses a click that comes right after a load:
    // the user clicks again. Without a press the page has seen, the link's
    // click below is no user's, and Back would pass over its page.
    const auto pageSawAPress = [&] {
        return evaluate(window->webView()->page(), QStringLiteral("presses")).toInt() > 0;
    };
    for (int clicks = 0; !pageSawAPress();) {
        ASSERT_LT(clicks++, 20) << "the page saw none of the clicks";
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          view->mapTo(window.get(), view->rect().bottomRight() - QPoint(20, 20)));
        waitUntil(pageSawAPress, 3000);
    }
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }));
    window->webView()->page()->runJavaScript(
        QStringLiteral("document.getElementById('n').click()"));
    ASSERT_TRUE(shown("Link"));
    EXPECT_EQ(box->currentText().toStdString(), url(QStringLiteral("/link")).toStdString());
    EXPECT_FALSE(asked.contains(QStringLiteral("/start")))
        << asked.join(QStringLiteral(", ")).toStdString();

    // So does the back button after a text typed and not sent off.
    ASSERT_TRUE(waitUntil([&] { return loaded == 3; }, 60000));
    typeIntoTheBox(QStringLiteral("nicht gesendet"));
    click("cmdZurück");
    ASSERT_TRUE(shown("Eigen"));
    EXPECT_EQ(box->currentText().toStdString(), url(QStringLiteral("/eigen")).toStdString());

    // And an entry of the list chosen after a text typed: the page the
    // entry's address now sends the browser on to shows.
    ASSERT_TRUE(waitUntil([&] { return loaded == 4; }, 60000));
    ASSERT_EQ(window->history().value(1), url(QStringLiteral("/link")));
    market->setReply("/link", "HTTP/1.1 302 Found\r\nLocation: /ziel\r\nContent-Length: "
                              "0\r\nConnection: close\r\n\r\n");
    market->setReply("/ziel", page("Ziel", "<p>Ziel</p>"));
    typeIntoTheBox(QStringLiteral("nicht gesendet"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(shown("Ziel"));
    EXPECT_EQ(box->currentText().toStdString(), url(QStringLiteral("/ziel")).toStdString());
}
