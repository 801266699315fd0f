/*
 * Builds and runs the launcher's bar, from the first docking to the final unload. The constructor
 * only creates controls and timers; the start then runs through beginLoad, showNow and either
 * loadFailed or loadDone, and loadDone starts the docking ticks. Menu clicks go straight to the
 * logic, while the small buttons act here or raise signals. The flags m_loaded and m_unloaded
 * decide whether a close asks the logic first, and keep unload from running twice. Going to the
 * tray releases the docked strip; coming back starts the ticks again.
 */
#include "launcher/bar/frmmain.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/frmAbout.h"
#include "controls/deskbar/AppBarRegistry.h"
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"
#include "controls/sidebar/LaminoBar.h"
#include "launcher/bar/frmBrowser.h"
#include "launcher/bar/frmSplash.h"
#include "platform/appbar/X11Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

namespace velmora::launcher {

namespace {

constexpr const char* kModule = "frmmain";

using widgets::px;

// Colours here are written with red in the lowest byte: 0xD8E9EC gives red 0xEC, green 0xE9, blue
// 0xD8, and plain 192 is a pure red.
QColor bgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

frmmain::frmmain(BarLogic& logic, Options options, QWidget* parent)
    // Topmost from the start: setting the flag later makes a new native window.
    // It never takes the keyboard: after a click on it the keys stay where the
    // user typed, or go to the window the click opens.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_logic(logic), m_options(std::move(options))
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Center"));
    m_timer1.setInterval(1);
    connect(&m_timer1, &QTimer::timeout, this, errors::guarded([this] { Timer1_Timer(); }));
    // One shot, 20 ms after a return from the tray, which leaves room for the ten 1 ms docking
    // ticks before the message centre is told to move.
    m_timer3.setInterval(20);
    m_timer3.setSingleShot(true);
    connect(&m_timer3, &QTimer::timeout, this, errors::guarded([this] { Timer3_Timer(); }));
    buildControls();
}

frmmain::~frmmain()
{
    // The information page's web view goes before the web engine's profile,
    // which goes with the application.
    delete m_browser.data();
}

frmBrowser* frmmain::informationWindow() const
{
    return m_browser.data();
}

void frmmain::showInformationPage(const QString& caption, const QString& path)
{
    // One window serves all pages and is made again only when the pointer has been cleared. It has
    // no parent, so unload and the destructor have to delete it.
    if (!m_browser)
        m_browser = new frmBrowser();
    // Both fields must be set before startnavi, which reads the address and the caption from them.
    m_browser->sCaption = caption;
    m_browser->StartingAddress = path;
    m_browser->startnavi();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_browser->move(screen->availableGeometry().center() - m_browser->rect().center());
    m_browser->show();
}

void frmmain::showAbout()
{
    widgets::frmAbout about(this);
    about.exec();
}

void frmmain::setMessageButtonEnabled(bool enabled)
{
    m_cmdmessage->setEnabled(enabled);
}

void frmmain::detachDeskBar()
{
    // Null until the first dockBar, and for good when docking is switched off in the options.
    if (m_formAlign)
        m_formAlign->Detach();
}

// The docked bar's strip counts from the moment the bar docks: the window
// manager takes note of it in its own time, which may be after the first
// notice has been placed.
QRect frmmain::workArea() const
{
    // The registry exists only once dockBar has run with docking on; otherwise the screen's
    // available area serves, or an empty rectangle when there is no screen.
    if (m_shell)
        return m_shell->workArea().toQRect();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void frmmain::buildControls()
{
    // resizeEvent uses the sidebar and both panels without a null check, so all three must be
    // created here, before the first resize event. It also gives the sidebar its size and the
    // button panel its place.
    const int width = px(1215);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(0xF3F3F3));
    setPalette(pal);

    m_picture2 = new QWidget(this);
    m_picture2->setAutoFillBackground(true);
    QPalette white = m_picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_picture2->setPalette(white);
    m_picture2->setGeometry(0, 0, width, px(1455));
    auto* image1 = new QLabel(m_picture2);
    image1->setPixmap(BarPictures::logo());
    image1->setGeometry(0, 0, px(1200), px(1050));
    auto* label1 = new QLabel(QStringLiteral("2005"), m_picture2);
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPixelSize(16);
    arial.setBold(true);
    label1->setFont(arial);
    QPalette blue = label1->palette();
    blue.setColor(QPalette::WindowText, bgr(0x800000));
    label1->setPalette(blue);
    label1->setGeometry(px(300), px(1020), width - px(300), px(375));

    m_sidebar = new faltari::LaminoBar(this);
    // Without a size until the bar lays it out: the menus are filled before
    // that, and every assignment would repaint the whole sidebar.
    m_sidebar->resize(0, 0);
    // As the bar stores it: no menus, its own colours.
    m_sidebar->InitProperties();
    m_sidebar->setMenusMax(0);
    m_sidebar->setBackgroundcolor(0xF3F3F3);
    m_sidebar->setMenuForeColor(0x000000);
    connect(m_sidebar, &faltari::LaminoBar::MenuItemClick, &m_logic,
            &BarLogic::LaminoBar1_MenuItemClick);

    m_picture1 = new QWidget(this);
    m_picture1->setAutoFillBackground(true);
    m_picture1->resize(width, px(615));
    // Four pixels less than the button in each direction, so that the picture leaves room for the
    // button's edge.
    const QSize glyph(px(255) - 4, px(255) - 4);
    widgets::ButtonLook look;
    look.ButtonType = 3;
    look.BackColor = bgr(0xD8E9EC);
    look.Picture = BarPictures::picture(QStringLiteral("cmdhide"), glyph);
    m_cmdhide = widgets::makeStyledButton(QString(), look, m_picture1);
    m_cmdhide->setGeometry(px(120), px(120), px(255), px(255));
    m_cmdhide->setToolTip(QStringLiteral("VelmoraCenter minimieren"));
    look.Picture = BarPictures::picture(QStringLiteral("cmdmessage"), glyph);
    m_cmdmessage = widgets::makeStyledButton(QString(), look, m_picture1);
    m_cmdmessage->setGeometry(px(480), px(120), px(255), px(255));
    m_cmdmessage->setToolTip(QStringLiteral("MessageCenter anzeigen"));
    // Stays disabled until setMessageButtonEnabled is called.
    m_cmdmessage->setEnabled(false);
    widgets::ButtonLook red;
    red.ButtonType = 3;
    red.ColorScheme = 2;
    red.BackColor = bgr(192);
    red.ForeColor = Qt::white;
    red.FontBold = true;
    red.Picture = BarPictures::picture(QStringLiteral("cmdclose"), glyph);
    m_cmdclose = widgets::makeStyledButton(QString(), red, m_picture1);
    m_cmdclose->setGeometry(px(840), px(120), px(255), px(255));
    m_cmdclose->setToolTip(QStringLiteral("VelmoraCenter beenden"));
    widgets::onStyledButtonClick(m_cmdhide, this, errors::guarded([this] { cmdHide_Click(); }));
    widgets::onStyledButtonClick(m_cmdmessage, this,
                                 errors::guarded([this] { cmdmessage_Click(); }));
    widgets::onStyledButtonClick(m_cmdclose, this, [this] {
        VELMORA_PROC(kModule, "Private Sub cmdclose_Click()");
        // While the splash shows, the start is not done yet.
        if (m_splash && m_splash->isVisible())
            return;
        close();
    });

    m_tray = new QSystemTrayIcon(this);
    m_tray->setIcon(QIcon(m_pictures.pGetPicture(QStringLiteral("systray"))));
    m_tray->setToolTip(QStringLiteral("Quor Velmora 2005"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Only the left button's release brings the bar back; the icon has no menu.
        if (r == QSystemTrayIcon::Trigger)
            errors::guard([this] { restoreFromTray(); });
    });
}

void frmmain::fillMenus()
{
    // Hidden while the menus are filled and shown again only after the opening menu is chosen, so
    // no half-filled state appears.
    m_sidebar->hide();
    bool firstHasTools = false;
    for (int menu = 1; menu <= 3; ++menu) {
        QList<MenuRecord> records;
        QString title;
        const bool any = m_logic.buildMenu(menu, records, title);
        if (menu == 1)
            firstHasTools = any;
        VELMORA_PROC("modGlobal", "Public Sub setLaminobar(Menumax As Long, Menutitel As String)");
        m_sidebar->setMenuCur(menu);
        m_sidebar->setMenusMax(menu);
        m_sidebar->setMenuCaption(title);
        for (const MenuRecord& r : records) {
            // The calls for key, caption and icon carry no item number, so the count and the
            // current item are set first. The key comes from chosenKey but the picture from
            // shownKey, and the two may differ.
            m_sidebar->setMenuItemsMax(r.item);
            m_sidebar->setMenuItemCur(r.item);
            m_sidebar->setMenuItemKey(r.chosenKey);
            m_sidebar->setMenuItemCaption(r.caption);
            m_sidebar->setMenuItemIcon(m_pictures.pGetPicture(r.shownKey));
        }
        m_sidebar->setMenuCur(1);
    }
    // The loop leaves menu 1 current; when the logic reported no tools for it, the bar opens on
    // menu 2 instead.
    if (!firstHasTools)
        m_sidebar->setMenuCur(2);
    m_sidebar->show();
}

void frmmain::dockBar()
{
    if (!m_options.dock)
        return;
    // The docking objects are built once, on the first call, each from those before it; later
    // calls, as from the timer, only dock again. The header declares them in this same order, so
    // they are destroyed in reverse and none outlives what it refers to.
    if (!m_formAlign) {
        m_desktop = std::make_unique<appbar::X11Shell>();
        m_shell = std::make_unique<appbar::AppBarRegistry>(*m_desktop);
        m_system = std::make_unique<appbar::QtAppBarSystem>();
        appbar::AppBarRegistry* shell = m_shell.get();
        // The lambda holds a bare pointer to the registry, which is valid because m_system is
        // destroyed before m_shell.
        m_system->setWorkAreaSource([shell] { return shell->workArea(); });
        m_barWindow = std::make_unique<appbar::WidgetBarWindow>(this, *m_system);
        m_formAlign = std::make_unique<appbar::FormAlign>(*m_shell, *m_system);
    }
    appbar::dockAsLauncherBar(*m_formAlign, m_barWindow.get());
}

void frmmain::beginLoad()
{
    m_splash = new frmSplash();
    m_splash->show();
    // Lets the splash appear before the docking and menu filling below keep this thread busy.
    QCoreApplication::processEvents();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = widgets::withRoundingSlack(screen->availableGeometry(), screen);
    // QRect::right() is the last pixel inside the area, hence the + 1: with an area ending at
    // pixel 1919 and a bar 81 wide, the left edge is 1919 - 81 + 1 = 1839.
    setGeometry(area.right() - px(1215) + 1, area.top(), px(1215), area.height());
    dockBar();
    m_times = 0;

    fillMenus();
}

void frmmain::showNow()
{
    show();
    paintNow();
}

void frmmain::loadFailed()
{
    hide();
    // A click or key may already have closed and deleted the splash; the QPointer is null then.
    if (m_splash)
        m_splash->close();
    // With this set and m_loaded still false, a later close is accepted without asking the logic,
    // and unload returns at once without its signals.
    m_unloaded = true;
}

void frmmain::loadDone()
{
    if (m_splash)
        m_splash->close();
    // Starts the ten docking ticks; m_times was set to 0 in beginLoad.
    m_timer1.start();
    m_loaded = true;
}

void frmmain::settle()
{
    // Timer1_Timer looks at this flag on the tenth tick only, so it must be set by then for the
    // start to move on to the tray and startSettled.
    m_bFirst = true;
}

void frmmain::paintNow()
{
    // The window system maps the window in its own time; a bounded wait, input held back.
    QElapsedTimer waited;
    waited.start();
    // Waits in slices of up to 10 ms until the window is exposed, and gives up after about half a
    // second. User input stays queued, so no click reaches a bar that is not loaded yet.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
}

void frmmain::Timer1_Timer()
{
    VELMORA_PROC(kModule, "Private Sub Timer1_Timer()");
    dockBar();
    // Ticks one to nine only dock again; the tenth raises m_times to 10, passes this test and
    // stops the timer.
    if (++m_times < 10)
        return;
    m_timer1.stop();
    // After a return from the tray the flag is already false, so the ticks dock the bar but
    // neither hide it again nor repeat startSettled.
    if (!m_bFirst)
        return;
    // Without a tray the bar would have no way back: it stays.
    if (launcherGlobals().bMini)
        cmdHide_Click();
    emit startSettled();
    m_bFirst = false;
}

void frmmain::Timer3_Timer()
{
    VELMORA_PROC(kModule, "Private Sub Timer3_Timer()");
    emit moveMessageCentre();
}

bool frmmain::trayAvailable() const
{
    return m_options.trayAvailable ? m_options.trayAvailable()
                                   : QSystemTrayIcon::isSystemTrayAvailable();
}

void frmmain::cmdHide_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdHide_Click()");
    if (!trayAvailable()) {
        qInfo("no system tray: the bar stays on screen");
        return;
    }
    // The icon comes before the bar is hidden, so there is always something to click to bring it
    // back.
    m_tray->show();
    if (m_formAlign)
        m_formAlign->Detach();
    hide();
    // Sent after the strip has been released, so that the message centre is placed by the new work
    // area.
    emit moveMessageCentre();
}

void frmmain::restoreFromTray()
{
    VELMORA_PROC(kModule, "Private Sub Form_MouseMove(Button As Integer, Shift As Integer, X As "
                          "Single, Y As Single)");
    // The count must go back to 0, or the first tick would already stop the timer and the bar
    // would dock just once.
    m_times = 0;
    m_timer1.start();
    show();
    m_tray->hide();
    m_timer3.start();
}

void frmmain::bringForward()
{
    // Before loadDone the start still controls when the bar shows, so a second start of the
    // program changes nothing.
    if (!m_loaded)
        return;
    if (!isVisible()) {
        restoreFromTray();
        return;
    }
    raise();
}

void frmmain::cmdmessage_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdmessage_Click()");
    emit messageButtonClicked();
}

void frmmain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    errors::guard([this] {
        VELMORA_PROC(kModule, "Private Sub Form_Resize()");
        // What the logo panel and button panel leave over, never below 0 on a very low window. The
        // sidebar starts at px(1440), just inside the logo panel's px(1455), so the two leave no
        // gap.
        const int sidebarHeight =
            std::max(0, height() - m_picture1->height() - m_picture2->height());
        m_sidebar->setGeometry(0, px(1440), width(), sidebarHeight);
        m_picture1->move(0, sidebarHeight + px(20) + m_picture2->height());
    });
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // A bar that never finished loading, or is already unloaded, closes without a question to the
    // logic.
    if (m_unloaded || !m_loaded) {
        event->accept();
        unload();
        return;
    }
    switch (m_logic.Form_QueryUnload()) {
    case BarLogic::Close::Refused:
    case BarLogic::Close::Postponed:
        event->ignore();
        return;
    case BarLogic::Close::Proceed:
        event->accept();
        unload();
        return;
    }
}

void frmmain::unload()
{
    // True after a first run and after loadFailed. The flags are set before anything else happens,
    // so a close triggered by the signals or by the windows closed below cannot start a second
    // pass.
    if (m_unloaded && !m_loaded)
        return;
    m_loaded = false;
    m_unloaded = true;
    m_tray->hide();
    m_timer1.stop();
    // Listeners hear this while the other windows are still open; unloaded follows once those are
    // closed and the strip is released.
    emit unloading();
    // Every other window of the program goes too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    // Unloaded, not only hidden: a web page left to the program's end would
    // outlive the web engine's profile.
    if (m_browser)
        m_browser->deleteLater();
    if (m_formAlign)
        m_formAlign->Detach();
    emit unloaded();
}

} // namespace velmora::launcher
