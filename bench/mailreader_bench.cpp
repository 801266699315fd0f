// Reading a 20 KB notification mail against one scan of its text (a pass that
// looks at every character once, counting the line breaks), and showing the
// sales list of 10,000 sales against the same statement on a bare connection
// plus a QStandardItemModel filled with the rows a window shows. Targets: at
// most 3x and 2x.
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/ui/SalesListView.h"

#include "common/db/Database.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::postelo;

namespace {

// Counts the open sales; prepare() stores 500 closed ones on top, which neither list may show.
constexpr int kSales = 10000;
constexpr int kShownRows = 40;

QString sourceFile(const char* path)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/") + QLatin1String(path));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

QString g_dbPath;

// Fills the database once for the benchmarks that call it and leaves its path in g_dbPath. It must
// run before g_dbPath is read. subInitApp comes last, when the ini files are written and the rows
// committed.
void prepare()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    g_dbPath = dir.path() + QStringLiteral("/auktion.mdb");
    bench::useProgramFolder(dir.path(), "[Main]\nDatabase=" + g_dbPath.toUtf8() +
                                            "\n[User]\nUsername=verkaeufer1\n");
    QFile defs(dir.path() + QStringLiteral("/bin/Postelo.ini"));
    defs.open(QIODevice::WriteOnly);
    defs.write(sourceFile("mail-manager/bin/Postelo.ini").toUtf8());
    defs.close();
    db::Database d;
    if (!db::openSharedDatabase(d, g_dbPath, db::databasePassword()))
        qFatal("no database");
    db::upgradeMailManagerColumns(d);
    // One transaction for 1,000 customers and 10,500 sales; without it SQLite would commit after
    // each insert and the setup would take far longer.
    db::Transaction tx(d);
    db::Statement k = d.prepare(QStringLiteral(
        "INSERT INTO Kunden (KundenNr, Name, ebayName, Kunde, Lieferant, Standarduser) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 'verkaeufer1')"));
    for (int c = 0; c < 1000; ++c) {
        k.bind(1, QString::number(20260000000LL + c)).bind(2, QStringLiteral("Kunde %1").arg(c));
        // Customer 0, 3, 6 and so on is marked Lieferant and the rest Kunde, never both.
        k.bind(3, QStringLiteral("mitglied%1").arg(c)).bind(4, c % 3 != 0).bind(5, c % 3 == 0);
        k.exec();
    }
    db::Statement a = d.prepare(QStringLiteral(
        "INSERT INTO Auktionen (AuktionsNr, KundenNr, GruppenID, Titel, EndeDatum, Status, ebayName, "
        "AuktionsID, Standarduser, Abgeschlossen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'verkaeufer1', ?9)"));
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
    for (int i = 0; i < kSales + 500; ++i) {
        a.bind(1, QString::number(4000000000LL + i)).bind(2, QString::number(20260000000LL + i % 1000));
        // Every fifth sale carries a group number, equal to its customer number: sale 1005 gets
        // 20260000005. The others bind a null string.
        a.bind(3, i % 5 == 0 ? QString::number(20260000000LL + i % 1000) : QString());
        a.bind(4, QStringLiteral("Taschenuhr Nr. %1 aus Silber, läuft").arg(i));
        // Sales end ten minutes apart, so no two share a date and sorting by EndeDatum has one
        // possible order. Sale 6 ends on 1 January 2026 at 13:00.
        a.bind(5, start.addSecs(qint64(i) * 600)).bind(6, QStringLiteral("Bezahlt"));
        a.bind(7, QStringLiteral("mitglied%1").arg(i % 1000)).bind(8, QStringLiteral("id%1").arg(i));
        // True from i = 10000 on, which marks the 500 surplus sales as closed.
        a.bind(9, i >= kSales);
        a.exec();
    }
    tx.commit();
    subInitApp();
}

// Pads the purchase fixture with footer lines until it has at least 20,480 characters. Each added
// line ends with the length reached so far, so no two are alike. size() counts UTF-16 units, not
// bytes.
QString bigMail()
{
    QString mail = sourceFile("mail-manager/tests/fixtures/kauf.txt");
    QString footer = QStringLiteral("\nRechtliche Hinweise und Bedingungen des Marktplatzes, Zeile ");
    while (mail.size() < 20 * 1024)
        mail += footer + QString::number(mail.size());
    return mail;
}

void BM_ReadMail(benchmark::State& state)
{
    prepare();
    const QString mail = bigMail();
    for (auto _ : state) {
        // A new reader for each pass, so nothing from the previous mail is carried over and its
        // construction is part of the time.
        Einlesen reader;
        // A mail taken for another kind would be read along a different path, so anything but Kauf
        // is reported as an error.
        if (reader.cmdEinlesen(mail) != Einlesen::Kind::Kauf)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(reader.auktion().AuktionsNr);
    }
}
BENCHMARK(BM_ReadMail)->Unit(benchmark::kMicrosecond);

// The same mail with CR LF line breaks, as the clipboard of a mail program gives it.
void BM_ReadMailCrLf(benchmark::State& state)
{
    prepare();
    // Padded first and converted afterwards, both ahead of the loop, so the added footer lines get
    // the same line breaks and the conversion is not timed.
    const QString mail = normalizeLineBreaks(bigMail());
    for (auto _ : state) {
        Einlesen reader;
        if (reader.cmdEinlesen(mail) != Einlesen::Kind::Kauf)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(reader.auktion().AuktionsNr);
    }
}
BENCHMARK(BM_ReadMailCrLf)->Unit(benchmark::kMicrosecond);

// The yardstick for both mail benchmarks. It needs no prepare(), as the text comes straight from
// the source tree.
void BM_OneScanOfTheMail(benchmark::State& state)
{
    const QString mail = bigMail();
    for (auto _ : state) {
        int breaks = 0;
        for (const QChar c : mail)
            breaks += c == QLatin1Char('\n') || c == QLatin1Char('\r');
        benchmark::DoNotOptimize(breaks);
    }
}
BENCHMARK(BM_OneScanOfTheMail)->Unit(benchmark::kMicrosecond);

void BM_ShowSalesList(benchmark::State& state)
{
    prepare();
    ui::SalesListModel model;
    for (auto _ : state) {
        // Query and model filling are timed together, as the bare version below also pays for
        // both.
        model.setRows(loadSales(Alle));
        // Exactly the open sales: 10,500 would mean the closed ones slipped in.
        if (model.rowCount() != kSales)
            state.SkipWithError("rows missing");
        // What a window draws of it.
        for (int r = 0; r < kShownRows; ++r)
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    }
    closeConnection();
}
BENCHMARK(BM_ShowSalesList)->Unit(benchmark::kMillisecond);

void BM_BareSqlAndStandardModel(benchmark::State& state)
{
    prepare();
    db::Database d;
    if (!d.open(g_dbPath, db::databasePassword()))
        qFatal("no database");
    // ?1 stands twice in the text and is bound once. The join runs over ebayName, which is unique
    // among the 1,000 customers, so a sale yields one row and the total stays at kSales.
    db::Statement s = d.prepare(QStringLiteral(
        "SELECT Kunden.ebayName, Kunden.Name, Auktionen.Titel, Auktionen.EndeDatum, "
        "Auktionen.Status, Auktionen.AuktionsNr, Auktionen.GruppenID, Auktionen.AuktionsID "
        "FROM Kunden, Auktionen WHERE IFNULL(Auktionen.Abgeschlossen, 0) = 0 AND "
        "Kunden.ebayName = Auktionen.ebayName AND Auktionen.Standarduser = ?1 AND "
        "Kunden.Standarduser = ?1 ORDER BY Auktionen.EndeDatum DESC"));
    for (auto _ : state) {
        QStandardItemModel model(0, 8);
        s.bind(1, QStringLiteral("verkaeufer1"));
        int rows = 0;
        while (s.step()) {
            QList<QStandardItem*> items;
            // The first 40 rows become items, which the model owns after appendRow. The remaining
            // 9,960 are still read as text, so the cost of fetching them stays in the yardstick,
            // but no items are made for them.
            if (rows < kShownRows) {
                for (int c = 0; c < 8; ++c)
                    items << new QStandardItem(s.text(c));
                model.appendRow(items);
            } else {
                for (int c = 0; c < 8; ++c)
                    benchmark::DoNotOptimize(s.text(c));
            }
            ++rows;
        }
        if (rows != kSales)
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_BareSqlAndStandardModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv);
}
