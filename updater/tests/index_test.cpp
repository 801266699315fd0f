/*
 * Feeds index texts to the evaluation and checks which updates it offers. The HTTP header is cut
 * off first, then the body is read line by line, with line n compared to installed version n. The
 * results are a table row, a download address and a size for the line, plus the count and total of
 * what is offered. A bad line ends the evaluation but keeps the offers found before it, and the
 * lists still match the lines by position.
 */
#include "updater/core/UpdateIndex.h"

#include <gtest/gtest.h>

using namespace velmora::updater;

namespace {

// Builds one line of eight fields. The blanks around the first address and size are deliberate, as
// the tests expect them trimmed. "2.500" must be read as 2500 KB, with the dot grouping thousands.
// The default threshold of zeros lies above no installed version, so the first address is used.
QString line(const QString& label, const QString& newest, const QString& threshold = QStringLiteral("000000000"))
{
    return label + QStringLiteral("--!--") + newest + QStringLiteral("--!-- http://u/new.zip --!-- 120 --!--x--!--") +
           threshold + QStringLiteral("--!--http://u/full.zip--!--2.500");
}

} // namespace

TEST(UpdaterIndex, HttpBody)
{
    QString answer = QStringLiteral("HTTP/1.0 200 OK\r\nA: b\r\n\r\nline\r\n\r\nmore");
    EXPECT_EQ(funHttpBody(answer), QStringLiteral("line\r\n\r\nmore"));
    // The argument is changed too: it holds the body afterwards, just like the result.
    EXPECT_EQ(answer, QStringLiteral("line\r\n\r\nmore"));
    // Without an empty line the first three characters are lost, and an empty answer stays empty.
    QString noBlank = QStringLiteral("abcdef");
    EXPECT_EQ(funHttpBody(noBlank), QStringLiteral("def"));
    QString empty;
    EXPECT_EQ(funHttpBody(empty), QString());
}

TEST(UpdaterIndex, OfferRuleAndThreshold)
{
    struct Case
    {
        const char* name;
        QString installed, newest, threshold;
        QString sign, url;
        double kb;
    };
    // Installed 2.0.7 counts as 002000007. Against 002000008 it is older and takes the first
    // address, but a threshold of 002000008 lies above it and switches to the full file with 2500
    // KB. Joined as digits, 1.4.1234 gives 0010041234, a larger number than 001005000, yet it must
    // still count as older. An installed version that is newer shows "=" like an equal one.
    const Case cases[] = {
        {"same version", QStringLiteral("2.0.7"), QStringLiteral("002000007"), QStringLiteral("000000000"), QStringLiteral("="), QString(), 0},
        {"newer", QStringLiteral("2.0.7"), QStringLiteral("002000008"), QStringLiteral("002000000"), QStringLiteral("<"), QStringLiteral("http://u/new.zip"), 120},
        {"below threshold", QStringLiteral("2.0.7"), QStringLiteral("002000009"), QStringLiteral("002000008"), QStringLiteral("<"), QStringLiteral("http://u/full.zip"), 2500},
        {"long revision is older", QStringLiteral("1.4.1234"), QStringLiteral("001005000"), QStringLiteral("000000000"), QStringLiteral("<"), QStringLiteral("http://u/new.zip"), 120},
        {"installed is newer", QStringLiteral("3.0.0"), QStringLiteral("002009009"), QStringLiteral("000000000"), QStringLiteral("="), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = evaluateIndex(line(QStringLiteral("Velmora"), c.newest, c.threshold), {c.installed});
        ASSERT_FALSE(e.failed) << e.failure.toStdString();
        EXPECT_EQ(e.rows[0].sign, c.sign);
        EXPECT_EQ(e.downloads.value(0), c.url);
        EXPECT_DOUBLE_EQ(e.totalKb, c.kb);
        EXPECT_EQ(e.offered, c.url.isEmpty() ? 0 : 1);
    }
}

TEST(UpdaterIndex, RowsLabelsAndHiddenTools)
{
    const QStringList versions{QStringLiteral("2.0.7"), QStringLiteral("0.0.0"), QStringLiteral("1.0.0")};
    // Version 0.0.0 stands for a tool that is not installed, so 009000000 must not be offered for
    // it. The label " NEU" with its leading blank keeps its text, since the exact label alone
    // becomes "Programm".
    const QString body = line(QStringLiteral("NEU"), QStringLiteral("002000008")) + QStringLiteral("\r\n") +
                         line(QStringLiteral("Lotrava"), QStringLiteral("009000000")) + QStringLiteral("\r\n") +
                         line(QStringLiteral(" NEU"), QStringLiteral("001000000")) + QStringLiteral("\r\n");
    const Evaluation e = evaluateIndex(body, versions);
    ASSERT_FALSE(e.failed);
    ASSERT_EQ(e.rows.size(), 3);
    EXPECT_EQ(e.rows[0].name, QStringLiteral("Programm"));
    EXPECT_EQ(e.rows[0].newest, QStringLiteral("2.0.8"));
    EXPECT_FALSE(e.rows[1].visible); // not installed: neither shown nor offered
    EXPECT_EQ(e.rows[1].sign, QStringLiteral("="));
    EXPECT_EQ(e.rows[2].name, QStringLiteral(" NEU"));
    EXPECT_EQ(e.offered, 1);
    // The trailing line break gives an empty last line with an empty entry.
    EXPECT_EQ(e.downloads, (QStringList{QStringLiteral("http://u/new.zip"), QString(), QString(), QString()}));
}

TEST(UpdaterIndex, BadLinesStopTheEvaluation)
{
    // A second line with only one installed version (an explicit version).
    Evaluation e = evaluateIndex(line(QStringLiteral("A"), QStringLiteral("002000008")) + QStringLiteral("\r\n") +
                                     line(QStringLiteral("B"), QStringLiteral("002000008")),
                                 {QStringLiteral("2.0.7")});
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(e.offered, 1); // what came before stays
    // Text without separators fails before an offer is made.
    e = evaluateIndex(QStringLiteral("<html>not found</html>"), {QStringLiteral("2.0.7")});
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(e.offered, 0);
    // Eleven nines fit neither the nine-digit form nor a 32-bit integer and must be reported as a
    // failure.
    e = evaluateIndex(line(QStringLiteral("A"), QStringLiteral("99999999999")), {QStringLiteral("2.0.7")});
    EXPECT_TRUE(e.failed);
    // An empty body is no error, in line with the empty last line accepted above.
    e = evaluateIndex(QString(), {QStringLiteral("2.0.7")});
    EXPECT_FALSE(e.failed);
    EXPECT_EQ(e.offered, 0);
}

TEST(UpdaterIndex, OneDownloadEntryPerLineWhereverABadLineStands)
{
    const QStringList versions{QStringLiteral("2.0.7"), QStringLiteral("1.0.0"), QStringLiteral("1.0.0")};
    const QString good = line(QStringLiteral("A"), QStringLiteral("009000000"));
    const QString bad = QStringLiteral("kein--!--Index");
    struct Case
    {
        const char* name;
        QStringList lines;
        int offered;
    };
    // Good lines offer 9.0.0 against 2.0.7 or 1.0.0, so the offers equal the good lines before the
    // stop. With {good, bad, good} that is one, and the third line is not reached. Four good lines
    // run out of installed versions at the fourth and give three.
    const Case cases[] = {
        {"bad first line", {bad, good, good}, 0},
        {"bad middle line", {good, bad, good}, 1},
        {"bad last line", {good, good, bad}, 2},
        {"more lines than rows", {good, good, good, good}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = evaluateIndex(c.lines.join(QStringLiteral("\r\n")), versions);
        EXPECT_TRUE(e.failed);
        EXPECT_EQ(e.offered, c.offered);
        ASSERT_EQ(e.downloads.size(), c.lines.size());
        ASSERT_EQ(e.sizesKb.size(), c.lines.size());
        // Entries exist for the lines after the stop too, but they are empty. This keeps position
        // n in the lists tied to line n.
        for (qsizetype n = 0; n < c.lines.size(); ++n)
            EXPECT_EQ(e.downloads[n].isEmpty(), n >= c.offered) << n;
    }
}
