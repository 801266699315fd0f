/*
 * Tests the launcher's check log at three levels: the lines on disk, the text shown from them, and
 * the window that shows and deletes them. A fixture gives the tests a temporary suite, a clock
 * they set themselves and a list that collects the log's messages, so paths and time stamps are
 * known beforehand. Failures take two paths: a failed write throws errors::Error to the caller,
 * while a failed delete is reported through the message hook. The window tests first write entries
 * through WriteCheckLog() and then compare both the window's text and the file after a click.
 */
#include "common/errors/ErrorReporter.h"
#include "controls/button/ZuvaroButtons.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/checklog/frmHistorie.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::launcher;

namespace {

// An unreadable file gives an empty array, the same as an empty one. The file is opened without
// QIODevice::Text so that "\r\n" arrives unchanged on every platform.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CheckLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Setting a hook returns the one before it, which is kept for TearDown(). The new hook
        // captures this fixture, so it must not stay installed after the test.
        m_oldHook = setCheckLogMessage([this](const QString& text) { messages << text; });
    }
    void TearDown() override { setCheckLogMessage(m_oldHook); }

    // Moves the clock to the given time on 12.12.2026 and leaves it there, so later writes carry
    // the same stamp until the clock is set again.
    void writeAt(const QTime& t, const QString& text)
    {
        clock.set(QDateTime(QDate(2026, 12, 12), t));
        WriteCheckLog(text);
    }

    test::TempSuite suite;
    test::FakeClock clock;
    QStringList messages;

private:
    CheckLogMessage m_oldHook;
};

} // namespace

TEST_F(CheckLogTest, LinesAreAppendedAndShownNewestFirst)
{
    // No log file exists yet, which gives this sentence. A file that exists but is empty shows as
    // an empty string instead, as the last case of the next test has it.
    EXPECT_EQ(ShowCheckLog(), QStringLiteral("Keine Einträge vorhanden!"));
    writeAt(QTime(10, 0), QStringLiteral("Auktionsüberprüfung gestartet"));
    writeAt(QTime(10, 5, 7), QStringLiteral("Auktionsüberprüfung beendet subcheckql"));
    writeAt(
        QTime(10, 10),
        QStringLiteral("Die Verkäufer konnten nicht überprüft werden. (Keine Internetverbindung)"));
    // At exactly midnight the stamp is the date alone: the line reads "13.12.2026 Uhrzeit ..."
    // without "00:00:00".
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    WriteCheckLog(QStringLiteral("Uhrzeit wird abgeglichen"));

    EXPECT_EQ(checkLogFile(), suite.binDir() + QStringLiteral("/Ablauf.txt"));
    EXPECT_EQ(fileBytes(checkLogFile()),
              QStringLiteral("12.12.2026 10:00:00 Auktionsüberprüfung gestartet\r\n"
                             "12.12.2026 10:05:07 Auktionsüberprüfung beendet subcheckql\r\n"
                             "12.12.2026 10:10:00 Die Verkäufer konnten nicht überprüft werden. "
                             "(Keine Internetverbindung)\r\n"
                             "13.12.2026 Uhrzeit wird abgeglichen\r\n")
                  .toLatin1());
    EXPECT_EQ(ShowCheckLog(),
              QStringLiteral("13.12.2026 Uhrzeit wird abgeglichen\r\n"
                             "12.12.2026 10:10:00 Die Verkäufer konnten nicht überprüft werden. "
                             "(Keine Internetverbindung)\r\n"
                             "12.12.2026 10:05:07 Auktionsüberprüfung beendet subcheckql\r\n"
                             "12.12.2026 10:00:00 Auktionsüberprüfung gestartet\r\n"));
}

TEST_F(CheckLogTest, ReadsLogsOfOtherLineEndsAndTheOldCodePage)
{
    // "\n", "\r" and "\r\n" all end a line, and a last line without an end counts too: "a\nb"
    // becomes "b\r\na\r\n". Bytes 0xe4 and 0xdc must come back as "ä" and "Ü".
    struct Case
    {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"a\nb", QStringLiteral("b\r\na\r\n")},
        {"a\rb\r", QStringLiteral("b\r\na\r\n")},
        {"1 Verk\xe4ufer\r\n2 \xdc\r\n", QStringLiteral("2 Ü\r\n1 Verkäufer\r\n")},
        {"", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        suite.writeFile(QStringLiteral("bin/Ablauf.txt"), c.bytes);
        EXPECT_EQ(ShowCheckLog(), c.shown);
    }
}

TEST_F(CheckLogTest, FailuresToWriteGoToTheCaller)
{
    // A directory stands where the log file belongs, so it cannot be opened for writing. The
    // directory inside it keeps it from being empty, so a plain removal fails as well.
    QDir().mkpath(suite.binDir() + QStringLiteral("/Ablauf.txt/belegt"));
    // Stays 0 if nothing is thrown, so the comparison below also catches a missing exception.
    int number = 0;
    try {
        WriteCheckLog(QStringLiteral("Bewertungsüberprüfung gestartet"));
    } catch (const errors::Error& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 75);

    // A log that cannot be deleted says so and stays.
    deleteAblauftxt();
    // Must stop the test on failure, because messages[0] is read next.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Die Liste konnte nicht gelöscht werden. Fehler: ")));
}

TEST_F(CheckLogTest, DeleteTakesReadOnlyLogsAndIgnoresAMissingOne)
{
    WriteCheckLog(QStringLiteral("x"));
    // Windows refuses to delete a file with the read-only attribute, so deleteAblauftxt() has to
    // cope with that itself.
    QFile::setPermissions(checkLogFile(), QFileDevice::ReadOwner);
    deleteAblauftxt();
    EXPECT_FALSE(QFile::exists(checkLogFile()));
    deleteAblauftxt();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CheckLogTest, ViewerShowsDeletesOnYesAndCloses)
{
    writeAt(QTime(10, 0), QStringLiteral("Morbekuüberprüfung gestartet"));
    writeAt(QTime(10, 1), QStringLiteral("Morbekuüberprüfung beendet"));
    controls::installZuvaroButtons(); // the buttons the program shows
    frmHistorie w;
    QStringList asked;
    bool answer = false;
    // Takes the place of the message box. The lambda holds answer by reference, so changing the
    // variable later changes the reply to the next click.
    w.setQuestion([&](const QString& text) {
        asked << text;
        return answer;
    });
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Überprüfungsprotokol"));
    EXPECT_EQ(w.size(), QSize(537, 378));
    // toPlainText() separates lines with "\n" alone, although ShowCheckLog() returns "\r\n".
    const QString both = QStringLiteral("12.12.2026 10:01:00 Morbekuüberprüfung beendet\n"
                                        "12.12.2026 10:00:00 Morbekuüberprüfung gestartet\n");
    EXPECT_EQ(w.Text1()->toPlainText(), both);
    if (!qEnvironmentVariableIsEmpty("VELMORA_SHOTS"))
        w.grab().save(qEnvironmentVariable("VELMORA_SHOTS") + QStringLiteral("/frmHistorie.png"));

    // The answer is still false here: the question is asked once, and neither the text nor the
    // file may change.
    QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
    EXPECT_EQ(asked,
              QStringList{QStringLiteral("Sind Sie sicher das die Liste gelöscht werden soll?")});
    EXPECT_EQ(w.Text1()->toPlainText(), both);
    EXPECT_TRUE(QFile::exists(checkLogFile()));

    answer = true;
    for (int i = 0; i < 2; ++i) { // the second time the log is already gone
        QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(checkLogFile()));
        EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("Keine Einträge vorhanden!"));
    }
    EXPECT_TRUE(messages.isEmpty());

    QTest::mouseClick(w.cmdSchliessen(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// Where the desktop lays out "Nein" before "Ja", Return still deletes.
TEST_F(CheckLogTest, ReturnInTheDeleteQuestionDeletesWhereNoComesFirst)
{
    writeAt(QTime(10, 0), QStringLiteral("Morbekuüberprüfung gestartet"));
    frmHistorie w;
    w.init();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    // No setQuestion() in this test, so the window asks with its real message box, and Return must
    // press "Ja" there.
    const auto boxes = test::answerWithReturn([&] { w.cmdDelete_Click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sind Sie sicher das die Liste gelöscht werden soll?"));
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    EXPECT_FALSE(QFile::exists(checkLogFile()));
    EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("Keine Einträge vorhanden!"));
}
