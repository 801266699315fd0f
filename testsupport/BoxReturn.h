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

// The fixture's own precondition, not the program's: its style laid out
// "Nein" before "Ja" and "Abbrechen" before "OK" wherever a box offers both,
// else Return taking the positive answer proves nothing.
inline void assertFixtureStyleLaysOutNeinFirst(const ReturnedBox& box)
{
    const auto at = [&box](QMessageBox::StandardButton b) {
        return std::find(box.order.begin(), box.order.end(), b) - box.order.begin();
    };
    const auto none = std::ssize(box.order);
    for (const auto& [negative, positive] : {std::pair{QMessageBox::No, QMessageBox::Yes},
                                             std::pair{QMessageBox::Cancel, QMessageBox::Ok}}) {
        if (at(negative) == none || at(positive) == none)
            continue;
        ASSERT_LT(at(negative), at(positive))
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
        detail::assertFixtureStyleLaysOutNeinFirst(box);
    return boxes;
}

} // namespace velmora::test
