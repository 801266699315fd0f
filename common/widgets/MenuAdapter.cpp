/*
 * Builds a tree of menu entries, each an action owned by the adapter plus a record of its own, and
 * hands them to a menu bar or opens them as popups. Entries are numbered in the order they are
 * added, so a parent must be added before its children; a text key leads to those numbers through
 * a case-folded table. Top-level actions are also kept in a list, so a bar can be attached before
 * or after they are added. Clicks come back by number and are checked against the record before
 * the signal goes out.
 */
#include "common/widgets/MenuAdapter.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace velmora::widgets {

namespace {

QString folded(const QString& key)
{
    return key.toCaseFolded();
}

// Puts Liberation Sans first for the two replaced names and makes it the fallback for others. A
// size of zero or less keeps the default size, as Qt refuses such point sizes.
QFont fontNamed(const QString& name, double pointSize)
{
    QFont f;
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        f.setFamilies({QStringLiteral("Liberation Sans"), n});
    else
        f.setFamilies({n, QStringLiteral("Liberation Sans")});
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    return f;
}

// Returns 0 for a code without a match, which shortcutFor turns into no shortcut. Ranges are
// mapped by offset: 0x74 is 4 past 0x70 and gives F5, 0x63 gives the digit 3.
int keyFromVirtualKey(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk; // Qt's codes for letters and digits are the same
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70); // F1..F24
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60); // number pad digits
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    case 0x6A:
        return Qt::Key_Asterisk;
    case 0x6B:
        return Qt::Key_Plus;
    case 0x6D:
        return Qt::Key_Minus;
    case 0x6F:
        return Qt::Key_Slash;
    default:
        return 0;
    }
}

} // namespace

MenuAdapter::MenuAdapter(QObject* parent)
    : QObject(parent), m_font(fontNamed(QStringLiteral("MS Sans Serif"), 8.25))
{
}

// Going backwards deletes each child's action before its parent's, since a child is always added
// later. The menus themselves go afterwards, with m_items.
MenuAdapter::~MenuAdapter()
{
    // Actions first: deleting one takes it off the window's bar and its menu,
    // and no action is left pointing at a menu that is gone.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        delete (*it)->action;
}

// Mask 3 with code 0x41 gives Ctrl+Shift+A. An unknown code gives an empty sequence whatever the
// mask, so modifiers never stand alone.
QKeySequence MenuAdapter::shortcutFor(int shiftMask, int keyCode)
{
    const int key = keyFromVirtualKey(keyCode);
    if (key == 0)
        return {};
    int mods = 0;
    if (shiftMask & ShiftMask)
        mods |= Qt::SHIFT;
    if (shiftMask & CtrlMask)
        mods |= Qt::CTRL;
    if (shiftMask & AltMask)
        mods |= Qt::ALT;
    return QKeySequence(mods | key);
}

int MenuAdapter::add(const QString& parentKey, const QString& key, int kind, const QString& caption,
                     const QIcon& picture, int shiftMask, int keyCode, bool checked, bool visible,
                     bool enabled)
{
    // Both refusals come before anything is created, so a refused item leaves no trace and uses up
    // no identifier.
    Item* parent = nullptr;
    if (!parentKey.isEmpty()) {
        const int pid = idOf(parentKey);
        if (pid == 0)
            return 0;
        parent = item(pid);
    } else if (kind == KindSeparator) {
        return 0;
    }

    auto it = std::make_unique<Item>();
    // Must equal the position in m_items plus one, because item() looks up by id - 1; removing or
    // reordering entries would break every identifier handed out.
    it->id = int(m_items.size()) + 1;
    it->parent = parent ? parent->id : 0;
    it->key = key;
    it->checked = checked;
    it->enabled = enabled;
    it->action = new QAction(this);
    QAction* a = it->action;
    if (kind == KindSeparator) {
        a->setSeparator(true);
    } else {
        a->setText(caption);
        a->setIcon(picture);
        a->setShortcut(shortcutFor(shiftMask, keyCode));
        if (checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    a->setVisible(visible);
    a->setEnabled(enabled);
    const int id = it->id;
    // Captures the number, not the record, so that onTriggered looks the item up afresh.
    connect(a, &QAction::triggered, this, [this, id] { onTriggered(id); });

    if (parent) {
        ensureMenu(*parent)->addAction(a);
    } else {
        // Remembered even without a bar, so that attachTo can add the titles later in the same
        // order.
        m_topLevel.push_back(a);
        if (m_bar)
            m_bar->addAction(a);
    }
    if (!key.isEmpty())
        m_byKey[folded(key)].push_back(id);
    m_items.push_back(std::move(it));
    return id;
}

MenuAdapter::Item* MenuAdapter::item(int id) const
{
    // Identifier 0 gives null, so the result of idOf can be passed in without a check, and the
    // parent number 0 ends the walk in reachable.
    if (id < 1 || id > int(m_items.size()))
        return nullptr;
    return m_items[size_t(id - 1)].get();
}

QVector<MenuAdapter::Item*> MenuAdapter::itemsWithKey(const QString& key) const
{
    QVector<Item*> out;
    if (key.isEmpty())
        return out;
    for (int id : m_byKey.value(folded(key)))
        out.push_back(item(id));
    return out;
}

// Created with the first child, so an item without children has no menu, which showPopup and
// onTriggered rely on.
QMenu* MenuAdapter::ensureMenu(Item& it)
{
    if (!it.menu) {
        it.menu = std::make_unique<QMenu>();
        it.menu->setFont(m_font);
        it.action->setMenu(it.menu.get());
    }
    return it.menu.get();
}

QString MenuAdapter::keyOf(int id) const
{
    const Item* it = item(id);
    return it ? it->key : QString();
}

// With ids 2 and 5 under one key this gives 2; an empty or unknown key gives 0.
int MenuAdapter::idOf(const QString& key) const
{
    const auto ids = m_byKey.value(folded(key));
    return ids.isEmpty() || key.isEmpty() ? 0 : ids.first();
}

void MenuAdapter::setEnabled(const QString& key, bool on)
{
    for (Item* it : itemsWithKey(key)) {
        // The record is kept beside the action's own state because reachable and isEnabled read
        // it.
        it->enabled = on;
        it->action->setEnabled(on);
    }
}

void MenuAdapter::setVisible(const QString& key, bool on)
{
    for (Item* it : itemsWithKey(key))
        it->action->setVisible(on);
}

void MenuAdapter::setChecked(const QString& key, bool on)
{
    for (Item* it : itemsWithKey(key)) {
        it->checked = on;
        // An action shows a tick only when checkable. It stays checkable after the tick is
        // cleared, and onTriggered then undoes the toggle of a click.
        it->action->setCheckable(true);
        it->action->setChecked(on);
    }
}

void MenuAdapter::setCaption(const QString& key, const QString& caption)
{
    for (Item* it : itemsWithKey(key))
        it->action->setText(caption);
}

bool MenuAdapter::isEnabled(const QString& key) const
{
    const Item* it = item(idOf(key));
    return it && it->enabled;
}

bool MenuAdapter::isVisible(const QString& key) const
{
    // Visibility is read from the action, as the record doesn't hold it.
    const Item* it = item(idOf(key));
    return it && it->action->isVisible();
}

bool MenuAdapter::isChecked(const QString& key) const
{
    const Item* it = item(idOf(key));
    return it && it->checked;
}

QString MenuAdapter::caption(const QString& key) const
{
    const Item* it = item(idOf(key));
    return it ? it->action->text() : QString();
}

bool MenuAdapter::showPopup(const QString& key, const QPoint& globalPos)
{
    return showPopup(idOf(key), globalPos);
}

bool MenuAdapter::showPopup(int id, const QPoint& globalPos)
{
    Item* it = item(id);
    if (!it || !it->menu)
        return false;
    it->menu->popup(globalPos);
    return true;
}

QMenuBar* MenuAdapter::attachTo(QWidget* window)
{
    if (!window)
        return nullptr;
    // The titles leave the earlier bar first, so they don't show on two bars at once.
    if (m_bar) {
        for (QAction* a : std::as_const(m_topLevel))
            m_bar->removeAction(a);
    }
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        m_bar = new QMenuBar(mw);
        mw->setMenuBar(m_bar);
    } else {
        m_bar = new QMenuBar(window);
        if (window->layout())
            window->layout()->setMenuBar(m_bar);
    }
    m_bar->setFont(m_font);
    m_bar->addActions(QList<QAction*>(m_topLevel.begin(), m_topLevel.end()));
    return m_bar;
}

void MenuAdapter::setFont(const QString& name, double pointSize)
{
    // Stored as well as applied, so menus and bars created later get the same font.
    m_font = fontNamed(name, pointSize);
    if (m_bar)
        m_bar->setFont(m_font);
    for (const auto& it : m_items)
        if (it->menu)
            it->menu->setFont(m_font);
}

QAction* MenuAdapter::action(int id) const
{
    const Item* it = item(id);
    return it ? it->action : nullptr;
}

QMenu* MenuAdapter::menuOf(int id) const
{
    const Item* it = item(id);
    return it ? it->menu.get() : nullptr;
}

// Climbs the parent numbers from the item itself up to its title; one disabled level is enough to
// refuse.
bool MenuAdapter::reachable(const Item& it) const
{
    // A shortcut can reach an item whose title is switched off; such an item
    // is as unavailable as the title. Qt reports hidden actions as disabled,
    // and popup roots are hidden, so the switch is read from our own record.
    for (const Item* p = &it; p; p = item(p->parent))
        if (!p->enabled)
            return false;
    return true;
}

void MenuAdapter::onTriggered(int id)
{
    Item* it = item(id);
    if (!it || it->action->isSeparator())
        return;
    // Qt has already toggled a checkable action when this runs, so the recorded state is put back,
    // even for a click that is then refused.
    if (it->action->isCheckable())
        it->action->setChecked(it->checked); // the window sets the tick, not the click
    if (it->menu || !reachable(*it))
        return;
    emit Click(id);
}

} // namespace velmora::widgets
