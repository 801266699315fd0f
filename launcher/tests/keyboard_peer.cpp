// The launcher's notices, reminder windows and bar on a desk of a test's own:
// a temporary suite and database, a reminder row per request, the real windows.
#include "common/data/Globals.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/program/Program.h"
#include "common/widgets/chbox.h"
#include "controls/button/ZuvaroButtons.h"
#include "controls/sidebar/LaminoBar.h"
#include "launcher/app/LauncherApp.h"
#include "launcher/bar/frmmain.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/options/frmOptions.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/reminders/frmUhr.h"
#include "testsupport/FakeClock.h"
#include "testsupport/PeerMain.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

using namespace velmora;
using velmora::test::windowId;

namespace {

QString shown(const QWidget* w)
{
    return w && w->isVisible() ? windowId(w) : QStringLiteral("0");
}

QString pointText(QPoint p)
{
    return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

} // namespace

int main(int argc, char** argv)
{
    program::Program program(
        argc, argv, {.name = QStringLiteral("Velmora"), .memberName = &data::globals().sStandardUser});
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    db::Database database;
    QString error;
    if (!db::openSharedDatabase(database, suite.binDir() + QStringLiteral("/velmora.mdb"),
                                QStringLiteral("geheim-test"), &error)) {
        qCritical("no database: %s", qUtf8Printable(error));
        return 1;
    }
    data::globals().sStandardUser = QStringLiteral("hansi");

    launcher::MessageCentre centre({});

    // The bar, docked at the screen's right edge. Its watcher entry starts a
    // tool that runs already: the second start ends at once, without a word.
    std::unique_ptr<launcher::LauncherApp> launcherApp;
    QTemporaryDir runtime;
    const QString toolRuns = suite.binDir() + QStringLiteral("/toolruns");
    const auto bar = [&]() -> launcher::frmmain* {
        if (launcherApp)
            return &launcherApp->bar();
        // The bar serves the suite's one DDE service: kept to this program.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        launcher::LauncherGlobals& l = launcher::launcherGlobals();
        l.bTime = false;
        l.bMini = false;
        l.sToolLotrava = suite.writeFile(QStringLiteral("tools/Lotrava"),
                                         "#!/bin/sh\necho run >> '" + toolRuns.toUtf8() + "'\n");
        QFile::setPermissions(l.sToolLotrava,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        launcher::LauncherApp::Hooks h;
        h.showOptionsModal = false;
        h.openDatabase = [] { return true; };
        h.critical = [](const QString& text) { qWarning("box: %s", qUtf8Printable(text)); };
        h.information = h.critical;
        h.trayAvailable = [] { return false; };
        launcherApp = std::make_unique<launcher::LauncherApp>(h);
        if (!launcherApp->load())
            return nullptr;
        return &launcherApp->bar();
    };
    // The options with the program's own buttons; what their buttons did.
    QPointer<launcher::frmOptions> options;
    int logs = 0, clocks = 0, questions = 0, applied = 0;
    const std::map<QString, std::function<QWidget*()>> controls{
        {QStringLiteral("name"), [&] { return options->userList(); }},
        {QStringLiteral("server"), [&] { return options->proxyServer(); }},
        {QStringLiteral("port"), [&] { return options->proxyPort(); }},
        {QStringLiteral("proxybox"), [&] { return options->proxyBox(); }},
        {QStringLiteral("switch"), [&] { return options->rowSwitch(launcher::frmOptions::RowQR); }},
        {QStringLiteral("list"), [&] { return options->rowInterval(launcher::frmOptions::RowQR); }},
        {QStringLiteral("log"), [&] { return options->logButton(); }},
        {QStringLiteral("clock"), [&] { return options->clockButton(); }},
        {QStringLiteral("delete"), [&] { return options->deleteButton(); }},
    };
    const auto inBar = [&](QPoint inSidebar) {
        launcher::frmmain* b = bar();
        return pointText(b->sidebar()->mapTo(b, inSidebar));
    };
    launcher::ReminderTimers timers(&database, {.tikoraInstalled = [] { return true; }});

    const std::map<QString, test::PeerCommand> commands{
        // A notice with its own tag: the number it has in the window.
        {QStringLiteral("notice"),
         [&](const QStringList& args) {
             return QString::number(centre.funAddMessage(
                 QStringLiteral("Neue Bewertung von mitglied_") + args.value(0), QPixmap(),
                 args.value(0), true));
         }},
        {QStringLiteral("noticewindow"), [&](const QStringList&) { return shown(centre.window()); }},
        // An auction whose first reminder is due and whose window switch is on;
        // its later reminders are not due yet.
        {QStringLiteral("reminder"),
         [&](const QStringList&) {
             db::Statement st = database.prepare(QStringLiteral(
                 "insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, "
                 "Erinnerung1, Erinnerung2, Erinnerung3, FlagE1, FlagE2, FlagE3, Popup, Message) "
                 "values ('hansi', 'a', 'Bild', ?, ?, ?, ?, -1, -1, -1, -1, -1)"));
             st.bind(1, QStringLiteral("2005-11-20 21:00:00"))
                 .bind(2, QStringLiteral("2005-11-20 19:40:00"))
                 .bind(3, QStringLiteral("2005-11-20 20:30:00"))
                 .bind(4, QStringLiteral("2005-11-20 20:50:00"));
             st.exec();
             timers.tmrUhr2_Timer();
             return QString::number(timers.windows().size());
         }},
        // The next reminder of the same auction comes due: the open window comes forward.
        {QStringLiteral("later"),
         [&](const QStringList&) {
             clock.set(QDateTime(QDate(2005, 11, 20), QTime(20, 31)));
             timers.tmrUhr2_Timer();
             return QString::number(timers.windows().size());
         }},
        {QStringLiteral("bar"), [&](const QStringList&) { return shown(bar()); }},
        // Where the bar shows an entry of a menu ("entryat <menu> <entry>") or
        // the tab of a menu ("tabat <menu>"), in the bar.
        {QStringLiteral("entryat"),
         [&](const QStringList& args) {
             return inBar(bar()
                              ->sidebar()
                              ->itemView(args.value(0).toInt(), args.value(1).toInt())
                              .hitRect.center());
         }},
        {QStringLiteral("tabat"),
         [&](const QStringList& args) {
             return inBar(bar()->sidebar()->headerRect(args.value(0).toInt()).center());
         }},
        // The menu the bar shows, once it has slid into place.
        {QStringLiteral("menu"),
         [&](const QStringList&) {
             const faltari::LaminoBar* side = bar()->sidebar();
             return side->isAnimating() ? QStringLiteral("sliding")
                                        : QString::number(side->MenuCur());
         }},
        // How often the tool was started, each start ended.
        {QStringLiteral("toolruns"),
         [&](const QStringList&) {
             QFile runs(toolRuns);
             if (!runs.open(QIODevice::ReadOnly))
                 return QStringLiteral("0");
             return QString::number(runs.readAll().count('\n'));
         }},
        // The options window, opened anew, as from the bar's menu.
        {QStringLiteral("options"),
         [&](const QStringList&) {
             delete options;
             // The peer lives on once they close.
             QApplication::setQuitOnLastWindowClosed(false);
             controls::installZuvaroButtons();
             launcher::LauncherGlobals& l = launcher::launcherGlobals();
             for (QString* tool :
                  {&l.sToolRezumo, &l.sToolMorbeku, &l.sToolLotrava, &l.sToolKivento})
                 *tool = QStringLiteral("/suite/tool");
             // The first row's list takes the focus only while its check is on.
             l.bEnabledQR = true;
             l.lProxy = 1;
             l.sProxyServer = QStringLiteral("proxy.lan");
             l.sProxyPort = QStringLiteral("3128");
             data::globals().sPlattform = QStringLiteral("ebay.de");
             logs = clocks = questions = applied = 0;
             launcher::frmOptions::Hooks h;
             h.askYesNo = [&](const QString&) {
                 ++questions;
                 return false;
             };
             h.database = [&] { return &database; };
             options = new launcher::frmOptions(h);
             QObject::connect(options, &launcher::frmOptions::showCheckLog, [&] { ++logs; });
             QObject::connect(options, &launcher::frmOptions::checkEbayTime, [&] { ++clocks; });
             QObject::connect(options, &launcher::frmOptions::rereadSettings, [&] { ++applied; });
             options->show();
             options->raise();
             return windowId(options);
         }},
        // The focus to one of the options' controls; the name field comes empty.
        // Qt gives it the focus once it takes the window for active, which may
        // come after the window manager's answer: "focused" tells.
        {QStringLiteral("focus"),
         [&](const QStringList& args) {
             const auto c = controls.find(args.value(0));
             if (!options || c == controls.end())
                 return QStringLiteral("no such control");
             QWidget* control = c->second();
             if (control == options->userList())
                 options->userList()->setEditText(QString());
             control->setFocus();
             return QStringLiteral("asked");
         }},
        // The options' control that has Qt's keyboard focus, "-" if none has.
        {QStringLiteral("focused"),
         [&](const QStringList&) {
             const QWidget* f = QApplication::focusWidget();
             for (const auto& [name, control] : controls)
                 if (options && f == control())
                     return name;
             return QStringLiteral("-");
         }},
        // The member name the launcher holds.
        {QStringLiteral("member"),
         [&](const QStringList& args) {
             data::globals().sStandardUser = args.value(0);
             return data::globals().sStandardUser;
         }},
        // Open or closed, applied, the check log, clock synchronisations and
        // delete questions, the name field and the member name.
        {QStringLiteral("optionsdid"),
         [&](const QStringList&) {
             return QStringLiteral("%1 %2 %3 %4 %5 [%6] [%7]")
                 .arg(options && options->isVisible() ? QStringLiteral("open")
                                                      : QStringLiteral("closed"))
                 .arg(applied)
                 .arg(logs)
                 .arg(clocks)
                 .arg(questions)
                 .arg(options ? options->userList()->currentText() : QString())
                 .arg(data::globals().sStandardUser);
         }},
        {QStringLiteral("reminderwindow"),
         [&](const QStringList&) {
             return shown(timers.windows().isEmpty() ? nullptr : timers.windows().first());
         }},
    };
    const int code = test::runPeer(commands);
    delete options;
    return code;
}
