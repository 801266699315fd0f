#pragma once

#include "launcher/bar/BarLogic.h"
#include "launcher/bar/BarPictures.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "platform/dde/DdeServer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QSystemTrayIcon;

namespace velmora::appbar {
class FormAlign;
class WidgetBarWindow;
class QtAppBarSystem;
class X11Shell;
} // namespace velmora::appbar

namespace faltari {
class LaminoBar;
}

namespace velmora::data {
class SellerWatch;
}

namespace velmora::launcher {

class CheckWindow;
class ReminderTimers;
class frmOptions;
class frmSplash;
class frmBrowser;

// The launcher's bar at the right screen edge: logo, tool menus, the three small
// buttons, the tray icon, the suite's DDE server and the timers of the checks.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        CheckRuns* runs = nullptr;             // the hidden check window
        std::function<void()> checkEbayTime;   // clock synchronisation
        std::function<bool()> openDatabase;    // InitDB
        std::function<void()> upgradeDatabase; // DBUpgrade
        std::function<void()> closeAndCompactDatabase;
        std::function<void(const QString&)> critical;
        std::function<void(const QString&)> information;
        bool dock = true; // tests keep the desk bar away
        bool showOptionsModal = true;
        // Whether the desktop shows tray icons; empty asks the system.
        std::function<bool()> trayAvailable;
    };

    explicit frmmain(Hooks hooks, QWidget* parent = nullptr);
    ~frmmain() override;

    // The second half of the start; false when the database cannot be opened.
    bool Form_Load();

    BarLogic& logic() { return *m_logic; }
    NoticePoster& poster() { return *m_poster; }
    MessageCentre& messageCentre() { return *m_centre; }
    // The scheduler and its check window exist once the database is open.
    CheckScheduler& scheduler() { return *m_scheduler; }
    CheckWindow* checks() const { return m_checks.get(); }
    ReminderTimers* reminders() const { return m_reminders.get(); }
    dde::DdeServer& dde() { return m_dde; }
    faltari::LaminoBar* sidebar() const { return m_sidebar; }
    QWidget* messageButton() const { return m_cmdmessage; }
    QWidget* hideButton() const { return m_cmdhide; }
    QWidget* closeButton() const { return m_cmdclose; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    frmBrowser* informationWindow() const;
    BarPictures& pictures() { return m_pictures; }
    // The outside effects the logic uses; tests replace some of them.
    BarPorts& ports() { return m_logic->ports(); }

    void cmdHide_Click();
    void restoreFromTray();
    // A later start of the program: the bar comes forward, out of the tray if need be.
    void bringForward();
    void cmdmessage_Click();
    void Timer1_Timer();
    void subBackMessage(const QString& tag, int button);
    // The session manager asks: save and let the session end.
    void commitData();

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildPorts();
    void fillMenus();
    void dockBar();
    void unload();
    void startChecks();
    void paintNow();
    void checkEbayTime();
    void showOptions(bool modal);
    bool trayAvailable() const;

    Hooks m_hooks;
    BarPictures m_pictures;
    BarPorts m_ports;
    std::unique_ptr<BarLogic> m_logic;
    dde::DdeServer m_dde;
    std::unique_ptr<MessageCentre> m_centre;
    std::unique_ptr<NoticePoster> m_poster;
    std::unique_ptr<NoticeSound> m_sound;
    std::unique_ptr<data::SellerWatch> m_sellers;
    std::unique_ptr<CheckWindow> m_checks;
    std::unique_ptr<CheckScheduler> m_scheduler;
    std::unique_ptr<ReminderTimers> m_reminders;

    std::unique_ptr<appbar::X11Shell> m_shell;
    std::unique_ptr<appbar::QtAppBarSystem> m_system;
    std::unique_ptr<appbar::WidgetBarWindow> m_barWindow;
    std::unique_ptr<appbar::FormAlign> m_formAlign;

    QWidget* m_picture2 = nullptr;
    faltari::LaminoBar* m_sidebar = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_cmdhide = nullptr;
    QWidget* m_cmdmessage = nullptr;
    QWidget* m_cmdclose = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<frmSplash> m_splash;
    QPointer<frmOptions> m_options;
    QPointer<frmBrowser> m_browser;

    QTimer m_timer1;
    QTimer m_timer3;
    QTimer m_tmrexecute;
    int m_times = 0;
    bool m_bFirst = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace velmora::launcher
