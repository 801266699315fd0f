#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/SellerWatch.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "launcher/checks/CheckWindow.h"
#include "marketplace-access/clsEbay.h"
#include "marketplace-access/tests/QuellinTest.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

constexpr int kAuctions = 200;

QByteArray itemPage()
{
    QFile f(QStringLiteral(VELMORA_PAGE_FIXTURES "/item_bids.html"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A fake marketplace answering every item with the same page, and a database
// watching 200 auctions that end long after now. The system clock runs, as in
// the program.
struct Setup
{
    Setup()
    {
        fake.setDefaultReply(itemPage());
        quellin::test::pointServersAt(fake.host(), fake.port());
        db::openSharedDatabase(database, dir.filePath(QStringLiteral("v.db")),
                               QStringLiteral("geheim-bench"));
        data::globals().sStandardUser = QStringLiteral("hansi");
        db::Transaction t(database);
        db::Statement st = database.prepare(QStringLiteral(
            "insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung, Endet, "
            "bTikora, bRedlist, bBeendet, FlagGeboten, bchecked) values ('hansi', ?, 'x', "
            "'2099-11-21 10:00:00', 0, 0, 0, 0, 0)"));
        for (int i = 1; i <= kAuctions; ++i) {
            st.bind(1, QString::number(4711000000 + i));
            st.exec();
            st.reset();
        }
        t.commit();
    }

    test::TempSuite suite;
    test::FakeMarketplace fake;
    QTemporaryDir dir;
    db::Database database;
};

// The 200 requests and parses alone: one marketplace object per request, the
// next one sent from the previous one's Finished, as the run does.
void BM_BareRequests(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        int done = 0;
        std::function<void(int)> next = [&](int i) {
            auto* e = new quellin::clsEbay;
            QObject::connect(e, &quellin::clsEbay::Finished, [&, e, i] {
                e->deleteLater();
                ++done;
                if (i < kAuctions)
                    next(i + 1);
            });
            e->GetAuktionsdaten(QString::number(4711000000 + i), true);
        };
        next(1);
        bench::spinUntil([&] { return done == kAuctions; });
    }
    state.counters["requests"] = kAuctions;
}
// The watched-auction check over the same 200 auctions: requests, parses,
// record updates and one transaction per auction on the run's connection.
void BM_WatchedAuctionCheck(benchmark::State& state)
{
    Setup s;
    data::SellerWatch sellers(s.database);
    int timerOn = 0;
    launcher::CheckWindow::Hooks hooks;
    hooks.timerOn = [&] { ++timerOn; };
    launcher::CheckWindow window(s.database, sellers, hooks);
    for (auto _ : state) {
        const int before = s.fake.requests().size();
        window.CheckQL();
        bench::spinUntil(
            [&] { return !window.qlproof() && s.fake.requests().size() - before == kAuctions; });
    }
    state.counters["requests"] = kAuctions;
}

BENCHMARK(BM_BareRequests)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WatchedAuctionCheck)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
