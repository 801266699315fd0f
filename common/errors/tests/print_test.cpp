#include "testsupport/FakeClock.h"
#include "common/errors/Pannix.h"
#include "common/errors/tests/PromptFixture.h"

#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::errors;

namespace {

// Where the first occurrence of `word` stands on the page.
QRectF placeOf(QPdfDocument& doc, const QString& word)
{
    const QString all = doc.getAllText(0).text();
    const qsizetype at = all.indexOf(word);
    if (at < 0)
        return {};
    return doc.getSelectionAtIndex(0, int(at), int(word.size())).boundingRectangle();
}

} // namespace

TEST(Print, LongLineWrapsWithTwentyBlanks)
{
    velmora::test::FakeClock clock(QDateTime(QDate(2005, 11, 20), QTime(14, 3, 27)));
    clearCallStack();
    QString a = QStringLiteral("[modini] Public Function INISetValue(ByVal path$, ByVal Sect$, "
                               "ByVal Key$,ByVal Value$) As Boolean");
    CallStack(a);
    const QString report = buildReport();

    // The entry line breaks at a blank; the rest starts after 20 blanks.
    const QStringList lines = printLines(report);
    const qsizetype first = lines.indexOf(
        QStringLiteral("          14:03:27 [modini] Public Function INISetValue(ByVal path$, "));
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines.at(first + 1),
              QString(20, QLatin1Char(' ')) + QStringLiteral("ByVal Sect$, ByVal Key$,ByVal Value$) As Boolean "));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Pannix::printReport(printer, report);
    }
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    const QRectF margin = placeOf(doc, QStringLiteral("CALLSTACK:"));
    const QRectF entry = placeOf(doc, QStringLiteral("14:03:27 [modini]"));
    const QRectF rest = placeOf(doc, QStringLiteral("ByVal Sect$"));
    ASSERT_FALSE(margin.isNull() || entry.isNull() || rest.isNull());
    ASSERT_GT(entry.left(), margin.left() + 10);
    // The rest stands on the next line; twenty blanks reach twice as far as the
    // ten of the entry's indent.
    EXPECT_NEAR(rest.top() - entry.top(), entry.top() - margin.top(), 1.0);
    EXPECT_NEAR(rest.left() - margin.left(), 2 * (entry.left() - margin.left()), 2.0);
}
