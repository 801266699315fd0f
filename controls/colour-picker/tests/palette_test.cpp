/*
 * Exercises the palette window by itself, without the field that normally opens it. The fixture
 * places a new palette, watches its closed signal and turns cell numbers into pointer positions
 * through the layout. Tests then hover, press and release, and read back the hot and pressed
 * cells, single pixels, and the result in SelectedColor and IsCanceled. Tip delays are not waited
 * for: TipTimer is called directly with 1 for the wait before a tip and 2 for the time it stays
 * up.
 */
#include "controls/colour-picker/frmColorPalette.h"
#include "controls/colour-picker/frmTip.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace velmora::tintaro;

namespace {

QPoint centre(const WinRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class PaletteWindow : public testing::Test
{
protected:
    // May be called several times in one test. Each call replaces the palette and its spy, so the
    // count of closed signals starts again from zero.
    void open(const PaletteOptions& o = PaletteOptions{})
    {
        palette = std::make_unique<frmColorPalette>(o);
        closed = std::make_unique<QSignalSpy>(palette.get(), &frmColorPalette::closed);
        palette->move(100, 100);
        palette->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette.get(), 60000));
        // The pointer enters on the margin, so the first hover is a real move.
        QTest::mouseMove(palette.get(), QPoint(1, 1));
    }
    QPoint at(int cell) const { return centre(palette->layout().cell(cell)); }
    void hover(int cell) { QTest::mouseMove(palette.get(), at(cell)); }
    void click(int cell)
    {
        hover(cell);
        QTest::mousePress(palette.get(), Qt::LeftButton, {}, at(cell));
        QTest::mouseRelease(palette.get(), Qt::LeftButton, {}, at(cell));
    }
    QRgb pixel(QPoint p) const { return palette->grab().toImage().pixel(p); }

    std::unique_ptr<frmColorPalette> palette;
    std::unique_ptr<QSignalSpy> closed;
};

} // namespace

TEST_F(PaletteWindow, SizeFollowsTheOptions)
{
    open();
    EXPECT_EQ(palette->size(), QSize(143, 203));
    PaletteOptions none;
    none.ShowDefault = none.ShowCustomColors = none.ShowMoreColors = none.ShowSysColorButton =
        false;
    open(none);
    EXPECT_EQ(palette->size(), QSize(143, 109));
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::Popup));
}

TEST_F(PaletteWindow, HoverRaisesTheCellAndLeavingWipesTheEdge)
{
    open();
    const WinRect r = palette->layout().cell(10);
    hover(10);
    EXPECT_EQ(palette->hotCell(), 10);
    // Raised means a light top left corner and a dark bottom right one. The rectangle's right and
    // bottom are exclusive, hence the - 1 for the last pixel.
    EXPECT_EQ(pixel({r.left, r.top}), sysColor(kColorBtnHighlight).rgb());
    EXPECT_EQ(pixel({r.right - 1, r.bottom - 1}), sysColor(kColorBtnShadow).rgb());
    EXPECT_TRUE(palette->tipTimerActive(1));

    QTest::mouseMove(palette.get(), QPoint(2, 2)); // margin, no cell
    EXPECT_EQ(palette->hotCell(), kNoCell);
    EXPECT_FALSE(palette->tipTimerActive(1));
    EXPECT_EQ(pixel({r.left, r.top}), sysColor(kColorBtnFace).rgb());
    EXPECT_EQ(pixel({r.right - 1, r.bottom - 1}), sysColor(kColorBtnFace).rgb());
}

TEST_F(PaletteWindow, TipsWaitShowAndEnd)
{
    open();
    // A standard colour has no tip: the wait runs out and nothing shows.
    hover(2);
    ASSERT_TRUE(palette->tipTimerActive(1));
    palette->TipTimer(1);
    EXPECT_FALSE(palette->tipTimerActive(1));
    EXPECT_FALSE(palette->tipWindow()->isVisible());

    hover(52);
    palette->TipTimer(1);
    frmTip* tip = palette->tipWindow();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("Custom Color 3"));
    const QFontMetrics fm(tip->font());
    // The same sum as in drawTip: text width plus 8, line height plus 6.
    EXPECT_EQ(tip->size(), QSize(fm.horizontalAdvance(tip->text()) + 8, fm.height() + 6));
    EXPECT_EQ(tip->pos(), QCursor::pos() + QPoint(2, 20));
    EXPECT_TRUE(palette->tipTimerActive(2));
    palette->TipTimer(2);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(palette->tipTimerActive(2));

    // Moving to another cell and pressing a cell both take the tip away.
    palette->TipTimer(1);
    ASSERT_TRUE(tip->isVisible());
    hover(53);
    EXPECT_FALSE(tip->isVisible());
    palette->TipTimer(1);
    ASSERT_TRUE(tip->isVisible());
    QTest::mousePress(palette.get(), Qt::LeftButton, {}, at(53));
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(PaletteWindow, NoTipsWhenSwitchedOff)
{
    PaletteOptions o;
    o.ShowToolTips = false;
    open(o);
    hover(52);
    EXPECT_EQ(palette->hotCell(), 52);
    EXPECT_FALSE(palette->tipTimerActive(1));
}

TEST_F(PaletteWindow, PickingACellReturnsItsColour)
{
    struct Case
    {
        int cell;
        OleColor color;
    };
    // Cell 1 is the default cell and must return the colour given in the options; the other three
    // are fixed swatches from the grid.
    const Case cases[] = {{1, 0x00ABCDEF}, {2, 0xFFFFFF}, {19, 0x0000FF}, {49, 0x400040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        PaletteOptions o;
        o.DefaultColor = 0x00ABCDEF;
        open(o);
        click(c.cell);
        EXPECT_EQ(closed->count(), 1);
        EXPECT_FALSE(palette->isVisible());
        EXPECT_FALSE(palette->IsCanceled());
        EXPECT_EQ(palette->SelectedColor(), c.color);
    }
}

TEST_F(PaletteWindow, AnEmptyCustomCellShowsAndPicksWhite)
{
    // Looks for the first slot not yet written, since earlier tests in the process may have filled
    // some. With 3 colours in the ring, n is 4 and the cell is kFirstCustomCell + 3.
    const int n = customColors().size() + 1;
    if (n > kCustomColorSlots)
        GTEST_SKIP() << "every custom slot already written in this process";
    open();
    const int cell = kFirstCustomCell + n - 1;
    const WinRect r = palette->layout().cell(cell);
    EXPECT_EQ(pixel(centre(r)), qRgb(255, 255, 255));
    EXPECT_EQ(pixel({r.left + 2, r.top + 2}), sysColor(kColorGrayText).rgb());
    click(cell);
    EXPECT_EQ(palette->SelectedColor(), 0xFFFFFFu);
    EXPECT_FALSE(palette->IsCanceled());
}

TEST_F(PaletteWindow, ReleaseOffTheCellPicksNothingAndOutsideCancels)
{
    open();
    hover(10);
    QTest::mousePress(palette.get(), Qt::LeftButton, {}, at(10));
    EXPECT_EQ(palette->pressedCell(), 10);
    const WinRect r = palette->layout().cell(10);
    EXPECT_EQ(pixel({r.left, r.top}), sysColor(kColorBtnShadow).rgb()); // sunken
    // No tracking while pressed.
    QTest::mouseMove(palette.get(), at(20));
    EXPECT_EQ(palette->hotCell(), 10);
    // Press and release must fall on the same cell to pick. Going down on 10 and up on 20 selects
    // neither, and the palette stays open.
    QTest::mouseRelease(palette.get(), Qt::LeftButton, {}, at(20));
    EXPECT_EQ(palette->pressedCell(), kNoCell);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(closed->count(), 0);

    // A press outside does nothing by itself; its release cancels.
    QTest::mouseMove(palette.get(), QPoint(-20, 50));
    QTest::mousePress(palette.get(), Qt::LeftButton, {}, QPoint(-20, 50));
    EXPECT_TRUE(palette->isVisible());
    QTest::mouseRelease(palette.get(), Qt::LeftButton, {}, QPoint(-20, 50));
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(closed->count(), 1);
    EXPECT_TRUE(palette->IsCanceled());
}

TEST_F(PaletteWindow, EscapeCancelsOtherKeysDoNothing)
{
    open();
    QTest::keyClick(palette.get(), Qt::Key_Return);
    QTest::keyClick(palette.get(), Qt::Key_A);
    EXPECT_TRUE(palette->isVisible());
    QTest::keyClick(palette.get(), Qt::Key_Escape);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(closed->count(), 1);
    EXPECT_TRUE(palette->IsCanceled());
}

TEST_F(PaletteWindow, SystemAndNormalButtonsSwitchTheGrid)
{
    open();
    // Taken before the switch, so the later checks look at the same points in both grids. In
    // system mode cell 2 shows system colour 0 and the numbering runs on from there: cell 17 is
    // index 15, which is picked below as 0x8000000F. Cell 27 is already plain white.
    const QPoint swatch2 = at(2), swatch27 = at(27), swatch19 = at(19);
    click(kSystemCell);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(palette->systemMode());
    EXPECT_EQ(pixel(swatch2), sysColor(0).rgb());
    EXPECT_EQ(pixel(swatch27), qRgb(255, 255, 255));
    click(kSystemCell); // the active mode's button does nothing
    EXPECT_TRUE(palette->systemMode());

    hover(17);
    palette->TipTimer(1);
    EXPECT_EQ(palette->tipWindow()->text(), QStringLiteral("Button Face"));

    click(kNormalCell);
    EXPECT_FALSE(palette->systemMode());
    EXPECT_EQ(pixel(swatch19), qRgb(255, 0, 0));
    EXPECT_EQ(closed->count(), 0);

    click(kSystemCell);
    click(17);
    EXPECT_EQ(palette->SelectedColor(), 0x8000000Fu);
    EXPECT_FALSE(palette->IsCanceled());
}

TEST_F(PaletteWindow, WhiteCellsOfTheSystemGridPickWhite)
{
    open();
    click(kSystemCell);
    // The result is the plain colour white, not a system index with the top bit set.
    click(40);
    EXPECT_EQ(palette->SelectedColor(), 0xFFFFFFu);
    EXPECT_FALSE(palette->IsCanceled());
}

TEST_F(PaletteWindow, MoreColoursTakesTheDialogsColourIntoTheRing)
{
    const int before = customColors().position();
    // The rejected round comes first. The position expected at the end allows for one new entry
    // only, so a cancelled dialog that wrote to the ring would be noticed.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        open();
        // Qt keeps these slots for the whole application. The red one must have been turned black
        // by the time the dialog is up.
        QColorDialog::setCustomColor(3, QColor(Qt::red)); // left over from elsewhere
        bool sawBlackSlots = false;
        // Answers the dialog as soon as it is up; gives up after a minute.
        QTimer answer;
        const QDeadlineTimer giveUp(60000);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (giveUp.hasExpired())
                    answer.stop();
                return;
            }
            answer.stop();
            sawBlackSlots = true;
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                sawBlackSlots = sawBlackSlots && QColorDialog::customColor(i) == Qt::black;
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            accept ? dialog->accept() : dialog->reject();
        });
        hover(kMoreCell);
        // The click below does not come back until the dialog is answered, so the timer has to be
        // running first and fires from inside the dialog's event loop.
        answer.start(10);
        click(kMoreCell);
        EXPECT_TRUE(sawBlackSlots);
        EXPECT_EQ(closed->count(), 1);
        EXPECT_FALSE(palette->isVisible());
        EXPECT_EQ(palette->IsCanceled(), !accept);
        if (accept) {
            EXPECT_EQ(palette->SelectedColor(), 0x563412u);
        }
    }
    // The position counts from 1 and wraps round: an empty ring at 0 goes to 1, and a ring
    // standing at kCustomColorSlots starts again at 1. The entry reads 0x563412 because red, 0x12,
    // sits in the lowest byte.
    const int expected = before % kCustomColorSlots + 1;
    EXPECT_EQ(customColors().position(), expected);
    EXPECT_EQ(customColors().entry(expected), 0x563412u);

    // The next palette shows it in its custom row.
    open();
    EXPECT_EQ(pixel(at(kFirstCustomCell + expected - 1)), qRgb(0x12, 0x34, 0x56));
}
