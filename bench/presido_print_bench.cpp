/*
 * Times the writing of a fee statement to PDF in two ways, with both benchmarks drawing on the
 * texts that content() takes from one filled-in form. That form is evaluated once ahead of the
 * timed loop, so fee calculation stays out of the figures. Each iteration builds a new printer,
 * passes it through setUp and writes the same file in the benchmark's temporary directory again,
 * so creating the printer and finishing the document count on both sides.
 */
#include "fee-calculator/core/CalculatorForm.h"
#include "fee-calculator/print/RevenuePrint.h"

#include "bench/BenchSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The printed statement to a PDF file against one page with the same texts
// and rules drawn by bare QPainter calls at fixed places. Target: at most 3x.
namespace {

using namespace velmora::presido;

PrintContent content()
{
    CalculatorForm f;
    f.subInitApp();
    f.setText(Box::Startpreis, QStringLiteral("1,00"));
    f.setText(Box::Verkaufspreis, QStringLiteral("100"));
    for (int o : {1, 5, 7})
        f.setOption(o, 1);
    f.clickKind(Letter);
    return printContent(f);
}

// Must run before a painter begins on the printer, since QPrinter does not accept a new format,
// file or page size while it is printing.
void setUp(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

void statementToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const PrintContent c = content();
    const QString file = dir.filePath(QStringLiteral("s.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, file);
        printStatement(printer, c, QDate(2006, 3, 7));
    }
}
BENCHMARK(statementToPdf)->Unit(benchmark::kMillisecond);

void barePainterPage(benchmark::State& state)
{
    QTemporaryDir dir;
    const PrintContent c = content();
    const QString file = dir.filePath(QStringLiteral("b.pdf"));
    QStringList texts{QStringLiteral("Quor Velmora 2005 Kosten Center"),
                      QStringLiteral("Erlösrechnung:"), QStringLiteral("07.03.2006"),
                      QStringLiteral("1")};
    for (int l = 0; l < StatementLabelCount; ++l)
        texts << statementCaption(StatementLabel(l)) << c.amounts[l];
    texts << c.options;
    for (int i = 0; i < 9; ++i)
        texts << QStringLiteral("+");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, file);
        QPainter p(&printer);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSize(10);
        // QPainter takes a copy of the font, so the point size has to be set on it beforehand.
        p.setFont(f);
        int y = 500;
        // Text n, counted from 0, has its baseline at 500 + 150 * n device units; the date, n = 2,
        // lands at 800.
        for (const QString& t : texts) {
            p.drawText(QPointF(1000, y), t);
            y += 150;
        }
        p.setPen(QPen(Qt::black, 4));
        for (int r = 0; r < 10; ++r)
            p.drawLine(QPointF(900, 400 + r * 700), QPointF(4400, 400 + r * 700));
        // Ending the painter completes the PDF, which has to happen while the printer still
        // exists.
        p.end();
    }
}
BENCHMARK(barePainterPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
