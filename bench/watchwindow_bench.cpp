// The watch window against the bare means: a view switch against its three
// queries plus a standard model, a page of rows and a remaining-time tick
// against a standard model in a table view, and a row popup against a plain menu.
#include "watcher/core/ListHelpers.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherSql.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/frmmain.h"

#include "common/db/Database.h"
#include "common/widgets/MenuAdapter.h"

#include "bench/BenchSupport.h"
#include "bench/WatcherRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

constexpr int kRows = 10000;

// Runs once, for whichever benchmark asks first, since a filter may leave out any of them. The
// folder is static so that it outlives every benchmark using the open connection.
void prepareDatabase()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::useProgramFolder(dir.path());
    // Set before the window is built, so that a lookup of the runtime directory from then on lands
    // in the temporary folder.
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    if (!InitDB())
        qFatal("database not opened");
    bench::insertWatcherRows(
        *conDB(), kRows, QDateTime::currentDateTime().addDays(2),
        [](int) { return QStringLiteral("hansi"); },
        [](int i) {
            return QStringLiteral("Taschenuhr Nr. %1 aus Silber mit Kette und Etui, läuft gut").arg(i);
        });
}

// One window shared by the benchmarks, built on the first call because widgets need the
// QApplication that main sets up. It is never deleted, so no widget is destroyed after the
// application object has gone.
window::frmmain& watchWindow()
{
    static window::frmmain* w = [] {
        prepareDatabase();
        auto* f = new window::frmmain;
        f->pBuildMenus();
        f->resize(1280, 900);
        // Both bounds count from 1 and are inclusive: 1 to 100 is a page of 100 rows.
        viewState().lErsteZeile = 1;
        viewState().lLetzteZeile = 100;
        return f;
    }();
    return *w;
}

// The same three reads as a view switch, filled into a standard model.
void bareViewSwitch(QStandardItemModel& model)
{
    const sql::View v = sql::view(All, QString(), QStringLiteral(" order by Endet asc"));
    benchmark::DoNotOptimize(sql::count(v));
    model.clear();
    db::Statement page = sql::pageStatement(v, 0, 100);
    while (page.step()) {
        QList<QStandardItem*> items;
        // The same five columns that fillModel shows, in the same order.
        for (int c :
             {sql::cBezeichnung, sql::cPreis, sql::cEndet, sql::cGebote, sql::cHoechstbieter})
            items.append(new QStandardItem(page.text(c)));
        model.appendRow(items);
    }
    // Sellers go below the auctions as rows of a single item; the model owns the items and frees
    // them at the next clear().
    db::Statement sellers = sql::sellerStatement(v);
    while (sellers.step())
        model.appendRow(new QStandardItem(sellers.text(0)));
}

// Leaves the window's list filled with the page it switched to. The row check stands after the
// loop and so costs no measured time.
void BM_ViewSwitch(benchmark::State& state)
{
    auto& w = watchWindow();
    for (auto _ : state)
        w.cmdAllelist_Click();
    // A full page of 100 records counts as 101 here.
    if (w.lZeilen() != 101)
        state.SkipWithError("short page");
}
BENCHMARK(BM_ViewSwitch)->Unit(benchmark::kMillisecond);

void BM_ViewSwitchBare(benchmark::State& state)
{
    prepareDatabase();
    QStandardItemModel model;
    for (auto _ : state)
        bareViewSwitch(model);
}
BENCHMARK(BM_ViewSwitchBare)->Unit(benchmark::kMillisecond);

// One page of records, as the list loads them.
std::vector<AuktionPtr> pageRecords()
{
    // Read once and kept; callers get a copy of the list, but its pointers lead to the same
    // records.
    static std::vector<AuktionPtr> records = [] {
        prepareDatabase();
        // read_Auktionen takes its range from the view state, which is set here too because this
        // may run before any window exists.
        viewState().lErsteZeile = 1;
        viewState().lLetzteZeile = 100;
        return read_Auktionen(All);
    }();
    return records;
}

// The records are fetched before the loop, so no query is timed. List and collection are emptied
// and refilled together, one entry in each per record, which keeps their order the same.
void BM_FillPage(benchmark::State& state)
{
    auto& w = watchWindow();
    const auto records = pageRecords();
    for (auto _ : state) {
        w.subClearListe();
        colAuktionen().clear();
        for (const AuktionPtr& r : records) {
            colAuktionen().push_back(r);
            listModel().appendRecord(r);
        }
        w.grid()->repaint();
    }
}
BENCHMARK(BM_FillPage)->Unit(benchmark::kMicrosecond);

// clear() drops the header labels along with the rows, so they are set anew at each fill. The
// model takes ownership of the appended items.
void fillModel(QStandardItemModel& model, const std::vector<AuktionPtr>& records)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("Artikelbezeichnung"), QStringLiteral("EUR"),
                                     QStringLiteral("Restzeit"), QStringLiteral("Geb."),
                                     QStringLiteral("Höchstbieter")});
    for (const AuktionPtr& r : records) {
        QList<QStandardItem*> items{new QStandardItem(r->sBezeichnung()),
                                    new QStandardItem(r->sPreis()),
                                    new QStandardItem(restzeitText(*r, nowWallClockMsecs())),
                                    new QStandardItem(QString::number(r->lGebote())),
                                    new QStandardItem(r->sHöchstbieter())};
        items[0]->setToolTip(r->sBezeichnung());
        model.appendRow(items);
    }
}

void BM_FillPageModel(benchmark::State& state)
{
    const auto records = pageRecords();
    QStandardItemModel model;
    // Declared after the model, so the view is destroyed first and never outlives what it shows.
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    for (auto _ : state) {
        fillModel(model, records);
        view.repaint();
    }
}
BENCHMARK(BM_FillPageModel)->Unit(benchmark::kMicrosecond);

// Fills the list itself, whatever an earlier benchmark left in it, and does so before the loop, so
// that only the tick is timed.
void BM_TimeTick(benchmark::State& state)
{
    auto& w = watchWindow();
    const auto records = pageRecords();
    w.subClearListe();
    colAuktionen() = records;
    for (const AuktionPtr& r : records)
        listModel().appendRecord(r);
    for (auto _ : state) {
        makeTime();
        w.grid()->repaint();
    }
}
BENCHMARK(BM_TimeTick)->Unit(benchmark::kMicrosecond);

// The counterpart of the tick: the rows stay and only their time texts are set again.
void BM_TimeTickModel(benchmark::State& state)
{
    const auto records = pageRecords();
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    fillModel(model, records);
    for (auto _ : state) {
        // Taken once per pass, so all rows are reckoned from the same moment.
        const qint64 now = nowWallClockMsecs();
        // Column 2 is the remaining time, third in the rows of fillModel; item() finds one there
        // only because fillModel ran first.
        for (int i = 0; i < int(records.size()); ++i)
            model.item(i, 2)->setText(restzeitText(*records[size_t(i)], now) + QLatin1Char(' '));
        view.repaint();
    }
}
BENCHMARK(BM_TimeTickModel)->Unit(benchmark::kMicrosecond);

// Heap held by a page of 100 rows beyond the window with its header alone.
void BM_PageMemory(benchmark::State& state)
{
    auto& w = watchWindow();
    const auto records = pageRecords();
    size_t held = 0;
    for (auto _ : state) {
        w.subClearListe();
        colAuktionen().clear();
        malloc_trim(0);
        // uordblks counts the bytes in allocated blocks. The records exist already, so the
        // difference covers what the list adds for them and not the records themselves.
        const size_t before = mallinfo2().uordblks;
        for (const AuktionPtr& r : records) {
            colAuktionen().push_back(r);
            listModel().appendRecord(r);
        }
        // Overwritten in each pass: the counter reports the last of the three.
        held = mallinfo2().uordblks - before;
    }
    state.counters["bytes"] = double(held);
}
BENCHMARK(BM_PageMemory)->Iterations(3);

void BM_RowPopup(benchmark::State& state)
{
    auto& w = watchWindow();
    // Fills the list first, so that the click on row 5 below meets a row.
    w.cmdAllelist_Click();
    for (auto _ : state) {
        // Queued before the menu opens, because the wait below ends only once something closes it.
        // The timer fires when events are processed, and activePopupWidget() is null if no popup
        // is open by then.
        QTimer::singleShot(0, [] {
            if (QWidget* m = QApplication::activePopupWidget())
                m->close();
        });
        w.labBieter_Click(5);
        // Looked up by name through its id, to have the QMenu whose visibility the wait watches.
        QMenu* menu = w.popups()->menuOf(w.popups()->idOf(QStringLiteral("keypop2")));
        w.popups()->showPopup(QStringLiteral("keypop2"), QPoint(200, 200));
        while (menu->isVisible())
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RowPopup)->Unit(benchmark::kMicrosecond);

// The menu is built once outside the loop, so a pass times only opening and closing it.
void BM_PlainMenu(benchmark::State& state)
{
    QMenu menu;
    QMenu* sort = nullptr;
    for (const char* caption :
         {"Zur Auktion", "Diese Auktion aktualisieren", "",
          "Alle beendeten Auktionen zu "
          "'Beendete Auktionen' verschieben",
          "Diese Auktion löschen", "Alle Neu/Geänderten Auktionen demarkieren",
          "Diese Auktion zu 'Beendete Auktionen' verschieben", "",
          "Bewertungen Höchstbieter anzeigen", "", "Liste sortieren....", "Legende anzeigen", "",
          "Auktion an den Holvento übergeben", "", "Auktion an den Dorvimo übergeben", "",
          "Auktion an die Tikora übergeben"}) {
        // An empty caption stands for a separator.
        if (!*caption)
            menu.addSeparator();
        else if (QLatin1String(caption) == QLatin1String("Liste sortieren...."))
            sort = menu.addMenu(QString::fromUtf8(caption));
        else
            menu.addAction(QString::fromUtf8(caption));
    }
    for (int i = 0; i < 10; ++i)
        sort->addAction(QStringLiteral("nach Bezeichnung"));
    for (auto _ : state) {
        // Holding the menu by reference works because the wait below lasts until this timer has
        // closed it, well before the menu leaves scope.
        QTimer::singleShot(0, [&] { menu.close(); });
        menu.popup(QPoint(200, 200));
        while (menu.isVisible())
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainMenu)->Unit(benchmark::kMicrosecond);

} // namespace

// QApplication rather than QCoreApplication, since the window, views and menus are widgets.
int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
