/*
 * Checks two edges of the loader: rows whose item number cannot be asked for, and a typed number
 * loaded while the refresh button is showing or hidden. Both start from stored or served items,
 * wait for the end of the run and then compare caption, requests and reloads. In the first test
 * the recorded ends add up over the rounds, so each round waits for its own.
 */
#include "watcher/tests/LoaderFixture.h"

#include "watcher/core/ViewState.h"

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class LoaderSkipTest : public LoaderFixture
{
};

} // namespace

// A skipped row costs no request and brings no message. Its note in the caption is soon replaced
// by the closing text, except when the bad number is the last one: then the note remains.
TEST_F(LoaderSkipTest, RefreshSkipsRowsWhoseNumberTheMarketplaceCannotBeAskedFor)
{
    // A bad number first, in the middle and last: each is passed over and the run ends once.
    const struct
    {
        const char* name;
        QStringList items;
        int requests;
        QString caption;
    } cases[] = {
        {"first",
         {QStringLiteral("12 34"), QStringLiteral("911")},
         1,
         QStringLiteral("Ausgewählte Auktionen wurden aktualisiert")},
        {"middle",
         {QStringLiteral("921"), QStringLiteral("../../x"), QStringLiteral("922")},
         2,
         QStringLiteral("Ausgewählte Auktionen wurden aktualisiert")},
        {"last",
         {QStringLiteral("931"), QStringLiteral("9 31")},
         1,
         QStringLiteral("Info: Auktion ohne gültige Artikelnummer übersprungen: \"9 31\"")},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        for (const QString& item : c.items) {
            store(item);
            serve(item, itemPage());
        }
        std::vector<AuktionPtr> records;
        // The list still holds the rows of earlier rounds, so only this round's records are picked
        // out and marked.
        for (const AuktionPtr& a : showList()) {
            if (c.items.contains(a->sArtikelnummer()))
                records.push_back(a);
        }
        ASSERT_EQ(records.size(), size_t(c.items.size()));
        ListRecorder::mark(records);
        const int before = int(m_market.requests().size());
        startRefresh(records);
        ASSERT_TRUE(waitForEnd(round));
        ASSERT_TRUE(waitForAccessObjectsGone());
        EXPECT_EQ(m_runList.count(QStringLiteral("enableall(True)")), round);
        EXPECT_EQ(int(m_market.requests().size()) - before, c.requests);
        EXPECT_EQ(watcherState().caption(), c.caption);
        EXPECT_TRUE(m_desktop.messages.isEmpty());
    }
}

// The visible button decides how the load closes: the auction is stored and the list reloaded, but
// the caption stays untouched. With the button hidden, the closing text is set.
TEST_F(LoaderSkipTest, TypedNumberWithTheRefreshButtonShowingOnlyGivesTheListBack)
{
    serve(QStringLiteral("941"), itemPage());
    watcherState().setRefreshButtonVisible(true);
    watcherState().setCaption(QStringLiteral("vorher"));
    m_driver.LadeneueAuktionen(QStringLiteral("941"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(watcherState().caption(), QStringLiteral("vorher"));
    EXPECT_EQ(m_runList.reloads, QList<int>{0}); // setallBack reads the view anew
    EXPECT_EQ(stored(QStringLiteral("941"), QStringLiteral("Preis")), QStringLiteral("12,50"));

    // While a run holds the button hidden, the load still reports and reloads.
    m_runList.calls.clear();
    serve(QStringLiteral("942"), itemPage());
    watcherState().setRefreshButtonVisible(false);
    m_driver.LadeneueAuktionen(QStringLiteral("942"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(watcherState().caption(), QStringLiteral("Neue Auktionen wurden eingelesen"));
}
