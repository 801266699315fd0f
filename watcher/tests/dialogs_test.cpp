/*
 * Drives the options, legend and splash windows with simulated clicks and keys and checks what
 * they show and how they close. For the options the values make a round trip: from the config file
 * into the global settings, from there into the dialog's fields, on OK back into the file, and
 * from the file into the settings again. The tests therefore look at both ends, file and settings,
 * while the messages of the dialog land in a recording desktop.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/ui/frmLegende.h"
#include "watcher/ui/frmOptionen.h"
#include "watcher/ui/frmSplash.h"

#include "common/errors/ErrorReporter.h"
#include "controls/button/ZuvaroButtons.h"
#include "platform/profile/Profile.h"
#include "testsupport/TempSuite.h"
#include "testsupport/FormChecks.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::ui;
using velmora::watcher::fakes::shoot;

namespace {

// The dialogs get the suite's styled buttons, as in the program.
void styledButtons()
{
    // A static initializer runs once per process, so the buttons are installed a single time
    // however many tests ask for them.
    static const bool installed = [] {
        controls::installZuvaroButtons();
        return true;
    }();
    (void)installed;
}

// Building the members puts the global settings and the list state back to their defaults; SetUp
// then reads the config over them, so each test starts from the same known values.
class OptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        styledButtons();
        // Two of the boxes start ticked and two do not, so a test can see a change in either
        // direction.
        m_suite.writeFile(QStringLiteral("bin/config.ini"),
                          "[Main]\nPlattform=ebay.de\n[QLApp]\nQLTimer=1\nRedlist=30\n"
                          "Eigeneauto=0\nProoftimer=1\nNeuDelete=0\nTabindex=S2\n");
        fnGetPfadeFaktorFromINI();
    }
    QString value(const char* key) const
    {
        // Reads the file itself, not the settings. The default tells a key that is missing from
        // one that is there but empty.
        return profile::getString(m_suite.configIni(), QStringLiteral("QLApp"), QLatin1String(key),
                                  QStringLiteral("<none>"));
    }

    test::TempSuite m_suite;
    fakes::SettingsReset m_reset;
    fakes::ListRecorder m_list;
    fakes::RecordingDesktop m_desktop;
};

TEST_F(OptionsDialogTest, LoadsTheSettingsAndWritesOnOk)
{
    frmOptionen dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(velmora::test::clippedCaptions(dlg), "");
    EXPECT_EQ(velmora::test::cutTitle(dlg), "");
    EXPECT_TRUE(dlg.chkTimer()->isChecked());
    EXPECT_EQ(dlg.txtredlist()->text(), QStringLiteral("30"));
    EXPECT_FALSE(dlg.chkeigeneauto()->isChecked());
    EXPECT_TRUE(dlg.chkprooftimer()->isChecked());
    EXPECT_FALSE(dlg.chkNeu()->isChecked());
    // Filling the fields runs the check of the days field too; 30 lies in its range and brings no
    // message.
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    shoot(dlg, "frmOptionen");

    QTest::mouseClick(dlg.chkTimer(), Qt::LeftButton);
    QTest::mouseClick(dlg.chkeigeneauto(), Qt::LeftButton);
    QTest::mouseClick(dlg.chkNeu(), Qt::LeftButton);
    dlg.txtredlist()->selectAll();
    // The selection is typed over, so the field goes through "4" to "45", both of them allowed.
    QTest::keyClicks(dlg.txtredlist(), QStringLiteral("45"));
    settings().sTabindex = QStringLiteral("T4"); // the list window's current view
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(value("QLTimer"), QStringLiteral("0"));
    EXPECT_EQ(value("Redlist"), QStringLiteral("45"));
    EXPECT_EQ(value("Eigeneauto"), QStringLiteral("1"));
    // The one box that was not clicked keeps its value through the writing.
    EXPECT_EQ(value("Prooftimer"), QStringLiteral("1"));
    EXPECT_EQ(value("NeuDelete"), QStringLiteral("1"));
    // Only the watcher's own section was written; one key for "new" marks.
    EXPECT_EQ(profile::sectionNames(m_suite.configIni()),
              QStringList({QStringLiteral("Main"), QStringLiteral("QLApp")}));
    // Six keys is what SetUp wrote: OK changed values but added no key.
    EXPECT_EQ(profile::keyNames(m_suite.configIni(), QStringLiteral("QLApp")).size(), 6);
    // Everything was read anew: the options took effect at once.
    EXPECT_FALSE(settings().bQLTimer);
    // With QLTimer now 0, reading the settings leaves the timer for the remaining times stopped.
    EXPECT_FALSE(watcherState().remainingTimer().isActive());
    EXPECT_EQ(settings().lRedlist, 45);
    EXPECT_TRUE(settings().bEigeneauto);
    EXPECT_TRUE(settings().bNeuDelete);
    // The T4 set before OK is gone again: the dialog did not write the current view, and the new
    // reading took S2 from the file.
    EXPECT_EQ(settings().sTabindex, QStringLiteral("S2"));
}

TEST_F(OptionsDialogTest, CancelChangesNothing)
{
    // The whole file is kept as bytes, so a mere rewriting in another order or layout would show
    // as well.
    const QByteArray before = [&] {
        QFile f(m_suite.configIni());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    frmOptionen dlg;
    QTest::mouseClick(dlg.chkTimer(), Qt::LeftButton);
    QTest::mouseClick(dlg.chkprooftimer(), Qt::LeftButton);
    dlg.txtredlist()->setText(QStringLiteral("7"));
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    QFile f(m_suite.configIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The clicks changed only the dialog's own controls; the settings keep what SetUp read until
    // OK.
    EXPECT_TRUE(settings().bQLTimer);
    EXPECT_EQ(settings().lRedlist, 30);
}

// The field is checked at each change of its text, not only on OK. An "x" brings the message
// twice: once for the letter and once for the field emptied because of it. With 1001 the steps 1,
// 10 and 100 pass, and the last key brings the range message and sets the field to 1000; a 0
// becomes 1.
TEST_F(OptionsDialogTest, DaysFieldCheck)
{
    const QString numbers = QStringLiteral("Bitte nur Zahlen eingeben!");
    const QString range = QStringLiteral("Bitte nur Zahlen von 1 - 1000 eingeben!");
    struct Case
    {
        const char* name;
        QString typed; // replaces the field's text key by key
        QStringList messages;
        QString field;
    };
    const Case cases[] = {
        {"a letter", QStringLiteral("x"), {numbers, numbers}, QString()},
        {"1001", QStringLiteral("1001"), {range}, QStringLiteral("1000")},
        {"0", QStringLiteral("0"), {range}, QStringLiteral("1")},
        {"decimals pass", QStringLiteral("2,5"), {}, QStringLiteral("2,5")},
        {"1000", QStringLiteral("1000"), {}, QStringLiteral("1000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmOptionen dlg;
        dlg.txtredlist()->setText(QStringLiteral("5"));
        // Drops what building the dialog or setting the 5 may have reported, so only the typed
        // keys count.
        m_desktop.messages.clear();
        dlg.txtredlist()->selectAll();
        QTest::keyClicks(dlg.txtredlist(), c.typed);
        EXPECT_EQ(m_desktop.texts(), c.messages);
        for (const auto& m : m_desktop.messages)
            EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_EQ(dlg.txtredlist()->text(), c.field);
    }

    // Deleting the last digit, then OK writes the empty field, read as 0 days.
    frmOptionen dlg;
    m_desktop.messages.clear();
    dlg.txtredlist()->setText(QStringLiteral("7"));
    // The cursor goes behind the 7, so that Backspace has a digit to delete.
    dlg.txtredlist()->end(false);
    QTest::keyClick(dlg.txtredlist(), Qt::Key_Backspace);
    EXPECT_EQ(m_desktop.texts(), QStringList({numbers}));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(value("Redlist"), QString());
    EXPECT_EQ(settings().lRedlist, 0);
}

TEST_F(OptionsDialogTest, StoredZeroDaysShowsTheRangeMessageAtOnce)
{
    // Set in memory only; the dialog fills its field from the settings and not from the file,
    // which still says 30.
    settings().lRedlist = 0;
    frmOptionen dlg;
    EXPECT_EQ(m_desktop.texts(),
              QStringList({QStringLiteral("Bitte nur Zahlen von 1 - 1000 eingeben!")}));
    EXPECT_EQ(dlg.txtredlist()->text(), QStringLiteral("1"));
}

// The config is replaced after SetUp has filled the settings, so the dialog still shows the
// earlier values. OK writes them first and then fails while reading the file anew, which is why
// QLTimer is found in it although the dialog was not accepted.
TEST_F(OptionsDialogTest, ReaderErrorOnOkIsReportedAndTheValuesStayWritten)
{
    m_suite.writeFile(QStringLiteral("bin/config.ini"), "[QNApp]\nQNFremde=\n");
    QList<errors::ErrorInfo> reported;
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) {
        reported.append(e);
        return short(errors::Leave);
    });
    frmOptionen dlg;
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the lambda refers
    // to a local list.
    errors::setPrompt(old);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].number, 13);
    EXPECT_EQ(reported[0].module, QStringLiteral("frmOptionen"));
    EXPECT_EQ(reported[0].procedure, QStringLiteral("cmdOK_Click"));
    EXPECT_EQ(value("QLTimer"), QStringLiteral("1"));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// In a larger desktop font the fixed-size controls keep their form's own
// font and show their texts whole.
TEST_F(OptionsDialogTest, TextsStayWholeInALargerDesktopFont)
{
    for (const QFont& font : velmora::test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        // Made before the dialogs, so both are built and shown under the larger font.
        const velmora::test::DesktopFont desktop(font);
        frmOptionen options;
        options.show();
        EXPECT_EQ(velmora::test::clippedCaptions(options), "");
        EXPECT_EQ(velmora::test::lowTextBoxes(options), "");
        frmLegende legend;
        legend.show();
        EXPECT_EQ(velmora::test::clippedCaptions(legend), "");
    }
}

TEST(LegendDialog, RowsAndClose)
{
    styledButtons();
    frmLegende dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Legende"));
    EXPECT_EQ(velmora::test::clippedCaptions(dlg), "");
    EXPECT_EQ(velmora::test::cutTitle(dlg), "");
    for (int i = 0; i < 7; ++i) {
        auto* text = dlg.findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
        auto* pic = dlg.findChild<QLabel*>(QStringLiteral("Image%1").arg(i));
        // Stops before the pointers are used if a row lacks its label or its picture.
        ASSERT_TRUE(text && pic);
        EXPECT_EQ(text->text(), QString::fromUtf8(frmLegende::kRows[i].text));
        EXPECT_EQ(pic->pixmap().size(), QSize(16, 16));
    }
    // A styled button carries its text in the property "Caption"; if there is none, the text of an
    // ordinary button is taken.
    const QVariant caption = dlg.quorOK()->property("Caption");
    EXPECT_EQ(caption.isValid() ? caption.toString() : dlg.quorOK()->property("text").toString(),
              QStringLiteral("Schließen"));
    shoot(dlg, "frmLegende");
    dlg.show();
    QTest::mouseClick(dlg.quorOK(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(SplashWindow, KeyOrFrameClickClosesIt)
{
    {
        // The splash window deletes itself when it closes, so it is made with new and nobody here
        // deletes it; the QPointer turns null once it is gone.
        QPointer<frmSplash> splash = new frmSplash;
        splash->show();
        EXPECT_EQ(splash->lblProductName()->text(),
                  QStringLiteral("Auktionsbeobachtung wird gestartet.........."));
        shoot(*splash, "frmSplash");
        QTest::keyClick(splash.data(), Qt::Key_A);
        // No event loop runs in this test, so the deletion that closing has put off must be
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
    }
    {
        QPointer<frmSplash> splash = new frmSplash;
        splash->show();
        QTest::mouseClick(splash->Frame1(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
    }
}

} // namespace
