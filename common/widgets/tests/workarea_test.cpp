#include "common/widgets/WorkArea.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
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
