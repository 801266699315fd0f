#include "common/widgets/WorkArea.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <sstream>

using namespace velmora::widgets;

namespace {

std::string describe(QSize s)
{
    return std::to_string(s.width()) + " x " + std::to_string(s.height());
}

std::string describe(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
    return out.str();
}

// A laptop's screen with a panel of 32 pixels at its foot, and a frame as
// openbox gives it: the calendar's least outer size of 947 x 733.
const QMargins kFrame(1, 23, 1, 2);
const QSize kLaptop(1366, 736);

} // namespace

// The least size is the window's outer size: the frame comes off it, and what
// is left is no larger than the work area leaves room for.
TEST(WorkArea, TheLeastSizeIsTheOuterSizeWithinTheWorkArea)
{
    const struct
    {
        const char* name;
        QSize outerLeast;
        QSize contentLeast;
        QMargins frame;
        QSize area;
        QSize expected;
    } cases[] = {
        {"the frame comes off", {947, 733}, {}, kFrame, kLaptop, {945, 708}},
        {"a frame of the window manager's guess",
         {947, 733},
         {},
         {10, 40, 10, 10},
         kLaptop,
         {927, 683}},
        {"no frame", {947, 733}, {}, {}, kLaptop, {947, 733}},
        {"a lower work area", {947, 733}, {}, kFrame, {1366, 700}, {945, 675}},
        {"a narrower one", {947, 733}, {}, kFrame, {900, 768}, {898, 708}},
        {"scaled by 155 %", {947, 733}, {}, kFrame, {881, 475}, {879, 450}},
        {"the content needs more", {947, 733}, {960, 600}, kFrame, kLaptop, {960, 708}},
        {"more than the area has", {947, 733}, {1400, 0}, kFrame, kLaptop, {1364, 708}},
        {"no screen", {947, 733}, {}, kFrame, {}, {945, 708}},
        {"a frame larger than the area", {300, 200}, {}, kFrame, {1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize least = leastInnerSize(c.outerLeast, c.contentLeast, c.frame, c.area);
        EXPECT_EQ(least, c.expected) << describe(least);
    }
}

// A fixed window keeps its designed size where it fits, frame included, and
// is cut to the work area where it does not.
TEST(WorkArea, AFixedWindowIsCutToTheWorkAreaOnlyWhereItDoesNotFit)
{
    const QSize options(579, 626);
    const struct
    {
        const char* name;
        QMargins frame;
        QSize area;
        QSize expected;
    } cases[] = {
        {"room enough", kFrame, kLaptop, options},
        {"exactly room", kFrame, {581, 651}, options},
        {"a pixel lower", kFrame, {581, 650}, {579, 625}},
        {"scaled by 133 %", kFrame, {960, 576}, {579, 551}},
        {"scaled by 155 %", kFrame, {825, 495}, {579, 470}},
        {"narrower", kFrame, {500, 900}, {498, 626}},
        {"no screen", kFrame, {}, options},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize shown = innerWithin(options, c.frame, c.area);
        EXPECT_EQ(shown, c.expected) << describe(shown);
    }
}

// A window is placed by its inner area so that its frame stays in the work
// area: centred where it fits, at the area's top or left where it does not,
// and moved as little as it takes where it stands partly outside.
TEST(WorkArea, AWindowIsPlacedWithItsFrameInTheWorkArea)
{
    const QRect area(0, 0, 1366, 736);
    EXPECT_EQ(centredWithin({579, 626}, kFrame, area), QRect(393, 65, 579, 626));
    EXPECT_EQ(centredWithin({579, 800}, kFrame, area), QRect(393, 23, 579, 800));
    EXPECT_EQ(centredWithin({579, 626}, kFrame, area.translated(0, 30)), QRect(393, 95, 579, 626));
    const struct
    {
        const char* name;
        QRect inner;
        QRect expected;
    } cases[] = {
        {"inside", {100, 100, 945, 600}, {100, 100, 945, 600}},
        {"below the foot", {100, 50, 945, 708}, {100, 26, 945, 708}},
        {"past the right", {500, 50, 945, 600}, {420, 50, 945, 600}},
        {"above the top", {100, 0, 945, 600}, {100, 23, 945, 600}},
        {"larger than the area", {100, 100, 945, 900}, {100, 23, 945, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect kept = keptWithin(c.inner, kFrame, area);
        EXPECT_EQ(kept, c.expected) << describe(kept);
    }
}
// The frame a dialog is given is taken from a window the window manager framed
// as it frames a dialog: not from a maximized or full-screen one, which loses
// borders and title height, nor from a tool, frameless or hidden one.
TEST(DialogFrame, IsTakenFromAWindowFramedAsADialogIs)
{
    const QMargins dialog(1, 23, 1, 5);    // as a window manager frames a dialog
    const QMargins maximized(0, 19, 0, 0); // no borders, a lower title bar
    const QMargins tool(1, 17, 1, 1);
    const FramedWindow mainMaximized{maximized, Qt::Window, Qt::WindowMaximized, true};
    const FramedWindow mainFullScreen{maximized, Qt::Window, Qt::WindowFullScreen, true};
    const FramedWindow maximizedMinimized{maximized, Qt::Window,
                                          Qt::WindowMaximized | Qt::WindowMinimized, true};
    const FramedWindow normal{dialog, Qt::Dialog, Qt::WindowNoState, true};
    const FramedWindow hidden{maximized, Qt::Window, Qt::WindowNoState, false};
    const FramedWindow toolWindow{tool, Qt::Tool, Qt::WindowNoState, true};
    const FramedWindow frameless{maximized, Qt::Window | Qt::FramelessWindowHint, Qt::WindowNoState,
                                 true};
    const FramedWindow untitled{maximized, Qt::Window | Qt::CustomizeWindowHint, Qt::WindowNoState,
                                true};
    const FramedWindow notYetFramed{QMargins(), Qt::Window, Qt::WindowNoState, true};
    const QMargins guess = dialogFrame(QMargins(), {});
    ASSERT_FALSE(guess.isNull());
    const struct
    {
        const char* name;
        QMargins own;
        QList<FramedWindow> others;
        QMargins expected;
    } cases[] = {
        {"its own, once framed", dialog, {mainMaximized}, dialog},
        {"beside a maximized main window", {}, {mainMaximized, normal}, dialog},
        {"a maximized main window alone", {}, {mainMaximized}, guess},
        {"a full-screen one", {}, {mainFullScreen}, guess},
        {"a minimized maximized one", {}, {maximizedMinimized}, guess},
        {"a hidden one", {}, {hidden, normal}, dialog},
        {"a tool window", {}, {toolWindow}, guess},
        {"a frameless one", {}, {frameless, normal}, dialog},
        {"one without a title bar", {}, {untitled}, guess},
        {"one not yet framed", {}, {notYetFramed, normal}, dialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QMargins m = dialogFrame(c.own, c.others);
        EXPECT_EQ(m, c.expected) << m.left() << "," << m.top() << "," << m.right() << ","
                                 << m.bottom();
    }
}

// The same, read from the program's windows as they stand, but the one placed.
TEST(DialogFrame, IsReadFromTheProgramsWindows)
{
    const QMargins guess = dialogFrame(QMargins(), {});
    QWidget main;
    main.showMaximized();
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.show();
    QDialog hidden;
    hidden.winId();
    QDialog placed;
    placed.show();
    for (QWidget* w : {&main, &tool, &splash, static_cast<QWidget*>(&placed)})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 60000));
    ASSERT_FALSE(main.windowHandle()->frameMargins().isNull());
    EXPECT_EQ(dialogFrame(QMargins(), framedWindows(&placed)), guess);

    QDialog other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 60000));
    ASSERT_FALSE(other.windowHandle()->frameMargins().isNull());
    EXPECT_EQ(dialogFrame(QMargins(), framedWindows(&placed)),
              other.windowHandle()->frameMargins());
}

namespace {

// A dialog of fixed size, its answer buttons at its foot as the options have.
struct FixedDialog
{
    explicit FixedDialog(QSize size)
    {
        dialog.setFixedSize(size);
        field = new QPushButton(QStringLiteral("Feld"), &dialog);
        field->setGeometry(10, 10, 100, 25);
        hidden = new QPushButton(QStringLiteral("Verborgen"), &dialog);
        hidden->setGeometry(10, 40, 100, 25);
        hidden->hide();
        const char* captions[] = {"OK", "Übernehmen", "Schließen"};
        for (int i = 0; i < 3; ++i) {
            foot[i] = new QPushButton(QString::fromUtf8(captions[i]), &dialog);
            foot[i]->setGeometry(292 + 100 * i, size.height() - 46, 81, 25);
        }
    }
    QDialog dialog;
    QPushButton* field;
    QPushButton* hidden;
    QPushButton* foot[3];
};

} // namespace

// Where the work area has no room for a fixed window, its content scrolls and
// its answer buttons stay in view at its foot, in their order and places; the
// keyboard goes through the controls as before.
TEST(WorkArea, AFixedWindowTooTallForTheWorkAreaKeepsItsButtonsInView)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    FixedDialog d(QSize(579, area.height() + 26));
    d.field->setFocus();
    const FootInView keeper(&d.dialog, {d.foot[0], d.foot[1], d.foot[2]});
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog, 60000));

    EXPECT_TRUE(keeper.scrolled());
    EXPECT_LE(d.dialog.frameGeometry().height(), area.height());
    EXPECT_TRUE(area.contains(d.dialog.frameGeometry())) << describe(d.dialog.frameGeometry());
    for (QPushButton* b : d.foot) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(b->parentWidget(), &d.dialog);
        EXPECT_TRUE(d.dialog.rect().contains(b->geometry())) << describe(b->geometry());
        EXPECT_EQ(b->y(), d.dialog.height() - 46);
    }
    EXPECT_EQ(d.foot[1]->x() - d.foot[0]->x(), 100);
    auto* scroll = d.dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->geometry().bottom(), d.foot[0]->y());
    EXPECT_TRUE(scroll->widget()->isAncestorOf(d.field));
    EXPECT_TRUE(d.field->isVisible());
    EXPECT_TRUE(d.hidden->isHidden());
    EXPECT_TRUE(d.field->hasFocus());
    EXPECT_EQ(d.field->nextInFocusChain(), d.hidden);
}

// Where it fits, the window stays as designed.
TEST(WorkArea, AFixedWindowThatFitsStaysAsDesigned)
{
    FixedDialog d(QSize(579, 400));
    const FootInView keeper(&d.dialog, {d.foot[0], d.foot[1], d.foot[2]});
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog, 60000));
    EXPECT_FALSE(keeper.scrolled());
    EXPECT_EQ(d.dialog.size(), QSize(579, 400));
    EXPECT_EQ(d.field->parentWidget(), &d.dialog);
    EXPECT_EQ(d.foot[0]->y(), 400 - 46);
}

// A resizable window's least size is its outer size less the frame it has,
// within the work area.
TEST(WorkArea, AWindowsLeastSizeFollowsItsFrameAndTheWorkArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    const OuterMinimum least(&window, QSize(area.width() + 100, 300));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_EQ(window.minimumSize(), QSize(area.width(), 300).shrunkBy(frame))
        << describe(window.minimumSize());
    EXPECT_TRUE(area.contains(window.frameGeometry())) << describe(window.frameGeometry());
}

// A window opened smaller than its least size shows at it, and lays its
// controls out at that size, without a resize of the user's first.
TEST(WorkArea, AWindowOpenedSmallerThanItsLeastSizeShowsAtIt)
{
    struct Window : QWidget
    {
        QSize laidOutAt;
        void resizeEvent(QResizeEvent*) override { laidOutAt = size(); }
    } window;
    window.resize(120, 80);
    const OuterMinimum least(&window, QSize(500, 400));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QCoreApplication::processEvents();
    const QSize inner = QSize(500, 400).shrunkBy(window.windowHandle()->frameMargins());
    EXPECT_EQ(window.size(), inner) << describe(window.size());
    EXPECT_EQ(window.laidOutAt, inner) << describe(window.laidOutAt);
}

// A resizable window opened larger than the work area, as at a size designed
// for a larger screen, shows as large as the area, its frame within it.
TEST(WorkArea, AWindowOpenedLargerThanTheWorkAreaIsMadeAsLargeAsTheArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(area.size() + QSize(200, 150));
    const OuterMinimum least(&window, QSize(400, 300));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    EXPECT_FALSE(least.scrolled());
    EXPECT_TRUE(area.contains(window.frameGeometry())) << describe(window.frameGeometry());
    // Cut before it showed, by the frame it was likely to get.
    const QSize cut = area.size().shrunkBy(dialogFrame(QMargins(), {}));
    EXPECT_GE(window.width(), cut.width()) << describe(window.size());
    EXPECT_GE(window.height(), cut.height()) << describe(window.size());
}

namespace {

// A main window whose central widget needs `least` to show its controls.
struct MainWindow
{
    explicit MainWindow(QSize least)
    {
        central = new QWidget;
        central->setMinimumSize(least);
        field = new QPushButton(QStringLiteral("Feld"), central);
        field->setGeometry(least.width() - 110, least.height() - 35, 100, 25);
        window.setCentralWidget(central);
        window.setMenuBar(new QMenuBar);
        window.menuBar()->addMenu(QStringLiteral("Ansicht"));
    }
    QMainWindow window;
    QWidget* central;
    QPushButton* field;
};

} // namespace

// Where the work area has no room for a main window's least size, its
// central widget scrolls at that size: its controls keep their places, the
// menu bar stays at the top and the frame within the area.
TEST(WorkArea, AMainWindowLargerThanTheWorkAreaScrollsItsCentralWidget)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize least = area.size() + QSize(100, 60);
    MainWindow m(least);
    const OuterMinimum keeper(&m.window, least);
    m.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m.window, 60000));
    EXPECT_TRUE(keeper.scrolled());
    EXPECT_EQ(keeper.form(), m.central);
    EXPECT_TRUE(area.contains(m.window.frameGeometry())) << describe(m.window.frameGeometry());
    auto* scroll = qobject_cast<QScrollArea*>(m.window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), m.central);
    EXPECT_GE(m.central->width(), least.width());
    EXPECT_EQ(m.field->pos(), QPoint(least.width() - 110, least.height() - 35));
    EXPECT_EQ(m.window.menuBar()->parentWidget(), &m.window);
    EXPECT_LE(m.window.menuBar()->geometry().bottom(), scroll->geometry().top());
}

// The same for a window that places its controls itself: they go into the
// scroll area, which lays them out at the room they get there.
TEST(WorkArea, AWindowLaidOutByItselfScrollsItsControls)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize least = area.size() + QSize(100, 60);
    struct Window : QWidget
    {
        QPushButton* corner = new QPushButton(QStringLiteral("Ecke"), this);
        const OuterMinimum* keeper = nullptr;
        QSize laidOutAt;
        void resizeEvent(QResizeEvent*) override
        {
            laidOutAt = keeper ? keeper->form()->size() : size();
            corner->move(laidOutAt.width() - 110, laidOutAt.height() - 35);
        }
    } window;
    const OuterMinimum keeper(&window, least);
    window.keeper = &keeper;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(keeper.scrolled());
    EXPECT_TRUE(area.contains(window.frameGeometry())) << describe(window.frameGeometry());
    EXPECT_TRUE(keeper.form()->isAncestorOf(window.corner));
    const QSize inner = least.shrunkBy(window.windowHandle()->frameMargins());
    EXPECT_GE(window.laidOutAt.width(), inner.width());
    EXPECT_GE(window.laidOutAt.height(), inner.height());
    EXPECT_EQ(window.corner->pos(),
              QPoint(window.laidOutAt.width() - 110, window.laidOutAt.height() - 35));
}

namespace {

// A dialog laid out as Postelo's are: fields in frames above a row of
// answer buttons; `rows` fields, and `wide` makes the row wider than the
// work area.
struct LaidOutDialog
{
    LaidOutDialog(int rows, bool wide)
    {
        auto* frame = new QGroupBox(QStringLiteral("Auktionsdaten"), &dialog);
        auto* form = new QFormLayout(frame);
        for (int i = 0; i < rows; ++i) {
            auto* edit = new QLineEdit(frame);
            form->addRow(QStringLiteral("Feld %1:").arg(i), edit);
            fields.append(edit);
        }
        extra = new QLabel(QStringLiteral("Zweite Seite"), &dialog);
        extra->hide();
        foot = new QHBoxLayout;
        for (const char* caption : {"Übernehmen", "Abbrechen"}) {
            auto* b = new QPushButton(QString::fromUtf8(caption), &dialog);
            if (wide)
                b->setMinimumWidth(
                    QGuiApplication::primaryScreen()->availableGeometry().width() / 2 + 10);
            foot->addWidget(b);
            buttons.append(b);
        }
        auto* top = new QHBoxLayout;
        top->addWidget(frame, 1);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addLayout(top);
        layout->addWidget(extra);
        layout->addStretch();
        layout->addLayout(foot);
    }
    QDialog dialog;
    QList<QLineEdit*> fields;
    QLabel* extra;
    QHBoxLayout* foot;
    QList<QPushButton*> buttons;
};

} // namespace

// Where the work area has no room for what a laid-out dialog needs, what
// stands above its answer buttons scrolls and the buttons stay in view below
// it; the keyboard goes through the fields as before.
TEST(WorkArea, ALaidOutDialogTooTallKeepsItsButtonsInView)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    LaidOutDialog d(40, false);
    ASSERT_GT(d.dialog.layout()->totalMinimumSize().height(), area.height());
    const QWidget* after = d.fields[3]->nextInFocusChain();
    const LayoutInView keeper(&d.dialog, d.foot);
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(keeper.scrolled());
    EXPECT_TRUE(area.contains(d.dialog.frameGeometry())) << describe(d.dialog.frameGeometry());
    auto* scroll = d.dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(d.fields.last()));
    EXPECT_TRUE(d.extra->isHidden());
    for (QPushButton* b : d.buttons) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_FALSE(scroll->widget()->isAncestorOf(b));
        EXPECT_TRUE(d.dialog.rect().contains(b->geometry())) << describe(b->geometry());
        EXPECT_FALSE(scroll->geometry().intersects(b->geometry())) << describe(scroll->geometry());
    }
    EXPECT_EQ(d.fields[3]->nextInFocusChain(), after);
}

// Where the row of buttons is itself wider than the area, it scrolls with
// the rest; where all fits, the dialog stays as laid out.
TEST(WorkArea, ALaidOutDialogScrollsOnlyWhereItDoesNotFit)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    LaidOutDialog wide(3, true);
    const LayoutInView wideKeeper(&wide.dialog, wide.foot);
    wide.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide.dialog, 60000));
    EXPECT_TRUE(wideKeeper.scrolled());
    EXPECT_TRUE(area.contains(wide.dialog.frameGeometry()))
        << describe(wide.dialog.frameGeometry());
    auto* scroll = wide.dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(wide.buttons.first()));

    LaidOutDialog fits(3, false);
    const LayoutInView fitsKeeper(&fits.dialog, fits.foot);
    fits.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fits.dialog, 60000));
    EXPECT_FALSE(fitsKeeper.scrolled());
    EXPECT_EQ(fits.buttons.first()->parentWidget(), &fits.dialog);
}

// A dialog that grows where it stands, as when a taller page shows, is moved
// back into the work area.
TEST(WorkArea, ALaidOutDialogThatGrowsStaysInTheWorkArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    LaidOutDialog d(3, false);
    const LayoutInView keeper(&d.dialog, d.foot);
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog, 60000));
    d.dialog.move(d.dialog.x(), area.bottom() - d.dialog.frameGeometry().height() - 2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(area.contains(d.dialog.frameGeometry())) << describe(d.dialog.frameGeometry());
    d.extra->setMinimumHeight(120);
    d.extra->show();
    QTRY_VERIFY_WITH_TIMEOUT(d.dialog.frameGeometry().height() > 200, 60000);
    EXPECT_FALSE(keeper.scrolled());
    EXPECT_TRUE(area.contains(d.dialog.frameGeometry())) << describe(d.dialog.frameGeometry());
}
