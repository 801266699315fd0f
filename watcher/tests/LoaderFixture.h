#pragma once

#include "watcher/loader/frmquellin.h"
#include "watcher/tests/WatcherDbFixture.h"

#include "testsupport/FakeMarketplace.h"

#include <QList>
#include <functional>
#include <utility>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::watcher::fakes {

// An item page of the marketplace, made from the fixture with an auction
// that has bids; each pair replaces a text of it.
QByteArray itemPage(const QList<std::pair<QString, QString>>& changes = {});
QByteArray fixturePage(const char* name);

// The watcher's database fixture with a fake marketplace behind the server
// settings and a loading driver.
class LoaderFixture : public WatcherDbFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void serve(const QString& item, const QByteArray& page);
    // Stores a watched auction of the member as the page of item_bids shows it,
    // ticked and not new; `change` adjusts it before it is stored.
    void store(const QString& item, const std::function<void(cAuktion&)>& change = {});
    // The member's auctions as the list window reads and shows them; the
    // ticked ones have their boxes ticked and become its marks.
    std::vector<AuktionPtr> showList();
    // What the refresh button does: lock the controls, hide the button, tell
    // the launcher, start the run.
    void startRefresh(const std::vector<AuktionPtr>& records);
    void startNewItems(const std::vector<qint64>& numbers);
    // Runs the event loop until the run has given the controls back `times` times.
    bool waitForEnd(int times = 1, int timeoutMs = 60000);
    // Runs the event loop until every access object the driver dropped is gone.
    bool waitForAccessObjectsGone(int timeoutMs = 60000);

    test::FakeMarketplace m_market;
    ListRecorder m_runList;
    frmquellin m_driver;
};

} // namespace velmora::watcher::fakes
