#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

// Names the buttons in a failed comparison.
inline void PrintTo(QMessageBox::StandardButton button, std::ostream* os)
{
    switch (button) {
    case QMessageBox::Yes:
        *os << "Yes";
        return;
    case QMessageBox::No:
        *os << "No";
        return;
    case QMessageBox::Ok:
        *os << "Ok";
        return;
    case QMessageBox::Cancel:
        *os << "Cancel";
        return;
    case QMessageBox::NoButton:
        *os << "NoButton";
        return;
    default:
        *os << "button " << int(button);
        return;
    }
}

// Message boxes laid out as a desktop that puts the negative answer first
// (GNOME: "Nein, Ja", "Abbrechen, OK"), answered with Return. Where a box names
// no default button, Return there presses whichever button comes first.
namespace velmora::test {

// One message box as the user saw it, and what Return did to it.
struct ReturnedBox
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Its buttons from left to right.
    std::vector<QMessageBox::StandardButton> order;
    // Its buttons in no order: which ones the program gave it, not where the
    // fixture's style put them.
    std::multiset<QMessageBox::StandardButton> buttons() const
    {
        return {order.begin(), order.end()};
    }
    // The button Return pressed; NoButton when it pressed none.
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
};

namespace detail {

class NegativeFirstStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Presses Return on each message box that opens, once the box has the keyboard.
class ReturnPresser : public QObject
{
public:
    explicit ReturnPresser(std::vector<ReturnedBox>& boxes) : m_boxes(boxes)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(5);
    }

private:
    // Found among the windows: one shown without the keyboard is no modal
    // window to Qt.
    static QMessageBox* shownBox()
    {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return modal->isVisible() ? modal : nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    void poll()
    {
        QMessageBox* box = shownBox();
        if (!box)
            return;
        if (m_waitingFor != box) {
            m_waitingFor = box;
            m_deadline = QDeadlineTimer(60000);
        }
        if (QApplication::activeWindow() != box) {
            if (!m_deadline.hasExpired())
                return;
            ADD_FAILURE() << "the box never took the keyboard: " << box->text().toStdString();
        }
        m_waitingFor = nullptr;

        ReturnedBox seen;
        seen.text = box->text();
        seen.icon = box->icon();
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* b : buttons)
            seen.order.push_back(box->standardButton(b));
        const QMetaObject::Connection clicked =
            connect(box, &QMessageBox::buttonClicked, this,
                    [&seen, box](QAbstractButton* b) { seen.pressed = box->standardButton(b); });
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != box)
            target = box;
        QTest::keyClick(target, Qt::Key_Return);
        disconnect(clicked);
        if (box->isVisible()) {
            ADD_FAILURE() << "Return left the box open: " << seen.text.toStdString();
            box->done(QDialog::Rejected);
        }
        m_boxes.push_back(seen);
    }

    std::vector<ReturnedBox>& m_boxes;
    QTimer m_poll;
    QPointer<QMessageBox> m_waitingFor;
    QDeadlineTimer m_deadline;
};

// Every box Return answered offers both answers of what it asks, "Ja" with
// "Nein" and "OK" with "Abbrechen" ("OK" alone is a notice, which asks
// nothing), and the fixture's style laid out the negative one first: else
// Return taking the positive answer proves nothing.
inline void assertBothAnswersNegativeFirst(const ReturnedBox& box)
{
    const auto at = [&box](QMessageBox::StandardButton b) {
        return std::find(box.order.begin(), box.order.end(), b) - box.order.begin();
    };
    const auto has = [&](QMessageBox::StandardButton b) { return at(b) != std::ssize(box.order); };
    struct Pair
    {
        QMessageBox::StandardButton negative, positive;
        bool positiveAlone;
    };
    for (const Pair& pair : {Pair{QMessageBox::No, QMessageBox::Yes, false},
                             Pair{QMessageBox::Cancel, QMessageBox::Ok, true}}) {
        if (!has(pair.negative) && (!has(pair.positive) || pair.positiveAlone))
            continue;
        ASSERT_TRUE(has(pair.negative) && has(pair.positive))
            << "the box offers one answer without the other, buttons "
            << ::testing::PrintToString(box.order) << ": " << box.text.toStdString();
        ASSERT_LT(at(pair.negative), at(pair.positive))
            << "the fixture's style did not lay out the negative answer first, buttons "
            << ::testing::PrintToString(box.order) << ": " << box.text.toStdString();
    }
}

} // namespace detail

// Runs `show`, which asks through message boxes, with the negative answer laid
// out first, and presses Return on every box it opens; the boxes in the order
// they opened. `show` waits itself for a box that opens later.
inline std::vector<ReturnedBox> answerWithReturn(const std::function<void()>& show)
{
    const QString oldStyle = QApplication::style()->name();
    QApplication::setStyle(new detail::NegativeFirstStyle(oldStyle));
    std::vector<ReturnedBox> boxes;
    {
        detail::ReturnPresser presser(boxes);
        show();
    }
    QApplication::setStyle(oldStyle);
    for (const ReturnedBox& box : boxes)
        detail::assertBothAnswersNegativeFirst(box);
    return boxes;
}

} // namespace velmora::test
