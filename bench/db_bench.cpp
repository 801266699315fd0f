/*
 * Times bulk inserts into TabAuktionenWatcher through the Database and Statement wrapper and
 * through the plain SQLite C API, then reads of 100-row pages by key and by OFFSET. Each benchmark
 * opens a database of its own in a temporary folder with openBench, and rows() hands the same
 * 10,000 rows to both insert paths. The page benchmarks fill the table with insertWrapper before
 * their timed loop and share readPage, so both queries must keep the same column order and the
 * same meaning for parameters 1 to 3.
 */
#include "common/db/Database.h"
#include "common/db/Schema.h"

// Must stand before the include, because SQLCipher's header declares its key functions only under
// this macro.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

using namespace velmora::db;

namespace {

const QString kPw = QStringLiteral("durmelka");
constexpr int kRows = 10000;

// insertWrapper and insertRaw both bind by these numbers, so a column added or moved here needs
// the same change in both.
const QString kInsert = QStringLiteral(
    "INSERT INTO TabAuktionenWatcher (Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", "
    "Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, StandardUser, cat0, "
    "lBewertungV, bneu, letzteAktu) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14, ?15, ?16, ?17)");

struct Row
{
    QString artikel, titel, preis, bieter, verkauf;
    QDateTime endet;
    qint64 gebote;
    bool eigene;
};

// Built on the first call and kept for the whole run, so every insert pass sees identical data.
// The modulos repeat values at different rates: row 305 gets price "5,50", bieter14, verkaeufer6,
// 25 bids and eigene true.
const std::vector<Row>& rows()
{
    static const std::vector<Row> r = [] {
        std::vector<Row> v;
        v.reserve(kRows);
        const QDateTime start(QDate(2006, 1, 1), QTime(12, 0));
        // End times rise by 97 seconds per row, so no two rows share one: row 100 ends at 14:41:40
        // on the first day. The end-time order is therefore the insert order.
        for (int i = 0; i < kRows; ++i)
            v.push_back({QString::number(4000000000LL + i),
                         QStringLiteral("Taschenuhr Nr. %1 aus Silber, läuft").arg(i),
                         QStringLiteral("%1,50").arg(i % 300), QStringLiteral("bieter%1").arg(i % 97),
                         QStringLiteral("verkaeufer%1").arg(i % 13), start.addSecs(qint64(i) * 97),
                         qint64(i % 40), i % 5 == 0});
        return v;
    }();
    return r;
}

// Aborts when the database can't be opened, since no figure taken after that would mean anything.
void openBench(Database& db, QTemporaryDir& dir)
{
    if (!openSharedDatabase(db, dir.filePath(QStringLiteral("bench.db")), kPw))
        std::abort();
}

// Empties the table between iterations, so that each one inserts into a table without rows.
void clear(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
}

// One transaction and one prepared statement serve all rows, as in insertRaw, so the two differ in
// the wrapper's own work and not in the number of commits.
void insertWrapper(Database& db)
{
    const QString user = QStringLiteral("benchuser");
    Transaction tx(db);
    Statement s = db.prepare(kInsert);
    for (const Row& r : rows()) {
        s.bind(1, r.artikel).bind(2, r.titel).bind(3, r.preis).bind(4, r.endet).bind(5, r.bieter);
        s.bind(6, QStringLiteral("---")).bind(7, QStringLiteral("1")).bind(8, QString());
        s.bind(9, r.eigene).bind(10, false).bind(11, static_cast<long long>(r.gebote));
        s.bind(12, r.verkauf).bind(13, user).bind(14, 1234).bind(15, 57).bind(16, true);
        s.bind(17, r.endet);
        s.exec();
    }
    tx.commit();
}

// The same statements through the C API, converting the same Qt values the same way.
void insertRaw(sqlite3* h)
{
    auto text = [](sqlite3_stmt* st, int i, const QString& v) {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; u is gone when the lambda returns,
        // long before the step reads them.
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    const QString user = QStringLiteral("benchuser");
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QByteArray sql = kInsert.toUtf8();
    sqlite3_stmt* st = nullptr;
    // The length counts the closing zero byte, which spares SQLite a copy of the statement text.
    sqlite3_prepare_v2(h, sql.constData(), int(sql.size()) + 1, &st, nullptr);
    for (const Row& r : rows()) {
        text(st, 1, r.artikel);
        text(st, 2, r.titel);
        text(st, 3, r.preis);
        text(st, 4, dateText(r.endet));
        text(st, 5, r.bieter);
        text(st, 6, QStringLiteral("---"));
        text(st, 7, QStringLiteral("1"));
        text(st, 8, QString());
        // True goes in as -1 and false as 0, here and for parameter 16.
        sqlite3_bind_int64(st, 9, r.eigene ? -1 : 0);
        sqlite3_bind_int64(st, 10, 0);
        sqlite3_bind_int64(st, 11, r.gebote);
        text(st, 12, r.verkauf);
        text(st, 13, user);
        sqlite3_bind_int64(st, 14, 1234);
        sqlite3_bind_int64(st, 15, 57);
        sqlite3_bind_int64(st, 16, -1);
        text(st, 17, dateText(r.endet));
        // A failed insert ends the program rather than being timed as a quick one.
        if (sqlite3_step(st) != SQLITE_DONE)
            std::abort();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_InsertWatcherRowsWrapper(benchmark::State& state)
{
    QTemporaryDir dir;
    Database db;
    openBench(db, dir);
    for (auto _ : state) {
        insertWrapper(db);
        // The delete stays outside the measured time.
        state.PauseTiming();
        clear(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertWatcherRowsRawApi(benchmark::State& state)
{
    QTemporaryDir dir;
    Database db;
    openBench(db, dir);
    for (auto _ : state) {
        // Uses the connection the wrapper opened, so key and settings are the same in both insert
        // benchmarks.
        insertRaw(db.handle());
        state.PauseTiming();
        clear(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A page of the watcher list in end-time order, found through the index on
// (StandardUser, Endet) from the key of the row before it.
const QString kPage = QStringLiteral(
    "SELECT tabid, Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", Gebote, Verkauf, "
    "FlagEigene, bneu FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 "
    "AND (Endet > ?2 OR tabid > ?3) ORDER BY Endet, tabid LIMIT 100");

// Reads the 100 rows that follow the key (endetAfter, tabidAfter); among rows with the same Endet,
// tabid decides. Every column is fetched through its typed getter, and a page of any other length
// aborts, so a wrong key can't pass as a fast read.
void readPage(Statement& s, const QString& endetAfter, qint64 tabidAfter)
{
    s.bind(1, QStringLiteral("benchuser")).bind(2, endetAfter).bind(3, static_cast<long long>(tabidAfter));
    int n = 0;
    while (s.step()) {
        benchmark::DoNotOptimize(s.number(0));
        benchmark::DoNotOptimize(s.text(1));
        benchmark::DoNotOptimize(s.text(2));
        benchmark::DoNotOptimize(s.text(3));
        benchmark::DoNotOptimize(s.date(4));
        benchmark::DoNotOptimize(s.text(5));
        benchmark::DoNotOptimize(s.number(6));
        benchmark::DoNotOptimize(s.text(7));
        benchmark::DoNotOptimize(s.flag(8));
        benchmark::DoNotOptimize(s.flag(9));
        ++n;
    }
    if (n != 100)
        std::abort();
}

// The argument is the number of rows before the page. The key lookup runs once, ahead of the loop,
// so only the page itself is timed.
void BM_WatcherPage(benchmark::State& state)
{
    QTemporaryDir dir;
    Database db;
    openBench(db, dir);
    insertWrapper(db);
    // The key of the row just before the page.
    QString endet;
    qint64 tabid = 0;
    const int offset = int(state.range(0));
    if (offset > 0) {
        Statement k = db.prepare(QStringLiteral(
            "SELECT Endet, tabid FROM TabAuktionenWatcher WHERE StandardUser = 'benchuser' "
            "ORDER BY Endet, tabid LIMIT 1 OFFSET ?1"));
        // OFFSET counts from zero: for 5000 it skips 4999 rows and returns the 5000th, the last
        // one before the page.
        k.bind(1, offset - 1);
        k.step();
        endet = k.text(0);
        tabid = k.number(1);
        k.reset();
    }
    Statement s = db.prepare(kPage);
    for (auto _ : state)
        readPage(s, endet, tabid);
}

// For comparison: the same page by OFFSET, which walks the rows before it.
void BM_WatcherPageByOffset(benchmark::State& state)
{
    QTemporaryDir dir;
    Database db;
    openBench(db, dir);
    insertWrapper(db);
    Statement s = db.prepare(QStringLiteral(
        "SELECT tabid, Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", Gebote, Verkauf, "
        "FlagEigene, bneu FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 "
        "AND (Endet > ?2 OR tabid > ?3) ORDER BY Endet, tabid LIMIT 100 OFFSET ?4"));
    // readPage sets only parameters 1 to 3, so the offset bound here has to last through all its
    // calls.
    s.bind(4, int(state.range(0)));
    for (auto _ : state)
        readPage(s, QString(), 0);
}

} // namespace

BENCHMARK(BM_InsertWatcherRowsWrapper)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertWatcherRowsRawApi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Pages at the very start and halfway through the 10,000 rows show how the cost depends on
// position.
BENCHMARK(BM_WatcherPage)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WatcherPageByOffset)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
