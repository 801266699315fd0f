/*
 * Checks where the keyboard focus ends up when a window switches its controls off for a while and
 * on again. Qt moves the focus on when the control holding it is disabled; BusyFocus brackets such
 * a step with begin() and end() and puts it back, unless the user has chosen another place in
 * between. A table of steps runs against a fresh window each, comparing the focus afterwards with
 * the expected control. A second test covers nested calls and steps that leave the focus alone.
 */
#include "common/widgets/BusyFocus.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using velmora::widgets::BusyFocus;

// "Jetzt Prüfen", "Weiter", the field beside them and "Schließen", in the
// order the focus moves on from one to the next.
struct Window
{
    Window()
    {
        // Qt's tab order follows the order in which the controls are created, so check, next,
        // field and close must be made in this sequence.
        auto* layout = new QVBoxLayout(&top);
        check = new QPushButton(QStringLiteral("Jetzt Prüfen"), &top);
        next = new QPushButton(QStringLiteral("Weiter"), &top);
        field = new QLineEdit(&top);
        close = new QPushButton(QStringLiteral("Schließen"), &top);
        layout->addWidget(check);
        layout->addWidget(next);
        layout->addWidget(field);
        layout->addWidget(close);
        // The counters tell which button a key press really reached. The lambdas hold this, so a
        // Window must stay where it was built.
        QObject::connect(check, &QPushButton::clicked, [this] { ++checks; });
        QObject::connect(close, &QPushButton::clicked, [this] { ++closes; });
        // The field lies between the buttons, but not in the line the focus takes.
        field->setFocusPolicy(Qt::ClickFocus);
        top.show();
        top.activateWindow();
        check->setFocus(Qt::TabFocusReason);
    }
    void setButtonsEnabled(bool on)
    {
        // With the focus on check, switching off in this order drives it from check to next to
        // close and then nowhere, as no enabled control that takes Tab is left. The field is left
        // enabled.
        for (QPushButton* b : {check, next, close})
            b->setEnabled(on);
    }

    // Owns the controls below as its children, so the pointers are valid as long as it lives.
    QWidget top;
    QPushButton* check;
    QPushButton* next;
    QLineEdit* field;
    QPushButton* close;
    int checks = 0;
    int closes = 0;
};

// A report that stands modal over the window until it is answered.
void report(QWidget* over)
{
    QDialog box(over);
    box.setModal(true);
    // Queued before exec(), the timer fires inside the dialog's own event loop and closes it;
    // without it exec() would wait for a user.
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    box.exec();
}

// The window system activates a window with some delay, so this polls for about a second, 100
// times 10 ms, and then gives the final state.
bool activeWithin(QWidget* w)
{
    for (int i = 0; i < 100 && QApplication::activeWindow() != w; ++i)
        QTest::qWait(10);
    return QApplication::activeWindow() == w;
}

// The focus is on "Jetzt Prüfen" as each step begins.
TEST(BusyFocus, TheControlThatHadTheFocusHasItAgainWhenTheStepEnds)
{
    const struct
    {
        const char* name;
        // The step between begin() and end(): disables, works, enables.
        std::function<void(Window&)> step;
        // Where the focus is once the step has ended.
        std::function<QWidget*(Window&)> expected;
    } cases[] = {
        {"the step disables the button",
         [](Window& w) {
             w.check->setEnabled(false);
             w.check->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step disables the button, then the one the focus went on to",
         [](Window& w) {
             // The focus moves twice, from check to next and from there to close, but the control
             // to return to is still the first one.
             w.check->setEnabled(false);
             w.next->setEnabled(false);
             w.check->setEnabled(true);
             w.next->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step disables every button: the focus goes nowhere",
         [](Window& w) {
             w.setButtonsEnabled(false);
             EXPECT_EQ(w.top.focusWidget(), nullptr);
             w.setButtonsEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step hides the control the focus went on to",
         [](Window& w) {
             w.check->setEnabled(false);
             w.next->hide();
             w.check->setEnabled(true);
             w.next->show();
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step puts the focus on a control of its own",
         [](Window& w) {
             w.check->setEnabled(false);
             // setFocus() without a reason is the program's doing and not the user's, so it does
             // not replace check as the place to return to.
             w.close->setFocus();
             w.check->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step ends with an error report",
         [](Window& w) {
             w.setButtonsEnabled(false);
             report(&w.top);
             w.setButtonsEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step runs while another window is active",
         [](Window& w) {
             QWidget other;
             other.show();
             other.activateWindow();
             // A failed ASSERT inside a step leaves only this lambda; the loop still calls end()
             // and goes on to the comparison.
             ASSERT_TRUE(activeWithin(&other));
             w.check->setEnabled(false);
             w.next->setEnabled(false);
             // A window remembers its focus control while it is inactive, so the moves from check
             // to close happen here too.
             ASSERT_EQ(w.top.focusWidget(), w.close);
             w.check->setEnabled(true);
             w.next->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the user put the focus into the field meanwhile",
         [](Window& w) {
             w.setButtonsEnabled(false);
             // The mouse reason marks this as the user's own choice, so end() must leave the focus
             // in the field.
             w.field->setFocus(Qt::MouseFocusReason);
             w.setButtonsEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.field; }},
        {"the user tabbed on from where the step had moved the focus",
         [](Window& w) {
             w.check->setEnabled(false);
             ASSERT_EQ(w.top.focusWidget(), w.next);
             // A real Tab key moves the focus from next to close. As the user asked for that,
             // check no longer gets it back.
             QTest::keyClick(w.next, Qt::Key_Tab);
             ASSERT_EQ(w.top.focusWidget(), w.close);
             w.check->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.close; }},
        {"the user clicked the button the focus had gone on to",
         [](Window& w) {
             w.check->setEnabled(false);
             ASSERT_EQ(w.top.focusWidget(), w.next);
             // The button already has the focus, so the click brings no change of focus; the click
             // itself has to count as the user's choice.
             QTest::mouseClick(w.next, Qt::LeftButton);
             w.check->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.next; }},
        {"the user clicked the disabled button",
         [](Window& w) {
             w.check->setEnabled(false);
             // A click on a disabled button chooses nothing, so check remains the place to return
             // to.
             QTest::mouseDClick(w.check, Qt::LeftButton);
             w.check->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.check; }},
        {"the step disabled the field the user had put the focus into",
         [](Window& w) {
             w.check->setEnabled(false);
             // The user's choice takes the place of check as the control to return to. Disabling
             // the field afterwards drives the focus away again, and end() brings it back to the
             // field.
             w.field->setFocus(Qt::MouseFocusReason);
             w.field->setEnabled(false);
             w.next->setEnabled(false);
             w.check->setEnabled(true);
             w.next->setEnabled(true);
             w.field->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.field; }},
        {"the step leaves the button disabled",
         [](Window& w) {
             // The focus goes from check to next to close. Since check is still disabled at the
             // end it cannot take the focus, which stays on close even though next is enabled
             // again.
             w.check->setEnabled(false);
             w.next->setEnabled(false);
             w.next->setEnabled(true);
         },
         [](Window& w) -> QWidget* { return w.close; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case starts with zero counters and the focus on check.
        Window w;
        ASSERT_TRUE(activeWithin(&w.top));
        BusyFocus busy(&w.top);
        ASSERT_EQ(w.top.focusWidget(), w.check);

        busy.begin();
        c.step(w);
        busy.end();

        QWidget* expected = c.expected(w);
        EXPECT_EQ(w.top.focusWidget(), expected);
        // Space presses the focused button, which proves that the focus is usable and not just
        // recorded. Exactly one check also shows that nothing in the step had pressed it. The
        // second condition keeps the key press from going to a null widget after a failed
        // comparison.
        if (expected == w.check && w.top.focusWidget()) {
            QTest::keyClick(w.top.focusWidget(), Qt::Key_Space);
            EXPECT_EQ(w.checks, 1);
            EXPECT_EQ(w.closes, 0);
        }
    }
}

TEST(BusyFocus, OnlyTheOutermostBeginAndEndCount)
{
    Window w;
    BusyFocus busy(&w.top);
    busy.end(); // not busy: nothing happens
    EXPECT_EQ(w.top.focusWidget(), w.check);

    busy.begin();
    w.check->setEnabled(false);
    busy.begin(); // a second switch-off while busy notes nothing new
    w.check->setEnabled(true);
    w.check->setEnabled(false);
    w.check->setEnabled(true);
    // Calls to begin() are not counted: this one end() answers both of them, and busy() is false
    // afterwards.
    busy.end();
    EXPECT_EQ(w.top.focusWidget(), w.check);
    EXPECT_FALSE(busy.busy());

    // A step that disables nothing that had the focus moves nothing.
    w.close->setFocus(Qt::TabFocusReason);
    // Here close has the focus throughout, so disabling check must not lead end() to move it.
    busy.begin();
    w.check->setEnabled(false);
    w.check->setEnabled(true);
    busy.end();
    EXPECT_EQ(w.top.focusWidget(), w.close);
}

} // namespace
