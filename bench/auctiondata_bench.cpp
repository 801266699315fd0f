// Reading 1,000 watched auctions into records and writing each back, against
// the same statements run through the raw SQLite API with plain variables.
#include "common/db/Database.h"
#include "common/data/Globals.h"
#include "common/db/Schema.h"
#include "common/data/WatcherTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace velmora;

constexpr int kRows = 1000;

// Members are destroyed in reverse order, so the database object goes before the temporary folder
// that holds its file.
struct BenchDb
{
    QTemporaryDir dir;
    db::Database db;

    BenchDb()
    {
        // The name must agree with the 'hansi' that the insert below stores and that the raw
        // benchmark binds. With another name the two benchmarks would not work on the same rows.
        data::globals().sStandardUser = QStringLiteral("hansi");
        data::useLauncherStandardUser();
        // Without an open database neither benchmark has anything to measure, so the process ends
        // here.
        if (!db::openSharedDatabase(db, dir.filePath(QStringLiteral("bench.db")),
                                    QStringLiteral("bench")))
            std::abort();
        db::Transaction tx(db);
        db::Statement st = db.prepare(QStringLiteral(
            "insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung, Preis, "
            "Endet, \"Höchstbieter\", Sofortkaufen, Menge, Verkauf, Gebote, lBewertungK, "
            "lBewertungV, bBeendet, FlagGeboten, bchecked, bRedlist) values ('hansi', ?, "
            "'Ein Artikel mit Titel', '12,50', '2005-11-20 20:15:37', 'otto', '---', '1', 'grete', "
            "3, 15, 250, 0, 0, 0, 0)"));
        // The numbers run from 7000000000 to 7000000999. They exceed 32 bits, hence the LL, and
        // are bound as text. Each is distinct, so an update by member and item number meets
        // exactly one of these rows.
        for (int i = 0; i < kRows; ++i) {
            st.bind(1, QString::number(7000000000LL + i));
            st.exec();
        }
        tx.commit();
    }
};

BenchDb& benchDb()
{
    // Built at the first call and then shared, so both benchmarks work on the same rows. Both call
    // this before their timed loop, which keeps the 1,000 inserts out of the results.
    static BenchDb b;
    return b;
}

void BM_RecordLayerReadAndWriteBack(benchmark::State& state)
{
    BenchDb& b = benchDb();
    data::WatcherTable table(b.db);
    for (auto _ : state) {
        // One transaction spans the read and all write-backs of a pass. Without it SQLite would
        // commit each update by itself, and the commits would outweigh the work being compared.
        // The raw benchmark draws the same boundary.
        db::Transaction tx(b.db);
        const data::AuctionList list = table.read_Auktionen();
        for (const auto& a : list)
            table.save_Auktion(*a, true);
        tx.commit();
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_RecordLayerReadAndWriteBack)->Unit(benchmark::kMillisecond);

struct RawRow
{
    std::string nr, preis, hoechst, sofort, menge, endet, verkauf;
    long long gebote, bewK, bewV, beendet, geboten, checked;
};

std::string col(sqlite3_stmt* st, int c)
{
    // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built from one,
    // so NULL becomes an empty string. The copy is needed because the pointer holds only until the
    // statement moves on or is finalized.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? std::string(t) : std::string();
}

void BM_RawStatements(benchmark::State& state)
{
    BenchDb& b = benchDb();
    sqlite3* h = b.db.handle();
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* upd = nullptr;
    // Zero-based positions in the result of "select *", so they follow the column order of the
    // table. A column added or moved ahead of them shifts the values without an error; change
    // these numbers together with the schema.
    const int cNr = 1, cPreis = 3, cEndet = 4, cHoechst = 5, cSofort = 6, cMenge = 7, cGebote = 11,
              cVerkauf = 12, cBewV = 19, cBewK = 20, cBeendet = 22, cGeboten = 10, cChecked = 25;
    for (auto _ : state) {
        db::Transaction tx(b.db);
        std::vector<RawRow> rows;
        sqlite3_prepare_v2(h,
                           "select * from TabAuktionenWatcher where StandardUser = ? and bRedlist = 0",
                           -1, &sel, nullptr);
        // The length -1 makes SQLite read up to the terminating zero. SQLITE_STATIC skips the
        // copy, which a literal allows because it lives as long as the program.
        sqlite3_bind_text(sel, 1, "hansi", -1, SQLITE_STATIC);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            rows.push_back({col(sel, cNr), col(sel, cPreis), col(sel, cHoechst), col(sel, cSofort),
                            col(sel, cMenge), col(sel, cEndet), col(sel, cVerkauf),
                            sqlite3_column_int64(sel, cGebote), sqlite3_column_int64(sel, cBewK),
                            sqlite3_column_int64(sel, cBewV), sqlite3_column_int64(sel, cBeendet),
                            sqlite3_column_int64(sel, cGeboten), sqlite3_column_int64(sel, cChecked)});
        }
        // All rows are in memory by now, and the select is finalized before the first update, so
        // no cursor is open on the table while it changes.
        sqlite3_finalize(sel);
        for (const RawRow& r : rows) {
            sqlite3_prepare_v2(
                h,
                "update TabAuktionenWatcher set Preis = ?, \"Höchstbieter\" = ?, Sofortkaufen = ?, "
                "lBewertungK = ?, Menge = ?, Endet = ?, FlagEigene = ?, FlagGeboten = ?, bneu = ?, "
                "bchecked = ?, lIcon = ?, letzteAktu = ?, bebaycancel = ?, Gebote = ? "
                "where StandardUser = ? and Artikelnummer = ?",
                -1, &upd, nullptr);
            sqlite3_bind_text(upd, 1, r.preis.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 2, r.hoechst.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 3, r.sofort.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(upd, 4, r.bewK);
            sqlite3_bind_text(upd, 5, r.menge.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 6, r.endet.c_str(), -1, SQLITE_TRANSIENT);
            // Columns that were not read into RawRow get fixed values from here on, mixed with
            // those that were. Together with the texts above, parameters 1 to 14 fill the set list
            // in its order; 15 and 16 pick the row.
            sqlite3_bind_int64(upd, 7, 0);
            sqlite3_bind_int64(upd, 8, r.geboten);
            sqlite3_bind_int64(upd, 9, 0);
            sqlite3_bind_int64(upd, 10, r.checked);
            sqlite3_bind_int64(upd, 11, 4);
            sqlite3_bind_text(upd, 12, "1899-12-30 00:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upd, 13, 0);
            sqlite3_bind_int64(upd, 14, r.gebote);
            sqlite3_bind_text(upd, 15, "hansi", -1, SQLITE_STATIC);
            sqlite3_bind_text(upd, 16, r.nr.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(upd);
            // The update is prepared and finalized for each row, so a pass includes 1,000
            // preparations of the same text.
            sqlite3_finalize(upd);
        }
        tx.commit();
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_RawStatements)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
