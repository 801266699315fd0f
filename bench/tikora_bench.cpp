// The countdown list and the clock against a standard model in a table view,
// and adding an auction by number against a bare request.
#include "countdown-clock/core/TikoraSettings.h"
#include "countdown-clock/core/frmquellin.h"
#include "countdown-clock/ui/AnalogClock.h"

#include "bench/BenchSupport.h"
#include "common/data/ReminderTable.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "controls/countdown-list/CountdownList.h"
#include "marketplace-access/clsEbay.h"
#include "testsupport/FakeMarketplace.h"

#include <QApplication>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Both the number of rows built and the factor for the items per second, so the two cannot drift
// apart.
constexpr int kRows = 500;
constexpr int kVisible = 30;

struct Row
{
    QString nr, title;
    QDateTime end;
};

// Builds the rows once and hands out the same data to every benchmark. Numbers count up from
// 4711000000, and the ends lie one minute apart from tomorrow on, so row 90 ends an hour and a
// half after row 0.
QList<Row> rows()
{
    static const QList<Row> r = [] {
        QList<Row> list;
        const QDateTime start = QDateTime::currentDateTime().addDays(1);
        for (int i = 0; i < kRows; ++i)
            list.append({QString::number(4711000000LL + i),
                         QStringLiteral("Alte Taschenuhr aus Silber Nr. %1").arg(i),
                         start.addSecs(60 * i)});
        return list;
    }();
    return r;
}

// The widget is never shown, so this is the cost of filling and not of painting.
// BM_FillStandardModel is its counterpart.
void BM_FillCountdownList(benchmark::State& state)
{
    const QList<Row> data = rows();
    controls::CountdownList list(controls::CountdownListVariant::countdownClock());
    list.resize(795, 400);
    list.subInitListe();
    for (auto _ : state) {
        // Clearing is part of the timed round and keeps the list at 500 rows instead of letting it
        // grow.
        list.subClearListe();
        for (const Row& r : data)
            list.subAddListe({r.nr, r.title, r.end, false});
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillCountdownList)->Unit(benchmark::kMicrosecond);

// Replaces the whole content of the model. clear() also drops the column headers, so they are set
// again each time, and the model takes ownership of the items appended to it.
void fillModel(QStandardItemModel& model, const QList<Row>& data)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("Artikelnr"),
                                     QStringLiteral("Artikelbezeichnung"),
                                     QStringLiteral("Datum")});
    for (const Row& r : data) {
        QList<QStandardItem*> items{
            new QStandardItem(r.nr + QStringLiteral("  ")),
            new QStandardItem(QStringLiteral(" ") + r.title),
            new QStandardItem(r.end.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))};
        items[1]->setToolTip(r.title);
        model.appendRow(items);
    }
}

void BM_FillStandardModel(benchmark::State& state)
{
    const QList<Row> data = rows();
    QStandardItemModel model;
    QTableView view;
    // The view is attached although it is never shown, so that the model's change signals have a
    // receiver as in a real program.
    view.setModel(&model);
    view.resize(795, 400);
    for (auto _ : state)
        fillModel(model, data);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillStandardModel)->Unit(benchmark::kMicrosecond);

// One second: the ended rows' colour pass over the visible rows, the marked
// auction's remaining time, the clock's hands, and painting list and clock.
void BM_SecondCountdown(benchmark::State& state)
{
    const QList<Row> data = rows().mid(0, kVisible);
    controls::CountdownList list(controls::CountdownListVariant::countdownClock());
    list.resize(795, 30 * 18 + 4);
    list.subInitListe();
    for (const Row& r : data)
        list.subAddListe({r.nr, r.title, r.end, false});
    tikora::ui::AnalogClock clock;
    clock.init_Uhr();
    // Both images are made once before the loop, so a round pays for painting and not for
    // allocating them.
    QImage listImage(list.size(), QImage::Format_ARGB32_Premultiplied);
    QImage clockImage(clock.size(), QImage::Format_ARGB32_Premultiplied);
    QTime t(12, 0, 0);
    long flip = 0;
    for (auto _ : state) {
        // addSecs wraps at midnight, so the time stays valid however many rounds are run.
        t = t.addSecs(1);
        ++flip;
        // The 30 entries are addressed by the numbers 2 to 31. The value switches between 255 and
        // 0 from round to round, so each pass asks for a change of colour.
        for (int r = 2; r <= kVisible + 1; ++r)
            list.makecolor(r, (flip & 1) ? 255 : 0);
        clock.setTime(t);
        // render() paints into the image without the widget being on a screen.
        list.render(&listImage);
        clock.render(&clockImage);
    }
}
BENCHMARK(BM_SecondCountdown)->Unit(benchmark::kMicrosecond);

// The model's counterpart to BM_SecondCountdown: one changed text in each of 30 rows, then one
// painting of the view.
void BM_SecondStandardModel(benchmark::State& state)
{
    const QList<Row> data = rows().mid(0, kVisible);
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(795, 30 * 18 + 30);
    fillModel(model, data);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // The row number stands in the middle and the tick at the end: row 7 at tick 65 gives
        // "00:07:05". The text differs from the one before in each round, so no update is a repeat
        // of the same value.
        for (int r = 0; r < kVisible; ++r)
            model.item(r, 2)->setText(QStringLiteral("00:%1:%2")
                                          .arg(r, 2, 10, QLatin1Char('0'))
                                          .arg(tick % 60, 2, 10, QLatin1Char('0')));
        view.render(&image);
    }
}
BENCHMARK(BM_SecondStandardModel)->Unit(benchmark::kMicrosecond);

// A program folder with a database of 500 reminder rows and a fake marketplace.
struct World
{
    QTemporaryDir dir;
    test::FakeMarketplace market;
};

// Prepared on the first call and shared by the benchmarks after it. The object is never deleted,
// so its folder and server stay usable until the process ends. The steps build on each other:
// folder, settings, database, replies, rows.
World& world()
{
    static World* w = [] {
        auto* w = new World;
        bench::useProgramFolder(w->dir.path());
        tikora::fnGetPfadeFaktorFromINI();
        // Nothing after this point works without the database, so the whole run is aborted.
        if (!db::InitDB())
            qFatal("database not opened");
        w->market.serveAllRoles();
        // Two-digit years from 30 on read as 19xx: 29 keeps the auction running.
        w->market.setDefaultReply(test::fixturePage(
            QStringLiteral(VELMORA_SOURCE_DIR "/marketplace-access/tests/fixtures/item_bids.html"),
            {{QStringLiteral("20.11.05 18:30:00 MESZ"), QStringLiteral("20.11.29 18:30:00 MEZ")}}));
        db::Database& d = *db::sharedConnection();
        // One transaction around all 500 inserts, so the database commits once and not for each
        // row.
        db::Transaction tx(d);
        db::Statement st = d.prepare(QStringLiteral(
            "insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, Erinnerung1, "
            "Erinnerung2, Erinnerung3, Popup, Message, FlagE1, FlagE2, FlagE3) values ('hansi', "
            "?, ?, ?, ?, '1970-11-19 21:15:00', '1970-11-19 21:15:00', 0, -1, -1, 0, 0)"));
        for (const Row& r : rows()) {
            // Bind positions count from 1, while the columns read in BM_BareSqlAndModel count from
            // 0. The fourth value is the first reminder, one hour before the end of the auction.
            st.bind(1, r.nr).bind(2, r.title).bind(3, db::dateText(r.end));
            st.bind(4, db::dateText(r.end.addSecs(-3600)));
            st.exec();
        }
        tx.commit();
        return w;
    }();
    return *w;
}

void BM_ReadAndFill(benchmark::State& state)
{
    // Called before the loop, so preparing the database is not timed.
    world();
    controls::CountdownList list(controls::CountdownListVariant::countdownClock());
    list.resize(795, 400);
    list.subInitListe();
    data::ReminderTable table;
    for (auto _ : state) {
        // Reading the table and filling the list are timed together, as in BM_BareSqlAndModel.
        const data::ClockList records = table.read_AuktionenTikora();
        list.subClearListe();
        for (const auto& a : records)
            list.subAddListe(
                {a->sArtikelnummer(), a->sBezeichnung(), a->dEndet(), a->bEbaycancel()});
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadAndFill)->Unit(benchmark::kMillisecond);

void BM_BareSqlAndModel(benchmark::State& state)
{
    world();
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    for (auto _ : state) {
        QList<Row> data;
        // The statement is prepared anew in every round. It fetches eleven columns although only
        // three reach the model, so the floor also pays for selecting the others.
        db::Statement st = db::sharedConnection()->prepare(QStringLiteral(
            "select Artikelnummer, Bezeichnung, Endet, Erinnerung1, Erinnerung2, Erinnerung3, "
            "FlagE1, FlagE2, FlagE3, Popup, Message from TabTikora where StandardUser = ? "
            "order by Endet"));
        // The user name under which world() stored the rows.
        st.bind(1, QStringLiteral("hansi"));
        while (st.step())
            data.append({st.text(0), st.text(1), st.date(2)});
        fillModel(model, data);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareSqlAndModel)->Unit(benchmark::kMillisecond);

void BM_BareRequest(benchmark::State& state)
{
    world();
    for (auto _ : state) {
        // Every round uses a new object. It is handed to deleteLater because Finished may have
        // been emitted from one of its own calls that is still on the stack.
        auto* e = new quellin::clsEbay;
        bool finished = false;
        QObject::connect(e, &quellin::clsEbay::Finished, [&finished] { finished = true; });
        e->GetAuktionsdaten(QStringLiteral("4711000001"), false);
        bench::spinUntil([&] { return finished; });
        e->deleteLater();
    }
}
// Most of the round is spent waiting for an answer, which CPU time would not show.
BENCHMARK(BM_BareRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

// A loading form that shows nothing; done turns true when the list would be rebuilt.
tikora::LoadView quietView(bool& done, float& max)
{
    // The callbacks keep references to done and max, so both must outlive the loader that gets
    // this view. progressMax gives back what setProgressMax stored last, starting from the
    // caller's own value.
    tikora::LoadView v;
    v.setProgressVisible = [](bool) {};
    v.setProgressValue = [](float) {};
    v.progressMax = [&max] { return max; };
    v.setProgressMax = [&max](float m) { max = m; };
    v.setStatus = [](const QString&) {};
    v.resetCursor = [] {};
    v.refreshListe = [&done] { done = true; };
    v.critical = [](const QString&) {};
    return v;
}

// Removes the added auction from both tables, since the loader stores it in the first and copies
// it to the second. Each round then starts without rows left by the one before.
void forgetAdded()
{
    db::sharedConnection()->exec(
        QStringLiteral("delete from TabAuktionenWatcher where Artikelnummer = '4711000001';"
                       "delete from TabTikora where Artikelnummer = '4711000001';"));
}

// The loading form's whole road: request, parse, store the watcher row, copy
// it into the reminder table; the stored rows go again after each round.
void BM_AddByNumber(benchmark::State& state)
{
    world();
    float max = 100;
    bool done = false;
    tikora::frmquellin loader(quietView(done, max));
    for (auto _ : state) {
        // Must be reset before the load, or spinUntil would return at once with the flag of the
        // last round.
        done = false;
        loader.LadeneueAuktionen(QStringLiteral("4711000001"));
        bench::spinUntil([&] { return done; });
        // The deletion is needed between rounds but is not part of adding an auction, so the clock
        // stands still meanwhile.
        state.PauseTiming();
        forgetAdded();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddByNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of that road: the request through the loading form with
// nothing stored, and the store alone with the page's values handed over as
// the access object's event hands them.
struct StoreNothing : tikora::frmquellin
{
    using frmquellin::frmquellin;
    // Leaves out what the base class does with a loaded page. BM_AddRequestPart still waits for
    // refreshListe, so that call must not depend on this method.
    void auctionLoaded(const itemload::ItemPage&) override {}
};

void BM_AddRequestPart(benchmark::State& state)
{
    world();
    float max = 100;
    bool done = false;
    StoreNothing loader(quietView(done, max));
    for (auto _ : state) {
        done = false;
        // No rows have to be removed after the round, since the override stores nothing.
        loader.LadeneueAuktionen(QStringLiteral("4711000001"));
        bench::spinUntil([&] { return done; });
    }
}
BENCHMARK(BM_AddRequestPart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddStorePart(benchmark::State& state)
{
    world();
    float max = 100;
    bool done = false;
    tikora::frmquellin loader(quietView(done, max));
    // One real load first, so the form knows its item number.
    loader.LadeneueAuktionen(QStringLiteral("4711000001"));
    // The load has to be finished before its rows are removed, otherwise they could be written
    // after the deletion.
    bench::spinUntil([&] { return done; });
    forgetAdded();
    const quellin::Kategorien categories{};
    for (auto _ : state) {
        // No event loop runs between this call and the deletion, so the time covers just what the
        // call does before it returns. The end date is the one world() puts into the served page.
        loader.clsQuellinBewertungen_Auktionsdaten(
            QStringLiteral("Alte Taschenuhr aus Silber"), QStringLiteral("EUR 12,50"),
            QStringLiteral("20.11.29 18:30:00 MEZ"), 3, QStringLiteral("uhrenhandel"), 12,
            QStringLiteral("sammler"), 5, QStringLiteral("---"), QStringLiteral("---"),
            QStringLiteral("1"), categories, false);
        state.PauseTiming();
        forgetAdded();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddStorePart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Lists, views and the clock are widgets, which need a QApplication and not just a
    // QCoreApplication.
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
