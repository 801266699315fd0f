#pragma once

#include "controls/sidebar/FaltariExport.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

namespace faltari {

// The sidebar menu: up to six menus as a column of header buttons, the open
// menu's items (32-pixel icons with captions) between the upper and lower
// headers. All menu and item properties address the current menu (MenuCur)
// and its current item (MenuItemCur).
class FALTARI_EXPORT LaminoBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int MenusMax READ MenusMax WRITE setMenusMax)
    Q_PROPERTY(int MenuCur READ MenuCur WRITE setMenuCur)
    Q_PROPERTY(int MenuStartup READ MenuStartup WRITE setMenuStartup)
    Q_PROPERTY(QString MenuCaption READ MenuCaption WRITE setMenuCaption)
    Q_PROPERTY(QString MenuItemCaption READ MenuItemCaption WRITE setMenuItemCaption)
    Q_PROPERTY(QPixmap MenuItemIcon READ MenuItemIcon WRITE setMenuItemIcon)
    Q_PROPERTY(QString MenuItemPictureURL READ MenuItemPictureURL WRITE setMenuItemPictureURL)
    Q_PROPERTY(QString MenuItemKey READ MenuItemKey WRITE setMenuItemKey)
    Q_PROPERTY(QString MenuItemTag READ MenuItemTag WRITE setMenuItemTag)
    Q_PROPERTY(int MenuItemsMax READ MenuItemsMax WRITE setMenuItemsMax)
    Q_PROPERTY(int MenuItemCur READ MenuItemCur WRITE setMenuItemCur)
    Q_PROPERTY(int WhatsThisHelpID READ WhatsThisHelpID WRITE setWhatsThisHelpID)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(quint32 Backgroundcolor READ Backgroundcolor WRITE setBackgroundcolor)
    Q_PROPERTY(qint16 MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledValue)
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE setClipControls)
    Q_PROPERTY(quint32 MenuForeColor READ MenuForeColor WRITE setMenuForeColor)
    Q_PROPERTY(bool newButtons READ newButtons WRITE setNewButtons)

public:
    explicit LaminoBar(QWidget* parent = nullptr);
    ~LaminoBar() override;

    // A new instance: one menu "Menu1" with one item "Item".
    void InitProperties();
    // Reading and writing the host's property bag; keys as the host stores
    // them ("MenuItemCaption23" is item 3 of menu 2), defaults left out.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties();
    // Which keys carry item pictures: the pictures themselves ("MenuItemIcon")
    // or their addresses ("MenuItemPictureURL"). Taken at the next
    // InitProperties or ReadProperties.
    void setStoreIcons(bool pictures) { m_hostStoresPictures = pictures; }
    bool StoreIcons() const { return m_storeIcons; }

    int MenusMax() const { return m_menusMax; }
    void setMenusMax(int n);
    int MenuCur() const { return m_menuCur; }
    void setMenuCur(int m);
    int MenuStartup() const { return m_menuStartup; }
    void setMenuStartup(int m);
    QString MenuCaption() const { return m_menuCaption; }
    void setMenuCaption(const QString& caption);
    QString MenuItemCaption() const;
    void setMenuItemCaption(const QString& caption);
    QPixmap MenuItemIcon() const;
    void setMenuItemIcon(const QPixmap& icon);
    void setMenuItemIcon(const QIcon& icon);
    QString MenuItemPictureURL() const;
    void setMenuItemPictureURL(const QString& address);
    QString MenuItemKey() const;
    void setMenuItemKey(const QString& key);
    QString MenuItemTag() const;
    void setMenuItemTag(const QString& tag);
    int MenuItemsMax() const { return m_menuItemsMax; }
    void setMenuItemsMax(int n);
    int MenuItemCur() const { return m_menuItemCur; }
    void setMenuItemCur(int i);
    void SetupCache();
    int WhatsThisHelpID() const { return m_whatsThisHelpId; }
    void setWhatsThisHelpID(int id);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    // Reading a colour also makes it the one every sidebar in the process erases with.
    quint32 Backgroundcolor();
    void setBackgroundcolor(quint32 color);
    void Refresh();
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 pointer);
    bool Enabled() const { return m_enabled; }
    void setEnabledValue(bool enabled);
    bool ClipControls() const { return m_clipControls; }
    void setClipControls(bool clip);
    void ShowAboutBox();
    quint32 MenuForeColor();
    void setMenuForeColor(quint32 color);
    bool newButtons() const { return m_newButtons; }
    void setNewButtons(bool gradient);

    // The host's alignment of the control (0 none, 1 top, 2 bottom, 3 left,
    // 4 right); a move between a side and a top or bottom edge keeps the thickness.
    void setHostAlign(int align) { m_hostAlign = align; }

    // Where things stand after the last paint, for hosts and tests.
    struct ItemView
    {
        bool displayed = false;
        QRect icon;
        QRect hitRect;
        QRect borderRect;
        QPoint caption;
        int state = 0;
    };
    QRect headerRect(int menu) const;
    ItemView itemView(int menu, int item) const;
    QRect arrowRect(int menu, bool up) const;
    bool arrowShown(int menu, bool up) const;
    int topMenuItem(int menu) const;
    const QImage& surface() const;
    const QImage& cachePicture() const;
    bool isAnimating() const;
    // Runs one frame of the running slide or scroll now; false when none runs.
    bool advanceAnimation();
    void finishAnimation();
    // The header and item captions of the last paint, each with its room.
    Q_INVOKABLE QVariantList paintedTexts() const;

    // How refusals and the About dialog's messages reach the user (beep and a
    // modal box by default).
    using MessagePresenter =
        std::function<void(QWidget* parent, const QString& text, const QString& title)>;
    static void setMessagePresenter(MessagePresenter presenter);

    // The library's built-in item icon.
    static QPixmap builtInIcon();

signals:
    void MenuItemClick(int MenuNumber, int MenuItem);
    // The host's change notification, under the property's name.
    void propertyChanged(const QString& name);
    void animationFinished();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Impl;
    friend struct Impl;

    void repaintUnlessLoading();
    void paintSurface();
    void clearSurface();
    void ensureSurface();
    void PaintHeaderBitmap();
    void InitDefaultIcon();
    void refuse(const QString& text);
    void notify(const char* name);
    void pressAt(int x, int y, bool armItems);
    void moveAt(int x, int y);
    void asyncReadComplete(const QString& name, const QPixmap& picture);
    void startDownload(const QString& address);

    std::unique_ptr<Impl> d;

    int m_menusMax = 0;
    int m_menuCur = 0;
    int m_menuStartup = 0;
    QString m_menuCaption;
    QString m_menuItemCaption;
    QPixmap m_menuItemIcon0;
    int m_menuItemsMax = 0;
    int m_menuItemCur = 0;
    quint32 m_backgroundcolor = 0x800000;
    quint32 m_menuForeColor = 0xFFFFFF;
    bool m_newButtons = true;
    int m_whatsThisHelpId = 0;
    QString m_toolTipText;
    qint16 m_mousePointer = 0;
    bool m_enabled = false;
    bool m_clipControls = false;
    bool m_autoRedraw = false;
    bool m_loading = false;
    bool m_asyncBusy = false;
    bool m_storeIcons = false;
    bool m_hostStoresPictures = true;
    int m_lastHeight = 0;
    int m_lastWidth = 0;
    int m_lastAlign = 0;
    int m_hostAlign = 0;
    bool m_inResize = false;
};

} // namespace faltari
