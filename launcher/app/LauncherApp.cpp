/*
 * Puts the launcher together and runs its start and its end. start() hands control to Main(),
 * whose request for the bar leads to load(): it builds and wires the objects, shows the bar, opens
 * the database through the hooks, starts the checks and then lets waiting commands run. The bar's
 * logic does little to the outside by itself; its signals and service calls are passed on here to
 * the object that does the work. The scheduler, the checks and the reminders come into being after
 * the database step, so handlers wired earlier test for them first.
 */
#include "launcher/app/LauncherApp.h"

#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/SellerWatch.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/links/OpenExternalLink.h"
#include "common/widgets/FormLook.h"
#include "launcher/bar/BarPictures.h"
#include "launcher/bar/frmmain.h"
#include "launcher/checklog/frmHistorie.h"
#include "launcher/checks/CheckWindow.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/SoundEffectPlayer.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/options/frmOptions.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "launcher/settings/modini.h"
#include "launcher/startup/StartupUi.h"
#include "platform/appdir/AppDir.h"
#include "platform/process/TaskTracker.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmmain";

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
    // Starts the scheduler's timer from the event loop, after the caller has returned, and not
    // inside the call that asked for the run. The timer is also the receiver, so the shot is
    // dropped if it is destroyed first. With no scheduler there is nothing to restart.
    static void endRun()
    {
        if (CheckScheduler* s = CheckScheduler::instance())
            QTimer::singleShot(0, s->timermain(), qOverload<>(&QTimer::start));
    }
};

} // namespace

LauncherApp::Hooks LauncherApp::programHooks()
{
    Hooks h;
    h.openDatabase = [] { return InitDB(); };
    // Dereferences the shared connection, so it must follow a successful openDatabase; load()
    // keeps that order.
    h.upgradeDatabase = [] { db::upgradeSchema(*db::sharedConnection()); };
    h.closeAndCompactDatabase = [] {
        // Compacting works on the file by its path, so the connection is closed first.
        db::CloseDB();
        db::DBCompact(globals().sDatabase, db::databasePassword(), 1.0f);
    };
    return h;
}

// Builds nothing yet: the bar and its helpers are made in load(), so a start that never asks for
// the bar creates none of them.
LauncherApp::LauncherApp(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
}

LauncherApp::~LauncherApp()
{
    // The registered pointer is global and would dangle once the members are destroyed. It is
    // cleared only while it still points to this poster, so one registered since then stays.
    if (m_poster && centerMessages() == m_poster.get())
        setCenterMessages(nullptr);
}

// The order follows the dependencies: the logic before the bar built on it, the bar before the
// message centre that captures its pointer, the sound player before the poster that is handed it.
void LauncherApp::build()
{
    m_logic = std::make_unique<BarLogic>(static_cast<BarServices&>(*this));
    m_bar =
        std::make_unique<frmmain>(*m_logic, frmmain::Options{m_hooks.dock, m_hooks.trayAvailable});
    m_dde = std::make_unique<dde::DdeServer>(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    // Beside the bar, not over it.
    m_centre = std::make_unique<MessageCentre>(frmQuorMessage::Hooks{
        [bar = m_bar.get()] { return bar->workArea(); },
        {},
        BarPictures::picture(QStringLiteral("head"), QSize(px(240), px(240)))});
    m_sound = std::make_unique<SoundEffectPlayer>();
    // These functions are called when a value is needed, so a change of bSound takes effect
    // without building the poster again.
    m_poster = std::make_unique<NoticePoster>(NoticePoster::Hooks{
        [this] { return static_cast<NoticeWindow*>(m_centre.get()); },
        [this](const QString& key) { return m_bar->pictures().pGetPicture(key); },
        [] { return launcherGlobals().bSound; }, m_sound.get(),
        []() -> QString { return appdir::programDir() + QStringLiteral("/bin/show.wav"); }});
    setCenterMessages(m_poster.get());
    connect(m_centre.get(), &MessageCentre::backMessage, m_logic.get(), &BarLogic::subBackMessage);
    connect(m_centre.get(), &MessageCentre::playTon, m_poster.get(), &NoticePoster::Play_Ton);
    connect(m_poster.get(), &NoticePoster::enableMessageButton, m_bar.get(),
            [bar = m_bar.get()] { bar->setMessageButtonEnabled(true); });

    // Added before load() calls listen(), so a tool that connects finds the items in place.
    for (const auto& [item, text] : BarLogic::items())
        m_dde->addItem(item, text);
    // The logic takes the command at once, but before the bar has loaded no timer is started for
    // it; load() does that at its end if commands are waiting.
    connect(m_dde.get(), &dde::DdeServer::executeRequested, this,
            [this](quint64, const QString& command) {
                m_logic->Form_LinkExecute(command);
                // Kept in their order until the start is done.
                if (m_bar->loaded())
                    m_tmrexecute.start();
            });
    m_tmrexecute.setInterval(10);
    // Armed again by hand while commands remain: three waiting commands take three ticks, and then
    // the timer rests.
    m_tmrexecute.setSingleShot(true);
    connect(&m_tmrexecute, &QTimer::timeout, this, [this] {
        // One command a tick, in the order they came.
        m_logic->Tmrexecute_Timer();
        if (m_logic->commandPending())
            m_tmrexecute.start();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { commitData(); });
    connectBar();
}

// What the bar's logic says, and who does it.
void LauncherApp::connectBar()
{
    // The connections are made in build(), before startChecks() has run, which is why the handlers
    // below test m_scheduler at the time of the signal.
    BarLogic* logic = m_logic.get();
    frmmain* bar = m_bar.get();
    connect(logic, &BarLogic::showInformationPage, bar, &frmmain::showInformationPage);
    connect(logic, &BarLogic::showOptions, this, [this] { showOptions(false); });
    connect(logic, &BarLogic::showAbout, bar, &frmmain::showAbout);
    // Boxes stand on their own: the bar is a frameless tool window.
    connect(logic, &BarLogic::critical, this, &LauncherApp::critical);
    connect(logic, &BarLogic::plainBox, this, [this](const QString& text) {
        if (m_hooks.information)
            m_hooks.information(text);
        else
            QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok)
                .exec();
    });
    connect(logic, &BarLogic::warning, this, [this](const QString& text, const QString& title) {
        // The hook takes the text alone; the title is used just for the box.
        if (m_hooks.critical)
            m_hooks.critical(text);
        else
            QMessageBox::warning(nullptr, title, text);
    });
    connect(logic, &BarLogic::setItem, m_dde.get(), &dde::DdeServer::setItem);
    connect(logic, &BarLogic::killAktion, this, [] { killAktion(); });
    connect(logic, &BarLogic::timermainOn, this, [this] {
        if (m_scheduler)
            m_scheduler->timermain()->start();
    });
    connect(logic, &BarLogic::startTikoraCopy, this, &LauncherApp::startTikoraCopy);
    connect(logic, &BarLogic::unloadBar, bar, &QWidget::close);
    connect(logic, &BarLogic::showallartikel, this, &LauncherApp::showallartikel);
    connect(logic, &BarLogic::saveCollinData, this, &LauncherApp::saveCollinData);
    connect(logic, &BarLogic::disableMessageButton, bar,
            [bar] { bar->setMessageButtonEnabled(false); });
    connect(logic, &BarLogic::detachDeskBar, bar, &frmmain::detachDeskBar);
    connect(logic, &BarLogic::abortAktion, this, [this] {
        if (m_scheduler)
            m_scheduler->runs().abortAktion();
    });
    connect(logic, &BarLogic::setTimermainInterval, this, [this](int ms) {
        if (m_scheduler)
            m_scheduler->timermain()->setInterval(ms);
    });
    connect(logic, &BarLogic::postNotice, this, [this](const QString& text, long kind) {
        m_poster->AddCenterMessage(text, kind, QString(), QString());
    });
    connect(logic, &BarLogic::closeAndCompactDatabase, this, [this] {
        if (m_hooks.closeAndCompactDatabase)
            m_hooks.closeAndCompactDatabase();
    });

    connect(bar, &frmmain::messageButtonClicked, this, [this] { m_poster->showMessageBox(); });
    connect(bar, &frmmain::moveMessageCentre, this, [this] { m_centre->subMoveForm(); });
    connect(bar, &frmmain::startSettled, this, [this] {
        // Any value but "no" starts the copy, an empty one included.
        if (launcherGlobals().sToolTikora != QLatin1String("no"))
            startTikoraCopy();
    });
    // Stops the timer before the bar goes, so no new check falls due while it unloads, and closes
    // the server so that tools can send no more commands.
    connect(bar, &frmmain::unloading, this, [this] {
        if (m_scheduler)
            m_scheduler->timermain()->stop();
        m_dde->close();
    });
    connect(bar, &frmmain::unloaded, this, &LauncherApp::unloaded);
}

StartResult LauncherApp::start(const QStringList& arguments, instance::SingleInstance& instance)
{
    m_startUi = std::make_unique<StartupUi>();
    connect(m_startUi.get(), &StartupUi::barRequested, this, [this] {
        // Queued, so that the bar's unloading finishes before the program quits. The shot below
        // serves a failed load in the same way: quit() has no effect before the event loop runs.
        connect(this, &LauncherApp::unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // Without its database the launcher ends: the message was shown.
        if (!load())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    connect(m_startUi.get(), &StartupUi::bringForwardRequested, this, [this] {
        if (m_bar)
            m_bar->bringForward();
    });
    return Main(arguments, *m_startUi, instance);
}

// Gives true only when the last step was reached; a database that does not open leaves it false.
bool LauncherApp::load()
{
    if (!m_logic)
        build();
    VELMORA_PROC(kModule, "Private Sub Form_Load()");
    bool loaded = false;
    errors::guard([&] {
        VELMORA_LINE;
        m_bar->beginLoad();

        VELMORA_LINE;
        // On screen, and reachable by the tools, before the database opens,
        // whose key derivation takes its time; nothing on the bar answers a
        // click, and no command runs, until the start is done.
        if (!m_dde->listen())
            qWarning("DDE server: %s", qPrintable(m_dde->errorString()));
        m_bar->showNow();
        if (m_hooks.openDatabase && !m_hooks.openDatabase()) {
            m_bar->loadFailed();
            return;
        }
        // Comes before startChecks(), so that the checks and reminders meet the upgraded tables.
        if (m_hooks.upgradeDatabase)
            m_hooks.upgradeDatabase();
        startChecks();

        VELMORA_LINE;
        m_scheduler->timermain()->start();
        m_bar->loadDone();
        // Commands that arrived before loadDone() armed no timer of their own, so it is armed for
        // them here.
        if (m_logic->commandPending())
            m_tmrexecute.start();

        VELMORA_LINE;
        // The message comes in any case, the dialog only if the hook allows it. The dialog is
        // modal, so the clock check below waits until it is closed.
        if (globals().sStandardUser.isEmpty()) {
            critical(QStringLiteral("Bitte geben Sie unter Optionen Ihren Ebaynamen ein.!"));
            if (m_hooks.showOptionsModal)
                showOptions(true);
        }
        VELMORA_LINE;
        clockSyncAtStart([this] { checkEbayTime(); });
        m_bar->settle();
        loaded = true;
    });
    return loaded;
}

// The check window, the scheduler and the reminders work on the one open connection.
void LauncherApp::startChecks()
{
    db::Database* db = db::sharedConnection();
    // Static, because the scheduler is given a reference to it. With no connection it takes the
    // check window's place, so there is a scheduler either way.
    static NoCheckRuns noRuns;
    CheckRuns* runs = nullptr;
    if (db) {
        // Made before the check window, which is given a reference to it.
        m_sellers = std::make_unique<SellerWatch>(*db);
        m_checks = std::make_unique<CheckWindow>(*db, *m_sellers);
        connect(m_checks.get(), &CheckWindow::criticalBox, this, &LauncherApp::critical);
        connect(m_checks.get(), &CheckWindow::informationBox, this, &LauncherApp::information);
        connect(m_checks.get(), &CheckWindow::clockRefused, this, &LauncherApp::critical);
        runs = m_checks.get();
    }
    m_scheduler = std::make_unique<CheckScheduler>(runs ? *runs : noRuns);
    connect(m_scheduler.get(), &CheckScheduler::closeBar, m_bar.get(), &QWidget::close);
    if (db) {
        m_reminders = std::make_unique<ReminderTimers>(db);
        connect(m_reminders.get(), &ReminderTimers::openLink, m_logic.get(), &BarLogic::OpenLink);
        connect(m_reminders.get(), &ReminderTimers::menuItemClick, m_logic.get(),
                &BarLogic::LaminoBar1_MenuItemClick);
    }
}

void LauncherApp::commitData()
{
    // A logout is never refused: the due times and the database are saved and
    // the session may end; running tools end with it.
    if (!m_bar || !m_bar->loaded())
        return;
    // bAktion tells whether a run is under way, so it is read for the abort before it is cleared.
    // Clearing it before Form_QueryUnload() means the logic finds no run in progress.
    if (launcherGlobals().bAktion && m_scheduler)
        m_scheduler->runs().abortAktion();
    launcherGlobals().bAktion = false;
    m_logic->Form_QueryUnload(true);
    m_bar->unload();
}

void LauncherApp::checkEbayTime()
{
    if (m_checks)
        m_checks->CheckebayTime();
}

// Has two ways: for a missing name a modal dialog that lives for this call, otherwise one modeless
// window that a second request raises instead of doubling.
void LauncherApp::showOptions(bool missingName)
{
    frmOptions::Hooks h;
    h.askYesNo = &frmOptions::questionBox;
    h.database = [] { return db::sharedConnection(); };
    const auto connectOptions = [this](frmOptions* options) {
        connect(options, &frmOptions::critical, this, &LauncherApp::critical);
        connect(options, &frmOptions::rereadSettings, this, [] { fnGetPfadeFaktorFromINI(); });
        connect(options, &frmOptions::checkEbayTime, this, &LauncherApp::checkEbayTime);
        connect(options, &frmOptions::showCheckLog, this, [this] {
            frmHistorie log(m_bar.get());
            log.init();
            log.exec();
        });
    };
    if (missingName) {
        frmOptions options(h, m_bar.get());
        connectOptions(&options);
        options.askForMemberName();
        options.exec();
        return;
    }
    if (!m_options) {
        m_options = new frmOptions(h);
        // Closing deletes the window, so m_options has to become null by then, or the next call
        // would use a deleted object.
        m_options->setAttribute(Qt::WA_DeleteOnClose);
        connectOptions(m_options);
    }
    m_options->show();
    m_options->raise();
}

void LauncherApp::critical(const QString& text)
{
    if (m_hooks.critical)
        m_hooks.critical(text);
    else
        QMessageBox::critical(nullptr, QApplication::applicationName(), text);
}

void LauncherApp::information(const QString& text)
{
    if (m_hooks.information)
        m_hooks.information(text);
    else
        QMessageBox::information(nullptr, QApplication::applicationName(), text);
}

void LauncherApp::startTikoraCopy()
{
    // Without a database there are no reminders, and the request is dropped.
    if (m_reminders)
        m_reminders->tmrTikora()->start();
}

void LauncherApp::showallartikel(const QString& seller)
{
    if (!m_sellers)
        return;
    // Passes the links on to the bar's logic. It lives on the stack, so showallartikel() may use
    // it during the call but must not keep it.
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
}

void LauncherApp::saveCollinData(const QString& seller)
{
    if (m_sellers)
        m_sellers->saveCollinData(seller);
}

// Returns the task number that isTaskActive() takes. A missing file, a folder and a file that is
// not executable all give 0 with error 53. The program must be given as a path, since a bare name
// is looked for in the current directory and not along PATH; both error pointers must be valid.
qint64 LauncherApp::startProgram(const QString& program, const QStringList& args, int* errorNumber,
                                 QString* error)
{
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        *errorNumber = 53;
        *error = QStringLiteral("Datei nicht gefunden");
        return 0;
    }
    return process::tasks().start(program, args, QString(), error, errorNumber);
}

bool LauncherApp::isTaskActive(qint64 task)
{
    return process::tasks().isTaskActive(task);
}

bool LauncherApp::hasPicture(const QString& key)
{
    // Needs the bar, so it may be called only after build().
    return m_bar->pictures().has(key);
}

bool LauncherApp::openDefaultBrowser(const QString& address)
{
    return links::openExternalLink(address);
}

bool LauncherApp::removePending(const QString& tag)
{
    return m_poster->removePending(tag);
}

} // namespace velmora::launcher
