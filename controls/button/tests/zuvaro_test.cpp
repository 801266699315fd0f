/*
 * Drives the button with synthetic mouse, key and leave events and checks the signals it raises,
 * their order, and the state it last painted: 0 for up, 2 for down. A recorder connected to the
 * signals turns each into a line of text, and the tests compare whole sequences of lines. Most
 * tests share a fixture with one unshown button, to which events are sent directly. Those that
 * depend on focus, visibility or overlapping widgets build their own host window. Further tests
 * cover painting rules, design mode, colours and where the caption is drawn.
 */
#include "controls/button/Zuvaro.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora::controls;

namespace {

// Records the button's events in order, as a host would see them.
class Recorder
{
public:
    // Connects directly to the signals, so lines are logged while the signal is being raised. Qt
    // calls slots in the order they were connected; a handler added later by a test therefore runs
    // after the recorder, and the log shows the arguments as first raised, before that handler
    // changes them.
    explicit Recorder(Zuvaro& b)
    {
        // Builds one slot per mouse signal, differing only in the name logged. The arguments are
        // references because handlers may change them and the button reads them back.
        const auto mouse = [this](const char* name) {
            return [this, name](short& button, short& shift, float& x, float& y) {
                // The default number format drops trailing zeros, so a press at 10, 5 reads
                // "MouseDown 1 0 10 5": button, modifiers, x, y. The buttons are 1 for left, 2 for
                // right and 4 for middle.
                log << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(QLatin1String(name))
                           .arg(button)
                           .arg(shift)
                           .arg(double(x))
                           .arg(double(y));
            };
        };
        QObject::connect(&b, &Zuvaro::MouseDown, &b, mouse("MouseDown"));
        QObject::connect(&b, &Zuvaro::MouseUp, &b, mouse("MouseUp"));
        QObject::connect(&b, &Zuvaro::MouseMove, &b, mouse("MouseMove"));
        QObject::connect(&b, &Zuvaro::Click, &b, [this] { log << QStringLiteral("Click"); });
        QObject::connect(&b, &Zuvaro::MouseOver, &b,
                         [this] { log << QStringLiteral("MouseOver"); });
        QObject::connect(&b, &Zuvaro::MouseOut, &b, [this] { log << QStringLiteral("MouseOut"); });
        QObject::connect(&b, &Zuvaro::KeyDown, &b, [this](short& code, short& shift) {
            log << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift);
        });
        QObject::connect(&b, &Zuvaro::KeyUp, &b, [this](short& code, short& shift) {
            log << QStringLiteral("KeyUp %1 %2").arg(code).arg(shift);
        });
        QObject::connect(&b, &Zuvaro::KeyPress, &b,
                         [this](short& ascii) { log << QStringLiteral("KeyPress %1").arg(ascii); });
    }
    // Returns the lines since the last call and empties the log, so each check sees only its own
    // step.
    QStringList take()
    {
        QStringList l = log;
        log.clear();
        return l;
    }
    QStringList log;
};

void mouse(Zuvaro& b, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Sent synchronously and straight to the button, whatever the pointer's real position. Points
    // outside the button are allowed, which is how a drag or a release beyond its edge is
    // simulated.
    QMouseEvent e(type, QPointF(p), b.mapToGlobal(QPointF(p)), button, held, mods);
    QCoreApplication::sendEvent(&b, &e);
}

void press(Zuvaro& b, Qt::MouseButton button, QPoint p = QPoint(10, 5))
{
    // As Qt does, a press lists the button among those held.
    mouse(b, QEvent::MouseButtonPress, button, button, p);
}

void release(Zuvaro& b, Qt::MouseButton button, QPoint p = QPoint(10, 5))
{
    // A release no longer lists the button as held.
    mouse(b, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}

void move(Zuvaro& b, QPoint p, Qt::MouseButtons held = Qt::NoButton)
{
    // A move has no causing button; only the held buttons tell a drag from plain hovering.
    mouse(b, QEvent::MouseMove, Qt::NoButton, held, p);
}

void key(Zuvaro& b, QEvent::Type type, Qt::Key k, const QString& text = QString())
{
    // The text carries the typed character, which the key code alone does not. Sending the event
    // directly means the button needs no focus.
    QKeyEvent e(type, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&b, &e);
}

void leave(Zuvaro& b)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &e);
}

class ZuvaroTest : public ::testing::Test
{
protected:
    // The recorder takes the button in its constructor, so b has to stay declared before rec. Look
    // 3 matters to several tests because it cuts away the corner pixels.
    ZuvaroTest() : rec(b)
    {
        b.resize(100, 24);
        b.setButtonType(3);
    }
    Zuvaro b;
    Recorder rec;
};

QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l << QLatin1String(s);
    return l;
}

} // namespace

// Left and middle presses show the button down, but only the left one clicks. MouseUp comes before
// Click.
TEST_F(ZuvaroTest, LeftClickRightClickMiddleClick)
{
    press(b, Qt::LeftButton);
    EXPECT_EQ(b.LastState(), 2);
    release(b, Qt::LeftButton);
    EXPECT_EQ(b.LastState(), 0);
    EXPECT_EQ(rec.take(), list({"MouseDown 1 0 10 5", "MouseUp 1 0 10 5", "Click"}));

    press(b, Qt::RightButton);
    EXPECT_EQ(b.LastState(), 0); // nothing repainted
    release(b, Qt::RightButton);
    EXPECT_EQ(rec.take(), list({"MouseDown 2 0 10 5", "MouseUp 2 0 10 5"}));

    press(b, Qt::MiddleButton);
    EXPECT_EQ(b.LastState(), 2);
    release(b, Qt::MiddleButton);
    EXPECT_EQ(b.LastState(), 0);
    EXPECT_EQ(rec.take(), list({"MouseDown 4 0 10 5", "MouseUp 4 0 10 5"}));

    // Released outside the button: no click.
    press(b, Qt::LeftButton);
    // x = 150 lies beyond the width of 100. MouseUp is still raised and reports the outside point.
    release(b, Qt::LeftButton, QPoint(150, 5));
    EXPECT_EQ(rec.take(), list({"MouseDown 1 0 10 5", "MouseUp 1 0 150 5"}));
}

// Qt sends a double click in place of the second press. The button treats it as a press and shows
// down, but reports it at 0, 0, and the release that follows raises MouseUp without a second
// Click.
TEST_F(ZuvaroTest, DoubleClickClicksOnceAndPressesAgain)
{
    press(b, Qt::LeftButton);
    release(b, Qt::LeftButton);
    mouse(b, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(10, 5));
    EXPECT_EQ(b.LastState(), 2);
    release(b, Qt::LeftButton);
    EXPECT_EQ(rec.take(), list({"MouseDown 1 0 10 5", "MouseUp 1 0 10 5", "Click",
                                "MouseDown 1 0 0 0", "MouseUp 1 0 10 5"}));
}

TEST_F(ZuvaroTest, HandlerChangesTheButtonOfMouseDown)
{
    // A handler that turns a left press into a right one keeps the button up.
    QObject::connect(&b, &Zuvaro::MouseDown, &b,
                     [](short& button, short&, float&, float&) { button = 2; });
    // The recorder has already logged button 1 here; the button acts on the 2 left behind by the
    // handler, so it stays up and the left release does not click either.
    press(b, Qt::LeftButton);
    EXPECT_EQ(b.LastState(), 0);
    release(b, Qt::LeftButton);
    EXPECT_FALSE(rec.take().contains(QStringLiteral("Click")));
}

TEST_F(ZuvaroTest, SpaceBarClicksAndTogglesValueFirst)
{
    b.setCheckBoxBehaviour(true);
    bool valueAtClick = false;
    // Reads the value inside the handler to prove that the toggle happens before Click is raised,
    // so a host can rely on the new value there.
    QObject::connect(&b, &Zuvaro::Click, &b, [&] { valueAtClick = b.Value(); });
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(b.LastState(), 2);
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(rec.take(), list({"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click"}));
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(valueAtClick);
    EXPECT_EQ(b.LastState(), 2); // checked shows down

    // The second press unchecks, so the button ends up at 0 again.
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(b.LastState(), 0);
}

TEST_F(ZuvaroTest, KeyDownHandlerClearingTheCodeSuppressesTheClick)
{
    // The handler zeroes the code for each key. The button reads it back after the signal, so the
    // space bar neither shows it down nor leads to a click on release.
    QObject::connect(&b, &Zuvaro::KeyDown, &b, [](short& code, short&) { code = 0; });
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(b.LastState(), 0);
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(rec.take().contains(QStringLiteral("Click")));
    // Enter and Escape mean nothing to the button.
    key(b, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    key(b, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
    // KeyDown still logs 13 although the handler clears it, because the recorder was connected
    // first. No Click follows the key release.
    EXPECT_EQ(rec.take(), list({"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}));
}

TEST_F(ZuvaroTest, DisabledButtonRaisesNothing)
{
    b.setEnabledProperty(false);
    EXPECT_FALSE(b.Enabled());
    move(b, QPoint(10, 5));
    press(b, Qt::LeftButton);
    release(b, Qt::LeftButton);
    key(b, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    key(b, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(rec.take().isEmpty());
    EXPECT_FALSE(b.IsOver());
    // The point lies inside the button, yet a disabled button does not count it as hovered.
    EXPECT_FALSE(b.IsMouseOver(QPoint(10, 5)));
}

TEST_F(ZuvaroTest, ToggleBehaviour)
{
    b.setValue(true); // without the toggle nothing shows and nothing is raised
    // The value is stored but has no visible effect yet; switching the toggle behaviour on below
    // brings it out as the down state.
    EXPECT_EQ(b.LastState(), 0);
    EXPECT_TRUE(rec.take().isEmpty());
    b.setCheckBoxBehaviour(true);
    EXPECT_EQ(b.LastState(), 2);

    press(b, Qt::LeftButton);
    release(b, Qt::LeftButton);
    // The button started out checked, so this first click unchecks it.
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(b.LastState(), 0);
    press(b, Qt::LeftButton);
    release(b, Qt::LeftButton);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(b.LastState(), 2);
    // Hovering a checked button still shows it down.
    move(b, QPoint(10, 5));
    EXPECT_EQ(b.LastState(), 2);
    rec.take();
    b.setValue(false); // raises no Click
    EXPECT_TRUE(rec.take().isEmpty());
    EXPECT_EQ(b.LastState(), 0);
}

TEST_F(ZuvaroTest, HoverWithoutPolling)
{
    move(b, QPoint(1, 0)); // a corner pixel the look cuts away
    EXPECT_FALSE(b.IsOver());
    move(b, QPoint(10, 5));
    // A second move inside raises only MouseMove; MouseOver marks the entry.
    move(b, QPoint(11, 6));
    EXPECT_TRUE(b.IsOver());
    // Leaving gives no position, so MouseOut comes without a MouseMove before it.
    leave(b);
    EXPECT_FALSE(b.IsOver());
    EXPECT_EQ(rec.take(), list({"MouseMove 0 0 1 0", "MouseMove 0 0 10 5", "MouseOver",
                                "MouseMove 0 0 11 6", "MouseOut"}));

    // Moving in again raises MouseOver again; leaving by a move off the region
    // (as under a held button) ends the hover too.
    move(b, QPoint(10, 5));
    // The last pixel of a 100 by 24 button lies inside its rectangle but in a cut-away corner, so
    // it counts as outside. MouseMove is still raised, before MouseOut.
    move(b, QPoint(99, 23));
    EXPECT_EQ(rec.take(),
              list({"MouseMove 0 0 10 5", "MouseOver", "MouseMove 0 0 99 23", "MouseOut"}));
}

TEST_F(ZuvaroTest, DragInsideEndsHoverUntilTheNextMove)
{
    move(b, QPoint(10, 5));
    press(b, Qt::LeftButton);
    // A move with the left button held ends the hover, though the point is still inside; the
    // button stays down as long as the pointer is over it.
    move(b, QPoint(12, 5), Qt::LeftButton);
    EXPECT_FALSE(b.IsOver());
    EXPECT_EQ(b.LastState(), 2);
    move(b, QPoint(150, 5), Qt::LeftButton); // dragged off shows up
    EXPECT_EQ(b.LastState(), 0);
    move(b, QPoint(12, 5), Qt::LeftButton); // back: pressed again
    EXPECT_EQ(b.LastState(), 2);
    release(b, Qt::LeftButton);
    // Drops the lines of the drag, so the next check shows only the move without a held button,
    // which starts a new hover.
    rec.take();
    move(b, QPoint(13, 5));
    EXPECT_EQ(rec.take(), list({"MouseMove 0 0 13 5", "MouseOver"}));
    EXPECT_TRUE(b.IsOver());
}

// Right and Down move to the next button, Left and Up to the previous one. The three buttons
// follow each other in the order they were created, which is Qt's default tab order.
TEST_F(ZuvaroTest, ArrowKeysMoveTheFocus)
{
    QWidget host;
    auto* first = new Zuvaro(&host);
    auto* second = new Zuvaro(&host);
    auto* third = new Zuvaro(&host);
    first->setGeometry(0, 0, 60, 20);
    second->setGeometry(0, 30, 60, 20);
    third->setGeometry(0, 60, 60, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 60000));
    host.activateWindow();
    // Focus reaches a widget only in an active window, so without this wait the focus checks could
    // fail on a slow desktop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, 60000));
    second->setFocus();
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->HasFocus());
    int keyUps = 0;
    QObject::connect(second, &Zuvaro::KeyUp, second, [&](short&, short&) { ++keyUps; });
    QTest::keyClick(second, Qt::Key_Right);
    EXPECT_TRUE(third->hasFocus());
    EXPECT_FALSE(second->HasFocus());
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Left);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(second->hasFocus());
    // Two arrow keys were clicked on the second button, Right and Left. Each moved the focus on
    // the press, while the test still delivers the release to the second button.
    EXPECT_EQ(keyUps, 2); // KeyUp is still raised after the focus moved

    // The access key clicks.
    QSignalSpy clicks(third, &Zuvaro::Click);
    third->setCaption(QStringLiteral("&Speichern"));
    EXPECT_EQ(third->AccessKey(), QLatin1Char('s'));
    // Sent to the host and not to the button, so the click has to come through the access key
    // taken from the caption.
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    // An ampersand at the end names no letter. The old key must be dropped with the old caption,
    // so the count stays at 1.
    third->setCaption(QStringLiteral("Ende&"));
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ZuvaroTest, PaintingRules)
{
    Zuvaro flat;
    flat.resize(100, 0);
    flat.setButtonType(3);
    flat.Redraw(0, true);
    EXPECT_TRUE(flat.surface().isNull()); // height 0 never paints

    b.Redraw(0, true);
    b.DisableRefresh();
    // Painting is switched off, so even a call with true leaves the last state at 0.
    b.Redraw(2, true);
    EXPECT_EQ(b.LastState(), 0);
    // Switches painting back on. The request for state 2 made meanwhile is not remembered, so the
    // state is still 0 afterwards.
    b.Refresh();
    EXPECT_EQ(b.LastState(), 0);
    // With false the button still paints when the state asked for differs from the last one, here
    // 2 after 0.
    b.Redraw(2, false);
    EXPECT_EQ(b.LastState(), 2);
    EXPECT_EQ(b.surface().size(), QSize(100, 24));
    EXPECT_EQ(b.Version(), QStringLiteral("2.0.7"));

    // Hidden, nothing paints; showing paints the up state again.
    QWidget host;
    auto* shown = new Zuvaro(&host);
    shown->setGeometry(0, 0, 100, 24);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 60000));
    EXPECT_TRUE(shown->PaintEnabled());
    shown->hide();
    EXPECT_FALSE(shown->PaintEnabled());
    // Ignored while hidden, so the last state remains 0.
    shown->Redraw(2, true);
    EXPECT_EQ(shown->LastState(), 0);
    shown->show();
    EXPECT_TRUE(shown->PaintEnabled());
    EXPECT_EQ(shown->LastState(), 0);
    shown->Redraw(2, false);
    EXPECT_EQ(shown->LastState(), 2);
}

TEST_F(ZuvaroTest, DesignModeAndNotifications)
{
    QSignalSpy changed(&b, &Zuvaro::propertyBagChanged);
    b.setBackColor(0x000000FF);
    const uint over = b.BackOver();
    EXPECT_NE(over, 0x000000FFu); // at run time BackOver keeps its value
    // Design mode: from here on, setting a base colour also sets its hover colour, which does not
    // happen at run time.
    b.setAmbientUserMode(false);
    b.setBackColor(0x0000FF00);
    EXPECT_EQ(b.BackOver(), 0x0000FF00u);
    b.setForeColor(0x00FF0000);
    EXPECT_EQ(b.ForeOver(), 0x00FF0000u);
    // In design mode, choosing look 5 also makes the font bold.
    b.setButtonType(5);
    EXPECT_TRUE(b.FontBold());
    // The setters above may have raised the signal, so counting starts again here.
    changed.clear();
    b.setFontSize(12);
    b.setFontItalic(true);
    // Changing single font attributes does not announce a changed bag; replacing the whole font
    // does, once.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(b.FontSize(), 12);
    b.setFontProperty(QFont(QStringLiteral("Liberation Sans"), 9));
    EXPECT_EQ(changed.count(), 1);
    b.setHandPointer(true);
    EXPECT_EQ(b.MousePointer(), 99);
    // The hand setting changes both the reported pointer number and the real cursor, and they have
    // to stay in step.
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    b.setHandPointer(false);
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ZuvaroTest, CustomSchemeHoverPaintsWithBackOver)
{
    b.setColorScheme(Custom);
    b.setBackColor(0x00000080);
    b.setBackOver(0x00008000);
    move(b, QPoint(10, 5));
    ASSERT_TRUE(b.IsOver());
    EXPECT_EQ(b.BackColor(), 0x00000080u);
    // The hover colour stands in for the face only while painting; afterwards both the property
    // and the palette hold the normal colour again.
    EXPECT_EQ(b.buttonPalette().FaceColor, 0x00000080u);
    // Look 3's bright face comes from the hover colour during the paint.
    const QImage img = b.surface();
    const OleColor bright = ShiftColor(0x00008000, 48, true);
    // Look 3 darkens the face row by row, by 25 / 24 per row at this height. Row 12 gives 12 * 25
    // / 24 = 12.5, which nearbyint rounds to the even number 12 in the default rounding mode, so
    // the bright face is shifted by -12. The point at 50, 12 is clear of text, as the button has
    // no caption.
    EXPECT_EQ(fromQColor(img.pixelColor(50, 12)),
              ShiftColor(bright, -int(std::nearbyint(12 * (25.0f / 24))), true));
}

TEST_F(ZuvaroTest, DefaultButtonAndFocusMarks)
{
    // Renders again on each call, so it reflects the settings of the moment. The pixel at 1, 10
    // lies on the left edge, where a ring would cover the bevel.
    const auto ringAt = [this] { return fromQColor(b.renderImage(0).pixelColor(1, 10)); };
    const OleColor bevel = ShiftColor(b.buttonPalette().BrightFaceColor, -5, true);
    EXPECT_EQ(ringAt(), bevel);
    b.setAmbientDisplayAsDefault(true);
    EXPECT_EQ(ringAt(), 0x00E7AE8Cu); // the default button shows the focus ring
    b.setShowFocusRect(false);
    // Still the default button, but with the focus mark switched off the plain bevel returns.
    EXPECT_EQ(ringAt(), bevel);
    move(b, QPoint(10, 5));
    EXPECT_EQ(ringAt(), 0x0031B2FFu); // hovering shows regardless

    // Look 14 draws the default button's caption bold and keeps the font.
    b.setButtonType(14);
    b.setCaption(QStringLiteral("Speichern"));
    // Kept to compare with the layout after painting. The bold font may be in force only while the
    // caption is drawn; if it stayed, both the font property and the caption's place would change.
    const CaptionLayout normal = b.captionLayout();
    b.Redraw(0, true);
    EXPECT_FALSE(b.FontBold());
    EXPECT_EQ(b.captionLayout().CaptionRect(), normal.CaptionRect());
    b.setAmbientDisplayAsDefault(false);
    const QImage plain = b.renderImage(0);
    b.setAmbientDisplayAsDefault(true);
    // Proves that the default state does change the picture, as the checks above would also pass
    // if nothing were drawn bold.
    EXPECT_NE(b.renderImage(0), plain);
}

// What a check reads of the caption is where the face draws it and in its
// font: the pixels the caption's colour changes lie in the reported room, and
// a caption that fits has its room on the button.
TEST(ZuvaroCaption, ReportedWhereTheFaceDrawsIt)
{
    struct Case
    {
        const char* name;
        int look;
        bool isDefault;
        int pointSize;
    };
    const Case cases[] = {{"look 3", 3, false, 10},
                          {"look 14", 14, false, 10},
                          {"look 14, default button", 14, true, 10},
                          {"look 14, default button, larger font", 14, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zuvaro b;
        b.setFont(QFont(QStringLiteral("DejaVu Sans"), c.pointSize));
        b.resize(120, 25);
        b.setButtonType(c.look);
        b.setColorScheme(Custom);
        b.setBackColor(0x00C8D0D4);
        b.setCaption(QStringLiteral("Übernehmen"));
        b.setAmbientDisplayAsDefault(c.isDefault);
        b.setForeColor(0x00000000);
        // The two renders differ only in the caption's colour, black against white, so the pixels
        // that differ belong to the caption, including its soft edges.
        const QImage dark = b.renderImage(0);
        b.setForeColor(0x00FFFFFF);
        const QImage light = b.renderImage(0);
        QRect ink;
        for (int y = 0; y < dark.height(); ++y)
            for (int x = 0; x < dark.width(); ++x)
                if (dark.pixel(x, y) != light.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        // Read after the last render, so it describes the caption as just painted. If no text were
        // reported, the map would be empty and the room too, and the check below would fail.
        const QVariantMap text = b.paintedTexts().value(0).toMap();
        const QRect room = text.value(QStringLiteral("room")).toRect();
        const auto shown = [](QRect r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .toStdString();
        };
        // Stops here if no caption pixel was found, since the position checks need ink to compare
        // with.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(room.contains(ink)) << "ink " << shown(ink) << ", room " << shown(room);
        EXPECT_TRUE(b.rect().contains(room)) << shown(room);
        // Only the row with look 14 as default button draws bold, so the reported font has to be
        // the one used for painting and not the button's own.
        EXPECT_EQ(text.value(QStringLiteral("font")).value<QFont>().bold(), c.isDefault);
    }
}

TEST_F(ZuvaroTest, CoveredPartsAreOutside)
{
    QWidget host;
    auto* button = new Zuvaro(&host);
    button->setGeometry(0, 0, 100, 24);
    button->setButtonType(3);
    // Created after the button under the same parent, so it is stacked above it. It covers x from
    // 50 to 99 and leaves the left half free.
    auto* cover = new QWidget(&host);
    cover->setGeometry(50, 0, 50, 24);
    EXPECT_TRUE(button->IsMouseOver(QPoint(10, 10)));
    EXPECT_FALSE(button->IsMouseOver(QPoint(60, 10)));
    EXPECT_FALSE(button->IsMouseOver(QPoint(0, 0))); // cut-away corner
    // One pixel past the right edge: a width of 100 ends at x = 99.
    EXPECT_FALSE(button->IsMouseOver(QPoint(100, 10)));
}
