/*
 * Prints the revenue statement on one page. subDrucken opens the dialog, gathers the content from
 * the form and passes it to printStatement, which draws through Page. Page keeps a cursor in
 * millimetres and converts to printer dots only when drawing, so font changes alter line heights
 * but not the column positions. The lambdas in printStatement share left, tab and the cursor;
 * after left moves, setTabs has to run again before the next row.
 */
#include "fee-calculator/print/RevenuePrint.h"

#include "fee-calculator/core/CalculatorForm.h"

#include "common/widgets/FormLook.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <optional>

namespace velmora::presido {

namespace {

// A printer page written the way the statement is laid out: a current
// position in millimetres, texts printed at it (their top on the position)
// either inline or with a line feed, and rules of four printer dots.
class Page
{
public:
    // The painter must already be active, since apply() measures on its device. Dots per
    // millimetre are dpi / 25.4, so 600 dpi gives about 23.6.
    Page(QPrinter& printer, QPainter& painter)
        : m_painter(painter), m_dpmX(printer.logicalDpiX() / 25.4),
          m_dpmY(printer.logicalDpiY() / 25.4)
    {
        m_font = widgets::arial(10);
        apply();
    }

    double x = 0;
    double y = 0;

    void setSize(qreal points)
    {
        m_font.setPointSizeF(points);
        apply();
    }
    qreal size() const { return m_font.pointSizeF(); }
    void setBold(bool on)
    {
        m_font.setBold(on);
        apply();
    }

    double textWidth(const QString& text) const
    {
        return m_metrics->horizontalAdvance(text) / m_dpmX;
    }
    double textHeight() const { return m_metrics->height() / m_dpmY; }

    void printInline(const QString& text)
    {
        draw(text);
        x += textWidth(text);
    }
    // Without text this makes a blank line, whose height follows the current font.
    void print(const QString& text = QString())
    {
        draw(text);
        x = 0;
        y += textHeight();
    }
    // Leaves y unchanged, so callers add the space around the line.
    void rule(double from, double to)
    {
        m_painter.setPen(QPen(Qt::black, 4));
        m_painter.drawLine(QPointF(from * m_dpmX, y * m_dpmY), QPointF(to * m_dpmX, y * m_dpmY));
    }

private:
    void apply()
    {
        m_painter.setFont(m_font);
        // Metrics belong to one font and device, so each font change rebuilds them; stale ones
        // would misplace the right-aligned amounts.
        m_metrics.emplace(m_painter.font(), m_painter.device());
    }
    void draw(const QString& text)
    {
        if (text.isEmpty())
            return;
        m_painter.setPen(Qt::black);
        // drawText takes the baseline, so adding the ascent puts the top of the text at y.
        m_painter.drawText(QPointF(x * m_dpmX, y * m_dpmY + m_metrics->ascent()), text);
    }

    QPainter& m_painter;
    double m_dpmX;
    double m_dpmY;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
};

int roundEven(double v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

PrintContent printContent(const CalculatorForm& form)
{
    PrintContent c;
    c.amounts = form.statement().labels;
    // Starts after index 0, the photo row, and takes only boxes holding 1, so a box with the value
    // 2 is not listed.
    for (int i = 1; i < kOptionCount; ++i)
        if (form.option(i) == 1)
            c.options << optionCaption(i);
    return c;
}

void printStatement(QPrinter& printer, const PrintContent& content, const QDate& today)
{
    QPainter painter;
    // If the printer cannot be opened, the function returns without output and the caller is not
    // told.
    if (!painter.begin(&printer))
        return;
    Page page(printer, painter);

    // Page set-up.
    const int top = 10;
    int left = 20;
    const int gapMm = 1;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // A printable area 200 mm wide leaves 200 - 20 - 10 = 170 for the lines.
    const int width = roundEven(area.width() - left - 10);
    const int height = roundEven(area.height() - top - 10);
    auto gap = [&] { page.y += gapMm; };

    // Title, ending at the right margin line.
    page.setSize(14);
    const QString title = QStringLiteral("Quor Velmora 2005 Kosten Center");
    page.x = left + width - roundEven(page.textWidth(title));
    page.y = top;
    page.print(title);
    page.setSize(8);
    page.print();
    page.rule(left, left + width);
    gap();

    int tab[3];
    // With left at 20 the tabs are 25, 90 and 95; for the right column, where left is 115, they
    // are 120, 185 and 190.
    auto setTabs = [&] {
        tab[0] = left + 5;
        tab[1] = left + 70;
        tab[2] = left + 75;
    };
    setTabs();
    page.setSize(12);
    page.setBold(true);
    page.print();
    page.x = left;
    page.print(QStringLiteral("Erlösrechnung:"));
    page.print();
    page.print();
    page.setBold(false);
    page.setSize(10);
    const int columnTop = roundEven(page.y);

    auto amountRow = [&](StatementLabel label) {
        page.x = tab[0];
        page.printInline(statementCaption(label));
        const QString& amount = content.amounts[label];
        // Right-aligns by ending the amount at tab[1]. print() then returns x to 0, which is why
        // each row sets x itself.
        page.x = tab[1] - page.textWidth(amount);
        page.print(amount);
    };
    auto signedRow = [&](const char* sign, StatementLabel label) {
        page.x = left;
        page.printInline(QString::fromLatin1(sign));
        amountRow(label);
    };
    auto sumRule = [&] {
        gap();
        page.rule(left, tab[2]);
        gap();
    };
    auto blankLines = [&](int n) {
        for (int i = 0; i < n; ++i)
            page.print();
    };

    // Left column.
    amountRow(labUmsatz0);
    gap();
    signedRow("+", labVersUmsatz0);
    sumRule();
    page.setBold(true);
    amountRow(labGesUmsatz0);
    page.setBold(false);
    blankLines(2);
    amountRow(labGebuehr);
    gap();
    signedRow("+", labZusatz);
    page.setSize(8);
    // Each ticked option lengthens the left column only; the right one starts again from
    // columnTop.
    for (const QString& option : content.options) {
        page.x = tab[0] + 5;
        page.print(option);
    }
    page.setSize(10);
    gap();
    signedRow("+", labProvision);
    sumRule();
    page.setBold(true);
    amountRow(labAuktionskosten0);
    page.setBold(false);
    blankLines(2);
    amountRow(labAuktionskosten1);
    gap();
    signedRow("+", labVersand0);
    sumRule();
    page.setBold(true);
    amountRow(labGesKosten0);
    page.setBold(false);

    // Right column, level with the left one.
    left += 95;
    setTabs();
    page.y = columnTop;
    amountRow(labUmsatz1);
    gap();
    signedRow("-", labAuktionskosten2);
    sumRule();
    page.setBold(true);
    amountRow(labVerkaufErloes);
    page.setBold(false);
    blankLines(2);
    amountRow(labVersUmsatz1);
    gap();
    signedRow("-", labVersand1);
    sumRule();
    page.setBold(true);
    amountRow(labVersErloes);
    page.setBold(false);
    blankLines(4);
    page.setBold(true);
    amountRow(labGesUmsatz1);
    gap();
    signedRow("-", labGesKosten1);
    sumRule();
    // Bold is still on from the rows above, so the final profit prints bold at 12 points.
    page.setSize(12);
    amountRow(labErloes);
    page.setBold(false);
    page.setSize(10);
    gap();
    page.rule(left, tab[2]);
    gap();
    page.rule(left, tab[2]);

    // Footer: page number at the right, date at the left, a rule above them.
    int number = 0;
    left -= 95;
    ++number;
    const qreal remembered = std::round(page.size());
    page.setSize(10);
    page.x = left + width - 10;
    page.y = height + 5;
    page.printInline(QString::number(number));
    page.x = left;
    page.y = height + 5;
    page.print(today.toString(QStringLiteral("dd.MM.yyyy")));
    // print() has moved y down by one line, so the rule lands 10 mm less one line height above the
    // top of the date.
    page.y -= 10;
    page.rule(left, left + width);
    page.y += 10;
    page.setSize(remembered);
    painter.end();
}

bool funShowPrinterDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Lets pending events, such as repaints where the dialog was, run before printing occupies the
    // thread.
    QCoreApplication::processEvents();
    return true;
}

void subDrucken(const CalculatorForm& form, QWidget* parent, const PrinterDialog& dialog)
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty std::function is treated like a cancelled dialog; calling it would throw
    // std::bad_function_call.
    if (!dialog || !dialog(printer, parent))
        return;
    printStatement(printer, printContent(form), Clock::instance().now().date());
}

} // namespace velmora::presido
