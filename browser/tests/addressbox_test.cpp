/*
 * Checks how the address box treats a user's typing while pages keep delivering new addresses.
 * Each test drives a real window with simulated clicks and keys: show() plays the part of a page's
 * address arriving, and sentOff() tells the box that the user's text has been sent. The table test
 * compares the offered entries and the text after each undo step; the second test checks the list
 * and the arrow keys after sending.
 */
#include "browser/ui/BrowserParts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmora::browser::ui::AddressBox;

const QString kA = QStringLiteral("http://127.0.0.1/erste");
const QString kB = QStringLiteral("http://127.0.0.1/zweite");
const QString kC = QStringLiteral("http://127.0.0.1/dritte");

// The address box as the browser's window holds it, and a control beside it
// that the user may go on to.
struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&top);
        box = new QComboBox(&top);
        box->setEditable(true);
        // Without this policy the combo box would add the typed text to its list on Return, and
        // the entries would no longer be just those from show().
        box->setInsertPolicy(QComboBox::NoInsert);
        other = new QLineEdit(&top);
        layout->addWidget(box);
        layout->addWidget(other);
        address = new AddressBox(box);
        // Keyboard focus needs an active window, so each test also waits for activation before it
        // clicks or types.
        top.show();
        top.activateWindow();
    }
    void show(const QStringList& entries) { address->setEntries(entries, QIcon()); }
    // A click after the end of the box's text.
    void intoTheBox()
    {
        // Clicking near the right edge puts the cursor behind the text, so typing "/x" after kA
        // gives kA + "/x" rather than text in the middle.
        const QRect r = box->lineEdit()->rect();
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {},
                          QPoint(r.right() - 2, r.center().y()));
    }
    void type(const QString& text) { QTest::keyClicks(box, text); }
    void undo() { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); }
    QString text() const { return box->lineEdit()->text(); }
    // The entries the box's list offers.
    QStringList offered() const
    {
        const auto* view = qobject_cast<QListView*>(box->view());
        QStringList out;
        // A row can be in the box and yet hidden in its list. Such rows are left out here, while
        // box->count() still includes them.
        for (int row = 0; row < box->count(); ++row)
            if (!view || !view->isRowHidden(row))
                out << box->itemText(row);
        return out;
    }

    QWidget top;
    QComboBox* box;
    QLineEdit* other;
    AddressBox* address;
};

// Ctrl+Z takes back what the user typed, whatever addresses the pages show
// in the box meanwhile.
TEST(AddressBox, CtrlZTakesBackTheUsersTypingWhateverAddressArrives)
{
    const struct
    {
        const char* name;
        std::function<void(Window&)> steps;
        QStringList offered;
        // The text shown, then after each Ctrl+Z.
        QStringList texts;
    } cases[] = {
        {"a page's address comes while the user types",
         [](Window& w) {
             w.show({kA});
             w.intoTheBox();
             w.type(QStringLiteral("/x"));
             // kB joins the list, but the text being typed stays. One Ctrl+Z then removes both
             // typed characters and leads to kA, not to kB.
             w.show({kB, kA});
         },
         {kB, kA},
         {kA + QStringLiteral("/x"), kA}},
        {"the first page's address comes while the user types",
         [](Window& w) {
             w.intoTheBox();
             w.type(QStringLiteral("abc"));
             // The box was empty when typing began, so undo leads back to the empty text although
             // kA has arrived since.
             w.show({kA});
         },
         {kA},
         {QStringLiteral("abc"), QString()}},
        {"two addresses come while the user types",
         [](Window& w) {
             w.show({kA});
             w.intoTheBox();
             w.type(QStringLiteral("/x"));
             w.show({kB, kA});
             // An address arriving between the two keystrokes must not split the typing: "/xy"
             // goes in a single undo step.
             w.type(QStringLiteral("y"));
             w.show({kC, kB, kA});
         },
         {kC, kB, kA},
         {kA + QStringLiteral("/xy"), kA}},
        {"the user typed and went on to another control",
         [](Window& w) {
             w.show({kA});
             w.intoTheBox();
             w.type(QStringLiteral("/x"));
             // With the focus elsewhere the new address may replace the text, so kB is shown. The
             // typing is still in the undo history: the first Ctrl+Z brings back kA + "/x", the
             // second kA.
             w.other->setFocus(Qt::TabFocusReason);
             w.show({kB, kA});
             w.intoTheBox();
         },
         {kB, kA},
         {kB, kA + QStringLiteral("/x"), kA}},
        {"the user sent their text off, and its page's address came",
         [](Window& w) {
             w.show({kA});
             w.intoTheBox();
             w.type(QStringLiteral("/x"));
             w.show({kB, kA});
             // kB arrived during typing and never reached the text. After sending, kC is shown,
             // and undo goes from there to the typed text and then to kA, without a stop at kB.
             w.address->sentOff();
             w.show({kC, kB, kA});
         },
         {kC, kB, kA},
         {kC, kA + QStringLiteral("/x"), kA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps one case's undo history out of the next.
        Window w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.top));
        c.steps(w);
        EXPECT_EQ(w.offered(), c.offered);
        // An editable combo box is the focus proxy of its line edit, so the box itself is the
        // focus widget even after a click into the text.
        ASSERT_EQ(QApplication::focusWidget(), w.box);
        for (qsizetype i = 0; i < c.texts.size(); ++i) {
            // The first text is checked before any undo, so a case with three texts presses Ctrl+Z
            // twice.
            if (i > 0)
                w.undo();
            EXPECT_EQ(w.text(), c.texts[i]) << "after " << i << " Ctrl+Z";
        }
    }
}

// Once the user has sent their text off, the box lists the page's entries
// alone and the arrow keys walk them.
TEST(AddressBox, TheNextAddressShownListsThePagesEntriesAlone)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.top));
    w.show({kA});
    w.intoTheBox();
    w.type(QStringLiteral("/x"));
    w.show({kB, kA});
    w.address->sentOff();
    w.show({kC, kB, kA});
    // This counts all rows, hidden ones included, so a leftover row for the typed text would make
    // it 4.
    EXPECT_EQ(w.box->count(), 3);
    EXPECT_EQ(w.box->currentIndex(), 0);
    // Down moves from row 0, kC, to row 1, kB; an extra row between them would show up here.
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(w.text(), kB);
}

} // namespace
