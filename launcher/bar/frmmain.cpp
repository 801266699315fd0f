#include "launcher/bar/frmmain.h"

#include "common/widgets/FormLook.h"

#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/SellerWatch.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/links/OpenExternalLink.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/frmAbout.h"
#include "controls/sidebar/LaminoBar.h"
#include "launcher/bar/frmBrowser.h"
#include "launcher/bar/frmSplash.h"
#include "launcher/checklog/frmHistorie.h"
#include "launcher/checks/CheckWindow.h"
#include "launcher/messagecentre/SoundEffectPlayer.h"
#include "launcher/options/frmOptions.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/settings/modini.h"
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/WidgetBarWindow.h"
#include "platform/appbar/X11Shell.h"
#include "platform/appdir/AppDir.h"
#include "platform/process/TaskTracker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmmain";
constexpr int kTwips = widgets::kTwipsPerPixel;

using widgets::px;

// Without the check window every run ends at once.
class NoCheckRuns : public CheckRuns
{
public:
    void CheckQR() override { endRun(); }
    void CheckQL() override { endRun(); }
    void CheckQM() override { endRun(); }
    void CheckQK() override { endRun(); }
    void abortAktion() override { endRun(); }
    void unload() override {}

private:
    static void endRun()
    {
        if (CheckScheduler* s = CheckScheduler::instance())
            QTimer::singleShot(0, s->timermain(), qOverload<>(&QTimer::start));
    }
};

QColor bgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

frmmain::frmmain(Hooks hooks, QWidget* parent)
    // Topmost from the start: setting the flag later makes a new native window.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_hooks(std::move(hooks)), m_dde(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"))
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Center"));
    buildPorts();
    m_logic = std::make_unique<BarLogic>(m_ports);

    m_centre = std::make_unique<MessageCentre>(frmQuorMessage::Hooks{
        {},
        [this](const QString& tag, int button) { subBackMessage(tag, button); },
        [this] { m_poster->Play_Ton(); },
        {},
        BarPictures::picture(QStringLiteral("head"), QSize(px(240), px(240)))});
    m_sound = std::make_unique<SoundEffectPlayer>();
    m_poster = std::make_unique<NoticePoster>(NoticePoster::Hooks{
        [this] { return static_cast<NoticeWindow*>(m_centre.get()); },
        [this](const QString& key) { return m_pictures.pGetPicture(key); },
        [this] { m_cmdmessage->setEnabled(true); }, [] { return launcherGlobals().bSound; },
        m_sound.get(),
        []() -> QString { return appdir::programDir() + QStringLiteral("/bin/show.wav"); }});
    setCenterMessages(m_poster.get());

    for (const auto& [item, text] : BarLogic::items())
        m_dde.addItem(item, text);
    connect(&m_dde, &dde::DdeServer::executeRequested, this,
            [this](quint64, const QString& command) {
                m_logic->Form_LinkExecute(command);
                // Kept in their order until the start is done.
                if (m_loaded)
                    m_tmrexecute.start();
            });
    m_tmrexecute.setInterval(10);
    m_tmrexecute.setSingleShot(true);
    connect(&m_tmrexecute, &QTimer::timeout, this, [this] {
        // One command a tick, in the order they came.
        m_logic->Tmrexecute_Timer();
        if (m_logic->commandPending())
            m_tmrexecute.start();
    });

    m_timer1.setInterval(1);
    connect(&m_timer1, &QTimer::timeout, this, errors::guarded([this] { Timer1_Timer(); }));
    m_timer3.setInterval(20);
    m_timer3.setSingleShot(true);
    connect(&m_timer3, &QTimer::timeout, this, errors::guarded([this] {
        VELMORA_PROC(kModule, "Private Sub Timer3_Timer()");
        m_centre->subMoveForm();
    }));
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { commitData(); });
    buildControls();
}

frmmain::~frmmain()
{
    if (centerMessages() == m_poster.get())
        setCenterMessages(nullptr);
}

frmBrowser* frmmain::informationWindow() const
{
    return m_browser.data();
}

void frmmain::buildPorts()
{
    m_ports.startProgram = [](const QString& program, const QStringList& args, int* number,
                              QString* error) -> qint64 {
        const QFileInfo file(program);
        if (!file.isFile() || !file.isExecutable()) {
            *number = 53;
            *error = QStringLiteral("Datei nicht gefunden");
            return 0;
        }
        return process::tasks().start(program, args, QString(), error, number);
    };
    m_ports.isTaskActive = [](qint64 task) { return process::tasks().isTaskActive(task); };
    m_ports.hasPicture = [this](const QString& key) { return m_pictures.has(key); };
    m_ports.showInformationPage = [this](const QString& caption, const QString& path) {
        if (!m_browser)
            m_browser = new frmBrowser();
        m_browser->sCaption = caption;
        m_browser->StartingAddress = path;
        m_browser->startnavi();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_browser->move(screen->availableGeometry().center() - m_browser->rect().center());
        m_browser->show();
    };
    m_ports.showOptions = [this] { showOptions(false); };
    m_ports.showAbout = [this] {
        widgets::frmAbout about(this);
        about.exec();
    };
    // Boxes stand on their own: the bar is a frameless tool window.
    m_ports.critical = [this](const QString& text) {
        if (m_hooks.critical)
            m_hooks.critical(text);
        else
            QMessageBox::critical(nullptr, QApplication::applicationName(), text);
    };
    m_ports.plainBox = [this](const QString& text) {
        if (m_hooks.information)
            m_hooks.information(text);
        else
            QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok)
                .exec();
    };
    m_ports.warning = [this](const QString& text, const QString& title) {
        if (m_hooks.critical)
            m_hooks.critical(text);
        else
            QMessageBox::warning(nullptr, title, text);
    };
    m_ports.openDefaultBrowser = [](const QString& address) {
        return links::openExternalLink(address);
    };
    m_ports.setItem = [this](const QString& item, const QString& text) {
        m_dde.setItem(item, text);
    };
    m_ports.killAktion = [] { killAktion(); };
    m_ports.timermainOn = [this] {
        if (m_scheduler)
            m_scheduler->timermain()->start();
    };
    m_ports.showallartikel = [this](const QString& seller) {
        if (!m_sellers)
            return;
        struct Opener : LinkOpener
        {
            BarLogic* logic;
            void OpenLink(const QString& a, bool normal, bool fresh) override
            {
                logic->OpenLink(a, normal, fresh);
            }
        } opener;
        opener.logic = m_logic.get();
        m_sellers->showallartikel(seller, opener);
    };
    m_ports.saveCollinData = [this](const QString& seller) {
        if (m_sellers)
            m_sellers->saveCollinData(seller);
    };
    m_ports.startTikoraCopy = [this] {
        if (m_reminders)
            m_reminders->tmrTikora()->start();
    };
    m_ports.unloadBar = [this] { close(); };
    m_ports.removePending = [this](const QString& tag) { return m_poster->removePending(tag); };
    m_ports.disableMessageButton = [this] { m_cmdmessage->setEnabled(false); };
    m_ports.detachDeskBar = [this] {
        if (m_formAlign)
            m_formAlign->Detach();
    };
    m_ports.abortAktion = [this] {
        if (m_scheduler)
            m_scheduler->runs().abortAktion();
    };
    m_ports.setTimermainInterval = [this](int ms) {
        if (m_scheduler)
            m_scheduler->timermain()->setInterval(ms);
    };
    m_ports.postNotice = [this](const QString& text, long kind) {
        m_poster->AddCenterMessage(text, kind, QString(), QString());
    };
    m_ports.closeAndCompactDatabase = [this] {
        if (m_hooks.closeAndCompactDatabase)
            m_hooks.closeAndCompactDatabase();
    };
}

void frmmain::buildControls()
{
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
    // As the bar stores it: no menus, its own colours.
    m_sidebar->InitProperties();
    m_sidebar->setMenusMax(0);
    m_sidebar->setBackgroundcolor(0xF3F3F3);
    m_sidebar->setMenuForeColor(0x000000);
    connect(m_sidebar, &faltari::LaminoBar::MenuItemClick, this,
            [this](int menu, int item) { m_logic->LaminoBar1_MenuItemClick(menu, item); });

    m_picture1 = new QWidget(this);
    m_picture1->setAutoFillBackground(true);
    m_picture1->resize(width, px(615));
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
    m_sidebar->hide();
    bool firstHasTools = false;
    for (int menu = 1; menu <= 3; ++menu) {
        QList<MenuRecord> records;
        QString title;
        const bool any = m_logic->buildMenu(menu, records, title);
        if (menu == 1)
            firstHasTools = any;
        VELMORA_PROC("modGlobal", "Public Sub setLaminobar(Menumax As Long, Menutitel As String)");
        m_sidebar->setMenuCur(menu);
        m_sidebar->setMenusMax(menu);
        m_sidebar->setMenuCaption(title);
        for (const MenuRecord& r : records) {
            m_sidebar->setMenuItemsMax(r.item);
            m_sidebar->setMenuItemCur(r.item);
            m_sidebar->setMenuItemKey(r.chosenKey);
            m_sidebar->setMenuItemCaption(r.caption);
            m_sidebar->setMenuItemIcon(m_pictures.pGetPicture(r.shownKey));
        }
        m_sidebar->setMenuCur(1);
    }
    if (!firstHasTools)
        m_sidebar->setMenuCur(2);
    m_sidebar->show();
}

void frmmain::dockBar()
{
    if (!m_hooks.dock)
        return;
    if (!m_formAlign) {
        m_shell = std::make_unique<appbar::X11Shell>();
        m_system = std::make_unique<appbar::QtAppBarSystem>();
        appbar::X11Shell* shell = m_shell.get();
        m_system->setWorkAreaSource([shell] { return shell->workArea(); });
        m_barWindow = std::make_unique<appbar::WidgetBarWindow>(this, *m_system);
        m_formAlign = std::make_unique<appbar::FormAlign>(*m_shell, *m_system);
    }
    appbar::dockAsLauncherBar(*m_formAlign, m_barWindow.get());
}

bool frmmain::Form_Load()
{
    VELMORA_PROC(kModule, "Private Sub Form_Load()");
    bool loaded = false;
    errors::guard([&] {
        VELMORA_LINE;
        m_splash = new frmSplash();
        m_splash->show();
        QCoreApplication::processEvents();

        VELMORA_LINE;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        setGeometry(area.right() - px(1215) + 1, area.top(), px(1215), area.height());
        dockBar();
        m_times = 0;

        VELMORA_LINE;
        fillMenus();

        VELMORA_LINE;
        // On screen, and reachable by the tools, before the database opens,
        // whose key derivation takes its time; nothing on the bar answers a
        // click, and no command runs, until the start is done.
        if (!m_dde.listen())
            qWarning("DDE server: %s", qPrintable(m_dde.errorString()));
        show();
        paintNow();
        if (m_hooks.openDatabase && !m_hooks.openDatabase()) {
            hide();
            if (m_splash)
                m_splash->close();
            m_unloaded = true;
            return;
        }
        if (m_hooks.upgradeDatabase)
            m_hooks.upgradeDatabase();
        startChecks();

        VELMORA_LINE;
        if (m_splash)
            m_splash->close();
        m_scheduler->timermain()->start();
        m_timer1.start();
        m_loaded = true;
        if (m_logic->commandPending())
            m_tmrexecute.start();

        VELMORA_LINE;
        if (globals().sStandardUser.isEmpty()) {
            m_logic->ports().critical(
                QStringLiteral("Bitte geben Sie unter Optionen Ihren Ebaynamen ein.!"));
            if (m_hooks.showOptionsModal)
                showOptions(true);
        }
        VELMORA_LINE;
        clockSyncAtStart([this] { checkEbayTime(); });
        m_bFirst = true;
        loaded = true;
    });
    return loaded;
}

void frmmain::paintNow()
{
    // The window system maps the window in its own time; a bounded wait, input held back.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
}

// The check window, the scheduler and the reminders work on the one open connection.
void frmmain::startChecks()
{
    db::Database* db = db::sharedConnection();
    static NoCheckRuns noRuns;
    CheckRuns* runs = m_hooks.runs;
    if (!runs && db) {
        m_sellers = std::make_unique<SellerWatch>(*db);
        CheckWindow::Hooks h;
        h.criticalBox = [this](const QString& t) { m_logic->ports().critical(t); };
        h.informationBox = [this](const QString& t) {
            if (m_hooks.information)
                m_hooks.information(t);
            else
                QMessageBox::information(nullptr, QApplication::applicationName(), t);
        };
        h.clockRefused = h.criticalBox;
        m_checks = std::make_unique<CheckWindow>(*db, *m_sellers, h);
        runs = m_checks.get();
    }
    m_scheduler = std::make_unique<CheckScheduler>(runs ? *runs : noRuns);
    m_scheduler->setCloseBar([this] { close(); });
    if (db) {
        ReminderTimers::Hooks r;
        r.openLink = [this](const QString& a, bool normal, bool fresh) {
            m_logic->OpenLink(a, normal, fresh);
        };
        r.menuItemClick = [this](int m, int i) { m_logic->LaminoBar1_MenuItemClick(m, i); };
        m_reminders = std::make_unique<ReminderTimers>(db, r);
    }
}

void frmmain::checkEbayTime()
{
    if (m_hooks.checkEbayTime)
        m_hooks.checkEbayTime();
    else if (m_checks)
        m_checks->CheckebayTime();
}

void frmmain::showOptions(bool modal)
{
    frmOptions::Hooks h;
    h.critical = [this](const QString& t) { m_logic->ports().critical(t); };
    h.askYesNo = [this](const QString& t) {
        return QMessageBox::question(nullptr, QApplication::applicationName(), t) ==
               QMessageBox::Yes;
    };
    h.database = [] { return db::sharedConnection(); };
    h.rereadSettings = [] { fnGetPfadeFaktorFromINI(); };
    h.checkEbayTime = [this] { checkEbayTime(); };
    h.showCheckLog = [this] {
        frmHistorie log(this);
        log.init();
        log.exec();
    };
    if (modal) {
        frmOptions options(h, this);
        options.exec();
        return;
    }
    if (!m_options) {
        m_options = new frmOptions(h);
        m_options->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_options->show();
    m_options->raise();
}

void frmmain::Timer1_Timer()
{
    VELMORA_PROC(kModule, "Private Sub Timer1_Timer()");
    dockBar();
    if (++m_times < 10)
        return;
    m_timer1.stop();
    if (!m_bFirst)
        return;
    // Without a tray the bar would have no way back: it stays.
    if (launcherGlobals().bMini)
        cmdHide_Click();
    if (launcherGlobals().sToolTikora != QLatin1String("no") && m_logic->ports().startTikoraCopy)
        m_logic->ports().startTikoraCopy();
    m_bFirst = false;
}

bool frmmain::trayAvailable() const
{
    return m_hooks.trayAvailable ? m_hooks.trayAvailable()
                                 : QSystemTrayIcon::isSystemTrayAvailable();
}

void frmmain::cmdHide_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdHide_Click()");
    if (!trayAvailable()) {
        qInfo("no system tray: the bar stays on screen");
        return;
    }
    m_tray->show();
    if (m_formAlign)
        m_formAlign->Detach();
    hide();
    m_centre->subMoveForm();
}

void frmmain::restoreFromTray()
{
    VELMORA_PROC(kModule, "Private Sub Form_MouseMove(Button As Integer, Shift As Integer, X As "
                          "Single, Y As Single)");
    m_times = 0;
    m_timer1.start();
    show();
    m_tray->hide();
    m_timer3.start();
}

void frmmain::bringForward()
{
    if (!m_loaded)
        return;
    if (!isVisible()) {
        restoreFromTray();
        return;
    }
    raise();
    activateWindow();
}

void frmmain::cmdmessage_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdmessage_Click()");
    m_poster->showMessageBox();
}

void frmmain::subBackMessage(const QString& tag, int button)
{
    m_logic->subBackMessage(tag, button);
}

void frmmain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    errors::guard([this] {
        VELMORA_PROC(kModule, "Private Sub Form_Resize()");
        const int sidebarHeight =
            std::max(0, height() - m_picture1->height() - m_picture2->height());
        m_sidebar->setGeometry(0, px(1440), width(), sidebarHeight);
        m_picture1->move(0, sidebarHeight + px(20) + m_picture2->height());
    });
}

void frmmain::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || !m_loaded) {
        event->accept();
        unload();
        return;
    }
    switch (m_logic->Form_QueryUnload()) {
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

void frmmain::commitData()
{
    // A logout is never refused: the due times and the database are saved and
    // the session may end; running tools end with it.
    if (m_unloaded || !m_loaded)
        return;
    if (launcherGlobals().bAktion && m_scheduler)
        m_scheduler->runs().abortAktion();
    launcherGlobals().bAktion = false;
    BarPorts& ports = m_logic->ports();
    const auto keep = ports.isTaskActive;
    ports.isTaskActive = [](qint64) { return false; };
    m_logic->Form_QueryUnload();
    ports.isTaskActive = keep;
    unload();
}

void frmmain::unload()
{
    if (m_unloaded && !m_loaded)
        return;
    m_loaded = false;
    m_unloaded = true;
    m_tray->hide();
    if (m_scheduler)
        m_scheduler->timermain()->stop();
    m_timer1.stop();
    m_dde.close();
    // Every other window of the program goes too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    if (m_formAlign)
        m_formAlign->Detach();
    emit unloaded();
}

} // namespace velmora::launcher
