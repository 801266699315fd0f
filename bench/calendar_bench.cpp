// Dorvimo: the hour counts of a seven-day view over 5,000 flagged auctions
// against one bare grouped query returning the same counts (and the per-cell
// count queries for comparison); the month picker's day marks at 500, 5,000
// and 50,000 auctions against one bare grouped query of the shown days.
#include "calendar/core/CalendarStore.h"
#include "calendar/core/DorvimoSettings.h"
#include "calendar/controls/tCal.h"
#include "calendar/ui/frmmain.h"

#include "common/db/Database.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "testsupport/TempSuite.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace velmora;

namespace {

// A Monday; the seven-day view runs from here to the end of Sunday, 20 December.
const QDate kFirst(2026, 12, 14);
// The first cell of the month picker showing December 2026.
const QDate kMonthGrid(2026, 11, 30);

// The database object is declared after the suite, so it is destroyed before the temporary program
// folder.
struct World
{
    test::TempSuite suite;
    db::Database db;

    World()
    {
        // The file has to exist before the settings are read from it below. Its member name
        // matches the one under which the rows in view are stored.
        suite.writeFile(QStringLiteral("bin/config.ini"),
                        "[Main]\r\nDatabase=shared.db\r\n[User]\r\nUsername=hansi\r\n");
        db::openSharedDatabase(db, suite.programDir() + QStringLiteral("/shared.db"),
                               db::databasePassword());
        calendar::fnGetPfadeFaktorFromINI();
        db::Transaction t(db);
        db::Statement st = db.prepare(QStringLiteral(
            "INSERT INTO TabAuktionenWatcher (Artikelnummer, Bezeichnung, Endet, Verkauf, "
            "StandardUser, bKalender, bebaycancel, letzteAktu) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
        // 5,000 flagged auctions in the seven days, as many around them: before,
        // after, unflagged and of another member.
        for (int i = 0; i < 10000; ++i) {
            // Even i fall in the view, 5,000 in all, spread over its days in turn. Odd i land
            // three days before the first day (11 December) or nine days after it (23 December),
            // so a query without a proper date range would count too many.
            const bool inView = i % 2 == 0;
            const int day = inView ? (i / 2) % 7 : (i % 4 == 1 ? -3 : 9);
            // For i = 16 this gives day 1 and 16:28:16, so 15 December 2026. An even i always
            // yields an even hour, so the rows in view share 84 of the 168 cells, about 60 in
            // each, and the other cells stay empty.
            const QDateTime end(kFirst.addDays(day), QTime((i * 7) % 24, (i * 13) % 60, i % 60));
            // In the view, i divisible by 10 gives the member's own sales, 1,000 of the 5,000.
            // Another member's rows and unflagged rows occur only outside it, so the expected
            // total in the view stays 5,000.
            st.bind(1, QString::number(4700000000LL + i))
                .bind(2, QStringLiteral("Titel %1").arg(i))
                .bind(3, end)
                .bind(4, i % 5 == 0 ? QStringLiteral("hansi") : QStringLiteral("verk%1").arg(i % 97))
                .bind(5, i % 11 == 3 && !inView ? QStringLiteral("otto") : QStringLiteral("hansi"))
                .bind(6, inView || i % 3 == 0)
                .bind(7, end.addDays(-2));
            st.exec();
        }
        t.commit();
    }
};

World& world()
{
    // Filled at the first call and then kept, so the benchmarks on the seven days share one set of
    // rows. Each calls it before its timed loop.
    static World w;
    return w;
}

void BM_HourCells_Store(benchmark::State& state)
{
    calendar::CalendarStore store(world().db);
    int total = 0;
    for (auto _ : state) {
        const calendar::HourGrid g = store.read_AnzahlStunden(kFirst, 7);
        // Reset in each pass, so the counter shows the auctions of one pass and can be compared
        // with that of the two SQL forms below.
        total = 0;
        for (const auto& day : g)
            for (const auto& c : day)
                total += c.total();
        benchmark::DoNotOptimize(total);
    }
    state.counters["auctions"] = total;
}

void BM_HourCells_BareGroupedSql(benchmark::State& state)
{
    db::Database& db = world().db;
    const QDateTime from(kFirst, QTime(0, 0));
    // The end is exclusive: midnight of 21 December belongs to the next week. The queries test
    // "Endet >= from" and "Endet < to" accordingly.
    const QDateTime to(kFirst.addDays(7), QTime(0, 0));
    int total = 0;
    for (auto _ : state) {
        // The first 13 characters of a date such as 2026-12-15 16:28:16 are the day and the hour,
        // so each group is one cell. Cells without auctions produce no row. The statement is
        // prepared within each pass, so that cost is included.
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT substr(Endet, 1, 13), sum(CASE WHEN Verkauf = ?1 COLLATE BINARY THEN 1 ELSE 0 "
            "END), count(*) FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 AND "
            "Endet < ?3 AND bKalender <> 0 GROUP BY 1"));
        st.bind(1, QStringLiteral("hansi")).bind(2, from).bind(3, to);
        total = 0;
        while (st.step())
            total += int(st.number(2));
        benchmark::DoNotOptimize(total);
    }
    state.counters["auctions"] = total;
}

// The literal form: one count query per cell.
void BM_HourCells_PerCellQueries(benchmark::State& state)
{
    db::Database& db = world().db;
    int total = 0;
    for (auto _ : state) {
        // Prepared once per pass and then run 168 times with new bounds.
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT count(*) FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 "
            "AND Endet < ?3 AND bKalender <> 0"));
        total = 0;
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h) {
                const QDateTime from(kFirst.addDays(d), QTime(h, 0));
                // Each cell takes the hour from its start up to but not including the next, so an
                // auction ending exactly at 17:00:00 counts in the 17 o'clock cell alone.
                st.bind(1, QStringLiteral("hansi")).bind(2, from).bind(3, from.addSecs(3600));
                if (st.step())
                    total += int(st.number(0));
                // SQLite refuses new values for a statement that has been stepped and not reset,
                // so this has to come before the next cell's bind.
                st.reset();
            }
        benchmark::DoNotOptimize(total);
    }
    state.counters["auctions"] = total;
}

// The seven-day view laid out and filled by the window, then its 168 cells painted once.
void BM_SevenDayView_Window(benchmark::State& state)
{
    // Called for its effect alone: the program folder, its configuration and the filled database
    // must exist before the window loads.
    world();
    calendar::ui::frmmain win;
    win.resize(1100, 780);
    win.Form_Load();
    win.show();
    calendar::settings().lAnsicht = 3;
    win.tCal1()->rowselect = 7;
    win.tCal1()->setValue(QDateTime(kFirst, QTime(12, 0)));
    // The fill continues in the event loop. Draining it here keeps the first fill out of the
    // measurement.
    while (win.filling())
        QCoreApplication::processEvents();
    // Taken after the window has been sized and shown, so the image has the size that the
    // container really received.
    QImage image(win.PicCalContainer()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        win.pongo_cal(win.tCal1()->Value());
        win.FillCalendar();
        // Rendering waits until the fill has ended; otherwise the cells could be painted before
        // their counts had arrived.
        while (win.filling())
            QCoreApplication::processEvents();
        win.PicCalContainer()->render(&image);
    }
    state.counters["auctions"] = double(win.store().colKalenderAuktionen().size());
}

// The same rows read by bare SQL and 168 cells painted with their texts.
void BM_SevenDayView_BareSqlAndPaint(benchmark::State& state)
{
    db::Database& db = world().db;
    QImage image(1100, 470, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT Endet, Verkauf, Artikelnummer, Bezeichnung, Sofortkaufen, bebaycancel, "
            "letzteAktu FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 AND "
            "Endet < ?3 AND bKalender <> 0 ORDER BY Endet"));
        st.bind(1, QStringLiteral("hansi"))
            .bind(2, QDateTime(kFirst, QTime(0, 0)))
            .bind(3, QDateTime(kFirst.addDays(7), QTime(0, 0)));
        // Cleared for each pass, as the counts are added up row by row below.
        int counts[7][24] = {};
        rows = 0;
        while (st.step()) {
            const QDateTime end = st.date(0);
            // Each column is fetched although its value is not used, so the cost of reading it is
            // counted as part of the pass.
            benchmark::DoNotOptimize(st.text(1));
            benchmark::DoNotOptimize(st.text(2));
            benchmark::DoNotOptimize(st.text(3));
            benchmark::DoNotOptimize(st.text(4));
            benchmark::DoNotOptimize(st.flag(5));
            benchmark::DoNotOptimize(st.date(6));
            // The query's date range keeps the first index between 0 and 6; widening that range
            // without the array would write outside it. An end on 15 December at 16:28 adds to
            // counts[1][16].
            ++counts[kFirst.daysTo(end.date())][end.time().hour()];
            ++rows;
        }
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(64, 64, 64));
        for (int d = 0; d < 7; ++d)
            for (int h = 0; h < 24; ++h) {
                // The last cell, d = 6 and h = 23, starts at 982, 446 and reaches 1097, 463, so
                // all 168 cells fit the 1100 by 470 image.
                const QRect r(d * 157 + 40, 32 + h * 18, 115, 17);
                p.fillRect(r, Qt::white);
                p.drawText(r, Qt::AlignCenter,
                           QStringLiteral("%1 ( %2 / %3 )").arg(counts[d][h]).arg(0).arg(counts[d][h]));
            }
    }
    state.counters["auctions"] = rows;
}

// The member's flagged auctions spread evenly over 90 days from four weeks
// before the month picker's grid (about half of them inside its 42 days).
// A database file of its own, beside the program folder of the other benchmarks.
struct MonthWorld
{
    // Declared before the database so that the folder is removed after it.
    QTemporaryDir dir;
    db::Database db;

    explicit MonthWorld(int auctions)
    {
        db::openSharedDatabase(db, dir.filePath(QStringLiteral("month.db")),
                               QStringLiteral("geheim-bench"));
        db::Transaction t(db);
        db::Statement st = db.prepare(QStringLiteral(
            "INSERT INTO TabAuktionenWatcher (Artikelnummer, Bezeichnung, Endet, Verkauf, "
            "StandardUser, bKalender, bebaycancel, letzteAktu) VALUES (?, 'x', ?, ?, 'hansi', -1, "
            "0, ?)"));
        const QDateTime from(kMonthGrid.addDays(-28), QTime(0, 0));
        // Whole seconds between two ends: 7,776,000 divided by the number of auctions, so 15,552
        // for 500, 1,555 for 5,000 and 155 for 50,000. The number must not be zero. With 500
        // auctions, i from 156 to 388 fall inside the 42 days, which makes 233.
        const qint64 step = 90LL * 86400 / auctions;
        for (int i = 0; i < auctions; ++i) {
            const QDateTime end = from.addSecs(step * i + i % 60);
            st.bind(1, QString::number(4800000000LL + i))
                .bind(2, end)
                .bind(3,
                      i % 5 == 0 ? QStringLiteral("hansi") : QStringLiteral("verk%1").arg(i % 97))
                .bind(4, end.addDays(-2));
            st.exec();
            st.reset();
        }
        t.commit();
    }
};

MonthWorld& monthWorld(int auctions)
{
    static std::map<int, std::unique_ptr<MonthWorld>> worlds;
    // For a new size the map inserts a null pointer, which marks the world as not yet built. The
    // reference points into the map, so the assignment below stores the new world there for later
    // calls with that size.
    auto& w = worlds[auctions];
    if (!w)
        w = std::make_unique<MonthWorld>(auctions);
    // Set at each call and not only on building, because the settings are shared by the benchmarks
    // of this process. The rows above are stored under this name.
    calendar::settings().StandardUser = QStringLiteral("hansi");
    return *w;
}

// The month picker marking December 2026 through the calendar store, wired as
// the window wires it.
void BM_MonthPicker_MakeRed(benchmark::State& state)
{
    MonthWorld& w = monthWorld(int(state.range(0)));
    calendar::CalendarStore store(w.db);
    calendar::tCal pick;
    // The callback holds the store by reference. The store is declared before the picker, so it
    // outlives it.
    pick.setCounter(
        [&](const QDate& first, int days) { return store.read_AnzahlTage(first, days); });
    pick.setYield([] {});
    pick.setValue(QDateTime(kFirst, QTime(12, 0)));
    for (auto _ : state)
        pick.makeRed();
    long marked = 0;
    // Reads the marks back from the cells: the text of each tip before its first space is taken as
    // the count. toLong() gives 0 for text that is no number, so a cell without a count adds
    // nothing.
    for (int k = 0; k < calendar::tCal::kCells; ++k)
        marked += pick.cell(k).tip.section(QLatin1Char(' '), 0, 0).toLong();
    state.counters["auctions"] = double(marked);
}

// One grouped count of the 42 shown days, kept prepared.
void BM_MonthPicker_BareGroupedSql(benchmark::State& state)
{
    MonthWorld& w = monthWorld(int(state.range(0)));
    // Prepared before the loop, unlike the hour queries above, so a pass covers only binding,
    // running and reading. The first 10 characters of a date are its day, which makes one group
    // per day.
    db::Statement st = w.db.prepare(QStringLiteral(
        "SELECT substr(Endet, 1, 10), count(*) FROM TabAuktionenWatcher WHERE StandardUser = ?1 "
        "AND Endet >= ?2 AND Endet < ?3 AND bKalender <> 0 GROUP BY 1"));
    long total = 0;
    for (auto _ : state) {
        st.bind(1, QStringLiteral("hansi"))
            .bind(2, QDateTime(kMonthGrid, QTime(0, 0)))
            .bind(3, QDateTime(kMonthGrid.addDays(42), QTime(0, 0)));
        total = 0;
        while (st.step())
            total += long(st.number(1));
        // Returns the statement to its start, so that the next pass may bind and run it again.
        st.reset();
        benchmark::DoNotOptimize(total);
    }
    state.counters["auctions"] = double(total);
}

// The literal form: one count query per shown day.
void BM_MonthPicker_PerDayQueries(benchmark::State& state)
{
    MonthWorld& w = monthWorld(int(state.range(0)));
    db::Statement st = w.db.prepare(QStringLiteral(
        "SELECT count(*) FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 "
        "AND Endet < ?3 AND bKalender <> 0"));
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (int k = 0; k < calendar::tCal::kCells; ++k) {
            // Each day runs from midnight up to but not including the next midnight, so
            // neighbouring cells neither share an auction nor leave one out.
            const QDateTime from(kMonthGrid.addDays(k), QTime(0, 0));
            st.bind(1, QStringLiteral("hansi")).bind(2, from).bind(3, from.addDays(1));
            if (st.step())
                total += long(st.number(0));
            st.reset();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["auctions"] = double(total);
}

} // namespace

// Benchmarks run in the order in which they are registered, so in a full run this one is the first
// to call world() and so fills the shared rows.
BENCHMARK(BM_SevenDayView_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenDayView_BareSqlAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourCells_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourCells_BareGroupedSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourCells_PerCellQueries)->Unit(benchmark::kMicrosecond);
// The argument reaches the benchmark as state.range(0) and selects the database of that many
// auctions. The three month benchmarks use the same sizes, so each database is built once and
// their counters can be compared size by size.
BENCHMARK(BM_MonthPicker_MakeRed)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthPicker_BareGroupedSql)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthPicker_PerDayQueries)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
