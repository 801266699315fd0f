/*
 * Carries the sidebar's properties, picture downloads, animation timer and the read-only views of
 * its layout. Setters change the menus held in Impl and the member copies, redraw where the look
 * changes, and announce the property by name. m_menuCur and m_menuItemCur form a cursor that
 * decides which menu and item a property addresses; code that fills several items, or stores a
 * late picture, moves the cursor and then puts it back. Setters that alter the layout finish a
 * running animation first.
 */
#include "controls/sidebar/LaminoBar.h"

#include "controls/sidebar/LaminoBarImpl.h"
#include "controls/sidebar/SidebarColors.h"
#include "controls/sidebar/SidebarPages.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>

namespace faltari {

using namespace detail;

namespace {

// One presenter serves all bars in the process. As a local static it is built at first use, so it
// can be set at any time; empty means the message box.
LaminoBar::MessagePresenter& presenter()
{
    static LaminoBar::MessagePresenter p;
    return p;
}

QPixmap arrowBitmap(bool up)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(0xD4, 0xD0, 0xC8));
    // A solid triangle, four rows high, in the middle of the button.
    for (int row = 0; row < 4; ++row) {
        const int y = up ? 6 + row : 9 - row;
        // Rows widen from 2 pixels (7 to 8) to 8 pixels (4 to 11). The up arrow has its tip in row
        // 6, the down arrow in row 9.
        for (int x = 7 - row; x <= 8 + row; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    }
    return QPixmap::fromImage(img);
}

QPixmap makeBuiltInIcon()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Nothing is clipped, so each box must lie within the 32 x 32 image; the outermost ends at x
    // 29, y 28. Later boxes cover earlier ones.
    auto box = [&](int x, int y, int w, int h, QRgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                img.setPixel(i, j, c);
    };
    // A small window with a bar of three header buttons on its left.
    box(2, 3, 28, 26, qRgb(0x20, 0x20, 0x20));
    box(3, 4, 26, 24, qRgb(0xF4, 0xF4, 0xF0));
    box(3, 4, 26, 4, qRgb(0x00, 0x3C, 0x73));
    box(4, 9, 9, 18, qRgb(0x00, 0x00, 0x80));
    // The buttons start at rows 10, 16 and 22 and are 4 high, which leaves gaps of 2.
    for (int k = 0; k < 3; ++k)
        box(5, 10 + 6 * k, 7, 4, qRgb(0xE8, 0xE8, 0xE4));
    box(15, 11, 12, 2, qRgb(0x80, 0x80, 0x80));
    box(15, 15, 10, 2, qRgb(0x80, 0x80, 0x80));
    box(15, 19, 12, 2, qRgb(0x80, 0x80, 0x80));
    return QPixmap::fromImage(img);
}

} // namespace

LaminoBar::LaminoBar(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    // Qt does not erase the background before a paint, so painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button must arrive too.
    setMouseTracking(true);
    d->menus.Menu = &d->canvas;
    d->upBitmap = arrowBitmap(true);
    d->downBitmap = arrowBitmap(false);
    // An interval of 0 fires on each pass of the event loop, so frames follow one another without
    // blocking input.
    d->frameTimer.setInterval(0);
    connect(&d->frameTimer, &QTimer::timeout, this, [this] { d->menus.stepAnimation(); });
    // repaint() draws at once; update() could merge several frames into one.
    d->menus.onFrame = [this] { repaint(); };
    d->menus.onAnimationEnd = [this] {
        d->frameTimer.stop();
        update();
        if (d->pendingMove) {
            // Copied and cleared before moveAt runs, so anything stored there during that call is
            // kept.
            const QPoint at = *d->pendingMove;
            d->pendingMove.reset();
            moveAt(at.x(), at.y());
        }
        emit animationFinished();
    };
}

LaminoBar::~LaminoBar()
{
    // Downloads still running must not land on a control that is going away.
    if (d->network) {
        for (QNetworkReply* reply : d->network->findChildren<QNetworkReply*>())
            disconnect(reply, nullptr, this, nullptr);
        // The manager is a child of this widget and would otherwise live until the base class
        // destructor, when d is already gone.
        delete d->network;
    }
    d->frameTimer.stop();
}

// A QPixmap needs the application object, so the first call must come after that is created.
QPixmap LaminoBar::builtInIcon()
{
    // Kept for the whole process (never destroyed after the application).
    static const QPixmap* icon = new QPixmap(makeBuiltInIcon());
    return *icon;
}

void LaminoBar::setMessagePresenter(MessagePresenter p)
{
    presenter() = std::move(p);
}

void showLibraryMessage(QWidget* parent, const QString& text)
{
    const QString title = QStringLiteral("Faltari");
    if (presenter()) {
        // A presenter replaces the box entirely; without one, the call blocks until the user
        // closes the box.
        presenter()(parent, text, title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// Callers refuse before they change anything and then return, so a bad value leaves the control as
// it was.
void LaminoBar::refuse(const QString& text)
{
    QApplication::beep();
    showLibraryMessage(this, text);
}

void LaminoBar::notify(const char* name)
{
    emit propertyChanged(QString::fromLatin1(name));
}

// --- menus and items ---------------------------------------------------------

void LaminoBar::setMenusMax(int n)
{
    // As unsigned, a negative number becomes huge, so one comparison rejects both -1 and 7.
    if (unsigned(n) > 6u) {
        refuse(QStringLiteral("MenusMax must be between 0 and 6"));
        return;
    }
    // No frame may run over menus that are being added or deleted.
    d->menus.finishAnimation();
    if (n > m_menusMax) {
        const int saved = m_menuCur;
        for (int m = m_menusMax + 1; m <= n; ++m) {
            // setMenuCaption writes to the current menu, so the cursor visits each new one. Going
            // from 1 to 3 adds "Menu2" and "Menu3", each with one item.
            m_menuCur = m;
            VMenu* menu = d->menus.Add(QString(), m, &d->canvas);
            setMenuCaption(QStringLiteral("Menu") + QString::number(m));
            menu->UpArrow.Bitmap = d->upBitmap;
            menu->DownArrow.Bitmap = d->downBitmap;
            menu->AddMenuItem(QStringLiteral("Item"), 1, m_menuItemIcon0);
        }
        m_menuCur = saved;
    } else if (n < m_menusMax) {
        // Deleting from the end keeps the numbers of the remaining menus valid.
        for (int m = m_menusMax; m >= n + 1; --m) {
            d->menus.Delete(m);
            if (n < m_menuCur)
                setMenuCur(n);
        }
    }
    // Set only now, because both loops count from the old value.
    m_menusMax = n;
    d->menus.NumberOfMenusChanged = true;
    SetupCache();
    repaintUnlessLoading();
    notify("MenusMax");
}

void LaminoBar::setMenuCur(int m)
{
    // While asyncReadComplete has the cursor on another item, a change made here would be lost
    // when it puts the cursor back.
    if (m_asyncBusy)
        return;
    d->menus.finishAnimation();
    m_menuCur = m;
    m_menuItemCur = 1;
    d->menus.MenuCur = m;
    // Takes over the menu's item count and caption. setMenuCaption writes the same caption back,
    // but it also repaints and announces MenuCaption before MenuCur. If no menu is found, the
    // former count and caption stay.
    if (VMenu* menu = d->menus.Item(m)) {
        m_menuItemsMax = menu->MenuItemCount();
        setMenuCaption(menu->Caption);
    }
    notify("MenuCur");
}

void LaminoBar::setMenuStartup(int m)
{
    m_menuStartup = m;
    notify("MenuStartup");
}

void LaminoBar::setMenuCaption(const QString& caption)
{
    m_menuCaption = caption;
    if (VMenu* menu = d->menus.Item(m_menuCur))
        menu->Caption = caption;
    repaintUnlessLoading();
    notify("MenuCaption");
}

QString LaminoBar::MenuItemCaption() const
{
    const MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur);
    // Without a current item this returns the caption last set, unlike the other item getters,
    // which return an empty value.
    return item ? item->Caption : m_menuItemCaption;
}

void LaminoBar::setMenuItemCaption(const QString& caption)
{
    if (MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur))
        item->Caption = caption;
    m_menuItemCaption = caption;
    if (!m_loading) {
        clearSurface();
        paintSurface();
    }
    notify("MenuItemCaption");
}

QPixmap LaminoBar::MenuItemIcon() const
{
    const MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur);
    return item ? item->Button : QPixmap();
}

void LaminoBar::setMenuItemIcon(const QPixmap& icon)
{
    if (MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur))
        item->Button = icon;
    // Unlike a caption, a new icon goes through SetupCache before the surface is painted.
    if (!m_loading) {
        SetupCache();
        paintSurface();
    }
    notify("MenuItemIcon");
}

void LaminoBar::setMenuItemIcon(const QIcon& icon)
{
    // A null icon clears the picture; others are asked for at 32 pixels, the icon size that
    // itemView reports.
    setMenuItemIcon(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

QString LaminoBar::MenuItemPictureURL() const
{
    const MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur);
    return item ? item->PictureURL : QString();
}

void LaminoBar::setMenuItemPictureURL(const QString& address)
{
    if (MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur))
        item->PictureURL = address;
    // The address is stored and announced at once; the picture follows later through
    // asyncReadComplete.
    startDownload(address);
    notify("MenuItemPictureURL");
}

QString LaminoBar::MenuItemKey() const
{
    const MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur);
    return item ? item->Key : QString();
}

void LaminoBar::setMenuItemKey(const QString& key)
{
    if (MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur))
        item->Key = key;
    notify("MenuItemKey");
}

QString LaminoBar::MenuItemTag() const
{
    const MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur);
    return item ? item->Tag : QString();
}

void LaminoBar::setMenuItemTag(const QString& tag)
{
    if (MenuItem* item = d->currentItem(m_menuCur, m_menuItemCur))
        item->Tag = tag;
    notify("MenuItemTag");
}

void LaminoBar::setMenuItemsMax(int n)
{
    if (unsigned(n) > 10u) {
        refuse(QStringLiteral("MenuItemsMax must be between 0 and 10"));
        return;
    }
    d->menus.finishAnimation();
    VMenu* menu = d->menus.Item(m_menuCur);
    if (n > m_menuItemsMax) {
        const int saved = m_menuItemCur;
        for (int i = m_menuItemsMax + 1; i <= n; ++i) {
            m_menuItemCur = i;
            if (menu)
                menu->AddMenuItem(QStringLiteral("Item"), i, m_menuItemIcon0);
            // setMenuItemCaption addresses the current item, hence the moving cursor: from 1 to 3
            // items, the new ones become "Item2" and "Item3".
            setMenuItemCaption(QStringLiteral("Item") + QString::number(i));
        }
        m_menuItemCur = saved;
    } else if (n < m_menuItemsMax) {
        const int saved = m_menuItemCur;
        for (int i = m_menuItemsMax; i >= n + 1; --i)
            if (menu)
                menu->DeleteMenuItem(i);
        // A cursor beyond the new end moves to the last item: with 3 items cut to 1, item 3
        // becomes 1. Cut to 0, it becomes 0, which setMenuItemCur accepts too.
        m_menuItemCur = saved > n ? n : saved;
    }
    m_menuItemsMax = n;
    SetupCache();
    repaintUnlessLoading();
    notify("MenuItemsMax");
}

void LaminoBar::setMenuItemCur(int i)
{
    if (m_asyncBusy)
        return;
    if (i > m_menuItemsMax || i < 0) {
        refuse(QStringLiteral("The current item must be between 0 and MenuItemsMax"));
        return;
    }
    m_menuItemCur = i;
    notify("MenuItemCur");
}

// --- stored-only and look properties ---------------------------------------------

void LaminoBar::setWhatsThisHelpID(int id)
{
    m_whatsThisHelpId = id;
    notify("WhatsThisHelpID");
}

void LaminoBar::setToolTipText(const QString& text)
{
    m_toolTipText = text;
    notify("ToolTipText");
}

void LaminoBar::setMousePointer(qint16 pointer)
{
    m_mousePointer = pointer;
    notify("MousePointer");
}

// Only records the value for the host; QWidget's own enabled state is left alone.
void LaminoBar::setEnabledValue(bool enabled)
{
    m_enabled = enabled;
    notify("Enabled");
}

void LaminoBar::setClipControls(bool clip)
{
    m_clipControls = clip;
    notify("ClipControls");
}

quint32 LaminoBar::Backgroundcolor()
{
    setSharedBackColor(m_backgroundcolor);
    return m_backgroundcolor;
}

void LaminoBar::setBackgroundcolor(quint32 color)
{
    d->menus.finishAnimation();
    m_backgroundcolor = color;
    // The shared colour is set before clearSurface, so the surface is erased with the new one.
    setSharedBackColor(color);
    notify("Backgroundcolor");
    clearSurface();
    SetupCache();
    repaintUnlessLoading();
}

quint32 LaminoBar::MenuForeColor()
{
    setSharedForeColor(m_menuForeColor);
    return m_menuForeColor;
}

void LaminoBar::setMenuForeColor(quint32 color)
{
    d->menus.finishAnimation();
    m_menuForeColor = color;
    setSharedForeColor(color);
    notify("MenuForeColor");
    SetupCache();
    repaintUnlessLoading();
}

void LaminoBar::setNewButtons(bool gradient)
{
    d->menus.finishAnimation();
    m_newButtons = gradient;
    notify("newButtons");
    SetupCache();
    repaintUnlessLoading();
}

void LaminoBar::Refresh()
{
    repaintUnlessLoading();
}

void LaminoBar::ShowAboutBox()
{
    dlgAbout about(this);
    about.exec();
}

// --- picture downloads ---------------------------------------------------------

void LaminoBar::startDownload(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // An empty address starts no download, and the item keeps the picture it has.
    if (address.isEmpty() || !url.isValid())
        return;
    if (!d->network)
        d->network = new QNetworkAccessManager(this);
    QNetworkReply* reply = d->network->get(QNetworkRequest(url));
    if (!reply)
        return;
    // The target is fixed now, since the cursor may have moved by the time the reply comes. Menu
    // 2, item 10 gives "210"; this splits cleanly because MenusMax stops at 6, so a menu number
    // has one digit.
    const QString name = QString::number(m_menuCur) + QString::number(m_menuItemCur);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name] {
        // The reply is still emitting this signal, so it must not be deleted directly. A failed or
        // unreadable download leaves the old picture in place.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        QPixmap picture;
        if (picture.loadFromData(reply->readAll()))
            asyncReadComplete(name, picture);
    });
}

void LaminoBar::asyncReadComplete(const QString& name, const QPixmap& picture)
{
    // setMenuItemIcon notifies the host, whose handler may try to move the cursor; the flag makes
    // setMenuCur and setMenuItemCur ignore that until the old position is back.
    m_asyncBusy = true;
    const int savedMenu = m_menuCur;
    const int savedItem = m_menuItemCur;
    // "210" is read as menu 2, item 10.
    m_menuCur = name.left(1).toInt();
    m_menuItemCur = name.mid(1).toInt();
    setMenuItemIcon(picture);
    m_menuCur = savedMenu;
    m_menuItemCur = savedItem;
    m_asyncBusy = false;
}

// --- inspection ------------------------------------------------------------------

namespace {
QRect toQRect(const Rect& r)
{
    // Rect ends one past its last pixel, while this QRect constructor takes the last pixel itself:
    // {0, 0, 80, 20} becomes 80 x 20 with its corner at (79, 19).
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
} // namespace

QRect LaminoBar::headerRect(int menu) const
{
    const VMenu* m = d->menus.Item(menu);
    return m ? toQRect(m->ButtonRect) : QRect();
}

LaminoBar::ItemView LaminoBar::itemView(int menu, int item) const
{
    ItemView view;
    const VMenu* m = d->menus.Item(menu);
    const MenuItem* it = m ? m->MenuItemItem(item) : nullptr;
    // An unknown menu or item gives the default view, which counts as not displayed.
    if (!it)
        return view;
    view.displayed = it->Displayed;
    view.icon = QRect(it->Left, it->Top, 32, 32);
    view.hitRect = toQRect(it->HitRect);
    view.borderRect = toQRect(it->BorderRect);
    view.caption = QPoint(it->CaptionX, it->CaptionY);
    view.state = it->State;
    return view;
}

QRect LaminoBar::arrowRect(int menu, bool up) const
{
    const VMenu* m = d->menus.Item(menu);
    return m ? toQRect(up ? m->UpArrow.ArrowRect : m->DownArrow.ArrowRect) : QRect();
}

bool LaminoBar::arrowShown(int menu, bool up) const
{
    const VMenu* m = d->menus.Item(menu);
    return m && (up ? m->UpArrow.IsDisplayed : m->DownArrow.IsDisplayed);
}

int LaminoBar::topMenuItem(int menu) const
{
    VMenu* m = d->menus.Item(menu);
    return m ? m->TopMenuItem() : 0;
}

const QImage& LaminoBar::surface() const
{
    // This is the live image, so a caller that compares before and after needs its own copy.
    return d->canvas.menu;
}
const QImage& LaminoBar::cachePicture() const
{
    return d->canvas.cache;
}
bool LaminoBar::isAnimating() const
{
    return d->menus.animating();
}
void LaminoBar::finishAnimation()
{
    d->menus.finishAnimation();
}

bool LaminoBar::advanceAnimation()
{
    if (!d->menus.animating())
        return false;
    // Steps without waiting for the timer. The frame that ends the animation still returns true;
    // the next call returns false.
    d->menus.stepAnimation();
    return true;
}

} // namespace faltari
