/*
 * Checks the error report's text against expected strings, then what is done with that text:
 * saving it to a file, appending it to a log and splitting it into printed lines. The fixture pins
 * the clock, system data, options and call stack, since these are set through free functions and
 * would otherwise carry over between tests. Tests that need a report call reportOne() first; the
 * text is then built from the error it left behind.
 */
#include "testsupport/FakeClock.h"
#include "common/errors/tests/PromptFixture.h"
#include "common/errors/Report.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::errors;
using velmora::test::FakeClock;
using velmora::test::TempSuite;

namespace {

// A file that cannot be opened yields a marker, so a comparison can tell it from an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts hold only from this state: no call stack entries, no program line
        // set, default options, and system values that don't depend on the machine running the
        // test.
        clearCallStack();
        SetProgInfo(QString());
        setOptions({});
        setSystemInfo(SystemInfo{QStringLiteral("Linux"), 6, 1, 0, QStringLiteral("Debian 12")});
    }
    void TearDown() override { setSystemInfo(std::nullopt); }

    // One error reported through the window's entry, answered Leave.
    void reportOne()
    {
        // The prompt answers in place of a window and lives only for this call. The reported error
        // outlasts it, which is what buildReport() and the save and log calls rely on.
        ScriptedPrompt prompt(Leave);
        report({13, QStringLiteral("Typen unverträglich"), QStringLiteral("frmmain"),
                QStringLiteral("tmrUhr2_Timer"), 50040});
    }

    // Time moves only through advanceSecs(). Month and day differ, so the expected 03-07-2005
    // proves that the month comes first.
    FakeClock clock{QDateTime(QDate(2005, 3, 7), QTime(9, 5, 4))};
    TempSuite suite;
};

const QString kSep(70, QLatin1Char('-'));

} // namespace

TEST_F(ReportTest, EmptyCallStackGolden)
{
    reportOne();
    QString text;
    BuildReport(text);
    // Taken from the build's version macros, so the expected text follows a version change. With
    // no program line set, the report falls back to the program's name, two blanks and this
    // version.
    const QString version = QStringLiteral("V%1.%2.%3")
                                .arg(VELMORA_VERSION_MAJOR)
                                .arg(VELMORA_VERSION_MINOR)
                                .arg(VELMORA_VERSION_PATCH);
    const QString expected =
        kSep + QStringLiteral("\r\nF E H L E R P R O T O K O L L\r\n") + kSep +
        QStringLiteral("\r\nPROGRAMM-INFOS:\r\n          errors_test  ") + version +
        QStringLiteral("\r\n") + kSep +
        QStringLiteral("\r\nFEHLERBESCHREIBUNG:\r\n"
                       "          Fehler-Nr:\t13 (Typen unverträglich)\r\n"
                       "          Modul:\tfrmmain\r\n"
                       "          Prozedur:\ttmrUhr2_Timer\r\n"
                       "          Zeilen-Nr.:\t50040\r\n"
                       "          Datum/Uhrzeit:\t03-07-2005 / 09:05:04\r\n") +
        kSep + QStringLiteral("\r\nCALLSTACK:\r\n") + kSep +
        QStringLiteral("\r\nSYSTEMINFO:\r\n"
                       "          Plattform:\tLinux\r\n"
                       "          Version:\t6.1\r\n"
                       "          Build:\t0   Debian 12\r\n") +
        kSep + QStringLiteral("\r\n");
    EXPECT_EQ(text, expected);
}

TEST_F(ReportTest, ProgramLineHeadingAndEntries)
{
    setOptions(optionsForProgram(QStringLiteral("Velmora")));
    reportOne();
    SetProgInfo(QStringLiteral("Velmora  V9.8.7"));
    QString a = QStringLiteral("[frmAbout] Private Sub cmdOK_Click()");
    CallStack(a);
    clock.advanceSecs(3600 * 5); // the date line is the moment the text is built
    // Splitting at the line breaks gives fixed positions: separators stand at 0, 2, 5 and 12, the
    // five error lines at 7 to 11, and the single call stack entry at 14. That entry keeps
    // 09:05:04, the time it was pushed, although the date line has moved on to 14:05:04.
    const QStringList lines = buildReport().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("F E H L E R P R O T O K O L L "));
    EXPECT_EQ(lines[4], QStringLiteral("          Velmora  V9.8.7"));
    EXPECT_EQ(lines[11], QStringLiteral("          Datum/Uhrzeit:\t03-07-2005 / 14:05:04"));
    EXPECT_EQ(lines[13], QStringLiteral("CALLSTACK:"));
    EXPECT_EQ(lines[14], QStringLiteral("          09:05:04 [frmAbout] Private Sub cmdOK_Click()"));
    EXPECT_EQ(lines[15], kSep);
    EXPECT_EQ(mailLink(),
              QStringLiteral("mailto:support@velmora.example?Subject= Quor Velmora Fehlermeldung "
                             "(Velmora  V9.8.7)"));
    // Only the options change here; the program line is still set, yet without MailWithSubject it
    // doesn't reach the link.
    setOptions(optionsForProgram(QStringLiteral("Holvento")));
    EXPECT_EQ(mailLink(), QStringLiteral("mailto:support@velmora.example"));
}

TEST(ReportOptions, PerProgram)
{
    const Options velmora = optionsForProgram(QStringLiteral("Velmora"));
    // Joined by "or" under EXPECT_FALSE, so all three flags must be off.
    EXPECT_FALSE(velmora.ShowCallStackFrame || velmora.ShowPrintAndWeb || velmora.AppendEveryReport);
    EXPECT_TRUE(velmora.MailWithSubject && velmora.HeadingTrailingBlank);
    const Options holvento = optionsForProgram(QStringLiteral("Holvento"));
    EXPECT_TRUE(holvento.ShowCallStackFrame && holvento.ShowPrintAndWeb &&
                holvento.AppendEveryReport);
    EXPECT_TRUE(optionsForProgram(QStringLiteral("Glintavo")).AppendEveryReport);
    EXPECT_FALSE(optionsForProgram(QStringLiteral("Presido")).MailWithSubject);
}

TEST_F(ReportTest, SaveAsksBeforeReplacing)
{
    reportOne();
    const QString path = suite.programDir() + QStringLiteral("/errors_test.ERR");
    EXPECT_EQ(reportPath(QStringLiteral(".ERR")), path);

    int asked = 0;
    // The callback counts its calls and then declines. With no file in place it must not be
    // called, so the report is written despite the refusal.
    EXPECT_EQ(saveReport([&](const QString&) { return ++asked, false; }), SaveResult::Written);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(readAll(path), (buildReport() + QStringLiteral("\r\n")).toUtf8());

    QFile::remove(path);
    suite.writeFile(QStringLiteral("errors_test.ERR"), "older report");
    QString askedFor;
    // Notes the path it is asked about, then declines; the older file must stay untouched.
    EXPECT_EQ(saveReport([&](const QString& p) { return askedFor = p, false; }),
              SaveResult::Declined);
    EXPECT_EQ(askedFor, path);
    EXPECT_EQ(readAll(path), QByteArray("older report"));
    EXPECT_EQ(overwriteQuestion(path),
              QStringLiteral("Vorhandene Datei '") + path + QStringLiteral("' überschreiben ?"));

    EXPECT_EQ(saveReport([](const QString&) { return true; }), SaveResult::Written);
    EXPECT_TRUE(readAll(path).startsWith(kSep.toUtf8()));
}

TEST_F(ReportTest, LogSeparatesReportsByOneEmptyLine)
{
    reportOne();
    const QString first = buildReport();
    ASSERT_TRUE(AppendReport());
    // One second makes the second report differ from the first in its date line, so the log shows
    // both texts and their order.
    clock.advanceSecs(1);
    const QString second = buildReport();
    ASSERT_TRUE(AppendReport());
    const QByteArray log = readAll(suite.programDir() + QStringLiteral("/errors_test.EPT"));
    // Each report already ends in a line break and appending adds another, which makes the empty
    // line between two reports.
    EXPECT_EQ(log, (first + QStringLiteral("\r\n") + second + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(log.contains(QByteArray(kSep.toUtf8() + "\r\n\r\n" + kSep.toUtf8() + "\r\nF E H")));
}

TEST_F(ReportTest, AppendEveryReportWritesBeforeAsking)
{
    Options o;
    o.AppendEveryReport = true;
    setOptions(o);
    const QString log = suite.programDir() + QStringLiteral("/errors_test.EPT");
    bool loggedBeforePrompt = false;
    // Reads the log while the prompt is still open, as afterwards the order could no longer be
    // seen. The lambda refers to locals, so the old prompt is put back before they go.
    const Prompt old = setPrompt([&](const ErrorInfo&) {
        loggedBeforePrompt = readAll(log).contains("13 (Typen");
        return short(Next);
    });
    EXPECT_EQ(report({13, QStringLiteral("Typen unverträglich"), QStringLiteral("m"),
                      QStringLiteral("p"), 0}),
              Next);
    setPrompt(old);
    EXPECT_TRUE(loggedBeforePrompt);
}

TEST(PrintLines, WrapAfterSeventyThreeWithTwentyBlanks)
{
    QString words;
    // Each word takes four characters with its blank, so the first 15 words without the last blank
    // are left(59), and w16 starts at mid(60).
    for (int i = 1; i <= 20; ++i)
        words += QStringLiteral("w%1 ").arg(i, 2, 10, QLatin1Char('0'));
    words.chop(1);
    const QString blanks10(10, QLatin1Char(' '));
    const QString blanks20(20, QLatin1Char(' '));
    const QString longWord(80, QLatin1Char('x'));
    // In the second case 10 blanks and 15 words make 69 characters; w16 with its blanks would
    // reach 74, so it moves down. A word of 80 characters is never split: it overruns the line, on
    // a line of its own if something precedes it.
    const struct
    {
        QString line;
        QStringList printed;
    } cases[] = {
        {QStringLiteral("kurz"), {QStringLiteral("kurz ")}},
        {blanks10 + words,
         {blanks10 + words.left(59) + QLatin1Char(' '), blanks20 + words.mid(60) + QLatin1Char(' ')}},
        {longWord + QStringLiteral(" y"), {longWord + QLatin1Char(' '), blanks20 + QStringLiteral("y ")}},
        {QStringLiteral("a ") + longWord, {QStringLiteral("a "), blanks20 + longWord + QLatin1Char(' ')}},
        {QStringLiteral("a\tb"), {QStringLiteral("a\tb ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The report's own last line break gives one more (blank) printed line.
        EXPECT_EQ(printLines(c.line), c.printed + QStringList{QStringLiteral(" ")});
    }
}

TEST(ReportText, CutAtNul)
{
    EXPECT_EQ(LPSTRToVBString(QStringLiteral("Service Pack 2") + QChar(0) + QStringLiteral("xx")),
              QStringLiteral("Service Pack 2"));
    // Text without a NUL gives an empty string, not the whole text.
    EXPECT_EQ(LPSTRToVBString(QStringLiteral("ohne")), QString());
}
