/*
 * Drives the About window through its public methods and through clicks on its named children. The
 * fixture replaces the window's message box by a list, so that no modal box stops a test and the
 * texts can be compared. The tests of the system information program write registry values, let
 * the window start small shell scripts and recognise a run by the file each script leaves behind.
 * Opened links are collected by a recorder instead of a browser.
 */
#include "common/widgets/frmAbout.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/Publisher.h"
#include "testsupport/TempSuite.h"

#include "testsupport/UrlCatcher.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::widgets::frmAbout;

namespace {

const QString kNotAvailable =
    QString::fromUtf8("Systeminformationsprogramm zur Zeit nicht verfügbar.");

class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The presenter is static and this lambda holds the fixture, so TearDown() has to take it
        // away before the fixture is gone. Each message is kept as "title: text".
        frmAbout::setMessagePresenter([this](QWidget*, const QString& text, const QString& title) {
            messages << title + QLatin1String(": ") + text;
        });
    }
    void TearDown() override { frmAbout::setMessagePresenter({}); }

    // A program that leaves a mark beside itself when it runs.
    QString markingProgram(const QString& path)
    {
        // In the script "$0" is its own path, so a program at /x/sysinfo leaves /x/sysinfo.ran.
        // The owner's execute permission is needed before it can be started.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$0.ran\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }
    static bool ran(const QString& program)
    {
        // The program runs as a process of its own and may finish after StartSysInfo() has
        // returned, so its mark is polled for up to 30 seconds. qWait() keeps the event loop going
        // meanwhile.
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(program + QStringLiteral(".ran")) && !deadline.hasExpired())
            QTest::qWait(10);
        return QFile::exists(program + QStringLiteral(".ran"));
    }

    test::TempSuite suite;
    QStringList messages;
};

// Finds a button by its object name. The result is null when there is none, and the callers use it
// unchecked, so a renamed button ends the test run at that point.
QAbstractButton* button(frmAbout& w, const char* name)
{
    return w.findChild<QAbstractButton*>(QLatin1String(name));
}

} // namespace

TEST_F(AboutTest, OpensWithTheProgramsVersion)
{
    frmAbout about(nullptr, QIcon(), QStringLiteral("Velmora"));
    about.show();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version " VELMORA_VERSION));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Velmora"));
    // The label separates its lines with a line feed, whereas addressBlock() uses CR; five of them
    // separate six lines.
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblAdress"))
                    ->text()
                    .startsWith(publisher::companyName() + QLatin1Char('\n')));
    EXPECT_EQ(frmAbout::addressBlock().count(QLatin1Char('\r')), 5);
    EXPECT_EQ(button(about, "cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(button(about, "cmdSysInfo")->text(), QStringLiteral("System-Info..."));
    EXPECT_EQ(button(about, "cmdInfo")->text(), QStringLiteral("Infos zum Quor Velmora 2005"));

    // Emptying the call stack first makes the first entry the one left by the click. Only its end
    // is compared, as other text stands ahead of it.
    errors::clearCallStack();
    button(about, "cmdOK")->click();
    ASSERT_FALSE(errors::callStackEntries().isEmpty());
    EXPECT_TRUE(errors::callStackEntries().first().endsWith(
        QStringLiteral(" [frmAbout] Private Sub cmdOK_Click()")));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(AboutTest, SystemInformationWithoutProgramSaysSo)
{
    frmAbout about(nullptr, QIcon(), QStringLiteral("Velmora"));
    about.show();
    button(about, "cmdSysInfo")->click();
    // Neither registry value is set in this test, so one message appears and the window stays
    // open.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Velmora: ") + kNotAvailable});
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, SystemInformationProgramFromEitherValue)
{
    // Two values can lead to the program: PATH under the first key names the file itself, MSINFO
    // under the second only its folder, in which MSINFO32.EXE is looked for. The steps below build
    // on each other, and the message count shows which of them failed to start anything.
    const QString pathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    const QString folderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    const auto lm = registry::Hive::LocalMachine;
    frmAbout about(nullptr, QIcon(), QStringLiteral("Velmora"));

    // A folder without the program.
    ASSERT_TRUE(registry::write(lm, folderKey, QStringLiteral("MSINFO"), suite.binDir()));
    about.StartSysInfo();
    EXPECT_EQ(messages.size(), 1);

    // The folder holding it.
    const QString inFolder = markingProgram(suite.binDir() + QStringLiteral("/MSINFO32.EXE"));
    about.StartSysInfo();
    EXPECT_TRUE(ran(inFolder));
    EXPECT_EQ(messages.size(), 1);

    // The full path comes first and is started as it stands.
    const QString direct = markingProgram(suite.programDir() + QStringLiteral("/sysinfo"));
    // The folder value is still valid here, so the mark beside this other program shows that PATH
    // is tried first.
    ASSERT_TRUE(registry::write(lm, pathKey, QStringLiteral("PATH"), direct));
    about.StartSysInfo();
    EXPECT_TRUE(ran(direct));
    EXPECT_EQ(messages.size(), 1);

    // A path that cannot be started.
    ASSERT_TRUE(registry::write(lm, pathKey, QStringLiteral("PATH"),
                                QString(suite.programDir() + QStringLiteral("/missing"))));
    // MSINFO32.EXE still stands in the folder, yet a PATH that cannot be started leads to the
    // second message.
    about.StartSysInfo();
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(AboutTest, GetKeyValueReadsTextOnly)
{
    const auto lm = registry::Hive::LocalMachine;
    const QString key = QStringLiteral("SOFTWARE\\Test");
    // The stored text has a null character in the middle; reading stops there, so "a", null, "b"
    // comes back as "a".
    ASSERT_TRUE(registry::write(lm, key, QStringLiteral("Text"),
                                QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))));
    ASSERT_TRUE(registry::write(lm, key, QStringLiteral("Number"), qint64(3)));
    frmAbout about;
    // The old content shows that success overwrites the variable; the following failure on a
    // number must then empty it and not leave "a" behind.
    QString value = QStringLiteral("old");
    EXPECT_TRUE(about.GetKeyValue(lm, key, QStringLiteral("Text"), value));
    EXPECT_EQ(value, QStringLiteral("a"));
    EXPECT_FALSE(about.GetKeyValue(lm, key, QStringLiteral("Number"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(
        about.GetKeyValue(lm, QStringLiteral("SOFTWARE\\None"), QStringLiteral("X"), value));
}

TEST_F(AboutTest, LinksOpenWithTheirScheme)
{
    velmora::test::UrlCatcher recorder({QStringLiteral("http"), QStringLiteral("mailto")});
    frmAbout about;
    const struct
    {
        const char* link;
        const char* opened;
    } cases[] = {
        {"www.velmora.example", "http://www.velmora.example"},
        {"http://a.example/x", "http://a.example/x"},
        {"HTTP://a.example", "http://HTTP://a.example"},
        {"mailto:support@velmora.example", "mailto:support@velmora.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        QString link = QString::fromLatin1(c.link);
        about.subLink(link);
        EXPECT_EQ(link, QString::fromLatin1(c.opened));
    }
    // Drops the links opened by the table above, so that only those of the three clicks remain.
    recorder.urls.clear();

    about.show();
    button(about, "cmdInfo")->click();
    // The address and the picture are labels without a click signal of their own, so they are hit
    // with real mouse events. Both open the plain host, the button before them a page on it.
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("lblAdress")), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Picture1")), Qt::LeftButton);
    const QString web = QStringLiteral("http://") + publisher::webHost();
    QStringList links;
    for (const QUrl& u : recorder.urls)
        links << u.toString();
    EXPECT_EQ(links, (QStringList{web + QStringLiteral("/velmora.html"), web, web}));
}
