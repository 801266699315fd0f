/*
 * Takes a start from the instance check to a loaded bar and provides the notice page and the
 * database open as separate functions. Main asks the instance object first, may then hand over to
 * the updater, and otherwise fills the tool inventory before the notice and the bar load. Outside
 * effects go through StartupPorts, while settings and flags land in the launcher and shared
 * globals. InitDB is not part of Main's sequence and has an order of its own: settings reader
 * first, then the open.
 */
#include "launcher/startup/modGlobal.h"

#include "common/data/Globals.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modSettingManager.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/settings/ToolInventory.h"
#include "launcher/settings/UpdaterCall.h"
#include "launcher/settings/modini.h"
#include "launcher/startup/StartupPorts.h"
#include "platform/appdir/AppDir.h"
#include "platform/instance/SingleInstance.h"

#include <QtDebug>

namespace velmora::launcher {

using namespace data;

StartResult Main(const QStringList& arguments, StartupPorts& ports,
                 instance::SingleInstance& instance)
{
    VELMORA_PROC("modGlobal", "Sub Main()");
    // A return inside the lambda leaves only the guarded block, so the outcome travels out through
    // this variable.
    StartResult result = StartResult::Started;
    errors::guard([&] {
        VELMORA_LINE;
        switch (instance.check()) {
        case instance::SingleInstance::Check::AlreadyRunning:
            // The running bar may sit in a tray the desktop does not show.
            instance.tellRunning(QStringLiteral("show"), 1000);
            ports.critical(QStringLiteral("Anwendung ist bereits gestartet!"));
            result = StartResult::Refused;
            return;
        case instance::SingleInstance::Check::Unavailable:
            // Nothing tells of another instance; start as the only one.
            qWarning("single-instance check unavailable: %s",
                     qUtf8Printable(instance.errorString()));
            break;
        case instance::SingleInstance::Check::First:
            break;
        }

        VELMORA_LINE;
        LauncherGlobals& g = launcherGlobals();
        g.sUpdate = support::GetSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"),
                                    QStringLiteral("1"))
                        .toString();
        // The arguments must join to exactly "-update" to skip the updater: a restart with that
        // one argument goes on to the bar, while "-update x" or no argument hands over again.
        if (g.sUpdate == QLatin1String("1") &&
            arguments.join(QLatin1Char(' ')) != QLatin1String("-update")) {
            VELMORA_LINE;
            QString error;
            if (ports.startProgram(updaterProgram(), updaterRequest(), QString(), &error)) {
                result = StartResult::HandedToUpdater;
                return;
            }
            // Without the updater the program starts as after an update.
            qWarning("Renuvik could not be started (%s); Velmora starts without the update",
                     qUtf8Printable(error));
        }

        VELMORA_LINE;
        readToolInventory();
        VELMORA_LINE;
        // The page is modal, so the bar loads only after the user has closed it.
        check_Hinweis(ports);
        VELMORA_LINE;
        // The bar's load handles its own failures; nothing more to do here.
        errors::ignoringErrors([&] { ports.loadBar(); });
        // The connection outlasts this call, so the object behind ports must live as long as the
        // instance can emit.
        StartupPorts* forward = &ports;
        QObject::connect(&instance, &instance::SingleInstance::anotherStart, &instance,
                         [forward](const QString&) { forward->bringForward(); });
    });
    return result;
}

void check_Hinweis(StartupPorts& ports)
{
    VELMORA_PROC("modini", "Public Sub check_Hinweis()");
    errors::guard([&] {
        const QString ini = suite::configFile();
        const QString page = suite::readText(ini, QStringLiteral("Main"), QStringLiteral("Hinweis"),
                                             QStringLiteral("no"));
        // "no" is both the default for an absent key and the mark left after showing.
        if (page == QLatin1String("no"))
            return;
        VELMORA_LINE;
        ports.showInformationPage(QStringLiteral("Wichtiger Hinweis:"),
                                  appdir::programDir() + QStringLiteral("/Help/") + page);
        VELMORA_LINE;
        // Written after the page returns, so a program that ends while the page is open shows it
        // again next time.
        suite::INISetValue(ini, QStringLiteral("Main"), QStringLiteral("Hinweis"),
                           QStringLiteral("no"));
    });
}

bool InitDB()
{
    // The reader must be registered before the open, which reads the settings through it.
    db::setSettingsReader(&fnGetPfadeFaktorFromINI);
    const bool open = db::InitDB();
    globals().bDBFehler = db::databaseUnavailable();
    return open;
}

} // namespace velmora::launcher
