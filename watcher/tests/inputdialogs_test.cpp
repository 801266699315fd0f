/*
 * Drives the two input dialogs as a user would: text goes into the field, cmdOK is clicked, and
 * the outcome is read from fakes. An accepted item number makes m_driver request the page from the
 * fake marketplace, while an accepted seller name opens an address on the recorded desktop.
 * Refused input leaves a message there and loads or opens nothing. The tables also fix the order
 * of the checks: first the connection, then the text.
 */
#include "watcher/tests/WatcherDbFixture.h"

#include "watcher/dialogs/frmVerkaufinput.h"
#include "watcher/dialogs/frmartikelinput.h"
#include "watcher/loader/frmquellin.h"

#include "common/support/modIConnect.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/FormChecks.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;
using namespace velmora::watcher::ui;

namespace {

class InputDialogTest : public WatcherDbFixture
{
protected:
    void SetUp() override
    {
        WatcherDbFixture::SetUp();
        // The ping hosts are shared beyond one test, so they are kept here and put back in
        // TearDown().
        m_hosts = support::pingHosts();
        m_market.serveAllRoles();
    }
    void TearDown() override
    {
        support::setPingHosts(m_hosts);
        support::setCheckInet(false);
        // An accepted item number leaves m_driver with a page load, so it is unloaded before the
        // base fixture is torn down.
        m_driver.unload();
        WatcherDbFixture::TearDown();
    }
    // Offline: the online test is on and its only host takes no echo.
    void setOnline(bool online)
    {
        // With the check off, the connection counts as present without asking a host, so the host
        // set below matters just for the offline cases.
        settings().bCheckInet = !online;
        support::setPingHosts({QStringLiteral("0.0.0.0")});
    }

    // Declared before m_driver and therefore destroyed after it, so the driver does not outlive
    // the marketplace it talks to.
    test::FakeMarketplace m_market;
    frmquellin m_driver;
    QStringList m_hosts;
};

const QString kOffline = QStringLiteral("Es besteht keine Verbindung zum Internet!");
const QString kNumeric = QStringLiteral(
    "Bitte überprüfen Sie die Artikelnummer, Artikelnummern von ebay müssen numerisch sein!");

TEST_F(InputDialogTest, ItemNumberChecks)
{
    // Being watched already is judged per member: 4711 is refused as a duplicate, while 4712
    // belongs to otto and is read in.
    addRow({.item = QStringLiteral("4711")});
    addRow({.user = QStringLiteral("otto"), .item = QStringLiteral("4712")});
    struct Case
    {
        const char* name;
        bool online;
        QString typed;
        QString message; // empty: read in
        MessageIcon icon;
        QString requested;
    };
    // The first case is offline with an empty field. Its message is kOffline and not kNumeric,
    // which pins the connection check as the first one.
    const Case cases[] = {
        {"offline, before any check", false, QString(), kOffline, MessageIcon::Critical, {}},
        {"empty", true, QString(), kNumeric, MessageIcon::Critical, {}},
        {"letters", true, QStringLiteral("12a4"), kNumeric, MessageIcon::Critical, {}},
        {"sign", true, QStringLiteral("-4713"), kNumeric, MessageIcon::Critical, {}},
        {"decimal comma", true, QStringLiteral("47,13"), kNumeric, MessageIcon::Critical, {}},
        {"already watched",
         true,
         QStringLiteral("4711"),
         QStringLiteral("Diese Auktion ist schon vorhanden!"),
         MessageIcon::None,
         {}},
        {"another member's item, blanks around",
         true,
         QStringLiteral("  4712 "),
         {},
         MessageIcon::None,
         QStringLiteral("4712")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        m_desktop.messages.clear();
        watcherState().setCaption(QString());
        // The marketplace keeps the requests of earlier cases, so a new one shows only as growth
        // over this count.
        const int before = int(m_market.requests().size());
        frmartikelinput dlg(m_driver);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Auktions- / Artikelnummer"));
        EXPECT_TRUE(dlg.txtAuktion()->text().isEmpty());
        QTest::keyClicks(dlg.txtAuktion(), c.typed);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_desktop.messages.isEmpty());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(watcherState().caption(), QStringLiteral("Artikel wird eingelesen....."));
            // The request arrives some time after the click. The assertion also keeps last() from
            // being called on an empty list.
            ASSERT_TRUE(m_market.waitForRequests(before + 1));
            // The blank after the number closes the match, so "  4712 " must have been trimmed to
            // exactly 4712.
            EXPECT_TRUE(m_market.requests().last().startsWith(
                QByteArray("GET /ws/eBayISAPI.dll?ViewItem&item=" + c.requested.toLatin1() + " ")));
        } else {
            ASSERT_EQ(m_desktop.messages.size(), 1);
            EXPECT_EQ(m_desktop.messages[0].text, c.message);
            EXPECT_EQ(m_desktop.messages[0].icon, c.icon);
            // The dialog stays open with the text as typed; nothing is loaded.
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_EQ(dlg.txtAuktion()->text(), c.typed);
            EXPECT_TRUE(watcherState().caption().isEmpty());
            EXPECT_EQ(m_market.requests().size(), before);
        }
    }
}

TEST_F(InputDialogTest, ItemNumberGivenByTheCallerIsTakenAsItStands)
{
    setOnline(true);
    frmartikelinput dlg(m_driver);
    // einlesen() does not trim: the leading blank makes this number fail the numeric check,
    // whereas the cmdOK path removes blanks first.
    dlg.einlesen(QStringLiteral(" 4713"));
    EXPECT_EQ(m_desktop.texts(), QStringList{kNumeric});
    m_desktop.messages.clear();
    dlg.einlesen(QStringLiteral("4713"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_driver.sAktNummer(), QStringLiteral("4713"));
}

TEST_F(InputDialogTest, SellerChecksAndAddress)
{
    // The name typed replaces [#Verkaeufer#]. Outer blanks are removed, but the inner blank and
    // the umlaut enter the address without percent-encoding.
    settings().sURLVerkaeufer =
        QStringLiteral("http://x.example/list?userid=[#Verkaeufer#]&rows=200");
    struct Case
    {
        const char* name;
        bool online;
        QString typed;
        QString message;
        QString opened;
    };
    const Case cases[] = {
        {"offline", false, QStringLiteral("hans"), kOffline, {}},
        {"blanks only",
         true,
         QStringLiteral("   "),
         QStringLiteral("Bitte geben Sie einen ebaynamen ein!"),
         {}},
        {"inner blank and umlaut go in unchanged",
         true,
         QStringLiteral(" hans müller "),
         {},
         QStringLiteral("http://x.example/list?userid=hans müller&rows=200")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        m_desktop.messages.clear();
        m_desktop.opened.clear();
        frmVerkaufinput dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Verkäufer-Suche"));
        // Puts the whole text in at once, umlaut included, without simulated key presses.
        dlg.txtAuktion()->insert(c.typed);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        // Whole lists are compared, so a case yields either one message or one opened address, not
        // both.
        EXPECT_EQ(m_desktop.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(m_desktop.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_EQ(dlg.result(), c.opened.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    }
}

// Seen on screen: openbox cut the item dialog's caption to
// "Auktions- / … ikelnummer". The seller's caption fits the drawn width; the
// item's needs more, and the controls keep their places to one another.
TEST_F(InputDialogTest, LookAndCancel)
{
    frmartikelinput item(m_driver);
    frmVerkaufinput seller;
    struct Case
    {
        InputDialog* dlg;
        bool widened;
        int promptLeft; // of the prompt, from the field's left
    };
    const Case dialogs[] = {{&item, true, 44}, {&seller, false, 0}};
    for (const auto& [dlg, widened, promptLeft] : dialogs) {
        SCOPED_TRACE(dlg->objectName().toStdString());
        EXPECT_EQ(dlg->height(), 106);
        EXPECT_EQ(dlg->width() > 271, widened) << dlg->width();
        EXPECT_EQ(velmora::test::cutTitle(*dlg), "");
        const QRect box = dlg->txtAuktion()->geometry();
        EXPECT_EQ(box.size(), QSize(253, 20));
        EXPECT_EQ(box.y(), 40);
        // Positions are taken from the field's left edge, since a widened dialog shifts its
        // controls together.
        EXPECT_EQ(dlg->Label1()->pos(), QPoint(box.x() + promptLeft, 4));
        EXPECT_EQ(dlg->cmdOK()->geometry(), QRect(box.x() + 4, 72, 81, 25));
        EXPECT_EQ(dlg->Zuvaro1()->geometry(), QRect(box.x() + 172, 72, 81, 25));
        // At a width of 271 the field starts at 8. Extra width is to be split evenly: at 301 the
        // field would start at 23, with 15 added on either side. An odd amount leaves a difference
        // of 1.
        const int addedLeft = box.x() - 8;
        EXPECT_LE(std::abs(addedLeft - (dlg->width() - 271 - addedLeft)), 1);
        EXPECT_EQ(velmora::test::clippedCaptions(*dlg), "");
        // Masked because the alignment also carries a vertical flag, which is of no interest here.
        EXPECT_EQ(dlg->txtAuktion()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        dlg->show();
        QTest::mouseClick(dlg->Zuvaro1(), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    shoot(item, "frmartikelinput");
    shoot(seller, "frmVerkaufinput");
    // Cancelling runs none of the input checks, so no message appears.
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

} // namespace
