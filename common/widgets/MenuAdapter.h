#pragma once

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class QAction;
class QPoint;
class QWidget;

namespace velmora::widgets {

// A window's menu bar or its set of popups, built item by item and addressed
// by text keys (without regard to case) or by the numeric identifier each item
// gets when it is added. Items without a parent are the bar's titles; for a
// control used only for popups they are the popup roots, which are never shown
// themselves: showPopup opens the menu of their children.
class MenuAdapter : public QObject
{
    Q_OBJECT

public:
    // Item kinds as the windows pass them. Kind 0 below a title acts as an
    // ordinary command; any item that gets children opens a submenu.
    static constexpr int KindTitle = 0;
    static constexpr int KindItem = 1;
    static constexpr int KindSeparator = 3;

    // Shortcut modifier mask as the windows pass it.
    static constexpr int ShiftMask = 1;
    static constexpr int CtrlMask = 2;
    static constexpr int AltMask = 4;

    explicit MenuAdapter(QObject* parent = nullptr);
    ~MenuAdapter() override;

    // Adds an item under parentKey (empty: top level) and returns its
    // identifier, or 0 when the item is refused (unknown parent, a separator
    // at top level). keyCode is a virtual-key code (letters, digits, F1-F12,
    // Delete, ...); 0 means no shortcut. A key may repeat: every item with it
    // reports that key, and idOf finds the first.
    int add(const QString& parentKey, const QString& key, int kind, const QString& caption,
            const QIcon& picture = {}, int shiftMask = 0, int keyCode = 0, bool checked = false,
            bool visible = true, bool enabled = true);

    QString keyOf(int id) const;
    int idOf(const QString& key) const;
    bool contains(const QString& key) const { return idOf(key) != 0; }

    // Act on every item with the key; unknown keys are ignored.
    void setEnabled(const QString& key, bool on);
    void setVisible(const QString& key, bool on);
    void setChecked(const QString& key, bool on);
    void setCaption(const QString& key, const QString& caption);
    bool isEnabled(const QString& key) const;
    bool isVisible(const QString& key) const;
    bool isChecked(const QString& key) const;
    QString caption(const QString& key) const;

    // Opens the children of the item as a popup at a point on the screen and
    // returns at once. False when the key is unknown or the item has no children.
    bool showPopup(const QString& key, const QPoint& globalPos);
    bool showPopup(int id, const QPoint& globalPos);

    // Puts the top-level items on a menu bar of the window: the main window's
    // own bar, else the bar of the window's layout, else a bar at its top.
    QMenuBar* attachTo(QWidget* window);
    QMenuBar* menuBar() const { return m_bar; }

    // Font of the bar and of the menus it opens. "MS Sans Serif" and "Arial"
    // are drawn with Liberation Sans, which has their metrics.
    void setFont(const QString& name, double pointSize);
    QFont font() const { return m_font; }

    // The item's action and the menu of its children (null when none);
    // for tests and for callers that need Qt's own objects.
    QAction* action(int id) const;
    QMenu* menuOf(int id) const;

    static QKeySequence shortcutFor(int shiftMask, int keyCode);

signals:
    // An enabled item was chosen; id as returned by add.
    void Click(int ID);

private:
    struct Item
    {
        int id = 0;
        int parent = 0;
        QString key;
        bool checked = false;
        bool enabled = true;
        QAction* action = nullptr;
        std::unique_ptr<QMenu> menu;
    };

    Item* item(int id) const;
    QVector<Item*> itemsWithKey(const QString& key) const;
    QMenu* ensureMenu(Item& it);
    bool reachable(const Item& it) const;
    void onTriggered(int id);

    std::vector<std::unique_ptr<Item>> m_items; // index = id - 1
    QHash<QString, QVector<int>> m_byKey;       // case-folded key -> ids in order
    QVector<QAction*> m_topLevel;
    QPointer<QMenuBar> m_bar;
    QFont m_font;
};

} // namespace velmora::widgets
