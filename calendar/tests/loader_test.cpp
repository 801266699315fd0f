#include "calendar/tests/WindowFixture.h"

#include "calendar/controls/cal.h"
#include "calendar/core/frmquellin.h"
#include "calendar/ui/Dialogs.h"

#include "common/support/modIConnect.h"
#include "controls/countdown-list/CountdownList.h"
#include "marketplace-access/clsEbay.h"
#include "platform/net/Echo.h"
#include "testsupport/FakeMarketplace.h"

#include "common/data/tests/StoredRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace velmora::calendar::test {
namespace {

QByteArray page(const char* name, const QList<std::pair<QString, QString>>& changes = {})
{
    return velmora::test::fixturePage(QStringLiteral(CALENDAR_PAGE_FIXTURES "/") + QLatin1String(name), changes);
}

const std::pair<QString, QString> kTomorrow{QStringLiteral("20.11.05 18:30:00 MESZ"),
                                            QStringLiteral("14.12.26 18:30:00 MEZ")};
const std::pair<QString, QString> kNotEnded{QStringLiteral("Angebot ist beendet"), QString()};

class LoaderTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_market.serveAllRoles();
        open(true);
        // The settings switched the online test on; these tests go without it.
        support::setCheckInet(false);
    }
    void TearDown() override
    {
        support::setCheckInet(false);
        support::setPingEchoOptions({});
        WindowFixture::TearDown();
    }
    // Enters a number in the entry window and waits for the load and refresh to end.
    void enter(const QString& text)
    {
        ui::frmartikelinput dlg(*m_win);
        dlg.txtAuktion()->setText(text);
        dlg.cmdOK_Click();
        // A reply at the size cap takes its time on a busy machine: the bound
        // lies past the request's own limit, which ends it anyway.
        ASSERT_TRUE(
            waitFor([&] { return !m_win->loader()->loading() && !m_win->filling(); }, 240000));
    }
    QVariant col(const char* c, const QString& item = QStringLiteral("4711000001"))
    {
        return scalar(QStringLiteral("SELECT %1 FROM TabAuktionenWatcher WHERE Artikelnummer = ?")
                          .arg(QLatin1String(c)),
                      {item});
    }
    qint64 rows() { return scalar(QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher")).toLongLong(); }

    velmora::test::FakeMarketplace m_market;
};

TEST_F(LoaderTest, NewItemIsStoredAnnouncedAndShown)
{
    m_market.setDefaultReply(page("item_bids.html", {kTomorrow, kNotEnded}));
    run(QStringLiteral("INSERT INTO TabMorbekuEigene (Artikelnummer, StandardUser) VALUES "
                       "('4711000001', 'otto')"));
    enter(QStringLiteral(" 4711000001 "));
    ASSERT_EQ(m_market.requests().size(), 1);
    EXPECT_TRUE(m_market.requests()[0].contains("4711000001"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(col("Bezeichnung").toString(), QStringLiteral("Alte Taschenuhr aus Silber"));
    EXPECT_EQ(col("Endet").toString(), QStringLiteral("2026-12-14 18:30:00"));
    EXPECT_EQ(col("Verkauf").toString(), QStringLiteral("vera_verkauf"));
    EXPECT_EQ(col("bKalender").toInt(), -1);
    EXPECT_EQ(col("bBeendet").toInt(), 0);
    EXPECT_EQ(col("letzteAktu").toString(), QStringLiteral("2026-12-13 09:15:00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")).toInt(), 0);
    ASSERT_TRUE(waitFor([&] { return m_commands.contains(QStringLiteral("QSQL:")); }));
    EXPECT_FALSE(m_win->prbStatus()->isVisible());
    // The load has ended, so its text is gone.
    EXPECT_EQ(m_win->lblinfo()->text().toStdString(), "");
    EXPECT_EQ(m_win->calendario(1)->row(18).text, QStringLiteral("1 Auktionen ( 0 Eigene / 1 Fremde )"));
}

TEST_F(LoaderTest, KnownItemIsUpdatedNotStoredTwice)
{
    m_market.setDefaultReply(page("item_bids.html", {kTomorrow, kNotEnded}));
    enter(QStringLiteral("4711000001"));
    m_market.setDefaultReply(page("item_bids.html", {kTomorrow, kNotEnded,
                                                     {QStringLiteral("12,50"), QStringLiteral("17,00")}}));
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(col("Preis").toString().startsWith(QStringLiteral("17")));
}

TEST_F(LoaderTest, KnownItemLoadedAgainAsEndedIsOneEndedRow)
{
    m_market.setDefaultReply(page("item_bids.html", {kTomorrow, kNotEnded}));
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(col("bBeendet").toInt(), 0);
    m_market.setDefaultReply(page("item_bids.html", {kNotEnded}));
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(col("bBeendet").toInt(), -1);
    // The rewritten row holds what a new row of the ended item holds.
    enter(QStringLiteral("4711000002"));
    const auto stored = [&](const char* item) {
        return data::test::storedWatcherRow(m_db, QStringLiteral("hansi"), QLatin1String(item))
            .section(QLatin1Char('|'), 2)
            .toStdString();
    };
    EXPECT_EQ(stored("4711000001"), stored("4711000002"));
}

TEST_F(LoaderTest, EndedItemsAreStoredAsEnded)
{
    // The page says ended while its end is still ahead: the end becomes now.
    m_market.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
    m_win->loadItem(QStringLiteral("4711000001"));
    m_win->loader()->clsQuellinBewertungen_Auktionsdaten(
        QStringLiteral("Uhr"), QStringLiteral("EUR 1,00"), QStringLiteral("14.12.26 18:30:00 MEZ"),
        0, QStringLiteral("vera"), 1, QString(), 0, QString(), QString(), QString(), {}, true);
    m_win->loader()->Setabort();
    EXPECT_EQ(col("bBeendet").toInt(), -1);
    EXPECT_EQ(col("Endet").toString(), QStringLiteral("2026-12-13 09:15:00"));
    // An end in the past.
    m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
    m_market.setDefaultReply(page("item_bids.html", {kNotEnded}));
    enter(QStringLiteral("4711000002"));
    EXPECT_EQ(col("bBeendet", QStringLiteral("4711000002")).toInt(), -1);
    EXPECT_EQ(col("Endet", QStringLiteral("4711000002")).toString(),
              QStringLiteral("2005-11-20 18:30:00"));
}

TEST_F(LoaderTest, RefusedNumbersAndOfflineLoadNothing)
{
    enter(QStringLiteral("abc"));
    enter(QString());
    EXPECT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Bitte überprüfen Sie die Artikelnummer, "
                                                 "Artikelnummern von ebay müssen numerisch sein!"));
    // Only numbers as the Basic rule reads them pass; "nan" or "inf" never reach the marketplace.
    for (const char* refused : {"nan", "inf", "1.000.000"})
        enter(QString::fromLatin1(refused));
    EXPECT_EQ(m_messages.size(), 5);
    EXPECT_TRUE(m_market.requests().isEmpty());

    // No answer from the online test: its host has no name.
    support::setPingHosts({QStringLiteral("nowhere.invalid")});
    support::setPingEchoOptions({net::EchoMethod::TcpConnect, 80});
    support::setCheckInet(true);
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(m_messages.last().text, QStringLiteral("Es besteht keine Verbindung zum Internet!"));
    EXPECT_EQ(m_market.requests().size(), 0);
}

// Every load by number ends, and gives the window back with its info cleared,
// whatever the marketplace does: an unknown item or a page that cannot be
// parsed through Finished, which announces the load, without a message; a
// refused connection or a reply too long to read (reported only through the
// error event) with one message that names the reason, nothing announced.
// Nothing is stored.
TEST_F(LoaderTest, LoadEndsWhenTheMarketplaceFails)
{
    const QString noConnection = QStringLiteral(
        "Die Auktion konnte nicht eingelesen werden: Es besteht keine Verbindung zu ebay!");
    const QString unreadable = QStringLiteral(
        "Die Auktion konnte nicht eingelesen werden: Die Webseite konnte nicht gelesen werden!");
    // A page the calendar would store, one byte too long to be read.
    QByteArray oversized = page("item_bids.html", {kTomorrow, kNotEnded});
    oversized.append(quellin::clsEbay::kMaxReplyBytes + 1 - oversized.size(), ' ');
    const struct
    {
        const char* name;
        QByteArray reply; // none: nothing listens on the port
        QString messages; // all shown, joined by "|"
        qsizetype announced;
    } cases[] = {
        {"unknown item", page("item_notfound.html"), QString(), 1},
        {"unreadable page", page("item_nofields.html"), QString(), 1},
        {"refused connection", QByteArray(), noConnection, 0},
        {"reply over the size cap", oversized, unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_commands.clear();
        m_market.setMode(c.reply.isEmpty() ? velmora::test::FakeMarketplace::Mode::Refuse
                                           : velmora::test::FakeMarketplace::Mode::Answer);
        m_market.setDefaultReply(c.reply);
        m_win->setCursor(Qt::WaitCursor);
        enter(QStringLiteral("4711000009"));
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(m_win->prbStatus()->isVisible());
        EXPECT_EQ(m_win->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(m_win->lblinfo()->text().toStdString(), "");
        QStringList texts;
        for (const Shown& m : m_messages)
            texts << m.text;
        EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), c.messages.toStdString());
        // The launcher answers in order: once it has taken this, it has taken all before.
        ASSERT_TRUE(m_win->link()->executeAndWait(QStringLiteral("fence"), 60000));
        EXPECT_EQ(m_commands.count(QStringLiteral("QSQL:")), c.announced);
    }
    EXPECT_EQ(m_market.requests().size(), 3);
}

} // namespace
} // namespace velmora::calendar::test
