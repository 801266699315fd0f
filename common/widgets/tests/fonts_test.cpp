/*
 * Builds the shared windows and checks that their texts fit under a range of desktop fonts. The
 * first test hands window factories to a font sweep; the other two loop over the desktop fonts
 * themselves and measure the call-stack list of the report window. reportWindow() supplies that
 * window to all three: it sets options, program line and prompt, which outlive the call, reports
 * the error and has the window answered. The call stack has to be filled before it runs, and the
 * tests reset prompt and options at their end.
 */
#include "common/errors/ErrorReporter.h"
#include "common/errors/Pannix.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/InputDialog.h"
#include "common/widgets/chbox.h"
#include "common/widgets/frmAbout.h"
#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FontSweep.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora {

namespace {

using test::WindowCase;

// The two ways the tools ask for one value.
class Prompt : public widgets::InputDialog
{
public:
    // No parent is passed on, so the unique_ptr that holds a Prompt is its only owner.
    Prompt(const char* name, const QString& caption, const QString& prompt, const QRect& place,
           const QString& ok)
        : InputDialog(name, caption, prompt, place, ok, QIcon(), nullptr)
    {
    }
};

// The check box as its hosts place it: on the light grey face, at a size
// its hosts give it.
std::unique_ptr<QWidget> checkBoxes()
{
    auto host = std::make_unique<QWidget>();
    widgets::lightGreyFace(host.get());
    host->resize(240, 80);
    const char* const captions[] = {"Fenster im Vordergrund halten", "Positive Bewertungen",
                                    "Aktiviert"};
    // The boxes start at 8, 30 and 52; the last ends at 52 + 18 = 70, inside the host's height of
    // 80.
    int y = 8;
    for (const char* caption : captions) {
        auto* box = new widgets::chbox(host.get());
        box->ReadProperties({{QStringLiteral("Caption"), QString::fromUtf8(caption)}});
        box->resize(200, 18);
        box->move(8, y);
        y += 22;
    }
    return host;
}

// The report window as the reporter shows it for `error`, left open after
// the answer so that the sweep sees it as the user did.
std::unique_ptr<QWidget> reportWindow(const char* program, const errors::ErrorInfo& error)
{
    // The program's name picks the options, which is how the sweep below gets both the window with
    // few frames and the one with every frame.
    errors::setOptions(errors::optionsForProgram(QString::fromUtf8(program)));
    errors::SetProgInfo(QString::fromUtf8(program) + QStringLiteral("  V1.2.3"));
    auto window = std::make_unique<errors::Pannix>();
    errors::Pannix* w = window.get();
    // The lambda captures nothing, so it can stay installed after this function has returned.
    errors::setPrompt([](const errors::ErrorInfo&) { return short(errors::Leave); });
    errors::report(error);
    // Queued before ask(), because the click has to arrive while ask() waits for its answer. With
    // the window as context, the click is dropped if the window goes first.
    QTimer::singleShot(0, w, [w] { w->cmdContinue(errors::Leave)->click(); });
    w->ask();
    return window;
}

} // namespace

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    test::TempSuite suite;
    // A fixed moment keeps a date or time in a window's text the same from run to run.
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(14, 3, 27))};
    const errors::ErrorInfo shortError{9, QStringLiteral("Index außerhalb des gültigen Bereichs"),
                                       QStringLiteral("frmMain"), QStringLiteral("cmdLoad_Click"),
                                       50020};
    // Much longer than the text above, so that the sweep also sees a description that needs far
    // more room.
    const errors::ErrorInfo longError{
        3049,
        QStringLiteral("Die Datei C:\\Programme\\Quor\\Velmora\\Vorlagen\\Standard.dat wurde nicht "
                       "gefunden. Prüfen Sie, ob die Vorlage gelöscht oder umbenannt wurde, und "
                       "starten Sie das Programm erneut."),
        QStringLiteral("modData"), QStringLiteral("OpenDB"), 50030};

    // Each entry is a name and a function that builds the window. The last two borrow the error
    // values above by reference, which is sound only while this test's locals live.
    test::sweepFonts({
        {"frmAbout",
         [] { return std::make_unique<widgets::frmAbout>(nullptr, QIcon(), QStringLiteral("Velmora")); }},
        {"frmartikelinput",
         [] {
             return std::make_unique<Prompt>("frmartikelinput", QStringLiteral("Auktions- / Artikelnummer"),
                                             QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"),
                                             widgets::twipsRect(780, 60, 2370, 540),
                                             QStringLiteral("Einlesen"));
         }},
        {"frmVerkaufinput",
         [] {
             return std::make_unique<Prompt>(
                 "frmVerkaufinput", QStringLiteral("Verkäufer-Suche"),
                 QStringLiteral("Bitte geben Sie hier den Ebaynamen des Verkäufers ein"),
                 widgets::twipsRect(120, 60, 3765, 540), QStringLiteral("Suchen"));
         }},
        {"chbox", checkBoxes},
        {"Pannix (few frames)", [&] { return reportWindow("Velmora", shortError); }},
        {"Pannix (every frame, long description)", [&] { return reportWindow("Holvento", longError); }},
    });
    // reportWindow() left its prompt and options in force; put back here, they don't reach the
    // next test.
    errors::setPrompt({});
    errors::setOptions({});
}

// The call-stack list is placed in pixels like the labels beside it: it
// takes the window's design font as they do, and shows its first two entries
// whole in every desktop font.
TEST(Fonts, TheCallStackListKeepsTheWindowsDesignFont)
{
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(14, 3, 27))};
    const errors::ErrorInfo error{9, QStringLiteral("Index außerhalb des gültigen Bereichs"),
                                  QStringLiteral("frmAnzeige"),
                                  QStringLiteral("Command7_Click"), 50020};
    for (const test::FontCase& font : test::desktopFontCases()) {
        SCOPED_TRACE(font.name);
        // Set before the window is built, and destroyed after it, as locals go in reverse order.
        const test::DesktopFont desktop(font.font);
        // Entries outlast a pass of the loop; without this the list would also hold those of the
        // fonts before.
        errors::clearCallStack();
        for (const char* entry : {"[frmAnzeige] Private Sub Zuvaro1_Click()",
                                  "[frmAnzeige] Private Sub Command7_Click()",
                                  "[modData] Public Function toDate(Datum As String) As String"}) {
            QString a = QString::fromLatin1(entry);
            errors::CallStack(a);
        }
        const std::unique_ptr<QWidget> window = reportWindow("Rezumo", error);
        window->show();
        auto* list = window->findChild<QListWidget*>();
        // Ends the test at once on a null list, which the lines below dereference.
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisibleTo(window.get()));
        // The cast holds because reportWindow() always makes a Pannix. One label stands for the
        // design font.
        const QFont labels = static_cast<errors::Pannix*>(window.get())->lblError(1)->font();
        EXPECT_EQ(list->font().family().toStdString(), labels.family().toStdString());
        EXPECT_EQ(list->font().pointSizeF(), labels.pointSizeF());
        // item() gives null for a row that doesn't exist, so both rows read below must be there.
        ASSERT_GE(list->count(), 2);
        for (int row = 0; row < 2; ++row)
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
                << "row " << row << " at " << list->visualItemRect(list->item(row)).bottom()
                << " of " << list->viewport()->height();
    }
    errors::setPrompt({});
    errors::setOptions({});
}

// The list shows whole rows: its height ends on a row, in every desktop font,
// with more entries than it has room for.
TEST(Fonts, TheCallStackListEndsOnAWholeRow)
{
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(14, 3, 27))};
    const errors::ErrorInfo error{9, QStringLiteral("Index außerhalb des gültigen Bereichs"),
                                  QStringLiteral("frmAnzeige"), QStringLiteral("Command7_Click"),
                                  50020};
    // A long entry brings the horizontal scroll bar.
    const QString longEntry = QStringLiteral(
        "[modData] Public Function read_BewertungenPosTemp(Mitglied As String, Art As Long, "
        "Anfang As Long, Anzahl As Long) As Collection");
    for (const test::FontCase& font : test::desktopFontCases()) {
        // Each font is tried twice, as a horizontal scroll bar takes height away from the rows.
        for (const bool withLong : {false, true}) {
            SCOPED_TRACE(font.name + (withLong ? ", a long entry" : ""));
            const test::DesktopFont desktop(font.font);
            errors::clearCallStack();
            for (int i = 1; i <= 6; ++i) {
                QString a = QStringLiteral("[frmAnzeige] Private Sub Schritt") +
                            QString::number(i) + QStringLiteral("()");
                errors::CallStack(a);
            }
            // Added last, as a seventh entry after the six short ones.
            if (withLong) {
                QString a = longEntry;
                errors::CallStack(a);
            }
            const std::unique_ptr<QWidget> window = reportWindow("Rezumo", error);
            window->show();
            auto* list = window->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->count(), 4);
            // The list lays its rows out once the window has shown.
            for (QDeadlineTimer until(60000);
                 list->horizontalScrollBar()->isVisible() != withLong && !until.hasExpired();)
                QTest::qWait(2);
            // The loop above also ends when its time is up; this tells the two endings apart
            // before anything is measured.
            ASSERT_EQ(list->horizontalScrollBar()->isVisible(), withLong);
            // Rows in sight from top to bottom; a long one runs on to the right.
            const int height = list->viewport()->height();
            int whole = 0;
            for (int row = 0; row < list->count(); ++row) {
                const QRect r = list->visualItemRect(list->item(row));
                // Rows wholly above or below the viewport don't count. One that is cut by an edge
                // stays in and fails the check below.
                if (r.bottom() < 0 || r.top() >= height)
                    continue;
                // A QRect's bottom is top + height - 1, hence the strict comparison. With rows 17
                // high and a viewport of 51, the third row runs from 34 to 50 and is whole, and
                // the fourth starts at 51 and is skipped. In a viewport of 60 the fourth would run
                // from 51 to 67 and fail.
                const bool inSight = r.top() >= 0 && r.bottom() < height;
                EXPECT_TRUE(inSight) << "row " << row << " from " << r.top() << " to " << r.bottom()
                                     << " of " << height;
                // Adds 1 for a whole row and 0 for a cut one; the count keeps a list with no row
                // in sight from passing.
                whole += inSight;
            }
            // The rows the design had room for, or one less beside the scroll bar.
            EXPECT_GE(whole, withLong ? 2 : 3);
        }
    }
    errors::setPrompt({});
    errors::setOptions({});
}

} // namespace velmora
