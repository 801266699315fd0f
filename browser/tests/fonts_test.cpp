/*
 * Opens the browser window in three states and hands them to sweepFonts to check that their texts
 * show whole. The command line given to frmMain selects the state: a served result list, an
 * address whose page does not finish loading, or paste mode. SetUp prepares the runtime directory,
 * the launcher and the silent server before a window is opened. The first two builders wait for
 * their state to be reached, and each builder passes ownership of its window on.
 */
#include "browser/tests/BrowserFixture.h"
#include "browser/ui/frmMain.h"

#include "controls/button/ZuvaroButtons.h"
#include "platform/dde/DdeServer.h"
#include "testsupport/FontSweep.h"

#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace velmora::browser::ui {

namespace {

class Fonts : public test::BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        controls::installZuvaroButtons();
        // The environment belongs to the whole process, so the old value is kept for TearDown. The
        // new one is set before the launcher starts to listen.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_launcher.addItem(QStringLiteral("txtQS"));
        ASSERT_TRUE(m_launcher.listen());
        // Accepts and never answers: a page that stays loading.
        ASSERT_TRUE(m_silent.listen(QHostAddress::LocalHost));
    }
    void TearDown() override
    {
        m_launcher.close();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        BrowserFixture::TearDown();
    }
    QString url(quint16 port, const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(port) + path;
    }
    std::unique_ptr<frmMain> open(const QString& commandLine)
    {
        auto w = std::make_unique<frmMain>(commandLine);
        const auto quiet = [](const QString&) {};
        // Answers the first prompt with yes and swallows the other three, so no dialog waits for a
        // user.
        w->setPrompts({[](const QString&) { return true; }, quiet, quiet, quiet});
        w->show();
        return w;
    }

    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    dde::DdeServer m_launcher{QStringLiteral("QuorVelmora"), QStringLiteral("Talk")};
    QTcpServer m_silent;
};

} // namespace

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    market->setReply("/suche", test::resultPage(test::numberedItems(50)));
    const QString longAddress =
        url(m_silent.serverPort(), QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=4711000001&rd=1"
                                                  "&ssPageName=ADME:B:EOAB:DE:1&category=3937"
                                                  "&hash=item1a2b3c4d5e&_trksid=p3984.m1555.l2649"
                                                  "&var=600123456789&clk_rvr_id=1234567890123"));
    velmora::test::sweepFonts({
        {"Browser with its result list",
         [&] {
             auto w = open(url(market->port(), QStringLiteral("/suche")));
             // The result list is filled after the page has loaded. The button is clicked once the
             // 50 rows are there, so the sweep sees a full list.
             EXPECT_TRUE(waitUntil([&] { return w->resultModel()->rowCount() == 50; }, 60000));
             QWidget* list = w->button(QStringLiteral("cmdsuchfenster"));
             QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"Browser loading a long address",
         [&] {
             auto w = open(longAddress);
             // The silent server accepts the connection without replying, so the load is still
             // running when the window is handed over with the long address in its status.
             EXPECT_TRUE(waitUntil([&] { return w->webStatus() == longAddress; }, 60000));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"Browser in paste mode",
         [&] { return std::unique_ptr<QWidget>(open(QStringLiteral("HTML"))); }},
    });
}

} // namespace velmora::browser::ui
