#include "watcher/tests/WindowFixture.h"

#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"
#include "watcher/dialogs/frmartikelinput.h"

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

const QString kNone = QStringLiteral("<none>");

// The window with the launcher's link and the fake marketplace, for what comes
// in while a load runs. An item number typed into the item number dialog loads
// on its own, with the window's commands on: the launcher's link, the timers
// and the refresh command can run while its page is on the way.
class RunsTest : public LinkedWindowFixture
{
protected:
    window::frmmain& openLinked()
    {
        auto& w = open();
        EXPECT_TRUE(waitFor([&] { return w.launcherLinked(); }));
        // The dialog's online test passes without an echo.
        settings().bCheckInet = false;
        serve(QStringLiteral("777"), itemPage());
        // Each page takes a while, so that what the test sets off meets it on the way.
        m_market.setPieces(2, 600);
        return w;
    }
    void typeIn(window::frmmain& w, const QString& item)
    {
        ui::frmartikelinput dialog(w.loader(), &w);
        dialog.einlesen(item);
    }
    // What the launcher writes when another tool has stored an auction.
    void launcherAsksForReload()
    {
        m_launcher->setItem(QStringLiteral("TextServer"), QStringLiteral("nix"));
        m_launcher->setItem(QStringLiteral("TextServer"), QStringLiteral("QS:"));
    }
    // Runs `what` once, when the marketplace is asked for `item`.
    void whenRequested(const QString& item, std::function<void()> what)
    {
        QObject::connect(&m_market, &test::FakeMarketplace::requestReceived, &m_market,
                         [item, what, done = false](const QByteArray& raw) mutable {
                             if (!done &&
                                 raw.contains(QByteArray("item=" + item.toLatin1() + ' '))) {
                                 done = true;
                                 what();
                             }
                         });
    }
    bool isStored(const QString& item)
    {
        return stored(item, QStringLiteral("Artikelnummer")) == item;
    }
};

// A reload asked for while a typed item is on its way waits for it: the item
// is stored and shown, and the reload runs afterwards.
TEST_F(RunsTest, ReloadAskedForMeanwhileWaitsForATypedItem)
{
    struct Case
    {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"the launcher's QS:", [this] { launcherAsksForReload(); }},
        {"the main timer's reload tick",
         [] {
             WatcherState& state = watcherState();
             for (int i = 0; i < 20; ++i)
                 state.mainTimerTick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeWindow();
        ASSERT_TRUE(InitDB());
        shared().exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        addMany(2);
        auto& w = openLinked();
        ASSERT_EQ(rows(), 3);
        whenRequested(QStringLiteral("777"), c.ask);
        m_asking.messages.clear();
        typeIn(w, QStringLiteral("777"));
        EXPECT_TRUE(waitFor([&] { return isStored(QStringLiteral("777")) && rows() == 4; }))
            << qPrintable(caption());
        EXPECT_TRUE(waitFor([&] { return !w.reloadPending(); }));
        EXPECT_TRUE(m_asking.texts().isEmpty());
        EXPECT_FALSE(w.bGesperrt());
    }
}

// "Aktualisieren" pressed while a typed item is on its way starts once the
// item is in. Started at once, the item's end would give the window back in
// the middle of the run (the launcher's checks resumed, the list read, a
// reload from the launcher then ending the run), or the run's first request
// would drop the item.
TEST_F(RunsTest, RefreshCommandWaitsForATypedItem)
{
    auto& w = openLinked();
    queue(QStringLiteral("hansi"), QStringLiteral("501"), QStringLiteral("0"));
    serve(QStringLiteral("501"), itemPage());
    QStringList order;
    QObject listening;
    QObject::connect(m_launcher.get(), &dde::DdeServer::executeRequested, &listening,
                     [&](quint64, const QString& command) {
                         order.append(command + (isStored(QStringLiteral("501"))
                                                     ? QStringLiteral(" (501 in)")
                                                     : QString()));
                     });
    // The launcher asks for a reload while the run reads the queued item.
    whenRequested(QStringLiteral("501"), [this] { launcherAsksForReload(); });
    // The question stays open until the typed item is in, as a user may leave it.
    m_asking.answers = {true};
    m_asking.whileAsking = [&] { waitFor([&] { return isStored(QStringLiteral("777")); }); };
    m_asking.asked.clear();
    typeIn(w, QStringLiteral("777"));
    w.cmdaktu_Click();
    EXPECT_TRUE(waitFor([&] {
        return isStored(QStringLiteral("501")) && isStored(QStringLiteral("777")) &&
               !w.bGesperrt() && !w.reloadPending() &&
               order.contains(QStringLiteral("QL-PE (501 in)"));
    })) << qPrintable(order.join(QLatin1Char(',')));
    EXPECT_EQ(m_asking.asked,
              QStringList{
                  QStringLiteral("Es gibt 1 neue Auktion(en). Möchten Sie diese jetzt einlesen?")});
    // The launcher's checks stay paused until the run has stored its item.
    const qsizetype paused = order.indexOf(QStringLiteral("QL-PA"));
    ASSERT_GE(paused, 0);
    EXPECT_EQ(order.mid(paused),
              (QStringList{QStringLiteral("QL-PA"), QStringLiteral("QL-PE (501 in)")}));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(scalar(shared(), QStringLiteral("SELECT count(*) FROM TabMorbekuEigene")).toInt(), 0);
}

// A reload the launcher asked for during a run is left waiting when the window
// closes: it does not run against the closed database while the window waits
// for the launcher's answer to its goodbye.
TEST_F(RunsTest, ReloadLeftWaitingAtCloseStaysUnrun)
{
    store(QStringLiteral("401"));
    auto& w = openLinked();
    serve(QStringLiteral("401"), itemPage());
    w.cmdaktu_Click();
    ASSERT_TRUE(w.bGesperrt());
    launcherAsksForReload();
    ASSERT_TRUE(waitFor([&] { return w.reloadPending(); }));
    m_reported.clear();
    closeWindow();
    ASSERT_TRUE(heard(QStringLiteral("QL-Close")));
    EXPECT_TRUE(m_reported.isEmpty())
        << m_reported.front().number << ' ' << qPrintable(m_reported.front().procedure);
    EXPECT_EQ(m_market.requests().size(), 1);
}

} // namespace
