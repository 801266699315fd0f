/*
 * Checks the list widget through its public calls, simulated mouse and key events and grabbed
 * pixels, under GoogleTest. The fixture fixes the time at kNow, builds a list in one of two
 * variants and records in `calls` what the hooks receive; reported errors are answered by a prompt
 * that needs no user. Row 1 is the header, so the first added entry is row 2. Positions are in
 * twips, 15 to the pixel, with rows 270 apart.
 */
#include "controls/countdown-list/CountdownList.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using controls::CountdownEntry;
using controls::CountdownList;
using controls::CountdownListVariant;

namespace {

const QDateTime kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

struct Calls
{
    QList<int> filled;
    int resizes = 0, enabled = 0, disabled = 0;
    QStringList opened;
    QList<int> popups;
};

class ListTest : public ::testing::Test
{
protected:
    // The hooks are in place before subInitListe() runs. A second call in one test destroys the
    // earlier list, but `calls` goes on counting.
    void make(const CountdownListVariant& v)
    {
        list = std::make_unique<CountdownList>(v);
        CountdownList::Hooks h;
        h.fillInfo = [this](int r) { calls.filled.append(r); };
        h.resize = [this] { ++calls.resizes; };
        h.enableApply = [this] { ++calls.enabled; };
        h.disableApply = [this] { ++calls.disabled; };
        h.openItem = [this](const QString& t) { calls.opened.append(t); };
        h.popup = [this](int r, QPoint) { calls.popups.append(r); };
        list->setHooks(h);
        list->subInitListe();
    }
    void SetUp() override
    {
        // Answers Leave at once, so a reported error does not hold up the test; the prompt it
        // displaces is kept for TearDown().
        previous = errors::setPrompt([this](const errors::ErrorInfo& e) {
            reported.append(e.number);
            return short(errors::Leave);
        });
    }
    void TearDown() override { errors::setPrompt(previous); }

    // On a cleared list entry i becomes row i + 2, numbered 1000 + i and ending i minutes after
    // `firstEnd`. The default lies a day after kNow, so no row is red for being over.
    void add(int count, const QDateTime& firstEnd = kNow.addDays(1))
    {
        for (int i = 0; i < count; ++i)
            list->subAddListe({QString::number(1000 + i), QStringLiteral("Titel %1").arg(i),
                               firstEnd.addSecs(60 * i), false});
    }
    QWidget* surface() const { return list->findChild<QWidget*>(QStringLiteral("picScroll")); }
    // The middle of a row's title or date cell, in surface pixels.
    QPoint at(int row, bool date) const
    {
        const QRect r = date ? list->endetRect(row) : list->artRect(row);
        // The reverse of CountdownSurface::hit(): the scroll offset, zero or negative, is added
        // before dividing by 15.
        return QPoint(r.center().x() / 15, (r.center().y() + list->picScrollTop()) / 15);
    }

    // Declared before the list, so it exists when the list is built and outlives it.
    test::FakeClock clock{kNow};
    std::unique_ptr<CountdownList> list;
    Calls calls;
    QList<int> reported;
    errors::Prompt previous;
};

const QColor kWhite(255, 255, 255), kGrey(224, 224, 224), kRed(255, 0, 0);

TEST_F(ListTest, HeaderRowAloneAfterBuildAndAfterClearing)
{
    make(CountdownListVariant::countdownClock());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(list->lZeilen(), 1);
        EXPECT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->scrListe()->minimum(), 1);
        EXPECT_EQ(list->scrListe()->maximum(), 1);
        EXPECT_EQ(list->picScrollHeight(), 285);
        const auto& h = list->row(1);
        EXPECT_EQ(h.art.caption, QStringLiteral(" Artikelnr"));
        EXPECT_EQ(h.text.caption, QStringLiteral(" Artikelbezeichnung"));
        EXPECT_EQ(h.endet.caption, QStringLiteral(" Datum"));
        EXPECT_TRUE(h.art.bold && h.text.bold && h.endet.bold);
        EXPECT_EQ(h.art.align, Qt::AlignHCenter);
        EXPECT_EQ(h.text.align, Qt::AlignLeft);
        EXPECT_FALSE(h.clickVisible);
        EXPECT_FALSE(list->row(0).clickVisible);
        // The slider has a limit of its own: it stands at 10 while the scroll bar ends at 1.
        EXPECT_EQ(list->sliderMaximum(), 10);
        list->subClearListe();
    }
    EXPECT_EQ(calls.disabled, 2);
    EXPECT_EQ(calls.enabled, 0);
    // The header takes no clicks.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(1, false));
    EXPECT_TRUE(calls.filled.isEmpty());
}

TEST_F(ListTest, AuctionRowsTextsPlacesAndColours)
{
    make(CountdownListVariant::countdownClock());
    const QString longTitle(200, QLatin1Char('x'));
    // The three entries sit at the edge cases: ending exactly now, a second ago, and at midnight,
    // where the caption drops the time.
    list->subAddListe({QStringLiteral("111"), longTitle, kNow, false});
    list->subAddListe({QStringLiteral("222"), QStringLiteral("b"), kNow.addSecs(-1), true});
    list->subAddListe({QStringLiteral("333"), QStringLiteral("c"),
                       QDateTime(QDate(2005, 11, 21), QTime(0, 0)), false});
    EXPECT_EQ(list->lZeilen(), 4);
    EXPECT_EQ(list->row(2).top, 285);
    EXPECT_EQ(list->row(3).top, 555);
    EXPECT_EQ(list->row(4).top, 825);
    EXPECT_EQ(list->picScrollHeight(), 1095);
    EXPECT_EQ(list->scrListe()->maximum(), 4);
    EXPECT_EQ(list->sliderMaximum(), 4);

    const auto& r2 = list->row(2);
    // Two blanks pad the right-aligned number; the tag keeps it without them.
    EXPECT_EQ(r2.art.caption, QStringLiteral("111  "));
    EXPECT_EQ(r2.tag, QStringLiteral("111"));
    EXPECT_EQ(r2.text.caption, QStringLiteral(" ") + longTitle);
    EXPECT_EQ(r2.tooltip, longTitle);
    EXPECT_EQ(r2.endet.caption, QStringLiteral("20.11.2005 19:50:10"));
    EXPECT_EQ(r2.art.align, Qt::AlignRight);
    EXPECT_EQ(r2.endet.align, Qt::AlignHCenter);
    EXPECT_NE(r2.text.fore, kRed); // ends this very second
    EXPECT_TRUE(r2.clickVisible);

    const auto& r3 = list->row(3); // ended a second ago and withdrawn
    EXPECT_EQ(r3.art.fore, kRed);
    EXPECT_EQ(r3.text.fore, kRed);
    EXPECT_EQ(r3.endet.fore, kRed);
    EXPECT_TRUE(r3.text.strike);
    EXPECT_EQ(list->row(4).endet.caption, QStringLiteral("21.11.2005"));

    EXPECT_EQ(calls.enabled, 3);
    EXPECT_EQ(calls.resizes, 3);
}

// What the surface paints: a long item number keeps all its digits (its
// padding goes), a title longer than the room before the date column ends in
// an ellipsis rather than a cut glyph; every text fits its room.
TEST_F(ListTest, SurfaceShowsNumbersWholeAndShortensLongTitles)
{
    make(CountdownListVariant::countdownClock());
    list->resize(600, 120);
    // Puts the panel's left edge 3540 - 1530 = 2010 twips, or 134 pixels, before the right edge of
    // the rows, which leaves the long title too little room.
    list->setDatePanel(list->picScrollWidth() - 3540 + 1530, list->picScrollWidth(), 2000);
    const QString longTitle = QStringLiteral("Große Wanduhr mit Pendel und Schlagwerk, Eiche "
                                             "massiv, voll funktionsfähig, aus Nachlass");
    list->subAddListe({QStringLiteral("123456789012"), longTitle, kNow.addDays(1), false});
    list->subAddListe({QStringLiteral("4711"), QStringLiteral("Uhr"), kNow.addDays(1), false});

    QStringList shown;
    QVariantList texts;
    ASSERT_TRUE(QMetaObject::invokeMethod(surface(), "paintedTexts", Qt::DirectConnection,
                                          Q_RETURN_ARG(QVariantList, texts)));
    for (const QVariant& v : texts) {
        const QVariantMap t = v.toMap();
        const QString text = t.value(QStringLiteral("text")).toString();
        const QRect room = t.value(QStringLiteral("room")).toRect();
        const QFontMetrics fm(t.value(QStringLiteral("font")).value<QFont>());
        EXPECT_LE(fm.horizontalAdvance(text), room.width()) << text.toStdString();
        EXPECT_LE(fm.height(), room.height()) << text.toStdString();
        shown << text;
    }
    // Header, then two rows of three cells each.
    ASSERT_EQ(shown.size(), 9);
    // A row gives number, title and date in that order, so index 3 is the number in row 2 and
    // index 6 the one in row 3. Trimmed here, because padding is dropped blank by blank and some
    // may remain.
    EXPECT_EQ(shown[3].trimmed(), QStringLiteral("123456789012"));
    EXPECT_TRUE(shown[4].endsWith(QChar(0x2026)));
    // Without the leading blank and the ellipsis, what is left must be the beginning of the title.
    EXPECT_TRUE(longTitle.startsWith(shown[4].mid(1).chopped(1)));
    EXPECT_EQ(shown[6], QStringLiteral("4711  "));
    EXPECT_EQ(shown[7], QStringLiteral(" Uhr"));
    // The row keeps the whole title for its tooltip.
    EXPECT_EQ(list->row(2).tooltip, longTitle);
}

TEST_F(ListTest, FillingScalesAndClearsForEachSize)
{
    make(CountdownListVariant::countdownClock());
    // The list is cleared and filled anew for each count; with 500 entries the height is 270 * 501
    // + 15 = 135285 twips.
    for (int count : {0, 1, 30, 500}) {
        SCOPED_TRACE(count);
        list->subClearListe();
        add(count);
        EXPECT_EQ(list->lZeilen(), count + 1);
        EXPECT_EQ(list->scrListe()->maximum(), count + 1);
        EXPECT_EQ(list->picScrollHeight(), 270 * (count + 1) + 15);
        // With no entry added there is nothing to check: clearing leaves the slider's maximum as
        // it was.
        if (count > 0) {
            EXPECT_EQ(list->row(count + 1).art.caption,
                      QString::number(1000 + count - 1) + QStringLiteral("  "));
            EXPECT_EQ(list->sliderMaximum(), count + 1);
        }
    }
    // Scroll to the last row and back; the grab paints only what is visible.
    list->scrListe()->setValue(501);
    EXPECT_EQ(list->picScrollTop(), -270 * 500);
    EXPECT_EQ(list->sliderValue(), 501);
    EXPECT_FALSE(list->grab().isNull());
}

TEST_F(ListTest, ScrollingFollowsSliderWithinRange)
{
    make(CountdownListVariant::countdownClock());
    add(3);
    list->scrListe()->setValue(3);
    EXPECT_EQ(list->picScrollTop(), -540);
    EXPECT_EQ(list->sliderValue(), 3);
    // Zero lies below the scroll bar's minimum and is not raised to 1: the list stays where it
    // was.
    list->setSliderValueByUser(0);
    EXPECT_EQ(list->scrListe()->value(), 3);
    EXPECT_EQ(list->picScrollTop(), -540);
    list->setSliderValueByUser(1);
    EXPECT_EQ(list->picScrollTop(), 0);
    // After clearing, the slider still allows 4 while the scroll bar stops at 1.
    list->subClearListe();
    list->setSliderValueByUser(4);
    EXPECT_EQ(list->scrListe()->value(), 1);
    EXPECT_EQ(list->sliderMaximum(), 4);
    // The keys move the slider and so the list.
    add(5);
    // Raising the maximum from 2 clamped the slider, as the track bar does.
    EXPECT_EQ(list->sliderValue(), 2);
    list->show();
    list->Slider1()->setFocus();
    // Down steps from 2 to 3, End goes to row 6, the last of header and five entries, and one page
    // up reaches 1 again.
    QTest::keyClick(list->Slider1(), Qt::Key_Down);
    EXPECT_EQ(list->scrListe()->value(), 3);
    QTest::keyClick(list->Slider1(), Qt::Key_End);
    EXPECT_EQ(list->scrListe()->value(), 6);
    QTest::keyClick(list->Slider1(), Qt::Key_PageUp);
    EXPECT_EQ(list->scrListe()->value(), 1);
}

TEST_F(ListTest, MarkingRepaintsAndFillsDetails)
{
    make(CountdownListVariant::countdownClock());
    add(3);
    list->labClick_Click(3);
    EXPECT_EQ(list->iMarkiert(), 3);
    EXPECT_EQ(list->row(3).text.back, kGrey);
    EXPECT_EQ(list->row(0).art.back, kWhite);
    list->labClick_Click(2);
    EXPECT_EQ(list->row(3).text.back, kWhite);
    EXPECT_EQ(list->row(2).endet.back, kGrey);
    list->labClick_Click(2);
    // A second click on the marked row changes no colour but still fills the details, hence the
    // repeated 2.
    EXPECT_EQ(calls.filled, (QList<int>{3, 2, 2}));

    // A rebuilt list starts white; the rebuild flag repaints the same index.
    list->subClearListe();
    add(3);
    EXPECT_EQ(list->row(2).text.back, kWhite);
    // The mark from before the clearing is still 2, so this click finds nothing to change and the
    // new row stays white.
    list->labClick_Click(2);
    EXPECT_EQ(list->row(2).text.back, kWhite);
    // With the flag set the same index is painted again, and the click uses the flag up.
    list->setbListeNeu(true);
    list->labClick_Click(2);
    EXPECT_EQ(list->row(2).text.back, kGrey);
    EXPECT_FALSE(list->bListeNeu());

    // Rows out of reach go to the reporter.
    EXPECT_THROW(list->makecolor(9, 255), errors::Error);
}

TEST_F(ListTest, AFailedFillOfTheDetailsIsReportedByTheClickAtItsCallingLine)
{
    make(CountdownListVariant::countdownClock());
    add(2);
    CountdownList::Hooks h;
    h.fillInfo = [](int) { throw errors::Error(9, QStringLiteral("Index außerhalb")); };
    list->setHooks(h);
    QList<errors::ErrorInfo> infos;
    // Takes the place of the fixture's prompt to keep the whole ErrorInfo; TearDown() still
    // restores the one saved in SetUp().
    errors::setPrompt([&](const errors::ErrorInfo& e) {
        infos.append(e);
        return short(errors::Leave);
    });
    errors::guard([&] { list->labClick_Click(3); });
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0].procedure, QStringLiteral("labClick_Click"));
    EXPECT_EQ(infos[0].line, 50070);
    // The mark is set before the details are filled and stays when the filling fails.
    EXPECT_EQ(list->iMarkiert(), 3);
}

TEST_F(ListTest, MouseMarksOpensAndPopsUp)
{
    make(CountdownListVariant::countdownClock());
    list->subAddListe({QStringLiteral(" 77 "), QStringLiteral("a"), kNow.addDays(1), false});
    add(2);
    list->setDatePanel(list->picScrollWidth() - 3540 + 1515 + 15, 2010, list->picScrollHeight());
    list->show();
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(3, true));
    EXPECT_EQ(list->iMarkiert(), 3);
    EXPECT_EQ(calls.filled, (QList<int>{3, 3})); // release, then click
    // The right button marks the row and calls the popup hook on release; no click follows, as
    // that needs the left button.
    QTest::mouseClick(surface(), Qt::RightButton, {}, at(4, false));
    EXPECT_EQ(list->iMarkiert(), 4);
    EXPECT_EQ(calls.popups, QList<int>{4});
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(3, true));
    EXPECT_TRUE(calls.opened.isEmpty());
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(2, false));
    // The blanks around the number are gone here; the calendar variant hands them on unchanged.
    EXPECT_EQ(calls.opened, QStringList{QStringLiteral("77")});
}

TEST_F(ListTest, CalendarVariantDiffers)
{
    make(CountdownListVariant::calendar());
    EXPECT_EQ(list->geometry(), QRect(152, 28, 783, 161));
    // One character over the limit: 53 become 49 and three dots, 52 in all. The next title has
    // just 52 and stays whole, 53 with its leading blank.
    list->subAddListe({QStringLiteral(" 5 "), QString(53, QLatin1Char('t')), kNow.addDays(1), false});
    list->subAddListe({QStringLiteral("6"), QString(52, QLatin1Char('u')), kNow.addDays(1), false});
    EXPECT_EQ(list->row(2).text.caption, QStringLiteral(" ") + QString(49, QLatin1Char('t')) +
                                             QStringLiteral("..."));
    EXPECT_EQ(list->row(2).tooltip, QString(53, QLatin1Char('t')));
    EXPECT_EQ(list->row(3).text.caption.size(), 53);
    EXPECT_EQ(calls.enabled, 0);
    EXPECT_EQ(calls.resizes, 2);

    list->setDatePanel(list->picScrollWidth() - 3540 + 1515 + 15, 2010, list->picScrollHeight());
    list->show();
    // The date column marks through its release alone; no details are filled.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(3, true));
    EXPECT_EQ(list->iMarkiert(), 3);
    EXPECT_EQ(list->row(3).art.back, kGrey);
    EXPECT_TRUE(calls.filled.isEmpty());
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(2, false));
    EXPECT_EQ(calls.opened, QStringList{QStringLiteral(" 5 ")});

    // No rebuild flag: the same index stays white after a rebuild, and
    // clearing forgets the mark.
    list->subClearListe();
    EXPECT_EQ(list->iMarkiert(), 0);
    EXPECT_EQ(calls.disabled, 0);
    list->subAddListe({QStringLiteral("7"), QStringLiteral("v"), kNow.addDays(1), false});
    list->setiMarkiert(2);
    // The countdown clock repaints the marked row when this flag is set; here it changes nothing.
    list->setbListeNeu(true);
    list->labClick_Click(2);
    EXPECT_EQ(list->row(2).art.back, kWhite);

    QString t(23, QLatin1Char('a'));
    // The text is cut in place: 23 characters become 19 and three dots, so `t` itself has 22
    // afterwards. A text of 22 comes back as it is.
    EXPECT_EQ(controls::calendarCutText(t, 2), QString(19, QLatin1Char('a')) + QStringLiteral("..."));
    EXPECT_EQ(t.size(), 22);
    QString s(22, QLatin1Char('a'));
    EXPECT_EQ(controls::calendarCutText(s, 2), s);
}

TEST_F(ListTest, DatePanelShowsNoFurtherThanTheRows)
{
    const QColor kDark(128, 128, 128);
    struct Case
    {
        const char* what;
        std::function<CountdownListVariant()> variant;
        int rowsBeforeClearing; // the panel follows them, then the list is cleared
    } cases[] = {
        {"calendar at its design place", &CountdownListVariant::calendar, 0},
        {"countdown clock after clearing", &CountdownListVariant::countdownClock, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.variant());
        list->resize(783, 161);
        if (c.rowsBeforeClearing > 0) {
            add(c.rowsBeforeClearing);
            list->setDatePanel(list->picScrollWidth() - 2010, list->picScrollWidth(),
                               list->picScrollHeight());
            list->subClearListe();
        }
        ASSERT_EQ(list->lZeilen(), 1);
        // Without a panel taller than the rows the pixel count below would prove nothing. In the
        // second case five entries made it 270 * 6 + 15 = 1635 twips high, and after clearing the
        // rows reach only to 285.
        ASSERT_GT(list->datePanel().height(), list->picScrollHeight());
        // Below the header row the frame is light grey, the date column included.
        const QImage shot = surface()->grab().toImage();
        int dark = 0;
        // Starts at pixel 285 / 15 + 1 = 20, one below the first line under the rows, and looks
        // across the full width.
        for (int y = list->picScrollHeight() / 15 + 1; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += shot.pixelColor(x, y) == kDark;
        EXPECT_EQ(dark, 0);
    }
}

TEST_F(ListTest, ClickAreasInheritTheDatePanelAtClearing)
{
    make(CountdownListVariant::countdownClock());
    EXPECT_EQ(list->row(0).clickWidth, 9780);
    EXPECT_EQ(list->row(0).click1Width, 1875);
    add(1);
    list->setDatePanel(12000, 2010, 600);
    // Moving the panel does not touch rows already there; its place and width, 12000 and 2010,
    // reach the click areas of rows added after the next clearing.
    EXPECT_EQ(list->row(2).clickWidth, 9780);
    list->subClearListe();
    add(1);
    EXPECT_EQ(list->row(2).clickWidth, 12000);
    EXPECT_EQ(list->row(2).click1Width, 2010);
}

} // namespace
