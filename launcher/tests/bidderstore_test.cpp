#include "launcher/tests/ChecksFixture.h"

#include "launcher/globals/LauncherGlobals.h"
#include "launcher/scheduler/CheckScheduler.h"

#include <QTimer>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;

namespace {

// The bidder check's end queues the listing's own items in one transaction.
// When the watch table cannot be read inside it, the store is undone before
// the one report opens, so that another program writes to the shared file
// while the report stands; retry then stores the items whole, any other
// answer leaves none of them.
class BidderStore : public ChecksFixture, public ::testing::WithParamInterface<short>
{
protected:
    void SetUp() override
    {
        ChecksFixture::SetUp();
        CheckWindow::Hooks hooks;
        hooks.timerOn = [this] { m_scheduler->timermain()->start(); };
        remakeWindow(hooks);
        m_scheduler = std::make_unique<CheckScheduler>(*m_window);
        m_scheduler->setOnlineTest([] { return true; });
    }
    void TearDown() override
    {
        m_scheduler.reset();
        ChecksFixture::TearDown();
    }

    std::unique_ptr<CheckScheduler> m_scheduler;
};

TEST_P(BidderStore, AFailedReadIsReportedOnceAfterTheStoreIsUndone)
{
    const short answer = GetParam();
    // The listing: 4711000011 bert_bieter, 4711000012 without bids, 4711000013 carla_c.
    run(QStringLiteral(
        "insert into TabMorbeku (Morbeku, StandardUser) values ('carla_c', 'hansi')"));
    m_fake.setReply(listingPath(QStringLiteral("hansi")), page("listing_items.html"));
    launcherGlobals().bEnabledQM = true;
    launcherGlobals().dTimeQM = m_clock.now();
    run(QStringLiteral("alter table TabAuktionenWatcher rename to TabWeg"));

    db::Database other;
    db::OpenOptions o;
    // Long, for a slow machine: a lock held over the report would never go.
    o.busyTimeoutMs = 30000;
    QString error;
    ASSERT_TRUE(other.open(m_db.path(), QStringLiteral("geheim-test"), o, &error))
        << error.toStdString();
    int written = 0;
    QString refused;
    m_answer = answer;
    m_whileReported = [&] {
        try {
            other.exec(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) values "
                                      "('bert_bieter', 'otto')"));
            ++written;
        } catch (const db::Error& e) {
            refused = e.message();
        }
        if (answer == errors::Retry)
            run(QStringLiteral("alter table TabWeg rename to TabAuktionenWatcher"));
    };

    QTimer& timer = *m_scheduler->timermain();
    timer.start();
    m_scheduler->timermain_Timer();
    ASSERT_TRUE(waitUntil([&] {
        return !m_reported.isEmpty() &&
               (answer == errors::End ? m_ended > 0 : runOver() && timer.isActive());
    }));

    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].module, QStringLiteral("modData"));
    EXPECT_EQ(m_reported[0].procedure, QStringLiteral("exist_Watcher"));
    EXPECT_TRUE(m_reported[0].description.contains(QStringLiteral("no such table")))
        << m_reported[0].description.toStdString();
    EXPECT_EQ(written, 1) << refused.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select ifnull(group_concat(Artikelnummer), '') from "
                                    "TabMorbekuEigene where StandardUser = 'hansi'"))
                  .toString(),
              answer == errors::Retry ? QStringLiteral("4711000011,4711000012,4711000013")
                                      : QString());
    if (answer == errors::End) {
        EXPECT_EQ(m_ended, 1);
        EXPECT_FALSE(logLines().contains(QStringLiteral("Morbekuüberprüfung beendet")));
        return;
    }
    EXPECT_EQ(m_ended, 0);
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Morbekuüberprüfung gestartet"),
                                       QStringLiteral("Morbekuüberprüfung beendet")}));
    EXPECT_EQ(m_poster.lines(), QStringList{QStringLiteral("1|4711000013|carla_c|")});
}

std::string answerName(const ::testing::TestParamInfo<short>& info)
{
    static const char* const names[] = {"Retry", "Next", "Leave", "End"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Answers, BidderStore,
                         ::testing::Values(errors::Retry, errors::Next, errors::Leave, errors::End),
                         answerName);

} // namespace
