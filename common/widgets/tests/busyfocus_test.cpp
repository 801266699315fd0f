#include "common/widgets/BusyFocus.h"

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

// "Jetzt Prüfen", the field beside it and "Schließen", in the order the
// focus moves on from one to the next.
struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&top);
        check = new QPushButton(QStringLiteral("Jetzt Prüfen"), &top);
        field = new QLineEdit(&top);
        close = new QPushButton(QStringLiteral("Schließen"), &top);
        layout->addWidget(check);
        layout->addWidget(field);
        layout->addWidget(close);
        QObject::connect(check, &QPushButton::clicked, [this] { ++checks; });
        QObject::connect(close, &QPushButton::clicked, [this] { ++closes; });
        // The field lies between the two, but not in the line the focus takes.
        field->setFocusPolicy(Qt::ClickFocus);
        top.show();
        top.activateWindow();
        check->setFocus(Qt::TabFocusReason);
    }

    QWidget top;
    QPushButton* check;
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
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    box.exec();
}

TEST(BusyFocus, TheControlABusyStepDisabledHasTheFocusAgainWhenTheStepEnds)
{
    const struct
    {
        const char* name;
        // Runs between the step's disabling and its enabling.
        std::function<void(Window&)> during;
        // Whether the step enables the button again at its end.
        bool enabledAgain;
        // Where the focus is once the step has ended.
        std::function<QWidget*(Window&)> expected;
    } cases[] = {
        {"the step ends", [](Window&) {}, true, [](Window& w) -> QWidget* { return w.check; }},
        {"the step ends with an error report", [](Window& w) { report(&w.top); }, true,
         [](Window& w) -> QWidget* { return w.check; }},
        {"the user put the focus into the field meanwhile",
         [](Window& w) { w.field->setFocus(Qt::MouseFocusReason); }, true,
         [](Window& w) -> QWidget* { return w.field; }},
        {"the step leaves the button disabled", [](Window&) {}, false,
         [](Window& w) -> QWidget* { return w.close; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        BusyFocus busy(&w.top);
        ASSERT_EQ(w.top.focusWidget(), w.check);

        busy.begin();
        w.check->setEnabled(false);
        ASSERT_EQ(w.top.focusWidget(), w.close);
        c.during(w);
        w.check->setEnabled(c.enabledAgain);
        busy.end();

        QWidget* expected = c.expected(w);
        EXPECT_EQ(w.top.focusWidget(), expected);
        if (expected == w.check) {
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
    busy.end();
    EXPECT_EQ(w.top.focusWidget(), w.check);
    EXPECT_FALSE(busy.busy());

    // A step that disables nothing that had the focus moves nothing.
    w.close->setFocus(Qt::TabFocusReason);
    busy.begin();
    w.check->setEnabled(false);
    w.check->setEnabled(true);
    busy.end();
    EXPECT_EQ(w.top.focusWidget(), w.close);
}

} // namespace
