/*
 * Tests the main window against the fixture's database and fixed clock. Rows go into the table
 * before load() or a refresh, which reads them into the list. The tests then call the window's
 * handlers or send the signals a click would send, and compare list rows, panel texts, stored
 * values and recorded messages. Ends are given relative to kNow, 20.11.2005 19:50:10, so remaining
 * times are exact until a test moves the clock. Row 1 of the list is the header; auctions start at
 * row 2, the earliest end first.
 */
#include "countdown-clock/tests/TikoraFixture.h"

#include "countdown-clock/core/TikoraSettings.h"
#include "countdown-clock/ui/AnalogClock.h"
#include "countdown-clock/ui/frmOptionen.h"
#include "countdown-clock/ui/frmartikelinput.h"

#include "common/widgets/MenuAdapter.h"
#include "common/widgets/chbox.h"
#include "controls/countdown-list/CountdownList.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FormChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::tikora;

namespace {

// Adds shortcuts for the list and the menus. A menu command runs later from a timer, so a test
// calls settle() after clickMenu() and before it checks the effect.
class MainWindowTest : public tikora::test::TikoraFixture
{
protected:
    controls::CountdownList& list() { return *m_win->list(); }
    void clickMenu(widgets::MenuAdapter* m, const char* key)
    {
        // Sends the click signal with the id found for the key, so no menu has to open on screen.
        emit m->Click(m->idOf(QLatin1String(key)));
    }
    // Runs the event loop until the pending menu commands have run.
    void settle()
    {
        // Qt Test's own macros report nothing to GoogleTest: a wait that ran out passed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !m_win->tmrMenue().isActive() && !m_win->tmPopup().isActive(); }, 60000));
    }
};

TEST_F(MainWindowTest, StartListsTheMembersAuctionsAndMarksTheFirst)
{
    // Inserted out of order on purpose: the list must sort by end, giving 20, 10, 30. The row of
    // "otto" must not appear, as config.ini names "hansi".
    addTikora(QStringLiteral("30"), kNow.addSecs(3 * 3600));
    addTikora(QStringLiteral("10"), kNow.addSecs(3600));
    addTikora(QStringLiteral("20"), kNow.addSecs(-60));
    addTikora(QStringLiteral("99"), kNow.addSecs(60), QStringLiteral("otto"));
    load();
    EXPECT_EQ(m_win->windowTitle(), QStringLiteral("Tikora"));
    // Three auctions and the header make four rows.
    EXPECT_EQ(list().lZeilen(), 4);
    EXPECT_EQ(list().row(2).tag, QStringLiteral("20"));
    EXPECT_EQ(list().row(3).tag, QStringLiteral("10"));
    EXPECT_EQ(list().iMarkiert(), 2);
    EXPECT_EQ(list().row(2).art.fore, QColor(255, 0, 0));
    EXPECT_EQ(m_win->panel().lblArtikelnr, QStringLiteral("20"));
    EXPECT_EQ(m_win->lblendet()->text(), QStringLiteral("beendet"));
    // The marked auction has ended, so its reminders can no longer be saved.
    EXPECT_FALSE(m_win->cmdsave()->isEnabled());
    EXPECT_TRUE(m_reported.isEmpty());

    // Marking the next row shows its auction with the group editable.
    list().labClick_Click(3);
    EXPECT_EQ(m_win->panel().lblArtikelnr, QStringLiteral("10"));
    EXPECT_EQ(m_win->lblendet()->text(), QStringLiteral("01:00:00"));
    EXPECT_TRUE(m_win->cmdsave()->isEnabled());
    // The row was stored with a lead of 0 minutes, for which ErinnerungCombo gives index 0, and
    // that index stands for 60 minutes.
    EXPECT_EQ(m_win->combo(1)->currentText(), QStringLiteral("60 Min."));
}

TEST_F(MainWindowTest, EmptyTableLeavesTheHeaderAlone)
{
    // The table does hold a row, but for another member, so the list must stay empty because of
    // the member filter.
    addTikora(QStringLiteral("99"), kNow.addSecs(60), QStringLiteral("otto"));
    load();
    EXPECT_EQ(list().lZeilen(), 1);
    EXPECT_EQ(list().iMarkiert(), 0);
    EXPECT_FALSE(m_win->cmdsave()->isEnabled());
    m_win->subdeleteAuktion();
    m_win->subdeleteall();
    // The list holds the same text twice, once for each removal command.
    EXPECT_EQ(m_critical, QStringList(2, QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!")));
    // The check for an empty list comes before the question, so nothing was asked.
    EXPECT_TRUE(m_asked.isEmpty());
}

TEST_F(MainWindowTest, RefreshMarksTheSameAuctionOrTheFirst)
{
    addTikora(QStringLiteral("10"), kNow.addSecs(3600));
    addTikora(QStringLiteral("20"), kNow.addSecs(7200));
    load();
    // Marks item 20, so that the refresh has to keep a mark that is not on the first auction.
    list().labClick_Click(3);
    m_win->refreshListe();
    EXPECT_EQ(list().iMarkiert(), 3);
    EXPECT_EQ(list().row(3).text.back, QColor(224, 224, 224));
    // Another item moves into row 3: row 2 is marked.
    addTikora(QStringLiteral("15"), kNow.addSecs(5400));
    m_win->refreshListe();
    EXPECT_EQ(list().iMarkiert(), 2);
    EXPECT_EQ(m_win->panel().lblArtikelnr, QStringLiteral("10"));
}

TEST_F(MainWindowTest, TickCountsDownAndEndsTheMarkedAuctionOnce)
{
    addTikora(QStringLiteral("10"), kNow.addSecs(2));
    addTikora(QStringLiteral("20"), kNow.addSecs(3600));
    load();
    // The timer's handler is called directly, so the result depends on the fake clock and not on
    // real seconds passing.
    m_win->Timer1_Timer();
    EXPECT_EQ(m_win->lblendet()->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(m_win->clock()->toolTip(), QStringLiteral("20.11.2005 19:50:10"));
    EXPECT_EQ(m_win->clock()->time(), QTime(19, 50, 10));
    // The end was 2 s away and is now 1 s past, which turns the text from a count into "beendet".
    m_clock.advanceSecs(3);
    m_win->Timer1_Timer();
    EXPECT_EQ(m_win->lblendet()->text(), QStringLiteral("beendet"));
    EXPECT_EQ(list().row(2).endet.fore, QColor(255, 0, 0));
    EXPECT_FALSE(m_win->cmdsave()->isEnabled());
    EXPECT_FALSE(m_win->panel().combo[0].enabled);
    // Row 3 is still running: not coloured by the second's pass.
    m_win->colorEndedRows();
    EXPECT_NE(list().row(3).endet.fore, QColor(255, 0, 0));
    // Now 3603 s after the start, so the auction with 3600 s has ended as well, and the same pass
    // must colour it.
    m_clock.advanceSecs(3600);
    m_win->colorEndedRows();
    EXPECT_EQ(list().row(3).endet.fore, QColor(255, 0, 0));
}

TEST_F(MainWindowTest, RemovingAuctionsAsksAndClearsTheFlag)
{
    // Only item 10 has a watcher row. Its flag starts as set, so the last check can show that
    // removal cleared it.
    addWatcher(QStringLiteral("10"), kNow.addSecs(-3600), true);
    addTikora(QStringLiteral("10"), kNow.addSecs(-3600));
    addTikora(QStringLiteral("20"), kNow.addSecs(3600));
    addTikora(QStringLiteral("30"), kNow.addSecs(7200));
    load();
    // A "no" must leave all four rows in place.
    m_answer = false;
    m_win->subdeleteAuktion();
    EXPECT_EQ(list().lZeilen(), 4);
    m_answer = true;
    // Row 4 is item 30, the last to end. After its removal the mark goes back to row 2.
    list().labClick_Click(4);
    m_win->subdeleteAuktion();
    EXPECT_EQ(m_asked.last(), QStringLiteral("Sind Sie sicher das die Auktion aus der Tikora entfernt werden soll?"));
    EXPECT_EQ(list().lZeilen(), 3);
    EXPECT_EQ(list().iMarkiert(), 2);
    // Removes ended auctions only: item 10 goes, and item 20, which still runs, moves up to row 2.
    m_win->subdeleteall();
    EXPECT_EQ(m_asked.last(), QStringLiteral("Sind Sie sicher das die beendeten Auktionen aus der Tikora entfernt werden sollen?"));
    EXPECT_EQ(list().lZeilen(), 2);
    EXPECT_EQ(list().row(2).tag, QStringLiteral("20"));
    // Removal from the clock keeps the watcher row itself and sets its flag to 0.
    EXPECT_EQ(scalar(QStringLiteral("select bTikora from TabAuktionenWatcher where Artikelnummer = '10'")).toLongLong(), 0);
}

// Where the desktop lays out "Nein" before "Ja", Return still removes.
TEST_F(MainWindowTest, ReturnInTheRemoveQuestionsRemovesWhereNoComesFirst)
{
    addTikora(QStringLiteral("10"), kNow.addSecs(-3600));
    addTikora(QStringLiteral("20"), kNow.addSecs(3600));
    addTikora(QStringLiteral("30"), kNow.addSecs(7200));
    load();
    // Puts the program's own question back in place of the fixture's recorder, because this test
    // needs a real box to press Return in.
    ui::desktop().askYesNo = m_oldDesktop.askYesNo;
    m_win->show();
    list().labClick_Click(4);
    struct Case
    {
        QString question;
        // A pointer to the member function lets one loop run both commands.
        void (ui::frmmain::*command)();
        int rowsAfter;
    };
    // The order matters, as both cases work on the same list: removing marked item 30 takes four
    // rows to three, then removing ended item 10 leaves two.
    const Case cases[] = {
        {QStringLiteral("Sind Sie sicher das die Auktion aus der Tikora entfernt werden soll?"),
         &ui::frmmain::subdeleteAuktion, 3},
        {QStringLiteral("Sind Sie sicher das die beendeten Auktionen aus der Tikora entfernt "
                        "werden sollen?"),
         &ui::frmmain::subdeleteall, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        // The user works in the window, which has the keyboard back after a box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_win.get(), 60000));
        const auto boxes = velmora::test::answerWithReturn([&] { (m_win.get()->*c.command)(); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.question);
        // Return must mean "Ja" wherever the button stands in the box.
        EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
        EXPECT_EQ(list().lZeilen(), c.rowsAfter);
    }
}

TEST_F(MainWindowTest, MenuCommandsRunFromTheirTimers)
{
    addTikora(QStringLiteral("10"), kNow.addSecs(3600));
    load();
    // Starts from idle timers, so that the first click below is the one waiting when the second
    // arrives.
    settle();
    int abouts = 0, inputs = 0;
    // The fixture leaves these two entries null. They must be set before the commands run, and the
    // counters live until the end of the test.
    ui::desktop().showAbout = [&](QWidget*) { ++abouts; };
    ui::desktop().showArtikelInput = [&](QWidget*) { ++inputs; };
    // A second click before the timer ticks is dropped.
    clickMenu(m_win->menu(), "keyInfo");
    clickMenu(m_win->menu(), "keyArtikel");
    settle();
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(inputs, 0);
    // A menu and a popup click both run.
    m_answer = false;
    // Menu and popup wait on separate timers, so a click in one does not displace a click in the
    // other.
    clickMenu(m_win->menu(), "keyArtikel");
    clickMenu(m_win->popup(), "keydelete");
    settle();
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(m_asked.size(), 1);
    // The waiting key is cleared once its command has run.
    EXPECT_TRUE(m_win->sMenueKey().isEmpty());
    // Help goes to the default browser without a launcher link.
    clickMenu(m_win->menu(), "keyHelp");
    settle();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened[0].endsWith(QStringLiteral("/Help/hilfe.htm")));
    // Shortcuts as the menu lists them.
    EXPECT_EQ(m_win->menu()->action(m_win->menu()->idOf(QStringLiteral("keyExit")))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+B")));
    clickMenu(m_win->menu(), "keyExit");
    settle();
    EXPECT_FALSE(m_win->isVisible());
}

TEST_F(MainWindowTest, SavingTheGroupWritesTheRow)
{
    // The end is 21:50:10; the reminder times expected below are counted back from it.
    addTikora(QStringLiteral("10"), kNow.addSecs(7200));
    load();
    // Index 1 is a lead of 30 minutes: 21:50:10 becomes 21:20:10, and dropping the seconds gives
    // the stored 21:20:00.
    m_win->combo(1)->activated(1);
    emit m_win->combo(1)->activated(1);
    // Turning on the second reminder moves it from the off time to 15 minutes before the end,
    // 21:35.
    QTest::mouseClick(m_win->chb(2), Qt::LeftButton);
    EXPECT_EQ(m_win->chb(2)->Caption(), QStringLiteral("Aktiviert"));
    EXPECT_EQ(m_win->combo(2)->currentText(), QStringLiteral("15 Min."));
    QTest::mouseClick(m_win->chb(4), Qt::LeftButton);
    m_win->panel().cmdsave_Click();
    // The flags are joined without separators: "-1-10-1" reads as -1, -1, 0, -1, so the first two
    // reminders and Popup are on and the third is off.
    EXPECT_EQ(scalar(QStringLiteral("select Erinnerung1 || '|' || Erinnerung2 || '|' || FlagE1 || FlagE2 || FlagE3 || Popup from TabTikora")).toString(),
              QStringLiteral("2005-11-20 21:20:00|2005-11-20 21:35:00|-1-10-1"));
    // Saving keeps the mark on the same auction.
    EXPECT_EQ(list().iMarkiert(), 2);
    EXPECT_EQ(m_win->lblerinnerung(2)->text(), QStringLiteral("20.11.2005 21:35"));
}

TEST_F(MainWindowTest, DoubleClickOpensTheItemPage)
{
    addTikora(QStringLiteral("4711"), kNow.addSecs(7200));
    load();
    list().labClick_DblClick(2);
    ASSERT_EQ(m_opened.size(), 1);
    // "%26" is an encoded "&": the item's address is itself a value inside another address, so its
    // own separators must be escaped.
    EXPECT_TRUE(m_opened[0].contains(QStringLiteral("ViewItem%26item=4711%26rd=1")));
    // The fixture's config.ini has no Plattform key, so the German site is the default.
    EXPECT_TRUE(m_opened[0].contains(QStringLiteral("cgi.ebay.de")));
}

// Seen on screen: "Übernehmen" ran over its button's edge in the application
// font, and the dialogs offered to minimize and maximize.
TEST_F(MainWindowTest, ButtonCaptionsFitAndDialogsOnlyClose)
{
    load();
    ui::frmOptionen options(m_win.get());
    ui::frmartikelinput input(*m_win);
    // The last two buttons are looked up by object name; a name that is not found gives null,
    // which the loop checks before use.
    const std::pair<QWidget*, const char*> buttons[] = {
        {m_win->cmdsave(), "Übernehmen"},
        {options.cmdok(), "OK"},
        {options.cmdueber(), "Übernehmen"},
        {options.cmdcancel(), "Abbrechen"},
        {input.findChild<QWidget*>(QStringLiteral("cmdok")), "Einlesen"},
        {input.findChild<QWidget*>(QStringLiteral("Zuvaro1")), "Abbrechen"},
    };
    for (const auto& [button, caption] : buttons) {
        SCOPED_TRACE(caption);
        ASSERT_NE(button, nullptr);
        // Room for the frame and a few pixels either side.
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(QString::fromUtf8(caption)) + 12,
                  button->width());
    }
    for (QWidget* dialog : {static_cast<QWidget*>(&options), static_cast<QWidget*>(&input)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const Qt::WindowFlags f = dialog->windowFlags();
        // This flag turns off the default title bar buttons, so only those asked for appear.
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    }
}

// In a larger desktop font the reminder panel's fixed lists and button keep
// their form's font: the offsets and the caption show whole.
TEST_F(MainWindowTest, PanelTextsStayWholeInALargerDesktopFont)
{
    for (const QFont& font : velmora::test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        // The font must be in place before load(), which builds a new window in each round and
        // replaces the one before.
        const velmora::test::DesktopFont desktop(font);
        load();
        QWidget* panel = m_win->cmdsave()->parentWidget();
        EXPECT_EQ(velmora::test::lowTextBoxes(*panel), "");
        EXPECT_EQ(velmora::test::clippedCaptions(*panel), "");
    }
}

// Seen on screen: openbox cut the item-number dialog's caption to
// "Auktions- / … ikelnummer". Each dialog is as wide as its caption needs;
// the item-number dialog's controls keep their places to one another,
// centred.
TEST_F(MainWindowTest, DialogCaptionsReadWhole)
{
    load();
    ui::frmOptionen options(m_win.get());
    ui::frmartikelinput input(*m_win);
    for (QWidget* dialog : {static_cast<QWidget*>(&options), static_cast<QWidget*>(&input)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_EQ(velmora::test::cutTitle(*dialog), "");
    }
    EXPECT_EQ(options.size(), QSize(313, 222));
    EXPECT_EQ(input.height(), 106);
    // The text box is the reference for the places below, since its x depends on how wide the
    // caption made the dialog.
    const QRect box = input.txtAuktion()->geometry();
    EXPECT_EQ(box.size(), QSize(253, 20));
    EXPECT_EQ(box.y(), 40);
    EXPECT_EQ(input.findChild<QLabel*>(QStringLiteral("Label1"))->geometry(),
              QRect(box.x(), 4, 253, 32));
    EXPECT_EQ(input.cmdok()->geometry(), QRect(box.x() + 4, 72, 81, 25));
    // 172 + 81 is 253, so the right edge of this button lines up with that of the text box.
    EXPECT_EQ(input.Zuvaro1()->geometry(), QRect(box.x() + 172, 72, 81, 25));
    // The added width goes half to either side.
    const int addedLeft = box.x() - 8;
    // Without added width the dialog is 271 wide and the box starts at 8. With 31 pixels added, 15
    // go left and 16 right; that difference of 1 is allowed.
    EXPECT_LE(std::abs(addedLeft - (input.width() - 271 - addedLeft)), 1);
}

TEST(TikoraQuestion, AnswersAreGerman)
{
    // The box is only built, not shown, so it needs neither a parent nor an answer.
    const auto box = ui::criticalQuestion(nullptr, QStringLiteral("Sicher?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tikora"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    // The "&" marks the letter that works as the keyboard shortcut.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(box->buttons().size(), 2);
}

TEST_F(MainWindowTest, LayoutFollowsTheWindow)
{
    load();
    m_win->resize(1000, 600);
    // Called directly, so the check does not depend on when a resize event arrives.
    m_win->Form_Resize();
    // At 15 units to a pixel, 1000 pixels are 15000 units; less 120 that is 14880, or 992 pixels.
    EXPECT_EQ(list().width(), (1000 * 15 - 120) / 15);
    EXPECT_EQ(list().datePanel().x(), list().picScrollWidth() - 3540 + 1530);
}

} // namespace

namespace {

// With TIKORA_SHOT set, saves the window with 30 auctions, the third marked,
// as a picture to look at.
TEST_F(MainWindowTest, PictureOfThirtyAuctions)
{
    const QByteArray shot = qgetenv("TIKORA_SHOT");
    // An ordinary run skips here, since the test writes a file.
    if (shot.isEmpty())
        GTEST_SKIP() << "TIKORA_SHOT not set";
    // Only the clock moves to 09:30:15. The ends still count from kNow, so the earliest is at
    // 17:50:10 and all 30 auctions are running.
    m_clock.set(QDateTime(QDate(2005, 11, 20), QTime(9, 30, 15)));
    for (int i = 0; i < 30; ++i)
        addTikora(QString::number(4711000100LL + i), kNow.addSecs(-7200 + 1800 * i),
                  QStringLiteral("hansi"), 30,
                  QStringLiteral("Alte Taschenuhr aus Silber, Los %1").arg(i + 1));
    load();
    m_win->resize(1280, 900);
    m_win->show();
    // Row 6 holds the fifth auction, item 4711000104.
    m_win->list()->labClick_Click(6);
    m_win->Timer1_Timer();
    // Lets waiting layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    // The picture format follows from the suffix of the file name, so a name without a known one
    // fails the test.
    EXPECT_TRUE(m_win->grab().save(QString::fromLocal8Bit(shot)));
}

} // namespace
