/*
 * Loads the launcher's settings into the shared globals and turns an interval index into the next
 * due time. The load runs from top to bottom and later steps build on earlier ones: the site
 * domain must be known before it goes into the links, and the check switches must be read before
 * missing tools turn them off. The scheduler works with the resulting switches and due times and
 * calls setTimerproof to move a due time on.
 */
#include "launcher/settings/modini.h"

#include "common/data/CategoryFile.h"
#include "common/data/Globals.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/IniValues.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"
#include "launcher/globals/LauncherGlobals.h"
#include "platform/Clock.h"

namespace velmora::launcher {

using namespace data;

void fnGetPfadeFaktorFromINI()
{
    VELMORA_PROC("modini", "Public Function fnGetPfadeFaktorFromINI()");
    using namespace suite;
    Globals& g = globals();
    LauncherGlobals& l = launcherGlobals();
    const QString ini = configFile();
    // Serves as the fallback for the due times, so a check without a stored time is due at once.
    const QDateTime now = Clock::instance().now();
    const auto text = [&](const char* section, const char* key, const QString& def) {
        return readText(ini, QString::fromLatin1(section), QString::fromLatin1(key), def);
    };
    const auto whole = [&](const char* section, const char* key, const char* def) {
        return readLong(ini, QString::fromLatin1(section), QString::fromLatin1(key),
                        QString::fromLatin1(def));
    };
    const auto flag = [&](const char* section, const char* key, const char* def) {
        return readBool(ini, QString::fromLatin1(section), QString::fromLatin1(key),
                        QString::fromLatin1(def));
    };
    const auto date = [&](const char* key) {
        return readDate(ini, QStringLiteral("Timer"), QString::fromLatin1(key), now);
    };

    AddressTemplates templates = buildAddressTemplates();
    // Provisional: both links are set again below, once the site domain is in the templates. If a
    // value in between fails to convert, these stay.
    g.sLinkArtikel = templates.sURLArtikel;
    g.sLinkVerkaeufer = templates.sURLVerkaeufer;

    VELMORA_LINE;
    g.sDatabase = text("Main", "Database", QString());
    g.sStandardUser = text("User", "Username", QString());
    // The four intervals are indexes for setTimerproof, not minutes; the default 0 means 15
    // minutes.
    l.lTimerQM = whole("Timer", "Morbeku", "0");
    l.lTimerQK = whole("Timer", "Seller", "0");
    l.lTimerQR = whole("Timer", "Bewertung", "0");
    l.lTimerQL = whole("Timer", "Watcher", "0");
    l.dTimeQM = date("Morbekutime");
    l.dTimeQK = date("Sellertime");
    l.dTimeQR = date("Bewertungtime");
    l.dTimeQL = date("Watchertime");
    l.bEnabledQM = flag("Timer", "Morbekuenabled", "False");
    l.bEnabledQK = flag("Timer", "Sellerenabled", "False");
    l.bEnabledQR = flag("Timer", "Bewertungenabled", "False");
    l.bEnabledQL = flag("Timer", "Watcherenabled", "False");
    l.bSound = flag("Main", "Sound", "True");
    l.bTime = flag("Main", "Time", "True");
    g.bCheckInet = flag("Main", "checkInet", "True");
    support::setCheckInet(g.bCheckInet);
    l.bSurfano = flag("Main", "Surfano", "True");
    g.StandardE1 = whole("Tikora", "StandardE1", "0");
    g.StandardE2 = whole("Tikora", "StandardE2", "1");
    g.StandardE3 = whole("Tikora", "StandardE3", "2");
    g.FlagE1 = flag("Tikora", "FlagE1", "True");
    g.FlagE2 = flag("Tikora", "FlagE2", "False");
    g.FlagE3 = flag("Tikora", "FlagE3", "False");
    g.Popup = flag("Tikora", "Popup", "True");

    VELMORA_LINE;
    g.sPlattform = text("Main", "Plattform", germanSiteDomain());
    // Depends on the platform read just before, so the two lines must keep their order.
    g.sKategorieSpalte = categoryNameColumn(g.sPlattform);

    VELMORA_LINE;
    g.Message = flag("Tikora", "Message", "True");
    // The proxy values come from the registry, not from config.ini. They are read as text, and
    // iniLong turns the first into a number.
    const auto proxy = [](const char* value, const QVariant& def) {
        return support::GetSet(QString(), QStringLiteral("PROXY"), QString::fromLatin1(value), def)
            .toString();
    };
    l.lProxy = iniLong(proxy("Proxy", QStringLiteral("0")));
    l.sProxyServer = proxy("Server", QString());
    l.sProxyPort = proxy("Port", QString());

    VELMORA_LINE;
    // Changes only the local templates, so both links must be copied to the globals again
    // afterwards.
    applySiteDomain(templates, g.sPlattform);
    g.sLinkArtikel = templates.sURLArtikel;
    g.sLinkVerkaeufer = templates.sURLVerkaeufer;

    VELMORA_LINE;
    l.bMini = flag("Main", "Mini", "True");

    // A check needs its tool's data; the stored switch stays as it is.
    const QString no = QStringLiteral("no");
    // Only the exact text "no" switches a check off. An empty tool value would leave the switch as
    // read, so readToolInventory has to run before this point.
    if (l.sToolRezumo == no)
        l.bEnabledQR = false;
    if (l.sToolKivento == no)
        l.bEnabledQK = false;
    if (l.sToolMorbeku == no)
        l.bEnabledQM = false;
    if (l.sToolLotrava == no)
        l.bEnabledQL = false;

    g.bDBFehler = db::databaseUnavailable();
}

// The argument is an index into the cases below: 4 selects 300 minutes, so a call at 10:00 returns
// 15:00 the same day.
QDateTime setTimerproof(qint32 flag)
{
    VELMORA_PROC("modini", "Public Function setTimerproof(flag As Long) As Date");
    qint64 minutes = 60;
    switch (flag) {
    case -1:
        minutes = 60;
        break;
    case 0:
        minutes = 15;
        break;
    case 1:
        minutes = 30;
        break;
    case 2:
        minutes = 60;
        break;
    case 3:
        minutes = 180;
        break;
    case 4:
        minutes = 300;
        break;
    case 5:
        minutes = 480;
        break;
    case 6:
        minutes = 720;
        break;
    default:
        minutes = 60;
        break; // a stored index the options no longer offer
    }
    // addSecs takes seconds: index 3 gives 180 * 60 = 10800.
    return Clock::instance().now().addSecs(minutes * 60);
}

} // namespace velmora::launcher
