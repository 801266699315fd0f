/*
 * Drives the calendar's main window from seeded database rows through its menus, view buttons,
 * month picker, hour cells and auction list. Opening the window or changing the day or view starts
 * a fill that runs in steps between events and locks the controls meanwhile, so the tests call
 * idle() or waitFor() before they read results. The fixture records messages, modal dialogs,
 * opened pages and commands to the launcher, and the tests compare these records, the cells and
 * the table itself.
 */
#include "calendar/tests/WindowFixture.h"

#include "calendar/controls/cal.h"
#include "calendar/controls/tCal.h"
#include "calendar/ui/Dialogs.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modSettingManager.h"
#include "common/widgets/MenuAdapter.h"
#include "controls/button/Zuvaro.h"
#include "controls/countdown-list/CountdownList.h"
#include "controls/countdown-list/CountdownSurface.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FormChecks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <sqlcipher/sqlite3.h>

namespace velmora::calendar::test {
namespace {

// Adds a set of auctions and short readers for cells and list to the shared window fixture, which
// owns the window.
class WindowTest : public WindowFixture
{
protected:
    // Clock: Sunday 13.12.2026 09:15.
    void seed()
    {
        // The rows sit on the edges of the views. The 17th is the last day of five, 19.12.
        // 23:59:59 the last second of seven days, and 20.12. 00:00:00 the first second beyond
        // them. Rows with the user's name, hansi, count as own. Row 8 has its calendar flag off
        // and must not show up.
        addRow({QStringLiteral("1"), QStringLiteral("2026-12-13 00:00:00"), QStringLiteral("hansi")});
        addRow({QStringLiteral("2"), QStringLiteral("2026-12-13 00:15:00")});
        addRow({QStringLiteral("3"), QStringLiteral("2026-12-13 00:45:00")});
        addRow({QStringLiteral("4"), QStringLiteral("2026-12-14 23:59:59"), QStringLiteral("hansi")});
        addRow({QStringLiteral("5"), QStringLiteral("2026-12-17 12:00:00")});
        addRow({QStringLiteral("6"), QStringLiteral("2026-12-19 23:59:59")});
        addRow({QStringLiteral("7"), QStringLiteral("2026-12-20 00:00:00")});
        addRow({QStringLiteral("8"), QStringLiteral("2026-12-13 10:00:00"), QStringLiteral("x"), false});
    }
    QString cell(int col, int hour) { return m_win->calendario(col)->row(hour).text; }
    // Counts the hour cells with text over the columns now shown, so auctions that spill into a
    // wrong cell are noticed too.
    int filled()
    {
        int n = 0;
        for (int c = 0; c < m_win->columnCount(); ++c)
            for (int h = 0; h < 24; ++h)
                n += !cell(c, h).isEmpty();
        return n;
    }
    // A menu click only starts a short timer, and the entry runs when that fires; the helper waits
    // for the timer and then for a fill the entry may have started. It must return void, since
    // ASSERT_TRUE leaves a failing function with a plain return.
    void menu(const char* key)
    {
        m_win->SmartMenuXP1_Click(m_win->menu()->idOf(QLatin1String(key)));
        ASSERT_TRUE(waitFor([&] { return !m_win->tmrMenue()->isActive(); }));
        idle();
    }
    QStringList listed()
    {
        // Row 1 is the header and lZeilen() counts it, so auctions start at row 2. Each row's tag
        // holds the item number.
        QStringList out;
        for (int r = 2; r <= m_win->list()->lZeilen(); ++r)
            out << m_win->list()->row(r).tag;
        return out;
    }
};

TEST_F(WindowTest, StartsInTheTwoDayViewWithCounts)
{
    seed();
    open();
    EXPECT_EQ(m_win->windowTitle(), QStringLiteral("Dorvimo"));
    EXPECT_EQ(settings().lAnsicht, 1);
    EXPECT_TRUE(m_win->Tagesansicht(1)->Value());
    ASSERT_EQ(m_win->columnCount(), 2);
    EXPECT_EQ(m_win->calendario(0)->fecha(), QStringLiteral("13.12.2026"));
    EXPECT_EQ(m_win->calendario(0)->Day(), QStringLiteral("Sonntag"));
    EXPECT_EQ(m_win->calendario(1)->fecha(), QStringLiteral("14.12.2026"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("3 Auktionen ( 1 Eigene / 2 Fremde )"));
    EXPECT_EQ(cell(1, 23), QStringLiteral("1 Auktionen ( 1 Eigene / 0 Fremde )"));
    // Only the cells for the 13th at hour 0 and the 14th at hour 23 lie within the two days.
    EXPECT_EQ(filled(), 2);
    // Today's passed hour is red, the month picker marks the days with auctions.
    EXPECT_EQ(m_win->calendario(0)->row(0).fore, QColor(255, 0, 0));
    EXPECT_EQ(m_win->tCal1()->cell(13).tip, QStringLiteral("3 Auktionen"));
    EXPECT_TRUE(m_win->cmdheute()->isEnabled());
    EXPECT_TRUE(m_win->menu()->menuBar()->isVisible());
}

TEST_F(WindowTest, MonthPickerMarksItsDaysFromOneStatement)
{
    seed();
    open();
    sqlite3* handle = db::sharedConnection()->handle();
    int statements = 0;
    // SQLite calls back as each statement starts to run. The callback is a plain C function
    // pointer, so the lambda captures nothing and gets the counter through the context argument.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* n, void*, void*) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &statements);
    m_win->tCal1()->makeRed();
    // Tracing ends before the counter goes out of scope, because the connection would otherwise
    // keep a pointer to a dead local.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    EXPECT_EQ(statements, 1);
    // December 2026 from Monday 30.11.: the seeded days, 00:00:00 and 23:59:59
    // counted with their day, the unflagged row not at all.
    const QMap<int, QString> marked{{13, QStringLiteral("3 Auktionen")},
                                    {14, QStringLiteral("1 Auktionen")},
                                    {17, QStringLiteral("1 Auktionen")},
                                    {19, QStringLiteral("1 Auktionen")},
                                    {20, QStringLiteral("1 Auktionen")}};
    for (int k = 0; k < tCal::kCells; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m_win->tCal1()->cell(k).bold, marked.contains(k));
        // For a day without auctions value() returns a null string, which compares equal to an
        // empty tooltip.
        EXPECT_EQ(m_win->tCal1()->cell(k).tip, marked.value(k));
    }
}

TEST_F(WindowTest, EachSavedViewShowsItsColumnsAndTexts)
{
    seed();
    struct Case
    {
        const char* saved;
        int columns;
        const char* firstCell;
        // Five days from the 13th reach the 17th and fill three cells; seven days reach the 19th
        // and fill four.
        int cells;
    } cases[] = {{"2", 5, "3 Auktionen  ( 1 / 2 )", 3}, {"3", 7, "3 ( 1 / 2 )", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The file is replaced as a whole, so the database and the user name must be written again
        // along with the saved view; without the name no auction would count as own.
        m_suite->writeFile(QStringLiteral("bin/config.ini"),
                           "[Main]\r\nDatabase=shared.db\r\n[User]\r\nUsername=hansi\r\n"
                           "[QNApp]\r\nlastButton=" + QByteArray(c.saved) + "\r\n");
        open();
        ASSERT_EQ(m_win->columnCount(), c.columns);
        EXPECT_EQ(m_win->tCal1()->rowselect, c.columns);
        EXPECT_EQ(cell(0, 0), QString::fromUtf8(c.firstCell));
        EXPECT_EQ(filled(), c.cells);
        EXPECT_EQ(m_win->calendario(c.columns - 1)->fecha(),
                  QDate(2026, 12, 13).addDays(c.columns - 1).toString(QStringLiteral("dd.MM.yyyy")));
        // The window is destroyed before the next case rewrites the settings file and opens a new
        // one.
        m_win.reset();
    }
}

TEST_F(WindowTest, ViewButtonsPickerAndToday)
{
    seed();
    open();
    // Seven days from a picked day across the month's end.
    m_win->Tagesansicht(3)->setValue(true);
    // The handler is called directly, so the test first sets the button's value as a real click
    // would have done.
    m_win->Tagesansicht_Click(3);
    idle();
    EXPECT_FALSE(m_win->Tagesansicht(1)->Value());
    m_win->tCal1()->dayClick(28); // 28.12.2026
    idle();
    ASSERT_EQ(m_win->columnCount(), 7);
    EXPECT_EQ(m_win->calendario(6)->fecha(), QStringLiteral("03.01.2027"));
    // The latest seeded auction ends on the 20th, so the week from the 28th is empty.
    EXPECT_EQ(filled(), 0);
    // Clicking the pressed button again changes nothing.
    m_win->Tagesansicht(3)->setValue(false);
    // A click on a pressed button releases it first; the handler must press it again, or no view
    // would be shown as chosen.
    m_win->Tagesansicht_Click(3);
    EXPECT_TRUE(m_win->Tagesansicht(3)->Value());
    EXPECT_EQ(m_win->columnCount(), 7);
    // Switching back to two days removes the five columns.
    m_win->Tagesansicht(1)->setValue(true);
    m_win->Tagesansicht_Click(1);
    idle();
    EXPECT_EQ(m_win->columnCount(), 2);
    // "Heute" brings back today's month even while the picker is on another page.
    m_win->tCal1()->arrowPress(1, Qt::LeftButton);
    m_win->tCal1()->arrowRelease(1);
    // The arrow also raises DateChanged and so starts a fill; it has to end before the next click.
    idle();
    m_win->cmdheute_Click();
    idle();
    EXPECT_EQ(m_win->tCal1()->GetMonth(), QStringLiteral("Dezember 2026"));
    EXPECT_EQ(m_win->calendario(0)->fecha(), QStringLiteral("13.12.2026"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("3 Auktionen ( 1 Eigene / 2 Fremde )"));
}

TEST_F(WindowTest, FillLocksTheWindowAndRefusesTheClose)
{
    seed();
    open();
    // Returns while the fill is still under way, as its steps need the event loop; the checks up
    // to idle() therefore see the locked window.
    m_win->FillCalendar();
    EXPECT_TRUE(m_win->filling());
    EXPECT_FALSE(m_win->cmdheute()->isEnabled());
    EXPECT_FALSE(m_win->tCal1()->isEnabled());
    EXPECT_FALSE(m_win->menu()->menuBar()->isVisible());
    settings().lAnsicht = 1;
    QCloseEvent refused;
    // sendEvent delivers the close at once, without letting a step of the fill run in between.
    QApplication::sendEvent(m_win.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(settings().bBeenden);
    idle();
    EXPECT_TRUE(m_win->cmdheute()->isEnabled());
    EXPECT_TRUE(m_win->menu()->menuBar()->isVisible());
    // Clearing the value in memory first means that the 1 read back can only come from the file.
    settings().lLastButton = 0;
    fnGetPfadeFaktorFromINI();
    EXPECT_EQ(settings().lLastButton, 1); // written although refused
    // The next fill is not cut short by the refused close.
    m_win->ListRefresh();
    idle();
    EXPECT_EQ(filled(), 2);
}

TEST_F(WindowTest, CellClickListsItsAuctions)
{
    seed();
    open();
    m_win->calendario(0)->clickRow(0);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Row 2 is the first auction below the header.
    EXPECT_EQ(m_win->list()->iMarkiert(), 2);
    EXPECT_EQ(m_win->calendario(0)->row(0).back, cal::kHighlight);
    // Ended auctions are red in the list.
    EXPECT_EQ(m_win->list()->row(2).art.fore, QColor(255, 0, 0));
    // An empty cell leaves the list and the highlight.
    m_win->calendario(1)->clickRow(5);
    EXPECT_EQ(listed().size(), 3);
    EXPECT_EQ(m_win->calendario(0)->row(0).back, cal::kHighlight);
    // An empty cell still counts as the column last clicked, which decides the highlights checked
    // further down.
    EXPECT_EQ(m_win->iLastColumn(), 1);
    m_win->calendario(1)->clickRow(23);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("4")});
    EXPECT_EQ(m_win->calendario(1)->row(23).back, cal::kHighlight);
    // The empty click made column 1 the previous one, so column 0 keeps its mark.
    EXPECT_EQ(m_win->calendario(0)->row(0).back, cal::kHighlight);
    // Now column 1 is the previous column, so its highlight is removed.
    m_win->calendario(0)->clickRow(0);
    EXPECT_EQ(m_win->calendario(1)->row(23).back, QColor(Qt::white));
}

TEST_F(WindowTest, ListedDatesShowAndAnEmptyListHasNoDarkBlock)
{
    // The grey that shows wherever the list paints no row.
    const QColor kDark(128, 128, 128);
    // The minutes run from 00 to 40 in tens, which puts the five auctions into the same cell, hour
    // 14.
    for (int i = 0; i < 5; ++i)
        addRow({QString::number(9000 + i),
                QStringLiteral("2026-12-13 14:%1:00").arg(10 * i, 2, 10, QLatin1Char('0'))});
    open();
    controls::CountdownList* list = m_win->list();
    auto* surface = list->findChild<QWidget*>(QStringLiteral("picScroll"));
    // Takes a rectangle in twips, shifts it by the list's scroll position and turns it into
    // pixels; the point lies three pixels inside the left edge at half height.
    const auto pixel = [&](const QImage& shot, const QRect& twips) {
        const QPoint at(twips.left() / 15 + 3, (twips.center().y() + list->picScrollTop()) / 15);
        return shot.pixelColor(at);
    };
    m_win->calendario(0)->clickRow(14);
    ASSERT_EQ(list->lZeilen(), 6);
    QImage shot = surface->grab().toImage();
    // Starts at 1 so that the header's date column is checked as well.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Compared as colour names, so that a failure prints readable values.
        EXPECT_NE(pixel(shot, list->endetRect(n)).name().toStdString(), kDark.name().toStdString());
    }

    // Another day, no auctions: the list keeps only its header row, whose
    // date column ends as near the scroll bar on a wide window as on a narrow one.
    m_win->tCal1()->dayClick(20);
    idle();
    ASSERT_EQ(list->lZeilen(), 1);
    QList<int> tails;
    for (const QSize size : {m_win->minimumSize(), QSize(1270, 730)}) {
        SCOPED_TRACE(size.width());
        m_win->resize(size);
        shot = surface->grab().toImage();
        int dark = 0;
        // Scans the area below the last row of the content, where no grey pixel may remain.
        for (int y = list->picScrollHeight() / 15 + 1; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += shot.pixelColor(x, y) == kDark;
        EXPECT_EQ(dark, 0);
        const int header = list->endetRect(1).center().y() / 15;
        int tail = 0;
        // Counts grey pixels from the right edge inwards at the header's height, which gives the
        // gap between the date column and the edge; the width check stops the scan on a fully grey
        // line.
        while (tail < shot.width() && shot.pixelColor(shot.width() - 1 - tail, header) == kDark)
            ++tail;
        tails << tail;
    }
    EXPECT_LE(tails[0], 5);
    // An equal gap at both sizes means that the date column moves with the window's width.
    EXPECT_EQ(tails[1], tails[0]);
}

TEST_F(WindowTest, MenusHoldTheirEntries)
{
    open();
    widgets::MenuAdapter* m = m_win->menu();
    // The & marks the letter for keyboard access and is part of the stored caption.
    EXPECT_EQ(m->caption(QStringLiteral("keyOptionen")), QStringLiteral("&Optionen"));
    EXPECT_EQ(m->action(m->idOf(QStringLiteral("keyOptionen")))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(m->action(m->idOf(QStringLiteral("keydelete")))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Del")));
    EXPECT_EQ(m->action(m->idOf(QStringLiteral("keyrefresh")))->shortcut(),
              QKeySequence(QStringLiteral("F5")));
    EXPECT_EQ(m->caption(QStringLiteral("keyQT")),
              QStringLiteral("Markierte Auktion an die Tikora übergeben"));
    EXPECT_EQ(m_win->popupMenu()->caption(QStringLiteral("keydelete")),
              QStringLiteral("Diese Auktion aus dem Kalender entfernen"));

    menu("keyOptionen");
    menu("keyInfo");
    menu("keyArtikel");
    EXPECT_EQ(m_modals, (QStringList{QStringLiteral("frmOptionen"), QStringLiteral("frmAbout"),
                                     QStringLiteral("frmartikelinput")}));
    // Two clicks within the timer's 10 ms: only the first runs.
    m_win->SmartMenuXP1_Click(m->idOf(QStringLiteral("keyInfo")));
    m_win->SmartMenuXP1_Click(m->idOf(QStringLiteral("keyOptionen")));
    ASSERT_TRUE(waitFor([&] { return !m_win->tmrMenue()->isActive(); }));
    EXPECT_EQ(m_modals.last(), QStringLiteral("frmAbout"));
    // Three dialogs from before plus one: the second click was dropped, not delayed.
    EXPECT_EQ(m_modals.size(), 4);
    // Help opens the local page in the browser (no launcher link).
    menu("keyHelp");
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened[0].endsWith(QStringLiteral("/Help/hilfe.htm")));
}

TEST_F(WindowTest, RemoveFromTheCalendar)
{
    seed();
    open();
    menu("keydelete");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"));
    m_win->calendario(0)->clickRow(0);
    // The fixture answers questions with this flag; a No must leave cell, list and table as they
    // were.
    m_answerYes = false;
    menu("keydelete");
    EXPECT_EQ(m_messages.last().text,
              QStringLiteral("Sind Sie sicher das die Auktion aus dem Kalender entfernt werden soll?"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("3 Auktionen ( 1 Eigene / 2 Fremde )"));
    m_answerYes = true;
    // The context menu has a handler and a timer of its own, so menu() cannot be used and the wait
    // is written out here.
    m_win->smartpopmdi_Click(m_win->popupMenu()->idOf(QStringLiteral("keydelete")));
    ASSERT_TRUE(waitFor([&] { return !m_win->tmPopup()->isActive(); }));
    idle();
    // The list follows the removal on its own, so its new length is waited for as well.
    ASSERT_TRUE(waitFor([&] { return listed().size() == 2; }));
    EXPECT_EQ(cell(0, 0), QStringLiteral("2 Auktionen ( 0 Eigene / 2 Fremde )"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // Removing clears the calendar flag and leaves the row in the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bKalender FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '1'")).toInt(), 0);
}

// Where the desktop lays out "Nein" before "Ja", Return still removes the
// auction.
TEST_F(WindowTest, ReturnInTheRemoveQuestionRemovesWhereNoComesFirst)
{
    seed();
    open();
    // Puts back the real message function in place of the fixture's recorder, so that an actual
    // box opens and gets the key.
    ui::desktop().message = m_saved.message;
    // The Return key depends on keyboard focus, so the window has to be active before the question
    // appears.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_win.get(), 60000));
    m_win->calendario(0)->clickRow(0);
    const auto boxes = velmora::test::answerWithReturn([&] { menu("keydelete"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].text,
        QStringLiteral("Sind Sie sicher das die Auktion aus dem Kalender entfernt werden soll?"));
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    ASSERT_TRUE(waitFor([&] { return listed().size() == 2; }));
    // The table confirms that the answer was carried out and not just returned by the box.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bKalender FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '1'"))
                  .toInt(),
              0);
}

TEST_F(WindowTest, HandOverToTheCountdownClock)
{
    seed();
    // Opens the window with the launcher link, whose commands end up in m_commands.
    open(true);
    m_win->calendario(0)->clickRow(0); // all three ended
    menu("keyQT");
    EXPECT_EQ(m_messages.last().text, QStringLiteral("Beendete Auktionen können nicht übergeben werden!"));

    // Auction 4 ends on the 14th at 23:59:59, after the clock's time, so it may be handed over.
    m_win->calendario(1)->clickRow(23);
    settings().sTikoraPfad = QStringLiteral("no");
    menu("keyQT");
    ASSERT_TRUE(waitFor([&] { return m_commands.size() == 1; }));
    EXPECT_EQ(m_commands[0], QStringLiteral("QT"));
    // With the path set to "no" only the short command goes out, and the auction is not marked as
    // handed over.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bTikora FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '4'")).toInt(), 0);

    settings().sTikoraPfad = QStringLiteral("/opt/Tikora");
    // Remembered so that the check below proves exactly one new message.
    const qsizetype shown = m_messages.size();
    menu("keyQT");
    ASSERT_TRUE(waitFor([&] { return m_commands.size() == 2; }));
    EXPECT_EQ(m_commands[1], QStringLiteral("QLQT:"));
    // The flag is stored as -1 for true, so a query for 1 would miss it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bTikora FROM TabAuktionenWatcher WHERE "
                                    "Artikelnummer = '4'")).toInt(), -1);
    ASSERT_EQ(m_messages.size(), shown + 1);
    EXPECT_EQ(m_messages.last().text, QStringLiteral("Auktion wurde an die Tikora übergeben."));
    EXPECT_EQ(m_messages.last().icon, ui::Desktop::Icon::Information);
}

TEST_F(WindowTest, LinksGoToTheSuitesBrowserOrTheDesktop)
{
    seed();
    open(true);
    m_win->calendario(1)->clickRow(23);
    m_win->list()->labClick_DblClick(2);
    ASSERT_TRUE(waitFor([&] { return m_commands.size() == 1; }));
    EXPECT_TRUE(m_commands[0].startsWith(QStringLiteral("QLQS:http://werbung.")));
    // The ampersands of the address arrive as %26, while the equals signs stay as they are.
    EXPECT_TRUE(m_commands[0].endsWith(QStringLiteral("ViewItem%26item=4%26rd=1")));
    settings().bSurfano = false;
    // Makes the fixture report a failed start of the browser; the attempt is still recorded in
    // m_opened, and the user gets the message.
    m_browserWorks = false;
    m_win->list()->labClick_DblClick(2);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_messages.last().text, QStringLiteral("Der StandardBrowser kann nicht geöffnet werden"));
    EXPECT_EQ(m_messages.last().title, QStringLiteral("Browser nicht gefunden..."));
}

TEST_F(WindowTest, OptionsActOnOwnSalesAtOnce)
{
    seed();
    open();
    m_onModal = [](QDialog& d) {
        // The hook gets the base class. The cast holds because keyOptionen is the only entry this
        // test runs, and it opens this dialog.
        auto& o = static_cast<ui::frmOptionen&>(d);
        EXPECT_TRUE(o.chkEigen()->isChecked());
        o.chkEigen()->setChecked(false);
        o.chkFremde()->setChecked(false);
        o.cmdOK_Click();
    };
    menu("keyOptionen");
    idle();
    EXPECT_EQ(settings().lQNEigen, 0);
    EXPECT_EQ(settings().lQNFremde, 0);
    // Switching off the own sales removes auction 1 from the count, while the two others are still
    // counted although their option is off too.
    EXPECT_EQ(cell(0, 0), QStringLiteral("2 Auktionen ( 0 Eigene / 2 Fremde )"));
    // This cell held only an own auction, so its text disappears altogether.
    EXPECT_TRUE(cell(1, 23).isEmpty());
}

TEST_F(WindowTest, DialogsShowOnlyACloseBoxAndTheirCaptionsFit)
{
    open();
    QStringList seen;
    m_onModal = [&](QDialog& d) {
        SCOPED_TRACE(d.objectName().toStdString());
        seen << d.objectName();
        // The dialog is shown first so that its window frame and final layout exist when they are
        // measured.
        d.show();
        // The About window, shared by the suite, has no close box at all.
        if (d.objectName() != QLatin1String("frmAbout")) {
            EXPECT_TRUE(velmora::test::onlyCloseBox(d));
        }
        // The helpers return the offending texts, so comparing with an empty string names them in
        // a failure.
        EXPECT_EQ(velmora::test::clippedCaptions(d), "");
        EXPECT_EQ(velmora::test::cutTitle(d), "");
        // With this variable set to a directory, each dialog is also saved there as a picture
        // named after the dialog.
        const QByteArray dir = qgetenv("DORVIMO_SHOTS");
        if (!dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + d.objectName() +
                          QStringLiteral(".png"));
    };
    menu("keyOptionen");
    menu("keyArtikel");
    menu("keyInfo");
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmOptionen"), QStringLiteral("frmartikelinput"),
                                 QStringLiteral("frmAbout")}));
}

// In a larger desktop font the fixed-size controls of the window and its
// dialogs keep their form's own font and show their texts whole.
TEST_F(WindowTest, TextsStayWholeInALargerDesktopFont)
{
    for (const QFont& font : velmora::test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        const velmora::test::DesktopFont desktop(font);
        // Opened after the font is set, so the window is built under the larger font, once for
        // each font.
        open();
        EXPECT_EQ(velmora::test::clippedCaptions(*m_win), "");
        QStringList seen;
        m_onModal = [&](QDialog& d) {
            SCOPED_TRACE(d.objectName().toStdString());
            seen << d.objectName();
            d.show();
            EXPECT_EQ(velmora::test::clippedCaptions(d), "");
            EXPECT_EQ(velmora::test::lowTextBoxes(d), "");
        };
        menu("keyOptionen");
        menu("keyArtikel");
        EXPECT_EQ(seen,
                  (QStringList{QStringLiteral("frmOptionen"), QStringLiteral("frmartikelinput")}));
    }
}

// The least size is the window's outer size, frame included, as far as the
// work area has room for it.
TEST_F(WindowTest, MinimumSize)
{
    open();
    // Asks for 600 by 400 pixels, well below the minimum, so the window has to refuse part of it.
    m_win->resize(9000 / 15, 6000 / 15);
    const QSize area = m_win->screen()->availableGeometry().size();
    // In whole pixels the minimum is 947 by 733, as integer division drops the rest of 11000 / 15;
    // a smaller work area lowers it further.
    EXPECT_EQ(m_win->frameGeometry().size(), QSize(14205 / 15, 11000 / 15).boundedTo(area));
}

// The fill's query and cells run as steps between events; a failure in one is
// reported under the fill, at the step's line, and the window is unlocked.
TEST_F(WindowTest, AFailedFillIsReportedByTheFillAtItsStep)
{
    open();
    // Renamed only after open(), so the window's first fill succeeds and the next one finds no
    // table.
    run(QStringLiteral("ALTER TABLE TabAuktionenWatcher RENAME TO Weg"));
    QList<errors::ErrorInfo> reported;
    // setPrompt returns the prompt it replaces, which is kept to be put back.
    const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
        reported.append(info);
        return errors::Leave;
    });
    m_win->FillCalendar();
    // Waits for both conditions, as the report and the unlocking need not happen in the same step.
    EXPECT_TRUE(waitFor([&] { return !reported.isEmpty() && !m_win->filling(); }));
    // Prompt and table are restored before the first ASSERT, since a failing ASSERT returns at
    // once and would leave behind a lambda that refers to a dead local.
    errors::setPrompt(fixturePrompt);
    run(QStringLiteral("ALTER TABLE Weg RENAME TO TabAuktionenWatcher"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].module, QStringLiteral("frmmain"));
    EXPECT_EQ(reported[0].procedure, QStringLiteral("FillCalendar"));
    EXPECT_EQ(reported[0].line, 50170);
}

// The view buttons and "Heute" are disabled while the calendar fills, one
// after the other, and the focus moves on past each; once the fill is over,
// ended or reported, the button that had it has it again and Space presses it.
TEST_F(WindowTest, TheButtonAFillDisabledHasTheFocusAgainWhenTheFillEnds)
{
    seed();
    open();
    m_win->activateWindow();
    const struct
    {
        const char* name;
        controls::Zuvaro* button;
    } buttons[] = {
        {"2 Tage", m_win->Tagesansicht(1)},
        {"5 Tage", m_win->Tagesansicht(2)},
        {"7 Tage", m_win->Tagesansicht(3)},
        {"Heute", m_win->cmdheute()},
    };
    for (const auto& b : buttons) {
        // Each button goes through a fill that ends and one that fails, as both ways out must give
        // the focus back.
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(b.name) +
                         (fails ? ", the fill fails and is reported" : ", the fill ends"));
            b.button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(m_win->focusWidget(), b.button);
            if (fails)
                run(QStringLiteral("ALTER TABLE TabAuktionenWatcher RENAME TO Weg"));
            QList<errors::ErrorInfo> reported;
            const errors::Prompt fixturePrompt =
                errors::setPrompt([&](const errors::ErrorInfo& info) {
                    reported.append(info);
                    return errors::Leave;
                });
            m_win->FillCalendar();
            // Qt moves the focus away from a widget that is disabled, so this confirms that there
            // is something to restore.
            EXPECT_NE(m_win->focusWidget(), b.button);
            // Expects no report for a good fill and one for a failed fill, and in both cases waits
            // for the lock to end.
            EXPECT_TRUE(
                waitFor([&] { return reported.size() == (fails ? 1 : 0) && !m_win->filling(); }));
            errors::setPrompt(fixturePrompt);
            // The table is back before Space is sent, because the press can start another fill.
            if (fails)
                run(QStringLiteral("ALTER TABLE Weg RENAME TO TabAuktionenWatcher"));
            EXPECT_EQ(m_win->focusWidget(), b.button);

            QSignalSpy pressed(b.button, &controls::Zuvaro::Click);
            // Sent to whatever has the focus, not to the button by name, so it also proves where
            // keys really go.
            QTest::keyClick(m_win->focusWidget(), Qt::Key_Space);
            EXPECT_EQ(pressed.size(), 1);
            idle();
        }
    }
}

// The user clicks into the list while the calendar fills: the focus stays
// where they put it.
TEST_F(WindowTest, AFocusTheUserMovesDuringAFillStaysWhereTheyPutIt)
{
    seed();
    open();
    m_win->activateWindow();
    auto* surface = m_win->list()->findChild<controls::CountdownSurface*>();
    ASSERT_NE(surface, nullptr);
    controls::Zuvaro* view = m_win->Tagesansicht(2);
    view->setFocus(Qt::TabFocusReason);
    m_win->FillCalendar();
    // The fill has already taken the focus from the button, so what follows is the user's move and
    // not the fill's.
    ASSERT_NE(m_win->focusWidget(), view);
    // Clicks near the lower edge of the list's surface, ten pixels above its end.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, surface->height() - 10));
    QWidget* chosen = m_win->focusWidget();
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(chosen, view);
    // The click must fall within the fill; after its end there would be nothing left to override
    // the user's choice.
    ASSERT_TRUE(m_win->filling());
    idle();
    // The button could take the focus again, so its staying in the list is a decision and not the
    // effect of a disabled button.
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(m_win->focusWidget(), chosen);
}

} // namespace
} // namespace velmora::calendar::test
