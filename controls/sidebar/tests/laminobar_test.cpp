/*
 * Tests the bar's properties without mouse input: defaults, refused values, growing and shrinking
 * menus and items, and saving to and loading from a property bag. Most item properties are reached
 * through a cursor, so tests set MenuCur, then MenuItemCur, and then read or write. The fixture
 * supplies an initialised bar and a message log, and loading tests build further bars to read a
 * bag into. Several tests also pin down that some texts come from a stored copy and not from the
 * menu itself.
 */
#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/tests/SidebarTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using faltari::LaminoBar;
using faltari::testing::MessageLog;

namespace {

class LaminoBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(120, 400);
        bar.InitProperties();
    }
    // Declared before the bar, so it is constructed first and destroyed last and can catch
    // messages during the bar's whole life.
    MessageLog log;
    LaminoBar bar;
};

QPixmap solid(QColor c)
{
    QPixmap p(32, 32);
    p.fill(c);
    return p;
}

TEST_F(LaminoBarTest, NewInstanceHasOneMenuWithOneItem)
{
    EXPECT_EQ(bar.MenusMax(), 1);
    EXPECT_EQ(bar.MenuCur(), 1);
    EXPECT_EQ(bar.MenuStartup(), 1);
    EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Menu1"));
    EXPECT_EQ(bar.MenuItemsMax(), 1);
    EXPECT_EQ(bar.MenuItemCur(), 1);
    EXPECT_EQ(bar.MenuItemCaption(), QStringLiteral("Item"));
    // Equal cache keys mean that both pixmaps share the same data, so this checks for the built-in
    // icon itself and not for a lookalike.
    EXPECT_EQ(bar.MenuItemIcon().cacheKey(), LaminoBar::builtInIcon().cacheKey());
    EXPECT_EQ(bar.Backgroundcolor(), 0x800000u);
    EXPECT_EQ(bar.MenuForeColor(), 0xFFFFFFu);
    EXPECT_TRUE(bar.newButtons());
    EXPECT_FALSE(bar.Enabled());
    EXPECT_TRUE(log.messages.isEmpty());
}

// One refused assignment: assign tries the bad value, read returns the property that has to keep
// its old value, and message is the exact text expected in the log.
struct Refusal
{
    const char* name;
    std::function<void(LaminoBar&)> assign;
    std::function<int(const LaminoBar&)> read;
    const char* message;
};

TEST_F(LaminoBarTest, OutOfRangeAssignmentsAreRefusedWithTheirMessage)
{
    // With three items the highest valid MenuItemCur is 3, which makes the 4 in the last row the
    // first value past the end.
    bar.setMenuItemsMax(3);
    const Refusal cases[] = {
        {"MenusMax 7", [](LaminoBar& b) { b.setMenusMax(7); },
         [](const LaminoBar& b) { return b.MenusMax(); }, "MenusMax must be between 0 and 6"},
        {"MenusMax -1", [](LaminoBar& b) { b.setMenusMax(-1); },
         [](const LaminoBar& b) { return b.MenusMax(); }, "MenusMax must be between 0 and 6"},
        {"MenuItemsMax 11", [](LaminoBar& b) { b.setMenuItemsMax(11); },
         [](const LaminoBar& b) { return b.MenuItemsMax(); },
         "MenuItemsMax must be between 0 and 10"},
        {"MenuItemsMax -1", [](LaminoBar& b) { b.setMenuItemsMax(-1); },
         [](const LaminoBar& b) { return b.MenuItemsMax(); },
         "MenuItemsMax must be between 0 and 10"},
        {"MenuItemCur -1", [](LaminoBar& b) { b.setMenuItemCur(-1); },
         [](const LaminoBar& b) { return b.MenuItemCur(); },
         "The current item must be between 0 and MenuItemsMax"},
        {"MenuItemCur max+1", [](LaminoBar& b) { b.setMenuItemCur(4); },
         [](const LaminoBar& b) { return b.MenuItemCur(); },
         "The current item must be between 0 and MenuItemsMax"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one bar and one log, so the log is emptied for each row and the old value
        // is read just before the attempt.
        log.messages.clear();
        const int before = c.read(bar);
        QSignalSpy changed(&bar, &LaminoBar::propertyChanged);
        c.assign(bar);
        EXPECT_EQ(c.read(bar), before);
        EXPECT_EQ(log.messages, QStringList{QString::fromLatin1(c.message)});
        // A refused value must not be announced as a change either.
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(LaminoBarTest, GrowingMenusAddsNumberedMenusWithOnePlainItem)
{
    QSignalSpy changed(&bar, &LaminoBar::propertyChanged);
    bar.setMenusMax(3);
    EXPECT_EQ(bar.MenuCur(), 1);
    // Menu 1 is still current, yet the caption reads "Menu3": growing leaves the text of the last
    // added menu in the stored copy. Selecting a menu, as the loop below does, brings back that
    // menu's own caption.
    EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Menu3"));
    // MenusMax has to be the last change announced, whatever other signals the growth sends before
    // it.
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("MenusMax"));
    for (int m = 2; m <= 3; ++m) {
        SCOPED_TRACE(m);
        bar.setMenuCur(m);
        EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Menu%1").arg(m));
        EXPECT_EQ(bar.MenuItemsMax(), 1);
        EXPECT_EQ(bar.MenuItemCaption(), QStringLiteral("Item"));
        EXPECT_EQ(bar.MenuItemIcon().cacheKey(), LaminoBar::builtInIcon().cacheKey());
    }
}

TEST_F(LaminoBarTest, GrowingAndShrinkingItems)
{
    bar.setMenuItemsMax(4);
    // The first item has no number in its caption; numbering starts with the second.
    const char* expected[] = {"Item", "Item2", "Item3", "Item4"};
    for (int i = 1; i <= 4; ++i) {
        bar.setMenuItemCur(i);
        EXPECT_EQ(bar.MenuItemCaption(), QString::fromLatin1(expected[i - 1]));
    }
    bar.setMenuItemCur(4);
    // The current item 4 no longer exists after shrinking to 2, so the cursor falls back to the
    // last remaining item, 2.
    bar.setMenuItemsMax(2);
    EXPECT_EQ(bar.MenuItemCur(), 2);
    EXPECT_EQ(bar.MenuItemsMax(), 2);
    // Zero is a valid cursor position and is accepted without a message, in line with the lower
    // bound in the refusal text.
    bar.setMenuItemCur(0);
    EXPECT_EQ(bar.MenuItemCur(), 0);
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(LaminoBarTest, ShrinkingBelowTheCurrentMenuMakesTheLastOneCurrent)
{
    bar.setMenusMax(5);
    bar.setMenuCur(5);
    // Current menu 5 is beyond the new maximum, so the cursor moves to 3 and the caption follows
    // it.
    bar.setMenusMax(3);
    EXPECT_EQ(bar.MenuCur(), 3);
    EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Menu3"));
    // With no menus left the cursor becomes 0, while the item caption still answers from the
    // stored copy.
    bar.setMenusMax(0);
    EXPECT_EQ(bar.MenuCur(), 0);
    EXPECT_EQ(bar.MenuItemCaption(), QStringLiteral("Item"));
}

TEST_F(LaminoBarTest, AMissingCurrentMenuKeepsOnlyTheStoredTexts)
{
    bar.setMenusMax(3);
    bar.setMenuCur(2);
    bar.setMenuItemsMax(3);
    // Only three menus exist, yet MenuCur accepts 5. The item count and the caption go on showing
    // what was stored for menu 2, while the key and the icon, which have no stored copy to fall
    // back on, read as empty.
    bar.setMenuCur(5);
    EXPECT_EQ(bar.MenuCur(), 5);
    EXPECT_EQ(bar.MenuItemsMax(), 3);
    EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Menu2"));
    EXPECT_TRUE(bar.MenuItemKey().isEmpty());
    EXPECT_TRUE(bar.MenuItemIcon().isNull());
    // Without a current item a key has nowhere to go and is dropped, whereas the caption set next
    // is kept in the stored copy.
    bar.setMenuItemKey(QStringLiteral("k"));
    EXPECT_TRUE(bar.MenuItemKey().isEmpty());
    bar.setMenuItemCaption(QStringLiteral("stored"));
    EXPECT_EQ(bar.MenuItemCaption(), QStringLiteral("stored"));
    // Returning to menu 2 replaces the stored caption with the item's own, which proves that
    // "stored" never reached the item.
    bar.setMenuCur(2);
    EXPECT_EQ(bar.MenuItemCaption(), QStringLiteral("Item"));
}

TEST_F(LaminoBarTest, ItemPropertiesLandOnTheCurrentItem)
{
    bar.setMenusMax(2);
    bar.setMenuCur(2);
    bar.setMenuItemsMax(3);
    bar.setMenuItemCur(2);
    bar.setMenuItemKey(QStringLiteral("key"));
    bar.setMenuItemTag(QStringLiteral("tag"));
    bar.setMenuItemIcon(QIcon(solid(Qt::red)));
    // Moving the cursor away and back shows that the values belong to item 2 and not to the
    // cursor.
    bar.setMenuItemCur(3);
    EXPECT_TRUE(bar.MenuItemKey().isEmpty());
    bar.setMenuItemCur(2);
    EXPECT_EQ(bar.MenuItemKey(), QStringLiteral("key"));
    EXPECT_EQ(bar.MenuItemTag(), QStringLiteral("tag"));
    EXPECT_EQ(bar.MenuItemIcon().toImage().pixelColor(5, 5), QColor(Qt::red));
    bar.setMenuCur(1);
    EXPECT_TRUE(bar.MenuItemKey().isEmpty());
}

// --- property bag ------------------------------------------------------------------

QVariantMap sampleBag(LaminoBar& bar)
{
    // Fills the bar so that the bag holds awkward cases: an item number with two digits, a menu
    // without items, and changed values beside untouched defaults. The setters depend on the
    // cursor, so their order matters.
    bar.setMenusMax(3);
    bar.setMenuCur(1);
    bar.setMenuItemsMax(10);
    bar.setMenuItemCur(10);
    bar.setMenuItemCaption(QStringLiteral("Zehn"));
    bar.setMenuItemKey(QStringLiteral("K10"));
    bar.setMenuCur(2);
    bar.setMenuCaption(QStringLiteral("Werkzeuge"));
    bar.setMenuItemsMax(3);
    bar.setMenuItemCur(3);
    bar.setMenuItemCaption(QStringLiteral("Drei"));
    bar.setMenuItemTag(QStringLiteral("T"));
    bar.setMenuItemIcon(solid(QColor(0, 128, 0)));
    bar.setMenuCur(3);
    bar.setMenuItemsMax(0);
    // The start menu (2) differs on purpose from the menu left current (3), so that a load shows
    // which of the two it opens.
    bar.setMenuStartup(2);
    bar.setBackgroundcolor(0x80000005u);
    bar.setMenuForeColor(0x00FF00);
    bar.setNewButtons(false);
    bar.setToolTipText(QStringLiteral("Tipp"));
    bar.setWhatsThisHelpID(7);
    bar.setMousePointer(2);
    bar.setClipControls(true);
    bar.setEnabledValue(true);
    return bar.WriteProperties();
}

TEST_F(LaminoBarTest, WritingUsesTheNumberedKeysAndLeavesDefaultsOut)
{
    const QVariantMap bag = sampleBag(bar);
    EXPECT_EQ(bag.value(QStringLiteral("MenusMax")).toInt(), 3);
    EXPECT_EQ(bag.value(QStringLiteral("MenuCur")).toInt(), 3);
    EXPECT_EQ(bag.value(QStringLiteral("MenuStartup")).toInt(), 2);
    // Item keys end in the menu number followed by the item number with no separator, so 110 is
    // menu 1, item 10, and 23 is menu 2, item 3. With at most six menus the first digit is always
    // the menu, which keeps the keys unambiguous.
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemCaption110")).toString(), QStringLiteral("Zehn"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemKey110")).toString(), QStringLiteral("K10"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemCaption12")).toString(), QStringLiteral("Item2"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemCaption23")).toString(), QStringLiteral("Drei"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemTag23")).toString(), QStringLiteral("T"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuCaption2")).toString(), QStringLiteral("Werkzeuge"));
    // This caption is written although it is what a new bar shows, as is "Item2" above. The plain
    // "Item" of item 11 counts as a default and is left out.
    EXPECT_EQ(bag.value(QStringLiteral("MenuCaption1")).toString(), QStringLiteral("Menu1"));
    EXPECT_EQ(bag.value(QStringLiteral("MenuItemsMax3")).toInt(), 0);
    // The colour does not fit a positive int: read with toInt it is -2147483643, and the cast to
    // quint32 restores 0x80000005.
    EXPECT_EQ(quint32(bag.value(QStringLiteral("Backgroundcolor")).toInt()), 0x80000005u);
    EXPECT_TRUE(bag.contains(QStringLiteral("MenuItemIcon23")));
    EXPECT_TRUE(bag.contains(QStringLiteral("MenuItemIcon11")));
    // Defaults are left out.
    for (const char* absent : {"MenuItemCaption11", "MenuItemTag12", "MenuItemKey12", "AutoRedraw",
                               "MenuItemIcon0", "MenuItemPictureURL11"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(bag.contains(QString::fromLatin1(absent)));
    }
    // Writing must leave the cursor where it was, here on the last menu that sampleBag selected.
    EXPECT_EQ(bar.MenuCur(), 3);
}

TEST_F(LaminoBarTest, PropertyBagRoundTrip)
{
    const QVariantMap bag = sampleBag(bar);
    LaminoBar copy;
    copy.resize(120, 400);
    copy.ReadProperties(bag);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(QLatin1Char('|')).toStdString();
    // The bag says MenuCur 3 and MenuStartup 2, and the copy opens 2.
    EXPECT_EQ(copy.MenuCur(), 2);
    EXPECT_EQ(copy.MenuCaption(), QStringLiteral("Werkzeuge"));
    const QVariantMap again = copy.WriteProperties();
    // "MenuCur" is not what a load opens on: the copy opened its start menu.
    QVariantMap expected = bag;
    expected.insert(QStringLiteral("MenuCur"), 2);
    // Stops the test if the key sets differ, since the loop below looks up each expected key in
    // the second bag.
    ASSERT_EQ(again.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // QPixmap has no equality operator, so pictures are compared pixel by pixel as images and
        // the other values as plain variants.
        if (it.value().canConvert<QPixmap>() && it.value().typeId() == QMetaType::QPixmap)
            EXPECT_EQ(again.value(it.key()).value<QPixmap>().toImage(),
                      it.value().value<QPixmap>().toImage());
        else
            EXPECT_EQ(again.value(it.key()), it.value());
    }
}

TEST_F(LaminoBarTest, ReadingHonoursStartMenuZeroMenusAndAnyKeyCase)
{
    struct Case
    {
        const char* name;
        QVariantMap bag;
        // The expected state after loading. The value of menuCur is checked against MenuStartup
        // too, and caption is only a prefix, so an empty one matches whatever the bar returns.
        int menusMax;
        int menuCur;
        int itemsMax;
        QString caption;
    };
    const Case cases[] = {
        {"no menus", {{QStringLiteral("MenusMax"), 0}}, 0, 1, 1, QString()},
        {"start menu wins",
         {{QStringLiteral("MenusMax"), 3},
          {QStringLiteral("MenuCur"), 3},
          {QStringLiteral("MenuStartup"), 2}},
         3,
         2,
         1,
         QStringLiteral("Menu")},
        {"keys in any case",
         {{QStringLiteral("menusmax"), 2},
          {QStringLiteral("MENUSTARTUP"), 2},
          {QStringLiteral("menucaption2"), QStringLiteral("Zwei")},
          {QStringLiteral("MenuItemsMAX2"), 4}},
         2,
         2,
         4,
         QStringLiteral("Zwei")},
        // Loads without a message: its item 0 is addressed instead of item 1.
        {"last menu without items",
         {{QStringLiteral("MenusMax"), 2}, {QStringLiteral("MenuItemsMax2"), 0}},
         2,
         1,
         1,
         QStringLiteral("Menu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each row, placed before the bar so that it is already listening when the
        // bar is built and loaded.
        MessageLog messages;
        LaminoBar fresh;
        fresh.resize(120, 300);
        fresh.ReadProperties(c.bag);
        EXPECT_EQ(fresh.MenusMax(), c.menusMax);
        EXPECT_EQ(fresh.MenuCur(), c.menuCur);
        EXPECT_EQ(fresh.MenuStartup(), c.menuCur);
        EXPECT_EQ(fresh.MenuItemsMax(), c.itemsMax);
        EXPECT_TRUE(fresh.MenuCaption().startsWith(c.caption));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

TEST_F(LaminoBarTest, PictureAddressLoadsTheIconOfItsItem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(solid(QColor(200, 10, 10)).save(file));
    // The suffix 210 addresses menu 2, item 10, so the bag must also declare two menus and ten
    // items for the address to have a target.
    const QVariantMap bag{
        {QStringLiteral("MenusMax"), 2},
        {QStringLiteral("MenuItemsMax2"), 10},
        {QStringLiteral("MenuItemPictureURL210"), QUrl::fromLocalFile(file).toString()}};
    LaminoBar fresh;
    // Set before the load; the bag does not mention the property, and the check after
    // ReadProperties shows that reading leaves it off.
    fresh.setStoreIcons(false);
    fresh.resize(120, 300);
    QSignalSpy changed(&fresh, &LaminoBar::propertyChanged);
    fresh.ReadProperties(bag);
    EXPECT_FALSE(fresh.StoreIcons());
    // Discards the signals sent by the load itself, so that the wait below ends on a later one.
    changed.clear();
    // The picture arrives asynchronously: wait runs the event loop until the next change is
    // signalled and fails after 60 seconds.
    ASSERT_TRUE(changed.wait(60000));
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("MenuItemIcon"));
    // The icon went to item 10 of menu 2 while item 1 of menu 1 was current, so a late picture
    // must neither depend on the cursor nor move it.
    EXPECT_EQ(fresh.MenuCur(), 1);
    EXPECT_EQ(fresh.MenuItemCur(), 1);
    fresh.setMenuCur(2);
    fresh.setMenuItemCur(10);
    EXPECT_EQ(fresh.MenuItemIcon().toImage().pixelColor(3, 3), QColor(200, 10, 10));
    EXPECT_EQ(fresh.MenuItemPictureURL(), QUrl::fromLocalFile(file).toString());
    // The address itself survives the load and is saved again under the same numbered key.
    EXPECT_EQ(fresh.WriteProperties().value(QStringLiteral("MenuItemPictureURL210")),
              QUrl::fromLocalFile(file).toString());
}

} // namespace
