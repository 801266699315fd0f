#include "countdown-clock/tests/TikoraFixture.h"

#include "countdown-clock/core/frmquellin.h"
#include "countdown-clock/ui/frmartikelinput.h"

#include "common/data/ReminderTick.h"
#include "common/db/DbSettings.h"
#include "common/widgets/chbox.h"
#include "controls/countdown-list/CountdownList.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/FakeMarketplace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::tikora;

namespace {

QByteArray page(const char* name, const QList<std::pair<QString, QString>>& changes = {})
{
    return velmora::test::fixturePage(QStringLiteral(TIKORA_PAGE_FIXTURES "/") + QLatin1String(name), changes);
}

const std::pair<QString, QString> kRunning{QStringLiteral("20.11.05 18:30:00 MESZ"),
                                           QStringLiteral("20.11.05 23:30:00 MEZ")};

class LoaderTest : public tikora::test::TikoraFixture
{
protected:
    void SetUp() override
    {
        TikoraFixture::SetUp();
        m_market.serveAllRoles();
        load();
    }
    // Enters a number in the dialog and waits for the load to end.
    void enter(const QString& text)
    {
        ui::frmartikelinput dlg(*m_win);
        dlg.txtAuktion()->setText(text);
        dlg.cmdOK_Click();
        if (m_win->prbStatus()->isVisibleTo(m_win.get())) {
            // A reply at the size cap takes its time on a busy machine: the bound
            // lies past the request's own limit, which ends it anyway.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m_win->loader().loading(); }, 240000));
        }
    }
    qint64 count(const char* table, const QString& item)
    {
        return scalar(QStringLiteral("select count(*) from ") + QLatin1String(table) +
                          QStringLiteral(" where Artikelnummer = ?"),
                      {item})
            .toLongLong();
    }

    velmora::test::FakeMarketplace m_market;
};

TEST_F(LoaderTest, NewNumberIsLoadedStoredAndListed)
{
    m_market.setDefaultReply(page("item_bids.html", {kRunning}));
    run(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, StandardUser) values ('4711000001', 'otto')"));
    enter(QStringLiteral(" 4711000001 "));
    EXPECT_EQ(m_market.requests().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select bTikora || bchecked || bneu || bBeendet || bKalender || "
                                    "Bezeichnung || '|' || Endet from TabAuktionenWatcher")).toString(),
              QStringLiteral("-1-1-10-1Alte Taschenuhr aus Silber|2005-11-20 23:30:00"));
    EXPECT_EQ(scalar(QStringLiteral("select Erinnerung1 || '|' || FlagE1 || FlagE2 || FlagE3 || "
                                    "Popup || Message from TabTikora")).toString(),
              QStringLiteral("2005-11-20 22:30:00|-1000-1"));
    EXPECT_EQ(count("TabMorbekuEigene", QStringLiteral("4711000001")), 0);
    EXPECT_EQ(m_win->list()->lZeilen(), 2);
    EXPECT_EQ(m_win->panel().lblArtikelnr, QStringLiteral("4711000001"));
    EXPECT_TRUE(m_win->labWebStatus()->text().isEmpty());
    EXPECT_FALSE(m_win->prbStatus()->isVisibleTo(m_win.get()));
    EXPECT_EQ(m_win->prbStatus()->value(), m_win->prbStatus()->maximum());
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(LoaderTest, KnownNumberIsOnlyFlaggedAndCopied)
{
    addWatcher(QStringLiteral("555"), kNow.addSecs(3600), false);
    addWatcher(QStringLiteral("556"), kNow.addSecs(3600), true, true);
    enter(QStringLiteral("555"));
    enter(QStringLiteral("556"));
    EXPECT_TRUE(m_market.requests().isEmpty());
    EXPECT_EQ(count("TabTikora", QStringLiteral("555")), 1);
    EXPECT_EQ(count("TabTikora", QStringLiteral("556")), 0); // on the ended list
    EXPECT_EQ(m_win->list()->lZeilen(), 2);
    EXPECT_FALSE(m_win->prbStatus()->isVisibleTo(m_win.get()));
}

// Both roads into the clock write the end to the minute, in the watcher row
// and in the reminder row alike.
TEST_F(LoaderTest, AddedAuctionsAreStoredToTheMinute)
{
    const struct
    {
        const char* name;
        QString item;
        QString watcherEnd, clockRow;
    } cases[] = {
        {"loaded by number", QStringLiteral("4711000001"), QStringLiteral("2005-11-20 23:30:00"),
         QStringLiteral("2005-11-20 23:30:00|2005-11-20 22:30:00")},
        {"known number", QStringLiteral("555"), QStringLiteral("2005-11-20 20:50:10"),
         QStringLiteral("2005-11-20 20:50:00|2005-11-20 19:50:00")},
    };
    m_market.setDefaultReply(page("item_bids.html", {{kRunning.first, QStringLiteral("20.11.05 23:30:37 MEZ")}}));
    addWatcher(QStringLiteral("555"), kNow.addSecs(3600), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.item);
        EXPECT_EQ(scalar(QStringLiteral("select Endet from TabAuktionenWatcher where Artikelnummer = ?"),
                         {c.item})
                      .toString()
                      .toStdString(),
                  c.watcherEnd.toStdString());
        EXPECT_EQ(scalar(QStringLiteral("select Endet || '|' || Erinnerung1 from TabTikora where "
                                        "Artikelnummer = ?"),
                         {c.item})
                      .toString()
                      .toStdString(),
                  c.clockRow.toStdString());
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(LoaderTest, EndedPageStoresAnEndedRow)
{
    // The page's end lies before now.
    m_market.setDefaultReply(page("item_bids.html"));
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(scalar(QStringLiteral("select bBeendet from TabAuktionenWatcher")).toLongLong(), -1);
    EXPECT_EQ(m_win->list()->row(2).art.fore, QColor(255, 0, 0));
}

TEST_F(LoaderTest, EndThatIsNoDateIsRefused)
{
    m_market.setDefaultReply(page("item_bids.html", {{QStringLiteral("20.11.05 18:30:00 MESZ"),
                                                      QStringLiteral("bald vorbei MEZ")}}));
    enter(QStringLiteral("4711000001"));
    ASSERT_EQ(m_critical.size(), 1);
    EXPECT_TRUE(m_critical[0].contains(QStringLiteral("4711000001")));
    EXPECT_EQ(count("TabAuktionenWatcher", QStringLiteral("4711000001")), 0);
    EXPECT_EQ(count("TabTikora", QStringLiteral("4711000001")), 0);
    EXPECT_EQ(m_win->list()->lZeilen(), 1);
}

TEST_F(LoaderTest, UnknownItemStoresNothing)
{
    m_market.setDefaultReply(page("item_notfound.html"));
    enter(QStringLiteral("123"));
    EXPECT_EQ(m_market.requests().size(), 1);
    EXPECT_EQ(count("TabAuktionenWatcher", QStringLiteral("123")), 0);
    EXPECT_TRUE(m_critical.isEmpty());
    EXPECT_TRUE(m_win->labWebStatus()->text().isEmpty());
}

TEST_F(LoaderTest, ChecksRefuseBadNumbers)
{
    for (const char* bad : {"", "12a4", "-5"}) {
        enter(QLatin1String(bad));
    }
    EXPECT_EQ(m_critical.size(), 3);
    EXPECT_EQ(m_critical[0], QStringLiteral("Bitte überprüfen Sie die Artikelnummer, Artikelnummern von ebay müssen numerisch sein!"));
    EXPECT_TRUE(m_market.requests().isEmpty());
}

// Every load by number ends, and gives the window back, whatever the
// marketplace does: a refused connection or a reply too long to read (reported
// only through the error event) with one message that names the reason, an
// unknown item or a page that cannot be parsed through Finished without one.
// Nothing is stored either way.
TEST_F(LoaderTest, LoadEndsWhenTheMarketplaceFails)
{
    const QString noConnection = QStringLiteral(
        "Die Auktion konnte nicht eingelesen werden: Es besteht keine Verbindung zu ebay!");
    const QString unreadable = QStringLiteral(
        "Die Auktion konnte nicht eingelesen werden: Die Webseite konnte nicht gelesen werden!");
    // A page the clock would store, one byte too long to be read.
    QByteArray oversized = page("item_bids.html", {kRunning});
    oversized.append(quellin::clsEbay::kMaxReplyBytes + 1 - oversized.size(), ' ');
    const struct
    {
        const char* name;
        QByteArray reply; // none: nothing listens on the port
        QString messages; // all shown, joined by "|"
        bool finished;    // ended through Finished
    } cases[] = {
        {"refused connection", QByteArray(), noConnection, false},
        {"unknown item", page("item_notfound.html"), QString(), true},
        {"unreadable page", page("item_nofields.html"), QString(), true},
        {"reply over the size cap", oversized, unreadable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_critical.clear();
        m_market.setMode(c.reply.isEmpty() ? velmora::test::FakeMarketplace::Mode::Refuse
                                           : velmora::test::FakeMarketplace::Mode::Answer);
        m_market.setDefaultReply(c.reply);
        m_win->setCursor(Qt::WaitCursor);
        enter(QStringLiteral("777"));
        EXPECT_FALSE(m_win->loader().loading());
        EXPECT_TRUE(m_win->labWebStatus()->text().isEmpty());
        EXPECT_FALSE(m_win->prbStatus()->isVisibleTo(m_win.get()));
        EXPECT_EQ(m_win->cursor().shape(), Qt::ArrowCursor);
        // Finished fills the bar before it hides it; a failed request does not.
        EXPECT_EQ(m_win->prbStatus()->value() == m_win->prbStatus()->maximum(), c.finished);
        EXPECT_EQ(m_critical.join(QLatin1Char('|')).toStdString(), c.messages.toStdString());
        EXPECT_EQ(count("TabAuktionenWatcher", QStringLiteral("777")), 0);
        EXPECT_EQ(count("TabTikora", QStringLiteral("777")), 0);
        EXPECT_EQ(m_win->list()->lZeilen(), 1);
    }
    EXPECT_EQ(m_market.requests().size(), 3);
    EXPECT_TRUE(m_reported.isEmpty());
}

// A peer resets the connection two thirds into an item page whose headers
// announce the whole page. What came would store the high bidder as the
// seller; the load ends with the connection message and stores nothing.
TEST_F(LoaderTest, PageCutOffByAResetConnectionStoresNothing)
{
    QByteArray reply = page("item_bids.html", {kRunning});
    const qsizetype body = reply.indexOf("\r\n\r\n") + 4;
    reply.insert(reply.indexOf("\r\n") + 2,
                 "Content-Length: " + QByteArray::number(reply.size() - body) + "\r\n");
    m_market.setDefaultReply(reply);
    m_market.setResetAfter(reply.size() * 2 / 3);
    m_win->setCursor(Qt::WaitCursor);
    enter(QStringLiteral("4711000001"));
    EXPECT_EQ(m_market.requests().size(), 1);
    EXPECT_FALSE(m_win->loader().loading());
    EXPECT_EQ(m_critical.join(QLatin1Char('|')).toStdString(),
              "Die Auktion konnte nicht eingelesen werden: Es besteht keine Verbindung zu ebay!");
    EXPECT_EQ(count("TabAuktionenWatcher", QStringLiteral("4711000001")), 0);
    EXPECT_EQ(count("TabTikora", QStringLiteral("4711000001")), 0);
    EXPECT_EQ(m_win->list()->lZeilen(), 1);
    EXPECT_TRUE(m_win->labWebStatus()->text().isEmpty());
    EXPECT_FALSE(m_win->prbStatus()->isVisibleTo(m_win.get()));
    EXPECT_EQ(m_win->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(m_reported.isEmpty());
}

// The user's walk: an auction added by number, its first reminder moved to
// " 5 Min." with the pop-up window, then the launcher's reminder tick fires it
// once, at that minute and not before.
TEST_F(LoaderTest, AddedAuctionWithEditedReminderFiresAtItsTime)
{
    struct Windows : data::ReminderWindows
    {
        void showReminder(const QString& item, const QString& title, const QDateTime&) override
        {
            shown << item + QLatin1Char('|') + title;
        }
        QStringList shown;
    } windows;
    m_market.setDefaultReply(page("item_bids.html", {kRunning}));
    enter(QStringLiteral("4711000001"));
    ASSERT_EQ(m_win->panel().lblArtikelnr, QStringLiteral("4711000001"));
    const QDateTime end = m_win->colAuktionen().at(0)->dEndet();

    m_win->combo(1)->setCurrentIndex(4);
    emit m_win->combo(1)->activated(4);
    QTest::mouseClick(m_win->chb(4), Qt::LeftButton);
    QTest::mouseClick(m_win->cmdsave(), Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("select Erinnerung1 || '|' || FlagE1 || Popup from TabTikora")).toString(),
              end.addSecs(-300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss|-1-1")));

    data::ReminderTable table;
    m_clock.set(end.addSecs(-301));
    data::fireDueReminders(table, &windows);
    EXPECT_TRUE(windows.shown.isEmpty());
    m_clock.set(end.addSecs(-300));
    data::fireDueReminders(table, &windows);
    m_clock.set(end.addSecs(-240));
    data::fireDueReminders(table, &windows);
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("4711000001|Alte Taschenuhr aus Silber")});
    EXPECT_EQ(scalar(QStringLiteral("select FlagE1 from TabTikora")).toLongLong(), 0);
    EXPECT_TRUE(m_reported.isEmpty());
}

// The watcher row, its ended mark, the queue's entry and the copy for the
// clock are one store. A step of it that fails is reported once, after the
// store is undone: while the report stands another program writes to the
// shared file. Retry, once the cause is gone, stores it whole; leave, nothing.
TEST_F(LoaderTest, AFailedStepOfTheStoreIsReportedOnceAfterItIsUndone)
{
    const struct
    {
        const char* trigger;
        const char* procedure;
    } steps[] = {
        {"delete on TabMorbekuEigene", "deleteArtikelnummerMorbeku"},
        {"insert on TabTikora", "checkTikoraData"},
        {"insert on TabAuktionenWatcher", "clsQuellinBewertungen_Auktionsdaten"},
    };
    m_market.setDefaultReply(page("item_bids.html", {kRunning}));
    db::Database other;
    db::OpenOptions o;
    // Long, for a slow machine: a lock held over the report would never go.
    o.busyTimeoutMs = 30000;
    ASSERT_TRUE(other.open(shared().path(), db::databasePassword(), o));
    const QString item = QStringLiteral("4711000001");
    for (const auto& step : steps) {
        for (const short answer : {short(errors::Retry), short(errors::Leave)}) {
            SCOPED_TRACE(std::string(step.trigger) + (answer == errors::Retry ? ", retry" : ", leave"));
            run(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, StandardUser) values (?, 'otto')"),
                {item});
            run(QStringLiteral("create trigger refuse before ") + QLatin1String(step.trigger) +
                QStringLiteral(" begin select raise(abort, 'verweigert'); end"));
            QList<errors::ErrorInfo> reported;
            int written = 0;
            QString refused;
            const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
                reported.append(e);
                try {
                    other.exec(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) "
                                              "values ('bieter', 'otto')"));
                    ++written;
                } catch (const db::Error& e) {
                    refused = e.message();
                }
                if (answer == errors::Retry)
                    run(QStringLiteral("drop trigger refuse"));
                return answer;
            });
            enter(item);
            errors::setPrompt(old);
            ASSERT_EQ(reported.size(), 1);
            EXPECT_EQ(reported[0].procedure.toStdString(), step.procedure);
            EXPECT_TRUE(reported[0].description.contains(QStringLiteral("verweigert")));
            EXPECT_EQ(written, 1) << refused.toStdString();
            const qint64 stored = answer == errors::Retry ? 1 : 0;
            EXPECT_EQ(count("TabAuktionenWatcher", item), stored);
            EXPECT_EQ(count("TabTikora", item), stored);
            EXPECT_EQ(count("TabMorbekuEigene", item), 1 - stored);
            if (answer == errors::Leave)
                run(QStringLiteral("drop trigger refuse"));
            shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora; "
                                         "delete from TabMorbekuEigene"));
        }
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// A flagged row of another auction that cannot be copied (its end is no
// date) is read, reported and skipped after the added auction is stored: the
// added auction lands whole whatever the user answers, and going on copies the
// other good row. The bad row reads before the added one ("1000") or after it
// ("9000").
TEST_F(LoaderTest, ABadRowOfAnotherAuctionLeavesTheAddedOneWhole)
{
    const struct
    {
        const char* name;
        QString bad;
        QList<short> answers;
        qint64 goodCopied; // and the bad row
    } cases[] = {
        {"before, next", QStringLiteral("1000"), {errors::Next}, 1},
        {"after, next", QStringLiteral("9000"), {errors::Next}, 1},
        {"before, retry then next", QStringLiteral("1000"), {errors::Retry, errors::Next}, 1},
        {"after, retry then next", QStringLiteral("9000"), {errors::Retry, errors::Next}, 1},
        {"before, leave", QStringLiteral("1000"), {errors::Leave}, 0},
        {"after, leave", QStringLiteral("9000"), {errors::Leave}, 0},
    };
    m_market.setDefaultReply(page("item_bids.html", {kRunning}));
    const QString item = QStringLiteral("4711000001");
    const QString good = QStringLiteral("2000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addWatcher(good, kNow.addSecs(3600), true);
        addWatcher(c.bad, kNow.addSecs(3600), true);
        run(QStringLiteral("update TabAuktionenWatcher set Endet = 'kaputt' where Artikelnummer = ?"),
            {c.bad});
        QStringList reported;
        QList<short> answers = c.answers;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            return answers.isEmpty() ? short(errors::Leave) : answers.takeFirst();
        });
        enter(item);
        errors::setPrompt(old);
        QStringList expected;
        for (qsizetype i = 0; i < c.answers.size(); ++i)
            expected << QStringLiteral("read_Auktionen_Tikora");
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(count("TabAuktionenWatcher", item), 1);
        EXPECT_EQ(count("TabTikora", item), 1);
        EXPECT_EQ(count("TabTikora", good), c.goodCopied);
        // Going on copies the bad row too, with the end it could not read left empty.
        EXPECT_EQ(count("TabTikora", c.bad), c.goodCopied);
        EXPECT_EQ(m_win->list()->lZeilen(), 2 + 2 * c.goodCopied);
        shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora"));
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// A number that is already watched gets its flag and its own copy first: a
// flagged row of another auction that reads before it and fails (its end is no
// date, or its copy is refused) is reported once, and whatever the user
// answers the number lands in the clock. Going on copies the good row behind
// the bad one; leaving ends the other rows' copy there.
TEST_F(LoaderTest, AKnownNumberLandsWhateverABadRowOfAnotherAuctionGets)
{
    const struct
    {
        const char* name;
        bool refusedCopy; // else an end that is no date
        short answer;
        const char* procedure;
        qint64 goodCopied;
    } cases[] = {
        {"end no date, next", false, errors::Next, "read_Auktionen_Tikora", 1},
        {"end no date, leave", false, errors::Leave, "read_Auktionen_Tikora", 0},
        {"copy refused, next", true, errors::Next, "checkTikoraData", 1},
        {"copy refused, leave", true, errors::Leave, "checkTikoraData", 0},
    };
    const QString item = QStringLiteral("4711000001");
    const QString bad = QStringLiteral("1000"), good = QStringLiteral("2000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addWatcher(bad, kNow.addSecs(3600), true);
        addWatcher(good, kNow.addSecs(3600), true);
        addWatcher(item, kNow.addSecs(7200), false);
        if (c.refusedCopy)
            run(QStringLiteral("create trigger refuse before insert on TabTikora when "
                               "new.Artikelnummer = '1000' begin select raise(abort, 'verweigert'); end"));
        else
            run(QStringLiteral("update TabAuktionenWatcher set Endet = 'kaputt' where Artikelnummer = ?"),
                {bad});
        QStringList reported;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            return c.answer;
        });
        enter(item);
        errors::setPrompt(old);
        EXPECT_EQ(reported.join(u',').toStdString(), c.procedure);
        EXPECT_TRUE(m_market.requests().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("select bTikora from TabAuktionenWatcher where Artikelnummer = ?"),
                         {item})
                      .toLongLong(),
                  -1);
        EXPECT_EQ(count("TabTikora", item), 1);
        EXPECT_EQ(count("TabTikora", good), c.goodCopied);
        // Going on past an end it could not read copies the bad row too.
        EXPECT_EQ(count("TabTikora", bad), c.refusedCopy ? 0 : c.goodCopied);
        EXPECT_EQ(m_win->list()->lZeilen(), 2 + c.goodCopied + count("TabTikora", bad));
        if (c.refusedCopy)
            run(QStringLiteral("drop trigger refuse"));
        shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora"));
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// The flag of a known number and its copy land together. A refused copy is
// reported once, after the flag is undone, while another program may write:
// retry, once the cause is gone, stores both and closes the dialog; leaving
// stores neither and keeps the dialog open.
TEST_F(LoaderTest, AKnownNumbersFlagAndCopyLandTogether)
{
    db::Database other;
    db::OpenOptions o;
    // Long, for a slow machine: a lock held over the report would never go.
    o.busyTimeoutMs = 30000;
    ASSERT_TRUE(other.open(shared().path(), db::databasePassword(), o));
    const QString item = QStringLiteral("555");
    addWatcher(item, kNow.addSecs(3600), false);
    for (const short answer : {short(errors::Leave), short(errors::Retry)}) {
        const bool retry = answer == errors::Retry;
        SCOPED_TRACE(retry ? "retry" : "leave");
        run(QStringLiteral("create trigger refuse before insert on TabTikora "
                           "begin select raise(abort, 'verweigert'); end"));
        QStringList reported;
        int written = 0;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            try {
                other.exec(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) "
                                          "values ('bieter', 'otto')"));
                ++written;
            } catch (const db::Error&) {
            }
            if (retry)
                run(QStringLiteral("drop trigger refuse"));
            return answer;
        });
        ui::frmartikelinput dlg(*m_win);
        dlg.txtAuktion()->setText(item);
        dlg.cmdOK_Click();
        errors::setPrompt(old);
        EXPECT_EQ(reported.join(u',').toStdString(), "checkTikoraData");
        EXPECT_EQ(written, 1);
        EXPECT_EQ(scalar(QStringLiteral("select bTikora from TabAuktionenWatcher")).toLongLong(),
                  retry ? -1 : 0);
        EXPECT_EQ(count("TabTikora", item), retry ? 1 : 0);
        EXPECT_EQ(m_win->list()->lZeilen(), retry ? 2 : 1);
        EXPECT_EQ(dlg.result(), retry ? QDialog::Accepted : QDialog::Rejected);
        if (!retry)
            run(QStringLiteral("drop trigger refuse"));
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// A watched number whose own end cannot be read: the read is reported once
// per run, with no write lock held (another program writes meanwhile). Going
// on flags and copies it with the empty end, listed as ended, and closes the
// dialog, as for any other row; leaving stores nothing and keeps the dialog
// open; retry reads it again. Going on past a refused copy leaves it flagged
// and not copied, as for any other row.
TEST_F(LoaderTest, AKnownNumberWhoseOwnRowFailsToCopyLandsAsTheAnswerSays)
{
    db::Database other;
    db::OpenOptions o;
    // Long, for a slow machine: a lock held over the report would never go.
    o.busyTimeoutMs = 30000;
    ASSERT_TRUE(other.open(shared().path(), db::databasePassword(), o));
    const QString item = QStringLiteral("4711000001");
    const QString empty = QStringLiteral("1899-12-30 00:00:00");
    const struct
    {
        const char* name;
        QList<short> answers;
        bool mendEnd; // the other program writes a readable end while the report stands
        bool refuseCopy; // else the end is unreadable
        qint64 flag;
        QString clockEnd; // none: no clock row
        bool accepted;
    } cases[] = {
        {"next", {errors::Next}, false, false, -1, empty, true},
        {"leave", {errors::Leave}, false, false, 0, QString(), false},
        {"retry once the end is mended", {errors::Retry}, true, false, -1,
         QStringLiteral("2005-11-20 20:50:00"), true},
        {"retry, still unreadable, then next", {errors::Retry, errors::Next}, false, false, -1,
         empty, true},
        {"copy refused, next", {errors::Next}, false, true, -1, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addWatcher(item, kNow.addSecs(3600), false);
        if (c.refuseCopy)
            run(QStringLiteral("create trigger refuse before insert on TabTikora "
                               "begin select raise(abort, 'verweigert'); end"));
        else
            run(QStringLiteral("update TabAuktionenWatcher set Endet = 'kaputt'"));
        QStringList reported;
        QList<short> answers = c.answers;
        int written = 0;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            try {
                if (c.mendEnd)
                    other.prepare(QStringLiteral("update TabAuktionenWatcher set Endet = ?"))
                        .bind(1, db::dateText(kNow.addSecs(3600)))
                        .exec();
                else
                    other.exec(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) "
                                              "values ('bieter', 'otto')"));
                ++written;
            } catch (const db::Error&) {
            }
            return answers.isEmpty() ? short(errors::Leave) : answers.takeFirst();
        });
        ui::frmartikelinput dlg(*m_win);
        dlg.show();
        dlg.txtAuktion()->setText(item);
        dlg.cmdOK_Click();
        errors::setPrompt(old);
        QStringList expected;
        for (qsizetype i = 0; i < c.answers.size(); ++i)
            expected << (c.refuseCopy ? QStringLiteral("checkTikoraData")
                                      : QStringLiteral("read_Auktionen_Tikora"));
        EXPECT_EQ(reported.join(u',').toStdString(), expected.join(u',').toStdString());
        EXPECT_EQ(written, c.answers.size());
        EXPECT_TRUE(m_market.requests().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("select bTikora from TabAuktionenWatcher")).toLongLong(), c.flag);
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(Endet) from TabTikora")).toString().toStdString(),
                  c.clockEnd.toStdString());
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        EXPECT_EQ(dlg.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(m_win->list()->lZeilen(), c.clockEnd.isEmpty() ? 1 : 2);
        if (!c.clockEnd.isEmpty() && m_win->list()->lZeilen() == 2) {
            EXPECT_EQ(m_win->list()->row(2).art.caption.trimmed(), item);
            EXPECT_EQ(m_win->list()->row(2).art.fore == QColor(255, 0, 0), c.clockEnd == empty);
        }
        if (c.refuseCopy)
            run(QStringLiteral("drop trigger refuse"));
        shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora; "
                                     "delete from TabMorbeku"));
        m_win->refreshListe();
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// While a number's page loads, another program adds the same number to the
// watcher table, flagged for the clock, with an end that cannot be read. The
// copy of the loaded number meets that row and reports it once; going on
// stores the loaded auction and copies the number, leaving stores nothing of
// the load (the queue entry stays).
TEST_F(LoaderTest, AnUnreadableRowOfTheLoadedNumberLandsAsTheAnswerSays)
{
    m_market.setDefaultReply(page("item_bids.html", {kRunning}));
    const QString item = QStringLiteral("4711000001");
    for (const short answer : {short(errors::Next), short(errors::Leave)}) {
        const bool next = answer == errors::Next;
        SCOPED_TRACE(next ? "next" : "leave");
        run(QStringLiteral("insert into TabMorbekuEigene (Artikelnummer, StandardUser) values (?, 'otto')"),
            {item});
        QStringList reported;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            return answer;
        });
        ui::frmartikelinput dlg(*m_win);
        dlg.txtAuktion()->setText(item);
        dlg.cmdOK_Click();
        ASSERT_TRUE(m_win->loader().loading());
        addWatcher(item, kNow.addSecs(3600), true);
        run(QStringLiteral("update TabAuktionenWatcher set Endet = 'kaputt'"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_win->loader().loading(); }, 30000));
        errors::setPrompt(old);
        EXPECT_EQ(reported.join(u',').toStdString(), "read_Auktionen_Tikora");
        EXPECT_EQ(count("TabAuktionenWatcher", item), next ? 2 : 1);
        EXPECT_EQ(count("TabTikora", item), next ? 1 : 0);
        EXPECT_EQ(count("TabMorbekuEigene", item), next ? 0 : 1);
        EXPECT_EQ(m_win->list()->lZeilen(), next ? 2 : 1);
        EXPECT_TRUE(m_win->labWebStatus()->text().isEmpty());
        shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora; "
                                     "delete from TabMorbekuEigene"));
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(LoaderTest, ProgressMaximumGrowsPastTheBytes)
{
    auto& l = m_win->loader();
    m_win->prbStatus()->setMaximum(100);
    l.clsQuellinBewertungen_bytesloaded(1460);
    EXPECT_EQ(m_win->prbStatus()->maximum(), 1580);
    EXPECT_EQ(m_win->prbStatus()->value(), 1460);
}

// A write without a handler of its own is reported by the procedure that
// called it, under that procedure's module and name and at the line that made
// the call; a reader reports the line it had entered.
TEST_F(LoaderTest, EachFailureIsReportedWhereItsCallerMadeTheCall)
{
    const QString known = QStringLiteral("555"), loaded = QStringLiteral("4711000001");
    const QString refuse = QStringLiteral("create trigger refuse before %1 begin select "
                                          "raise(abort, 'verweigert'); end");
    const struct
    {
        const char* name;
        std::function<void()> act;
        const char* module;
        const char* procedure;
        int line;
    } cases[] = {
        {"known number, flag refused",
         [&] {
             addWatcher(known, kNow.addSecs(3600), false);
             run(refuse.arg(QStringLiteral("update on TabAuktionenWatcher")));
             enter(known);
         },
         "frmartikelinput", "cmdOK_Click", 50150},
        {"known number, its own copy refused",
         [&] {
             addWatcher(known, kNow.addSecs(3600), false);
             run(refuse.arg(QStringLiteral("insert on TabTikora")));
             enter(known);
         },
         "modData", "checkTikoraData", 50040},
        {"known number, another row's copy refused",
         [&] {
             addWatcher(known, kNow.addSecs(3600), false);
             addWatcher(QStringLiteral("1000"), kNow.addSecs(3600), true);
             run(QStringLiteral("create trigger refuse before insert on TabTikora when "
                                "new.Artikelnummer = '1000' begin select raise(abort, "
                                "'verweigert'); end"));
             enter(known);
         },
         "modData", "checkTikoraData", 50040},
        {"known number, its own end unreadable",
         [&] {
             addWatcher(known, kNow.addSecs(3600), false);
             run(QStringLiteral("update TabAuktionenWatcher set Endet = 'kaputt'"));
             enter(known);
         },
         "modData", "read_Auktionen_Tikora", 50260},
        {"loaded number, watcher row refused",
         [&] {
             m_market.setDefaultReply(page("item_bids.html", {kRunning}));
             run(refuse.arg(QStringLiteral("insert on TabAuktionenWatcher")));
             enter(loaded);
         },
         "frmquellin", "clsQuellinBewertungen_Auktionsdaten", 50150},
        {"loaded ended number, ended mark refused",
         [&] {
             m_market.setDefaultReply(page("item_bids.html"));
             run(refuse.arg(QStringLiteral("update on TabAuktionenWatcher")));
             enter(loaded);
         },
         "frmquellin", "clsQuellinBewertungen_Auktionsdaten", 50180},
        {"loaded number, copy refused",
         [&] {
             m_market.setDefaultReply(page("item_bids.html", {kRunning}));
             run(refuse.arg(QStringLiteral("insert on TabTikora")));
             enter(loaded);
         },
         "modData", "checkTikoraData", 50040},
        {"reminder panel saved, update refused",
         [&] {
             addTikora(known, kNow.addSecs(7200));
             m_win->refreshListe();
             run(refuse.arg(QStringLiteral("update on TabTikora")));
             QTest::mouseClick(m_win->cmdsave(), Qt::LeftButton);
         },
         "frmmain", "cmdsave_Click", 50130},
        {"auction taken off the clock, flag refused",
         [&] {
             addWatcher(known, kNow.addSecs(7200), true);
             addTikora(known, kNow.addSecs(7200));
             m_win->refreshListe();
             run(refuse.arg(QStringLiteral("update on TabAuktionenWatcher")));
             errors::guard([&] { m_win->subdeleteAuktion(); });
         },
         "frmmain", "subdeleteAuktion", 50080},
        {"ended auctions taken off the clock, flag refused",
         [&] {
             addWatcher(known, kNow.addSecs(-60), true);
             addTikora(known, kNow.addSecs(-60));
             m_win->refreshListe();
             run(refuse.arg(QStringLiteral("update on TabAuktionenWatcher")));
             errors::guard([&] { m_win->subdeleteall(); });
         },
         "frmmain", "subdeleteall", 50090},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_reported.clear();
        c.act();
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module.toStdString(), c.module);
        EXPECT_EQ(m_reported[0].procedure.toStdString(), c.procedure);
        EXPECT_EQ(m_reported[0].line, c.line);
        run(QStringLiteral("drop trigger if exists refuse"));
        shared().exec(QStringLiteral("delete from TabAuktionenWatcher; delete from TabTikora; "
                                     "delete from TabMorbekuEigene"));
        m_win->refreshListe();
    }
    m_reported.clear();
}

} // namespace
