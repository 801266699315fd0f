// Storing 1,000 sales with their customers (100 customers, ten sales each) and
// reading them back as the customers' groups: once through Postelo's record
// operations, once as the same statements on one bare connection. The target
// is at most 1.5 times the bare time.
#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/db/Database.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/suite/IniValues.h"

#include "bench/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::postelo;

namespace {

// Sale i belongs to customer i % kCustomers. The sum check at the end of both benchmarks expects
// kSales rows over the customers, whatever the two values are.
constexpr int kSales = 1000;
constexpr int kCustomers = 100;

// Sets up the folder and database on the first call; later calls just return the path. Both
// benchmarks therefore work on the same file, and whichever runs first pays for the setup before
// its loop. The static QTemporaryDir keeps the folder until the program ends.
QString prepareFolder()
{
    static QTemporaryDir dir;
    static bool done = false;
    const QString path = dir.path() + QStringLiteral("/auktion.mdb");
    if (done)
        return path;
    done = true;
    bench::useProgramFolder(dir.path(),
                            "[Main]\nDatabase=" + path.toUtf8() + "\n[User]\nUsername=hansi\n");
    db::Database d;
    if (!db::openSharedDatabase(d, path, db::databasePassword()))
        qFatal("database not created");
    db::upgradeMailManagerColumns(d);
    return path;
}

// Called with the clock stopped at the start of a pass. Rows left from an earlier pass would turn
// first inserts into updates and break the row count.
void emptyTables(db::Database& d)
{
    d.exec(QStringLiteral("DELETE FROM Auktionen; DELETE FROM Kunden"));
}

// Gives the same customer for the same c, with KundenNr left unset: the callers supply the number,
// as it is known only after the first save.
tKunde customer(int c)
{
    tKunde k;
    k.ebayName = QStringLiteral("kaeufer%1").arg(c);
    k.Name = QStringLiteral("Käufer Nr. %1").arg(c);
    k.Strasse = QStringLiteral("Hauptstraße %1").arg(c);
    k.Ort = QStringLiteral("12345 Berlin");
    k.Land = QStringLiteral("Deutschland");
    k.Email = k.ebayName + QStringLiteral("@example.org");
    return k;
}

// Builds the sale from its index alone, so both benchmarks store the same data. The remainders
// keep the date valid: for i = 61 the day is 1 + 61 % 28 = 6 and the minute 61 % 60 = 1, giving
// 06.11.2026 20:01:00. The LL is needed because 4000000000 does not fit a signed 32-bit int.
tAuktion sale(int i, const tKunde& k)
{
    tAuktion a;
    a.AuktionsNr = QString::number(4000000000LL + i);
    a.Titel = QStringLiteral("Taschenuhr Nr. %1 aus Silber, läuft").arg(i);
    a.EndeDatum = QStringLiteral("%1.11.2026 20:%2:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    a.Preis = QStringLiteral("12,50");
    a.Menge = QStringLiteral("1");
    a.Betrag = QStringLiteral("17,40");
    a.Versandkosten = QStringLiteral("4,90");
    a.Versandversicherung = QStringLiteral("1,00");
    a.Versandinfos = QStringLiteral("DHL Paket");
    // 2,000 characters of mail text give the row some weight, so that writing it is part of the
    // comparison.
    a.EmailText = QString(2000, QLatin1Char('m'));
    a.ebayName = k.ebayName;
    return a;
}

void BM_RecordOperations(benchmark::State& state)
{
    prepareFolder();
    subInitApp();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTables(connection());
        state.ResumeTiming();
        // Starts empty in each pass, matching the emptied tables; a number from an earlier pass
        // would name a customer that is no longer there.
        std::vector<QString> numbers(kCustomers);
        for (int i = 0; i < kSales; ++i) {
            const int c = i % kCustomers;
            tKunde k = customer(c);
            // Empty for a customer's first sale. Sales 0 to 99 meet new customers; sale 100 comes
            // back to customer 0 and hands over the number noted at sale 0.
            k.KundenNr = numbers[c];
            funSaveKunde(k, QString::number(4000000000LL + i));
            // The number is read back from k after the save and noted once, so later sales and the
            // group query use the same one.
            if (numbers[c].isEmpty())
                numbers[c] = k.KundenNr;
            tAuktion a = sale(i, k);
            // Passed as a copy, so whatever the call does to nr stays out of numbers.
            QString nr = numbers[c];
            if (!funSaveAuktionnew(a, nr))
                state.SkipWithError("store failed");
        }
        int rows = 0;
        // A group that cannot be loaded counts as zero rows, so it surfaces in the sum check
        // below.
        for (const QString& nr : numbers)
            rows += int(funLoadAuktiongruppiert(nr).value_or(QList<GroupEntry>()).size());
        if (rows != kSales)
            state.SkipWithError("groups incomplete");
    }
    closeConnection();
}
// Three fixed passes here and in the bare version, so both store the same number of sales.
BENCHMARK(BM_RecordOperations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareSql(benchmark::State& state)
{
    const QString path = prepareFolder();
    db::Database d;
    if (!d.open(path, db::databasePassword()))
        qFatal("database not opened");
    // The five statements are prepared once, ahead of the loop, so their preparation is not in the
    // bare time.
    db::Statement find = d.prepare(QStringLiteral(
        "SELECT rowid FROM Kunden WHERE ebayName = ?1 AND Standarduser = ?2 LIMIT 1"));
    db::Statement insertKunde = d.prepare(QStringLiteral(
        "INSERT INTO Kunden (Name, Strasse, Ort, Land, Email, ebayName, Kunde, Lieferant, "
        "Standarduser, KundenNr) VALUES (?1, ?2, ?3, ?4, ?5, ?6, -1, 0, ?7, ?8)"));
    // Parameters 1 to 7 mean the same here as in insertKunde, which lets one run of binds serve
    // both. Number 8 differs: KundenNr there, the rowid here.
    db::Statement updateKunde = d.prepare(QStringLiteral(
        "UPDATE Kunden SET Name = ?1, Strasse = ?2, Ort = ?3, Land = ?4, Email = ?5, "
        "ebayName = ?6, Kunde = -1, Lieferant = 0, Standarduser = ?7 WHERE rowid = ?8"));
    db::Statement insertSale = d.prepare(QStringLiteral(
        "INSERT INTO Auktionen (KundenNr, AuktionsNr, Titel, EndeDatum, Status, Preis, Menge, "
        "Betrag, Versandkosten, Hinweise, Zahlungshinweise, Bemerkungen, Mitteilungen, Bezahlung, "
        "EmailText, Standarduser, Versandinfos, Versandversicherung, ebayName, GruppenID, "
        "AuktionsID) VALUES (?1, ?2, ?3, ?4, '', ?5, ?6, ?7, ?8, '', '', '', '', '', ?9, ?10, "
        "?11, ?12, ?13, '', ?14)"));
    db::Statement group = d.prepare(QStringLiteral(
        "SELECT AuktionsNr, Titel, EndeDatum, Preis, Menge, Betrag, Versandkosten, "
        "Versandversicherung, AuktionsID FROM Auktionen WHERE KundenNr = ?1 AND "
        "Standarduser = ?2 ORDER BY EndeDatum ASC"));
    const QString user = QStringLiteral("hansi");
    for (auto _ : state) {
        state.PauseTiming();
        emptyTables(d);
        state.ResumeTiming();
        std::vector<QString> numbers(kCustomers);
        for (int i = 0; i < kSales; ++i) {
            const int c = i % kCustomers;
            const tKunde k = customer(c);
            find.bind(1, k.ebayName).bind(2, user);
            // Looks the customer up by name, as -1 stands for not found. Sale 0 inserts customer
            // 0, and sale 100 finds that row and updates it.
            const qint64 row = find.step() ? find.number(0) : -1;
            // SQLite wants a stepped statement reset before new values are bound, and LIMIT 1 may
            // leave it standing on its row.
            find.reset();
            db::Statement& s = row < 0 ? insertKunde : updateKunde;
            s.bind(1, k.Name).bind(2, k.Strasse).bind(3, k.Ort).bind(4, k.Land).bind(5, k.Email);
            s.bind(6, k.ebayName).bind(7, user);
            if (row < 0) {
                // The first sale's number makes the customer number unique: sale 7 gives
                // 202612124000000007. It is kept for the customer's nine later sales and for the
                // group query.
                numbers[c] = QStringLiteral("20261212") + QString::number(4000000000LL + i);
                s.bind(8, numbers[c]);
            } else {
                s.bind(8, static_cast<long long>(row));
            }
            s.exec();
            const tAuktion a = sale(i, k);
            insertSale.bind(1, numbers[c]).bind(2, a.AuktionsNr).bind(3, a.Titel);
            insertSale.bind(4, db::dateText(funCDate(a.EndeDatum)));
            insertSale.bind(5, a.Preis).bind(6, a.Menge).bind(7, a.Betrag).bind(8, a.Versandkosten);
            insertSale.bind(9, a.EmailText).bind(10, user).bind(11, a.Versandinfos);
            insertSale.bind(12, a.Versandversicherung).bind(13, a.ebayName);
            insertSale.bind(14, suite::generalDate(QDateTime::currentDateTime()) + a.AuktionsNr);
            insertSale.exec();
        }
        int rows = 0;
        for (const QString& nr : numbers) {
            group.bind(1, nr).bind(2, user);
            while (group.step()) {
                QStringList e;
                // Reads the nine selected columns as text, so fetching the values is paid for here
                // as well as finding the rows.
                for (int col = 0; col < 9; ++col)
                    e << group.text(col);
                benchmark::DoNotOptimize(e);
                ++rows;
            }
        }
        if (rows != kSales)
            state.SkipWithError("groups incomplete");
    }
}
BENCHMARK(BM_BareSql)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
