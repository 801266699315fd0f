/*
 * Builds menus through MenuAdapter and checks them from both ends: as the Qt bar, menus and
 * actions a user meets, and as the identifiers and keys a program works with. Entries go in
 * through add() with the key of their parent, and the number it returns is what Click later
 * carries and keyOf() turns back into a key. Several tests share the bar from buildBar(), made
 * anew on an adapter of their own. Click is watched with a QSignalSpy, while actions are triggered
 * directly, by mouse or by a real key press.
 */
#include "common/widgets/MenuAdapter.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using velmora::widgets::MenuAdapter;

namespace {

constexpr int Ctrl = MenuAdapter::CtrlMask;

// A bar like a program's: two titles, commands with shortcuts, a separator,
// a command added with kind 0 below a title, and a submenu.
void buildBar(MenuAdapter& m)
{
    // A title has to be added before the entries that name it as parent, since an unknown parent
    // is refused. The last two numbers of an entry are a modifier mask and a key code: Ctrl with
    // 79 becomes Ctrl+O, and 0 with 112 becomes F1.
    m.add({}, "keyEinstellungen", 0, "Einstellungen");
    m.add("keyEinstellungen", "keyOptionen", 1, "&Optionen", {}, Ctrl, 79);
    m.add("keyEinstellungen", "keyHelp", 1, "Hilfe", {}, 0, 112);
    // The separator has no key, so it cannot be looked up later, yet it uses up an identifier
    // between keyHelp and keyExit.
    m.add("keyEinstellungen", "", 3, "");
    m.add("keyEinstellungen", "keyExit", 0, "Beenden", {}, Ctrl, 66);
    m.add({}, "keyAktion", 0, "Aktionen");
    m.add("keyAktion", "keydeleteall", 1, "Alle beendeten Auktionen entfernen", {}, Ctrl, 0);
    m.add("keyAktion", "keydelete", 1, "Markierte Auktion entfernen", {}, Ctrl, 46);
    m.add("keyAktion", "keysortmenue", 1, "Liste sortieren....");
    // The submenu keeps the order of adding, so keysort2 stands before keysort0.
    m.add("keysortmenue", "keysort2", 1, "nach Bezeichnung (aufsteigend)");
    m.add("keysortmenue", "keysort0", 1, "nach Datum (Standard)");
}

// Flattens a menu or bar to its captions with "-" for a separator, so that content and order are
// compared in one go.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST(MenuAdapter, BuildsTitlesItemsSeparatorsShortcutsAndSubmenus)
{
    QMainWindow w;
    MenuAdapter m(&w);
    buildBar(m);
    QMenuBar* bar = m.attachTo(&w);
    ASSERT_EQ(w.menuBar(), bar);

    EXPECT_EQ(texts(bar->actions()), QStringList({"Einstellungen", "Aktionen"}));
    QMenu* settings = m.menuOf(m.idOf("keyEinstellungen"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(texts(settings->actions()), QStringList({"&Optionen", "Hilfe", "-", "Beenden"}));

    EXPECT_EQ(m.action(m.idOf("keyOptionen"))->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(m.action(m.idOf("keyHelp"))->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(m.action(m.idOf("keyExit"))->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(m.action(m.idOf("keydelete"))->shortcut(), QKeySequence("Ctrl+Del"));
    EXPECT_TRUE(m.action(m.idOf("keydeleteall"))->shortcut().isEmpty()); // a mask without key

    QMenu* sort = m.menuOf(m.idOf("keysortmenue"));
    ASSERT_TRUE(sort);
    EXPECT_EQ(texts(sort->actions()),
              QStringList({"nach Bezeichnung (aufsteigend)", "nach Datum (Standard)"}));
    // The entry that opens the submenu carries the same QMenu that menuOf() returns, so there is
    // one menu and not a copy.
    EXPECT_EQ(m.action(m.idOf("keysortmenue"))->menu(), sort);
}

TEST(MenuAdapter, RefusedItemsLeaveTheRestBuilt)
{
    MenuAdapter m;
    // A refused entry gets 0, which is therefore never a valid identifier. The key keyA is still
    // free afterwards and is taken below by an entry with a known parent.
    EXPECT_EQ(m.add("keyNirgends", "keyA", 1, "A"), 0); // unknown parent
    EXPECT_EQ(m.add({}, "", 3, ""), 0);                 // separator at top level
    const int title = m.add({}, "keyT", 0, "T");
    const int a = m.add("keyT", "keyA", 1, "A");
    EXPECT_GT(title, 0);
    EXPECT_GT(a, title);
    EXPECT_EQ(m.keyOf(a), "keyA");
    EXPECT_EQ(m.keyOf(0), "");
    // Identifiers that were not handed out read back as an empty key, just as unknown keys and the
    // empty key read back as 0.
    EXPECT_EQ(m.keyOf(999), "");
    EXPECT_EQ(m.idOf("keyNirgends"), 0);
    EXPECT_EQ(m.idOf(""), 0);
}

TEST(MenuAdapter, ClickReportsTheIdentifierWhoseKeyReadsBack)
{
    MenuAdapter m;
    buildBar(m);
    QSignalSpy clicks(&m, &MenuAdapter::Click);

    // trigger() stands for choosing the item. The second one lies in a submenu, so nested entries
    // must report through the same signal.
    m.action(m.idOf("keyOptionen"))->trigger();
    m.action(m.idOf("keysort0"))->trigger();
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(m.keyOf(clicks[0][0].toInt()), "keyOptionen");
    EXPECT_EQ(m.keyOf(clicks[1][0].toInt()), "keysort0");

    // Titles, submenu headers and separators run nothing.
    m.action(m.idOf("keyAktion"))->trigger();
    m.action(m.idOf("keysortmenue"))->trigger();
    // The separator was added just before keyExit and identifiers are consecutive, so it is
    // reached as the number one lower. A change of order in buildBar() would make this line hit
    // another entry.
    m.action(m.idOf("keyExit") - 1)->trigger();
    EXPECT_EQ(clicks.count(), 2);
}

TEST(MenuAdapter, KeysAreFoundWithoutRegardToCase)
{
    MenuAdapter m;
    m.add({}, "keypop2", 0, "POPUP2", {}, 0, 0, false, false, true);
    const int aktu = m.add("keypop2", "keyAktu", 1, "Diese Auktion aktualisieren");
    QSignalSpy clicks(&m, &MenuAdapter::Click);

    EXPECT_EQ(m.idOf("KEYAKTU"), aktu);
    m.setEnabled("keyaktu", false);
    EXPECT_FALSE(m.isEnabled("keyAktu"));
    m.action(aktu)->trigger();
    EXPECT_EQ(clicks.count(), 0); // a disabled item raises nothing

    m.setEnabled("KeyAktu", true);
    m.action(aktu)->trigger();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(m.keyOf(clicks[0][0].toInt()), "keyAktu"); // the key as it was added

    m.setCaption("KEYAKTU", "Neu");
    EXPECT_EQ(m.caption("keyaktu"), "Neu");
    m.setVisible("keyaktu", false);
    EXPECT_FALSE(m.action(aktu)->isVisible());
}

TEST(MenuAdapter, ItemsBelowADisabledTitleRaiseNothing)
{
    MenuAdapter m;
    buildBar(m);
    QSignalSpy clicks(&m, &MenuAdapter::Click);
    // Disabling the title must silence a direct child, keydelete, and also keysort2, which lies
    // one level deeper below keysortmenue. An entry under the other title still reports, which
    // brings the count to 1.
    m.setEnabled("keyaktion", false);
    m.action(m.idOf("keydelete"))->trigger(); // as its shortcut would
    m.action(m.idOf("keysort2"))->trigger();
    EXPECT_EQ(clicks.count(), 0);
    m.action(m.idOf("keyOptionen"))->trigger();
    EXPECT_EQ(clicks.count(), 1);
    m.setEnabled("keyaktion", true);
    // Enabling the title again is enough; the entries below it need no call of their own.
    m.action(m.idOf("keysort2"))->trigger();
    EXPECT_EQ(clicks.count(), 2);
}

TEST(MenuAdapter, RepeatedKeysAllReportTheKeyAndSwitchTogether)
{
    MenuAdapter m;
    m.add({}, "keypop2", 0, "POPUP2");
    m.add("keypop2", "keysort", 1, "Liste sortieren....");
    const int first = m.add("keysort", "keysort3", 1, "nach Höchstbieter (aufsteigend)");
    const int again = m.add("keysort", "keysort3", 1, "nach Höchstbieter");
    ASSERT_GT(again, first);
    // Looking up a repeated key gives the first entry, but each entry keeps its own identifier,
    // and Click carries the one that was really chosen. Comparing identifiers would miss the
    // second entry, so programs have to compare keys.
    EXPECT_EQ(m.idOf("keysort3"), first);
    EXPECT_EQ(m.keyOf(again), "keysort3");

    QSignalSpy clicks(&m, &MenuAdapter::Click);
    m.action(again)->trigger();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), again);

    // Switching by key reaches both entries, not just the one idOf() returns.
    m.setEnabled("keysort3", false);
    EXPECT_FALSE(m.action(first)->isEnabled());
    EXPECT_FALSE(m.action(again)->isEnabled());
}

TEST(MenuAdapter, PopupOpensTheChildrenOfItsRootAtThePoint)
{
    QWidget host;
    MenuAdapter pop(&host);
    pop.add({}, "keypop2", 0, "POPUP2", {}, 0, 0, false, false, true);
    pop.add("keypop2", "keydelete", 1, "Diese Auktion entfernen");
    pop.add("keypop2", "keydeleteall", 1, "Alle entfernen");
    pop.add({}, "keypop3", 0, "POPUP3"); // a root without items

    // Both calls report failure: keypop9 does not exist, and keypop3 exists but has nothing to
    // show.
    EXPECT_FALSE(pop.showPopup("keypop9", QPoint(10, 10)));
    EXPECT_FALSE(pop.showPopup("keypop3", QPoint(10, 10)));

    ASSERT_TRUE(pop.showPopup("KEYPOP2", QPoint(40, 50)));
    QMenu* menu = pop.menuOf(pop.idOf("keypop2"));
    ASSERT_TRUE(menu);
    // The minute is only an upper bound; the wait ends as soon as the menu is visible.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000));
    EXPECT_EQ(menu->pos(), QPoint(40, 50));
    EXPECT_EQ(texts(menu->actions()), QStringList({"Diese Auktion entfernen", "Alle entfernen"}));

    // Choosing an item closes the popup and reports it.
    QSignalSpy clicks(&pop, &MenuAdapter::Click);
    // A real click in the middle of the item runs through the menu's own mouse handling, which
    // trigger() would bypass; only so can the closing of the popup be seen.
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(pop.action(pop.idOf("keydeleteall"))).center());
    ASSERT_TRUE(QTest::qWaitFor([&clicks] { return clicks.count() == 1; }, 60000));
    EXPECT_EQ(pop.keyOf(clicks[0][0].toInt()), "keydeleteall");
    EXPECT_FALSE(menu->isVisible());
}

TEST(MenuAdapter, ShortcutOfTheWindowsBarRaisesClick)
{
    QMainWindow w;
    w.setCentralWidget(new QWidget);
    MenuAdapter m(&w);
    buildBar(m);
    m.attachTo(&w);
    w.show();
    w.activateWindow();
    // Qt fires a window shortcut only in the active window, so the key press must wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));

    QSignalSpy clicks(&m, &MenuAdapter::Click);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(m.keyOf(clicks[0][0].toInt()), "keyOptionen");

    m.setEnabled("keyEinstellungen", false);
    // The shortcut belongs to an item below the disabled title, so the count stays at 1.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(MenuAdapter, PlainWidgetGetsTheBarInItsLayout)
{
    QWidget w;
    // A plain QWidget has no menu bar of its own, so the layout must exist before attachTo() can
    // place the bar in it.
    auto* lay = new QVBoxLayout(&w);
    MenuAdapter m(&w);
    buildBar(m);
    QMenuBar* bar = m.attachTo(&w);
    EXPECT_EQ(lay->menuBar(), bar);
    EXPECT_EQ(bar->actions().size(), 2);
    m.add({}, "keyAnsicht", 0, "Ansicht"); // a title added later joins the bar
    EXPECT_EQ(texts(bar->actions()).last(), "Ansicht");
}

TEST(MenuAdapter, FontOfBarAndMenus)
{
    QMainWindow w;
    MenuAdapter m(&w);
    buildBar(m);
    QMenuBar* bar = m.attachTo(&w);
    // The requested family is replaced by another one, while the size of 9 points is taken over
    // for the bar and for the menus below it.
    m.setFont("Ms Sans Serif", 9);
    EXPECT_EQ(bar->font().families().value(0), "Liberation Sans");
    EXPECT_DOUBLE_EQ(bar->font().pointSizeF(), 9.0);
    EXPECT_DOUBLE_EQ(m.menuOf(m.idOf("keyAktion"))->font().pointSizeF(), 9.0);

    MenuAdapter pop; // a popup keeps its design font until told otherwise
    EXPECT_DOUBLE_EQ(pop.font().pointSizeF(), 8.25);
}

TEST(MenuAdapter, CheckedItemsKeepTheirTickWhenChosen)
{
    MenuAdapter m;
    m.add({}, "keyT", 0, "T");
    const int a = m.add("keyT", "keyA", 1, "A", {}, 0, 0, true);
    // Qt flips a checkable action when it is triggered. Here the tick must stay as the program set
    // it, so choosing the item changes it in neither direction: ticked stays ticked, and after
    // setChecked() with false it stays clear.
    m.action(a)->trigger();
    EXPECT_TRUE(m.isChecked("keya"));
    EXPECT_TRUE(m.action(a)->isChecked());
    m.setChecked("KEYA", false);
    m.action(a)->trigger();
    EXPECT_FALSE(m.action(a)->isChecked());
}
