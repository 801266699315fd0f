#pragma once

#include "launcher/bar/BarLogic.h"
#include "launcher/bar/BarPictures.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace velmora::appbar {
class AppBarRegistry;
class FormAlign;
class WidgetBarWindow;
class QtAppBarSystem;
class X11Shell;
} // namespace velmora::appbar

namespace faltari {
class LaminoBar;
}

namespace velmora::launcher {

class frmSplash;
class frmBrowser;

// The launcher's bar at the right screen edge: logo, tool menus, the three small
// buttons and the tray icon. It shows what its logic builds and says, and hands
// the user's clicks on; LauncherApp puts it together with the rest.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool dock = true; // tests keep the desk bar away
        // Whether the desktop shows tray icons; empty asks the system.
        std::function<bool()> trayAvailable;
    };

    frmmain(BarLogic& logic, Options options, QWidget* parent = nullptr);
    ~frmmain() override;

    // The start, step by step: the splash, then the bar at the screen edge
    // with its menus; shown and painted; then either failed (no database) or
    // done, when it answers clicks; then settled once the start's questions
    // are answered, so that its first ticks may take it to the tray.
    void beginLoad();
    void showNow();
    void loadFailed();
    void loadDone();
    void settle();
    bool loaded() const { return m_loaded; }

    faltari::LaminoBar* sidebar() const { return m_sidebar; }
    QWidget* messageButton() const { return m_cmdmessage; }
    QWidget* hideButton() const { return m_cmdhide; }
    QWidget* closeButton() const { return m_cmdclose; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    frmBrowser* informationWindow() const;
    BarPictures& pictures() { return m_pictures; }

    void cmdHide_Click();
    void restoreFromTray();
    // A later start of the program: the bar comes forward, out of the tray if need be.
    void bringForward();
    void cmdmessage_Click();
    void Timer1_Timer();
    // The message centre places itself anew.
    void Timer3_Timer();
    // Goes without asking: the close was agreed, or the session ends.
    void unload();

    // What the logic asks of the window.
    void showInformationPage(const QString& caption, const QString& path);
    void showAbout();
    void setMessageButtonEnabled(bool enabled);
    void detachDeskBar();
    // The work area the bar leaves: the message centre stands in it.
    QRect workArea() const;

signals:
    void messageButtonClicked();
    // The bar went to the tray or came back: the message centre follows the work area.
    void moveMessageCentre();
    // The start's ten ticks are over, after going to the tray if the user wants that.
    void startSettled();
    // The bar goes; the checks and the DDE server stop before the other windows close.
    void unloading();
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void fillMenus();
    void dockBar();
    void paintNow();
    bool trayAvailable() const;

    BarLogic& m_logic;
    Options m_options;
    BarPictures m_pictures;

    std::unique_ptr<appbar::X11Shell> m_desktop;
    std::unique_ptr<appbar::AppBarRegistry> m_shell;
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
    QPointer<frmBrowser> m_browser;

    QTimer m_timer1;
    QTimer m_timer3;
    int m_times = 0;
    bool m_bFirst = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace velmora::launcher
