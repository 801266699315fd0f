// A refresh run over 200 marked auctions against the fake marketplace on
// loopback, beside the same 200 page requests and parses without the driver.
#include "watcher/core/ListHelpers.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"
#include "watcher/loader/frmquellin.h"

#include "common/db/Database.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/FakeMarketplace.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

constexpr int kAuctions = 200;

// The list window as far as a run needs it: it locks and unlocks the
// controls when asked and counts the runs that gave them back.
struct BenchList
{
    BenchList()
    {
        QObject::connect(&watcherState(), &WatcherState::enableAllRequested, &context,
                         [this](bool flag) {
                             watcherState().setLocked(!flag);
                             if (flag)
                                 ++ends;
                         });
    }

    QObject context;
    int ends = 0;
};

struct World
{
    QTemporaryDir dir;
    test::FakeMarketplace market;
    BenchList list;
    QStringList items;
};

World& world()
{
    static World* w = [] {
        auto* w = new World;
        bench::useProgramFolder(w->dir.path());
        if (!InitDB())
            qFatal("database not opened");
        w->market.serveAllRoles();
        QFile page(QStringLiteral(VELMORA_SOURCE_DIR "/marketplace-access/tests/fixtures/"
                                                     "item_bids.html"));
        page.open(QIODevice::ReadOnly);
        w->market.setDefaultReply(page.readAll());
        for (int i = 0; i < kAuctions; ++i) {
            cAuktion a;
            a.setsArtikelnummer(QString::number(4711000000LL + i));
            a.setsPreis(QStringLiteral("12,50"));
            a.setlGebote(3);
            a.setsHöchstbieter(QStringLiteral("hans_bieter"));
            a.setsverkauf(QStringLiteral("vera_verkauf"));
            a.setdEndet(QDateTime::currentDateTime().addDays(30));
            save_Auktion(a, false);
            w->items.append(a.sArtikelnummer());
        }
        viewState().lLetzteZeile = kAuctions;
        const std::vector<AuktionPtr> shown = read_Auktionen(All);
        if (shown.size() != size_t(kAuctions))
            qFatal("auctions not read");
        // Every row ticked, as the run follows the marks.
        for (const AuktionPtr& a : shown)
            listModel().addMark(QStringLiteral("S3") + QString::number(a->ID()), a);
        return w;
    }();
    return *w;
}

// The same pages requested and parsed one after the other, each through a
// fresh access object, with nothing done with the results.
void BM_BareRequests(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        for (const QString& item : w.items) {
            auto* e = new quellin::clsEbay;
            bool finished = false;
            QObject::connect(e, &quellin::clsEbay::Finished, [&finished] { finished = true; });
            e->GetAuktionsdaten(item, true);
            bench::spinUntil([&] { return finished; });
            e->deleteLater();
        }
    }
    state.SetItemsProcessed(state.iterations() * kAuctions);
}
BENCHMARK(BM_BareRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

// The driver's refresh run over the 200 marked auctions: compare, store,
// update the rows, move on at each completion.
void BM_RefreshRun(benchmark::State& state)
{
    World& w = world();
    frmquellin driver;
    for (auto _ : state) {
        const int ends = w.list.ends;
        watcherState().enableControls(false);
        watcherState().setRefreshButtonVisible(false);
        driver.ReadAktAuktion(colMarkiert());
        bench::spinUntil([&] { return w.list.ends > ends; });
    }
    state.SetItemsProcessed(state.iterations() * kAuctions);
}
BENCHMARK(BM_RefreshRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
