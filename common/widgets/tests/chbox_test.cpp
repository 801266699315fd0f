/*
 * Checks a checkbox control that paints its own tick and keeps its own enabled state. Input by
 * mouse or Space toggles it and raises Change, while writing the value or loading saved properties
 * alters the picture silently. Keys are also reported through KeyPress and, where a dialog needs
 * them, passed on. The tests read the tick from a rendered pixel and the signals from a recorder
 * that notes them in order.
 */
#include "common/widgets/chbox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velmora::widgets::chbox;

namespace {

// A pixel on the tick's stroke: black when ticked, white in the empty box.
bool showsTick(chbox& box)
{
    // grab() renders the control without showing it, so no window is needed. The pixel is fixed,
    // so moving the tick in the drawing means choosing another one.
    return box.grab().toImage().pixelColor(5, 9) == QColor(Qt::black);
}

// Writes both signals into a single list, so that their order can be compared as well. The lambdas
// hold the recorder and the box, so both must stay in place while signals can arrive.
struct Recorder
{
    explicit Recorder(chbox& box)
    {
        // Value() is read while the signal is being raised, so "Change:1" shows that the new value
        // is already in place by then.
        QObject::connect(&box, &chbox::Change,
                         [this, &box] { events << QStringLiteral("Change:%1").arg(box.Value()); });
        QObject::connect(&box, &chbox::KeyPress,
                         [this](int k) { events << QStringLiteral("KeyPress:%1").arg(k); });
    }
    QStringList events;
};

} // namespace

TEST(chbox, WritingValueRaisesNoChange)
{
    chbox box;
    Recorder rec(box);
    QSignalSpy told(&box, &chbox::PropertyChanged);
    EXPECT_FALSE(box.Value());
    EXPECT_FALSE(showsTick(box));

    box.setValue(true);
    EXPECT_TRUE(box.Value());
    EXPECT_TRUE(showsTick(box));
    box.setValue(true);
    EXPECT_TRUE(showsTick(box));
    box.setValue(false);
    EXPECT_FALSE(showsTick(box));
    EXPECT_TRUE(rec.events.isEmpty());
    // Three writes give three notices: writing true a second time is announced too, although
    // nothing changes.
    ASSERT_EQ(told.count(), 3);
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Value"));
}

TEST(chbox, ClicksToggleEvenWhenDisabled)
{
    chbox box;
    box.resize(150, 18);
    box.setCaption(QStringLiteral("Proxyserver verwenden"));
    box.setEnabled(false);
    // Enabled() is the control's own flag. The widget itself has to stay enabled, since Qt gives a
    // disabled one no mouse or key input and the clicks below would be lost.
    EXPECT_FALSE(box.Enabled());
    EXPECT_TRUE(box.isEnabled()); // only the caption is greyed
    EXPECT_FALSE(box.findChild<QLabel*>()->isEnabled());
    Recorder rec(box);

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));  // on the box
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 8)); // on the caption
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("Change:1"), QStringLiteral("Change:0")}));
    EXPECT_FALSE(box.Value());

    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(6, 8));
    EXPECT_EQ(rec.events.size(), 2);
    // A double click arrives as a click followed by press, double click, release.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
    // Two changes came from the first clicks and one from the single click; the double click adds
    // none, so the value stays true.
    EXPECT_EQ(rec.events.size(), 3);
    EXPECT_TRUE(box.Value());
}

TEST(chbox, SpaceTogglesThenPassesTheKeyOn)
{
    chbox box;
    Recorder rec(box);
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Return);
    // Change comes before the KeyPress of the same Space. The numbers are character codes: Key_A
    // without Shift arrives as 97, the small letter, and Return as 13.
    EXPECT_EQ(rec.events,
              (QStringList{QStringLiteral("Change:1"), QStringLiteral("KeyPress:32"),
                           QStringLiteral("KeyPress:97"), QStringLiteral("KeyPress:13")}));
    EXPECT_TRUE(box.Value());
}

// Escape and Return belong to the dialog even while the box has the focus:
// Return presses the default button, Escape closes the dialog. The box still
// raises KeyPress with them and toggles on neither.
TEST(chbox, EscapeAndReturnReachTheDialog)
{
    QDialog dialog;
    auto* box = new chbox(&dialog);
    box->setGeometry(10, 10, 150, 18);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(10, 40, 80, 24);
    ok->setDefault(true);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    Recorder rec(*box);
    dialog.show();
    // The focus can only be on the box once the dialog is active, so this wait has to come before
    // setFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 60000));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    // Enter on the keypad acts like Return: it presses the default button and is reported as 13
    // too.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(okClicks, 2);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("KeyPress:13"), QStringLiteral("KeyPress:13"),
                                       QStringLiteral("KeyPress:27")}));
    EXPECT_FALSE(box->Value());
}

TEST(chbox, FocusShowsTheFrame)
{
    chbox box;
    EXPECT_FALSE(box.focusFrameVisible());
    // Sending the focus events directly spares the test a shown and active window.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&box, &in);
    EXPECT_TRUE(box.focusFrameVisible());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.focusFrameVisible());
}

TEST(chbox, SavedPropertiesRoundTripWithoutChange)
{
    chbox saved;
    saved.setCaption(QStringLiteral("Aktiviert"));
    saved.setEnabled(false);
    saved.setValue(true);
    const QVariantMap bag = saved.WriteProperties();
    // QVariantMap sorts its keys, so they come in alphabetical order whatever the order of
    // writing.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("Caption"), QStringLiteral("Enabled"),
                                       QStringLiteral("Value")}));

    chbox loaded;
    // The recorder is attached before loading, so a Change raised by ReadProperties() would be
    // seen.
    Recorder rec(loaded);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Aktiviert"));
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_TRUE(loaded.Value());
    EXPECT_TRUE(showsTick(loaded));
    EXPECT_TRUE(rec.events.isEmpty());

    // Keys that are missing or unreadable leave the design state.
    chbox partial;
    // The text "kaputt" cannot be read as a truth value, so Value stays false; "0" can, and
    // switches Enabled off. Caption is missing and keeps its initial text.
    partial.ReadProperties({{QStringLiteral("Value"), QStringLiteral("kaputt")},
                            {QStringLiteral("Enabled"), QStringLiteral("0")}});
    EXPECT_EQ(partial.Caption(), QStringLiteral("Label1"));
    EXPECT_FALSE(partial.Enabled());
    EXPECT_FALSE(partial.Value());
}

TEST(chbox, LongCaptionIsCutAtTheEdge)
{
    chbox box;
    box.resize(80, 18);
    // The label grows with its text beyond the 80 pixels of the box, which keeps its width. Qt
    // clips a child at its parent's edge, so the rest is not visible.
    box.setCaption(QStringLiteral("Fenster im Vordergrund halten, auch wenn es sehr lang ist"));
    EXPECT_EQ(box.width(), 80);
    EXPECT_GT(box.findChild<QLabel*>()->geometry().right(), box.width());
}
