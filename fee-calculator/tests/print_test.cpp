/*
 * Prints a revenue statement to a PDF and measures the result instead of trusting the drawing
 * calls. A filled form becomes print content, the fixture prints it into its temporary directory,
 * and two command line tools read the file back: one yields words with their boxes, the other a
 * grey image in which horizontal rules are searched. Positions are compared in millimetres with
 * tolerances for font metrics and pixel steps. The last test goes through the print dialog hook
 * and covers both cancelling and accepting.
 */
#include "fee-calculator/core/CalculatorForm.h"
#include "fee-calculator/print/RevenuePrint.h"

#include "testsupport/FakeClock.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::presido;

namespace {

constexpr double kPt = 25.4 / 72; // millimetres per PDF point

struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax; // millimetres from the page's top left
};

class PrintedStatement : public testing::Test
{
protected:
    // The same name gives the same path, so a test that needs two printouts side by side must pass
    // different names.
    QString pdf(const char* name = "statement") const
    {
        return m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    }

    // The date is fixed so that the footer text is known. The margin applies to all four sides,
    // and the layout is measured from the printable area it leaves.
    void print(const PrintContent& content, const QString& file, double marginMm = 0) const
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                          QPageLayout::Millimeter));
        printStatement(printer, content, QDate(2006, 3, 7));
        // When this variable names a directory, printouts are kept there for viewing. QFile::copy
        // does not overwrite, so a file left from an earlier run stays as it was.
        const QByteArray keep = qgetenv("PRESIDO_SHOTS");
        if (!keep.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(keep) + QLatin1Char('/') +
                                  QFileInfo(file).fileName());
    }

    // Waits for the program to end before reading, so the output is complete. Arguments go over as
    // a list without a shell, and paths with spaces need no quoting.
    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Every word with its box, and the number of pages.
    static std::vector<Word> words(const QString& file, int* pages = nullptr)
    {
        // The final dash sends the result to standard output, which is what run returns.
        const QString html = run(QStringLiteral(PDFTOTEXT), {QStringLiteral("-bbox"), file,
                                                             QStringLiteral("-")});
        if (pages)
            *pages = int(html.count(QStringLiteral("<page ")));
        // The first four groups are the box in points and the fifth is the text. The text group
        // stops at the next tag; of the escaped characters, just the ampersand is turned back.
        static const QRegularExpression re(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        std::vector<Word> out;
        for (const auto& m : re.globalMatch(html)) {
            QString text = m.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            out.push_back({text, m.captured(1).toDouble() * kPt, m.captured(2).toDouble() * kPt,
                           m.captured(3).toDouble() * kPt, m.captured(4).toDouble() * kPt});
        }
        return out;
    }

    // nth counts from 0 and goes down on matching words alone, because the comparison is evaluated
    // first. The pointer leads into the caller's vector, which must outlive it. A missing word
    // records a failure and returns null without ending the test, so callers assert before using
    // the pointer.
    static const Word* find(const std::vector<Word>& ws, const QString& text, int nth = 0)
    {
        for (const Word& w : ws)
            if (w.text == text && nth-- == 0)
                return &w;
        ADD_FAILURE() << "no word " << text.toStdString();
        return nullptr;
    }

    // Horizontal rules as (top, left, right) in millimetres, from a rendering
    // at ten pixels per millimetre.
    struct Rule
    {
        double y, x0, x1;
    };
    std::vector<Rule> rules(const QString& file) const
    {
        const QString base = m_dir.filePath(QStringLiteral("page"));
        // At 254 dots per inch, one millimetre is ten pixels. The tool adds the .pgm ending to the
        // base name itself.
        run(QStringLiteral(PDFTOPPM), {QStringLiteral("-r"), QStringLiteral("254"),
                                       QStringLiteral("-gray"), QStringLiteral("-singlefile"), file,
                                       base});
        QFile f(base + QStringLiteral(".pgm"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // The second header line holds width and height. The pixels are one byte each and end the
        // file, so their start is found by counting back from the end, whatever the length of the
        // header.
        const QList<QByteArray> head = data.left(64).split('\n');
        const QList<QByteArray> size = head[1].split(' ');
        const int w = size[0].toInt();
        const int h = size[1].toInt();
        const char* pixels = data.constData() + data.size() - qsizetype(w) * h;
        std::vector<Rule> out;
        int lastRow = -10;
        for (int row = 0; row < h; ++row) {
            // Finds the longest unbroken dark stretch of the row. One stretch per row is kept, and
            // on equal lengths the leftmost wins, so two rules at the same height would be
            // reported as the left one.
            int best = 0, bestStart = 0, run = 0;
            for (int col = 0; col < w; ++col) {
                run = quint8(pixels[qsizetype(row) * w + col]) < 128 ? run + 1 : 0;
                if (run > best) {
                    best = run;
                    // A stretch of 3 pixels ending at column 12 starts at 12 - 3 + 1 = 10.
                    bestStart = col - run + 1;
                }
            }
            if (best < 400) // 40 mm
                continue;
            // A rule is several pixels thick, so adjoining rows belong to one entry and its top
            // row counts: rows 300 to 302 give a single rule at 30.0 mm. The start value of -10
            // lets a rule in row 0 count as new.
            if (row - lastRow > 1)
                out.push_back({row / 10.0, bestStart / 10.0, (bestStart + best) / 10.0});
            lastRow = row;
        }
        return out;
    }

    QTemporaryDir m_dir;
};

// The expected amounts follow from this sale. Revenue is 100 plus 0.55 postage, 100.55; costs are
// 0.25, 4.50 and 0.55, together 5.30; 95.25 remains.
PrintContent sale()
{
    CalculatorForm f;
    f.subInitApp();
    f.setText(Box::Startpreis, QStringLiteral("1,00"));
    f.setText(Box::Verkaufspreis, QStringLiteral("100"));
    f.clickKind(Letter);
    return printContent(f);
}

TEST_F(PrintedStatement, TextsStandWhereTheLayoutPutsThem)
{
    print(sale(), pdf());
    int pages = 0;
    const std::vector<Word> ws = words(pdf(), &pages);
    EXPECT_EQ(pages, 1);

    // Title ends at the right margin line, 10 mm inside the printable area.
    const Word* title = find(ws, QStringLiteral("Quor"));
    const Word* titleEnd = find(ws, QStringLiteral("Center"));
    ASSERT_TRUE(title && titleEnd);
    EXPECT_NEAR(titleEnd->xMax, 200, 0.8);
    EXPECT_NEAR(title->yMin, 10, 1.0);

    const Word* heading = find(ws, QStringLiteral("Erlösrechnung:"));
    ASSERT_TRUE(heading);
    EXPECT_NEAR(heading->xMin, 20, 0.5);

    // Both first rows side by side; labels on their stops, amounts right-aligned.
    const Word* leftFirst = find(ws, QStringLiteral("Verkaufsumsatz:"), 0);
    const Word* rightFirst = find(ws, QStringLiteral("Verkaufsumsatz:"), 1);
    ASSERT_TRUE(leftFirst && rightFirst);
    EXPECT_NEAR(leftFirst->xMin, 25, 0.5);
    EXPECT_NEAR(rightFirst->xMin, 120, 0.5);
    EXPECT_NEAR(leftFirst->yMin, rightFirst->yMin, 0.5);
    EXPECT_GT(leftFirst->yMin, heading->yMax);

    const Word* amount = find(ws, QStringLiteral("100,00"), 0);
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->yMin, leftFirst->yMin, 0.5);
    // The euro sign is the last word of an amount, so its right edge shows the alignment. The 100
    // mm mark separates the two columns with their stops at 90 and 185.
    for (const Word& w : ws) {
        if (w.text != QStringLiteral("€"))
            continue;
        const double stop = w.xMax < 100 ? 90 : 185;
        EXPECT_NEAR(w.xMax, stop, 0.4) << "an amount ends at its stop";
    }
    const Word* plus = find(ws, QStringLiteral("+"));
    const Word* minus = find(ws, QStringLiteral("-"));
    ASSERT_TRUE(plus && minus);
    // The signs stand 5 mm left of the labels, which begin at 25 and 120.
    EXPECT_NEAR(plus->xMin, 20, 0.5);
    EXPECT_NEAR(minus->xMin, 115, 0.5);

    // Every caption and its amount, in the order of the rows.
    const char* const amounts[][2] = {
        {"Gesamtumsatz:", "100,55"},   {"Auktionsgebühren:", "0,25"},
        {"Verkaufsprovision:", "4,50"}, {"Gesamtkosten:", "5,30"},
        {"Verkaufserlös:", "95,25"},   {"Versanderlös:", "0,00"},
        {"Gesamterlös:", "95,25"},
    };
    for (const auto& [caption, value] : amounts) {
        SCOPED_TRACE(caption);
        const Word* c = find(ws, QString::fromUtf8(caption));
        ASSERT_TRUE(c);
        bool level = false;
        // The same amount appears in more than one row, so a match must also be level with the
        // caption and to its right.
        for (const Word& w : ws)
            level |= w.text == QString::fromUtf8(value) && std::abs(w.yMin - c->yMin) < 1.0 &&
                     w.xMin > c->xMax;
        EXPECT_TRUE(level) << value;
    }
    const Word* total = find(ws, QStringLiteral("Gesamterlös:"));
    const Word* costs = find(ws, QStringLiteral("Gesamtkosten:"), 1);
    ASSERT_TRUE(total && costs);
    EXPECT_GT(total->yMax - total->yMin, costs->yMax - costs->yMin) << "12 point";

    // Footer: page number and date 5 mm below the print height.
    const Word* number = find(ws, QStringLiteral("1"));
    const Word* date = find(ws, QStringLiteral("07.03.2006"));
    ASSERT_TRUE(number && date);
    EXPECT_NEAR(number->xMin, 190, 0.5);
    EXPECT_NEAR(date->xMin, 20, 0.5);
    // A4 is 297 mm high; the print height ends at 277, and 5 mm more gives 282.
    EXPECT_NEAR(date->yMin, 282, 1.0);
    EXPECT_NEAR(number->yMin, date->yMin, 0.2);
}

TEST_F(PrintedStatement, RulesUnderlineEachBlock)
{
    print(sale(), pdf());
    const std::vector<Rule> rs = rules(pdf());
    // The ten are one rule under the title, one above the footer, three on the left and five on
    // the right. The test stops here on another count, because the checks below index into the
    // list.
    ASSERT_EQ(rs.size(), 10u);
    auto spans = [](const Rule& r, double x0, double x1) {
        return std::abs(r.x0 - x0) < 0.5 && std::abs(r.x1 - x1) < 0.5;
    };
    EXPECT_TRUE(spans(rs.front(), 20, 200)) << "under the title";
    EXPECT_TRUE(spans(rs.back(), 20, 200)) << "above the footer";
    int left = 0, right = 0;
    // The first and last entries are the full-width rules, already checked above. Each comparison
    // adds 1 or 0.
    for (size_t i = 1; i + 1 < rs.size(); ++i) {
        left += spans(rs[i], 20, 95);
        right += spans(rs[i], 115, 190);
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 5);
    // The total's double underline: two rules a gap apart at the bottom of the right column.
    std::vector<double> rightRules;
    // Rows were scanned from the top, so the last two entries are the lowest ones.
    for (const Rule& r : rs)
        if (spans(r, 115, 190))
            rightRules.push_back(r.y);
    ASSERT_EQ(rightRules.size(), 5u);
    // A gap of 1 mm is about ten pixel rows, enough for the scan to keep the two lines apart.
    EXPECT_NEAR(rightRules[4] - rightRules[3], 1.0, 0.3);
    // The footer rule stands 10 mm above the line below the date.
    const std::vector<Word> ws = words(pdf());
    const Word* date = find(ws, QStringLiteral("07.03.2006"));
    ASSERT_TRUE(date);
    EXPECT_LT(rs.back().y, date->yMin);
    EXPECT_NEAR(date->yMin - rs.back().y, 10 - (date->yMax - date->yMin) * 0.9, 2.5);
}

TEST_F(PrintedStatement, TickedOptionsAreListedUnderTheirRow)
{
    CalculatorForm f;
    f.subInitApp();
    for (int i = 1; i < kOptionCount; ++i)
        f.setOption(i, 1);
    print(printContent(f), pdf());
    int pages = 0;
    const std::vector<Word> ws = words(pdf(), &pages);
    EXPECT_EQ(pages, 1) << "no second page, however long";
    const Word* options = find(ws, QStringLiteral("Zusatzoptionen:"));
    const Word* finalValue = find(ws, QStringLiteral("Verkaufsprovision:"));
    ASSERT_TRUE(options && finalValue);
    double lastY = options->yMin;
    for (const char* first : {"Galerie", "XXL", "Dia", "Bilderpaket", "Fettschrift", "Untertitel",
                              "Highlight", "Top-Angebot", "Top-Angebot", "Top-Angebot",
                              "Startzeitplanung", "Angebotsvorlagen", "Einstellen",
                              "Sofort-Kaufen-Option"}) {
        SCOPED_TRACE(first);
        // Searching only more than 0.5 mm below the previous hit enforces the order and skips
        // words on the same line. That is how the three entries starting with Top-Angebot match
        // three different lines.
        const Word* w = nullptr;
        for (const Word& c : ws)
            if (c.text == QString::fromUtf8(first) && c.yMin > lastY + 0.5) {
                w = &c;
                break;
            }
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->xMin, 30, 0.5) << "5 mm beyond the labels";
        lastY = w->yMin;
    }
    EXPECT_GT(finalValue->yMin, lastY);

    // No option: the next row follows one line and a gap below.
    print(sale(), pdf("plain"));
    const std::vector<Word> plain = words(pdf("plain"));
    const Word* o = find(plain, QStringLiteral("Zusatzoptionen:"));
    const Word* p = find(plain, QStringLiteral("Verkaufsprovision:"));
    const Word* u = find(plain, QStringLiteral("Verkaufsumsatz:"));
    const Word* v = find(plain, QStringLiteral("Versandumsatz:"));
    ASSERT_TRUE(o && p && u && v);
    // The distance is compared with that of two ordinary rows, so the check does not depend on the
    // font's line height.
    EXPECT_NEAR(p->yMin - o->yMin, v->yMin - u->yMin, 0.1);
}

// Both runs must agree word for word and to the exact coordinate, which shows that no state
// carries over from one print to the next.
TEST_F(PrintedStatement, WiderMarginsMoveEverythingAndRunsRepeat)
{
    print(sale(), pdf("a"), 12);
    print(sale(), pdf("b"), 12);
    const std::vector<Word> a = words(pdf("a"));
    const std::vector<Word> b = words(pdf("b"));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_DOUBLE_EQ(a[i].xMin, b[i].xMin);
        EXPECT_DOUBLE_EQ(a[i].yMin, b[i].yMin);
    }
    const Word* titleEnd = find(a, QStringLiteral("Center"));
    const Word* first = find(a, QStringLiteral("Verkaufsumsatz:"));
    ASSERT_TRUE(titleEnd && first);
    // Printable width 186: the right margin line at 12 + 20 + 156 = 188 mm.
    EXPECT_NEAR(titleEnd->xMax, 188, 0.8);
    // The left edge moves by the margin alone: 12 plus the usual 25 gives 37 mm.
    EXPECT_NEAR(first->xMin, 12 + 25, 0.5);
}

TEST_F(PrintedStatement, CancelledDialogPrintsNothing)
{
    velmora::test::FakeClock clock;
    CalculatorForm f;
    f.subInitApp();
    bool asked = false;
    // The hook stands in for the dialog, and its return value says whether to print. A file name
    // is set before refusing, so that a print started by mistake would leave a file to be found.
    subDrucken(f, nullptr, [&](QPrinter& printer, QWidget*) {
        asked = true;
        printer.setOutputFileName(pdf());
        return false;
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(pdf()));

    // The same form and path with an accepting hook produce the file, so the earlier absence was
    // due to the refusal.
    subDrucken(f, nullptr, [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        return true;
    });
    const std::vector<Word> ws = words(pdf());
    EXPECT_NE(find(ws, QStringLiteral("20.11.2005")), nullptr) << "the date comes from the clock";
}

} // namespace
