#pragma once

#include "launcher/bar/BarLogic.h"
#include "launcher/startup/modGlobal.h"
#include "platform/dde/DdeServer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace velmora::instance {
class SingleInstance;
}

namespace velmora::data {
class SellerWatch;
}

namespace velmora::launcher {

class CheckScheduler;
class CheckWindow;
class MessageCentre;
class NoticePoster;
class NoticeSound;
class ReminderTimers;
class StartupUi;
class frmOptions;
class frmmain;

// The running launcher: makes the bar's logic, its window, the DDE server, the
// message centre and, once the database is open, the checks, their scheduler
// and the reminders, and connects what each says to what the others do.
class LauncherApp : public QObject, private BarServices
{
    Q_OBJECT
public:
    // What the program around it gives; tests replace the database and the boxes.
    struct Hooks
    {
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
    // The running program's database.
    static Hooks programHooks();

    explicit LauncherApp(Hooks hooks = programHooks(), QObject* parent = nullptr);
    ~LauncherApp() override;

    // The program's start (Main) with its windows; the program ends when the
    // bar unloads. Started: the event loop may run.
    StartResult start(const QStringList& arguments, instance::SingleInstance& instance);

    // The bar's load, the second half of the start; false when the database
    // cannot be opened. The parts below exist from here on.
    bool load();
    // The session manager asks: save and let the session end.
    void commitData();

    frmmain& bar() { return *m_bar; }
    BarLogic& logic() { return *m_logic; }
    NoticePoster& poster() { return *m_poster; }
    MessageCentre& messageCentre() { return *m_centre; }
    dde::DdeServer& dde() { return *m_dde; }
    // The scheduler and the check window exist once the database is open.
    CheckScheduler& scheduler() { return *m_scheduler; }
    CheckWindow* checks() const { return m_checks.get(); }
    ReminderTimers* reminders() const { return m_reminders.get(); }

signals:
    void unloaded();

private:
    // BarServices
    qint64 startProgram(const QString& program, const QStringList& args, int* errorNumber,
                        QString* error) override;
    bool isTaskActive(qint64 task) override;
    bool hasPicture(const QString& key) override;
    bool openDefaultBrowser(const QString& address) override;
    bool removePending(const QString& tag) override;

    void build();
    void connectBar();
    void startChecks();
    void checkEbayTime();
    // Without a member name the start waits for one: modal, and the keyboard
    // in the name field.
    void showOptions(bool missingName);
    void critical(const QString& text);
    void information(const QString& text);
    void startTikoraCopy();
    void showallartikel(const QString& seller);
    void saveCollinData(const QString& seller);

    Hooks m_hooks;
    std::unique_ptr<BarLogic> m_logic;
    std::unique_ptr<frmmain> m_bar;
    std::unique_ptr<dde::DdeServer> m_dde;
    QTimer m_tmrexecute;
    std::unique_ptr<MessageCentre> m_centre;
    std::unique_ptr<NoticeSound> m_sound;
    std::unique_ptr<NoticePoster> m_poster;
    std::unique_ptr<data::SellerWatch> m_sellers;
    std::unique_ptr<CheckWindow> m_checks;
    std::unique_ptr<CheckScheduler> m_scheduler;
    std::unique_ptr<ReminderTimers> m_reminders;
    QPointer<frmOptions> m_options;
    std::unique_ptr<StartupUi> m_startUi;
};

} // namespace velmora::launcher
