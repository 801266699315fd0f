/*
 * Saves the sidebar's settings to a QVariantMap, restores them from one, and resets the bar to its
 * defaults. The writer leaves out values equal to a default and the reader supplies it for the
 * missing key, so a default has to change on both sides together. Loading ends any animation, sets
 * m_loading, reads the look values, builds menus and items, selects the startup menu, then
 * rebuilds the cache and paints. The loops address menus and items by moving the cursors m_menuCur
 * and m_menuItemCur.
 */
#include "controls/sidebar/LaminoBar.h"

#include "controls/sidebar/LaminoBarImpl.h"
#include "controls/sidebar/SidebarColors.h"

#include <QIcon>

#include <algorithm>

namespace faltari {

using namespace detail;

namespace {

constexpr quint32 kDefaultBack = 0x800000;
constexpr quint32 kDefaultFore = 0xFFFFFF;

// Hosts may spell the keys in any case.
QVariant readValue(const QVariantMap& bag, const QString& key, const QVariant& fallback)
{
    // An exact match wins; only a miss leads to the scan, which takes the first match in key
    // order.
    auto it = bag.constFind(key);
    if (it != bag.constEnd())
        return it.value();
    for (it = bag.constBegin(); it != bag.constEnd(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return fallback;
}

QString readText(const QVariantMap& bag, const QString& key, const QString& fallback)
{
    return readValue(bag, key, fallback).toString();
}

int readInt(const QVariantMap& bag, const QString& key, int fallback)
{
    bool ok = false;
    // The number is wrapped to 32 bits, not rejected, so a colour saved as a negative int comes
    // back intact: -2147483633 becomes 0x8000000F after the caller's quint32 cast. Text that is
    // not a number gives the fallback.
    const qlonglong v = readValue(bag, key, fallback).toLongLong(&ok);
    return ok ? int(qint32(quint32(v))) : fallback;
}

bool readBool(const QVariantMap& bag, const QString& key, bool fallback)
{
    return readValue(bag, key, fallback).toBool();
}

// Takes a QIcon, QPixmap or QImage, whichever the value holds or converts to. An icon is requested
// at 32 by 32, the slot size in the SetupCache strip. An empty picture counts as missing and gives
// the fallback.
QPixmap readPicture(const QVariantMap& bag, const QString& key, const QPixmap& fallback)
{
    const QVariant v = readValue(bag, key, QVariant());
    if (v.typeId() == QMetaType::QIcon) {
        const QIcon icon = v.value<QIcon>();
        if (!icon.isNull())
            return icon.pixmap(32, 32);
    }
    if (v.canConvert<QPixmap>()) {
        QPixmap p = v.value<QPixmap>();
        if (!p.isNull())
            return p;
    }
    if (v.canConvert<QImage>()) {
        const QImage img = v.value<QImage>();
        if (!img.isNull())
            return QPixmap::fromImage(img);
    }
    return fallback;
}

QString key(const char* word, int m)
{
    return QLatin1String(word) + QString::number(m);
}
// The menu number comes first, then the item number: "MenuItemTag", 2, 3 gives MenuItemTag23.
// Reader and writer both build their names here, so bags already stored depend on this form.
QString key(const char* word, int m, int i)
{
    return QLatin1String(word) + QString::number(m) + QString::number(i);
}

// Puts a value in the bag only when it differs from the given default, so a missing key stands for
// the default. The bag is held by reference and must outlive the writer.
class BagWriter
{
public:
    explicit BagWriter(QVariantMap& bag) : m_bag(bag) {}
    void text(const QString& k, const QString& v, const QString& def = QString())
    {
        if (v != def)
            m_bag.insert(k, v);
    }
    void number(const QString& k, qint64 v, qint64 def)
    {
        // v arrives as qint64, so a colour above 0x7FFFFFFF is compared as a positive number and
        // wrapped only for storage: 0xFFFFFFFF is stored as -1, which readInt and a quint32 cast
        // turn back.
        if (v != def)
            m_bag.insert(k, int(qint32(quint32(v))));
    }
    void boolean(const QString& k, bool v, bool def)
    {
        if (v != def)
            m_bag.insert(k, v);
    }
    void picture(const QString& k, const QPixmap& v, const QPixmap& def)
    {
        // Compares identity, not pixels: copies of one pixmap share a cacheKey, while an equal
        // picture loaded separately is written. A null picture is not stored, whatever the
        // default.
        if (v.isNull() ? def.isNull() : v.cacheKey() == def.cacheKey())
            return;
        if (!v.isNull())
            m_bag.insert(k, v);
    }

private:
    QVariantMap& m_bag;
};

} // namespace

void LaminoBar::InitDefaultIcon()
{
    if (m_menuItemIcon0.isNull())
        m_menuItemIcon0 = builtInIcon();
}

void LaminoBar::InitProperties()
{
    d->menus.finishAnimation();
    // While this is set, repaintUnlessLoading does nothing, so no half-built bar is painted
    // through it.
    m_loading = true;
    m_storeIcons = m_hostStoresPictures;
    // Has to be set before menus are added: Menus::Add hands this height to each new VMenu, which
    // keeps its own copy.
    d->menus.ButtonHeight = 18;
    m_enabled = false;
    m_newButtons = true;
    m_toolTipText.clear();
    m_backgroundcolor = kDefaultBack;
    m_menuForeColor = kDefaultFore;
    m_whatsThisHelpId = 0;
    m_menuCaption = QStringLiteral("Menu");
    m_menuItemCaption = QStringLiteral("Item");
    m_menuItemCur = 1;
    m_menuItemsMax = 1;
    setSharedBackColor(m_backgroundcolor);
    setSharedForeColor(m_menuForeColor);
    InitDefaultIcon();
    setMenusMax(1);
    setMenuCur(1);
    setMenuStartup(1);
    // Set a second time after the menu setters, so the bar ends on its defaults whatever those
    // setters touched.
    m_whatsThisHelpId = 0;
    m_toolTipText.clear();
    m_backgroundcolor = kDefaultBack;
    m_menuForeColor = kDefaultFore;
    m_mousePointer = 0;
    m_enabled = false;
    m_newButtons = true;
    m_autoRedraw = false;
    m_clipControls = false;
    setSharedBackColor(kDefaultBack);
    setSharedForeColor(m_menuForeColor);
    SetupCache();
    m_loading = false;
    if (isVisible())
        paintSurface();
}

void LaminoBar::ReadProperties(const QVariantMap& bag)
{
    d->menus.finishAnimation();
    m_loading = true;
    m_storeIcons = m_hostStoresPictures;
    // Runs twice: before the menus, so the shared colours are in place while they are built, and
    // again after them, so the bag has the last word.
    auto readLook = [&] {
        m_enabled = readBool(bag, QStringLiteral("Enabled"), false);
        m_newButtons = readBool(bag, QStringLiteral("newButtons"), true);
        m_toolTipText = readText(bag, QStringLiteral("ToolTipText"), QString());
        m_backgroundcolor = quint32(readInt(bag, QStringLiteral("Backgroundcolor"), kDefaultBack));
        m_menuForeColor = quint32(readInt(bag, QStringLiteral("MenuForeColor"), kDefaultFore));
        m_whatsThisHelpId = readInt(bag, QStringLiteral("WhatsThisHelpID"), 0);
    };
    readLook();
    m_menuItemCur = 1;
    m_menuItemsMax = 1;
    setSharedBackColor(m_backgroundcolor);
    setSharedForeColor(m_menuForeColor);
    // Read before the items, because it is the fallback for an item whose own picture is missing.
    m_menuItemIcon0 = readPicture(bag, QStringLiteral("MenuItemIcon0"), QPixmap());
    InitDefaultIcon();
    clearSurface();
    d->menus.ButtonHeight = 18;

    setMenusMax(readInt(bag, QStringLiteral("MenusMax"), 1));
    for (int m = 1; m <= m_menusMax; ++m) {
        setMenuCur(m);
        m_menuCaption = readText(bag, key("MenuCaption", m), QStringLiteral("Menu"));
        setMenuCaption(m_menuCaption);
        setMenuItemsMax(readInt(bag, key("MenuItemsMax", m), 1));
        const VMenu* menu = d->menus.Item(m);
        // Counts what the model holds after setMenuItemsMax, not the number in the bag; a missing
        // menu gives no items.
        const int count = menu ? menu->MenuItemCount() : 0;
        const int saved = m_menuItemCur;
        for (int i = 1; i <= count; ++i) {
            m_menuItemCur = i;
            if (m_storeIcons)
                setMenuItemIcon(readPicture(bag, key("MenuItemIcon", m, i), m_menuItemIcon0));
            else
                setMenuItemPictureURL(readText(bag, key("MenuItemPictureURL", m, i), QString()));
            setMenuItemCaption(readText(bag, key("MenuItemCaption", m, i), QStringLiteral("Item")));
            setMenuItemKey(readText(bag, key("MenuItemKey", m, i), QString()));
            setMenuItemTag(readText(bag, key("MenuItemTag", m, i), QString()));
        }
        m_menuItemCur = saved;
    }

    // Holds only while the item is selected below; setMenuCur(m_menuStartup) then switches to the
    // startup menu.
    m_menuCur = readInt(bag, QStringLiteral("MenuCur"), 1);
    // A last menu without items has no item 1; its item 0 is the one to address.
    setMenuItemCur(std::min(1, std::max(m_menuItemsMax, 0)));
    m_menuStartup = readInt(bag, QStringLiteral("MenuStartup"), 1);
    setMenuStartup(m_menuStartup);
    setMenuCur(m_menuStartup);

    readLook();
    m_mousePointer = qint16(readInt(bag, QStringLiteral("MousePointer"), 0));
    m_autoRedraw = readBool(bag, QStringLiteral("AutoRedraw"), false);
    m_clipControls = readBool(bag, QStringLiteral("ClipControls"), false);
    setSharedBackColor(m_backgroundcolor);
    setSharedForeColor(m_menuForeColor);
    // paintSurface rebuilds the cache only for a new size or a null cache, so new colours and
    // icons need this explicit call.
    SetupCache();
    m_loading = false;
    if (isVisible())
        paintSurface();
}

QVariantMap LaminoBar::WriteProperties()
{
    d->menus.finishAnimation();
    QVariantMap bag;
    BagWriter w(bag);
    auto writeLook = [&] {
        w.number(QStringLiteral("WhatsThisHelpID"), m_whatsThisHelpId, 0);
        w.text(QStringLiteral("ToolTipText"), m_toolTipText);
        w.number(QStringLiteral("Backgroundcolor"), m_backgroundcolor, kDefaultBack);
        w.number(QStringLiteral("MenuForeColor"), m_menuForeColor, kDefaultFore);
    };
    w.boolean(QStringLiteral("Enabled"), m_enabled, false);
    w.boolean(QStringLiteral("newButtons"), m_newButtons, true);
    writeLook();
    w.number(QStringLiteral("MenusMax"), m_menusMax, 1);
    w.number(QStringLiteral("MenuCur"), m_menuCur, 1);
    w.number(QStringLiteral("MenuStartup"), m_menuStartup, 1);

    const int savedMenu = m_menuCur;
    for (int m = 1; m <= m_menusMax; ++m) {
        // The item getters take no index, so the cursor is moved for them. It is assigned
        // directly, without the setter, and put back after the loop.
        m_menuCur = m;
        const VMenu* menu = d->menus.Item(m);
        if (!menu)
            continue;
        w.text(key("MenuCaption", m), menu->Caption, QStringLiteral("Menu"));
        const int count = menu->MenuItemCount();
        // A menu without items writes 0, since only a count of 1 is left out; without the key it
        // would load with one item.
        w.number(key("MenuItemsMax", m), count, 1);
        const int savedItem = m_menuItemCur;
        for (int i = 1; i <= count; ++i) {
            m_menuItemCur = i;
            if (m_storeIcons)
                w.picture(key("MenuItemIcon", m, i), MenuItemIcon(), QPixmap());
            else
                w.text(key("MenuItemPictureURL", m, i), MenuItemPictureURL());
            w.text(key("MenuItemCaption", m, i), MenuItemCaption(), QStringLiteral("Item"));
            w.text(key("MenuItemKey", m, i), MenuItemKey());
            w.text(key("MenuItemTag", m, i), MenuItemTag());
        }
        m_menuItemCur = savedItem;
    }
    m_menuCur = savedMenu;

    // Compared with the built-in icon because InitDefaultIcon supplies that one when the key is
    // missing.
    w.picture(QStringLiteral("MenuItemIcon0"), m_menuItemIcon0, builtInIcon());
    // The host's bag keeps one value per key: the second round of the look
    // keys writes the same values again.
    writeLook();
    w.number(QStringLiteral("MousePointer"), m_mousePointer, 0);
    w.boolean(QStringLiteral("Enabled"), m_enabled, false);
    w.boolean(QStringLiteral("newButtons"), m_newButtons, true);
    w.boolean(QStringLiteral("AutoRedraw"), m_autoRedraw, false);
    w.boolean(QStringLiteral("ClipControls"), m_clipControls, false);
    return bag;
}

} // namespace faltari
