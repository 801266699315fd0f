/*
 * Holds the browser's one settings object and fills it from two sources: the installed-tool paths
 * from the Tools section, and the database, user, switches and marketplace addresses from
 * config.ini. The two readers write different fields, so neither needs the other to have run.
 * homeAddress() builds on the platform read from config.ini, so it is complete only after
 * fnGetPfadeFaktorFromINI(). The stored description is read from its file on each call and not
 * kept here.
 */
#include "browser/core/SurfanoSettings.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modSettingManager.h"
#include "marketplace-access/QuellinSettings.h"
#include "platform/appdir/AppDir.h"
#include "common/support/modHTML2Text.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::browser {

namespace {

QString readText(const char* section, const char* key, const QString& def)
{
    return suite::readText(suite::configFile(), QLatin1String(section), QLatin1String(key), def);
}

qint32 readLong(const char* section, const char* key, const char* def)
{
    return suite::readLong(suite::configFile(), QLatin1String(section), QLatin1String(key),
                           QLatin1String(def));
}

QString toolPath(const char* name)
{
    const QString no = QStringLiteral("no");
    return support::GetSet(QString(), QStringLiteral("Tools"), QLatin1String(name), no).toString();
}

} // namespace

Settings& settings()
{
    // Built on the first call and shared from then on. Callers get a reference, so what one of
    // them writes the others read.
    static Settings s;
    return s;
}

void readToolInventory()
{
    Settings& s = settings();
    s.sPfadDorvimo = toolPath("Dorvimo");
    s.sPfadLotrava = toolPath("Lotrava");
    s.sPfadTikora = toolPath("Tikora");
    s.sPfadHolvento = toolPath("Holvento");
}

void fnGetPfadeFaktorFromINI()
{
    VELMORA_PROC("modini", "Public Sub fnGetPfadeFaktorFromINI()");
    Settings& s = settings();
    s.sDatenbank = readText("Main", "Database", QString());
    s.sStandardUser = readText("User", "Username", QString());
    VELMORA_LINE;
    s.lKalenderFremde = readLong("QNApp", "QNFremde", "1");
    VELMORA_LINE;
    s.lKalenderEigene = readLong("QNApp", "QNEigen", "1");
    VELMORA_LINE;
    s.lZuTikora = readLong("QTApp", "Tikora", "0");

    const QString german = suite::germanSiteDomain();
    // The item server comes from the server-role settings, as every request does.
    const QString itemServer = quellin::authority(quellin::readServer(quellin::ServerRole::Item));
    s.sArtikelURL = QStringLiteral("http://") + itemServer +
                    QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=[#Artikel#]&rd=1");
    // "%26" is an encoded ampersand: it keeps sspagename inside the address handed to the redirect
    // instead of starting a parameter of the redirect itself.
    s.sVerkaufURL = suite::redirectPrefix() + QStringLiteral("http://cgi5.") + german +
                    QStringLiteral("/ws2/eBayISAPI.dll?SellItem%26sspagename=h:h:syi:DE");
    s.sPlattform = readText("Main", "Plattform", german);
    // The platform must be read before this step, because the sell address is built with the
    // German domain and only then switched over. With ebay.de as that domain and
    // Plattform=ebay.at, "cgi5.ebay.de" becomes "cgi5.ebay.at". Without the key the platform is
    // the German domain and the addresses stay as built.
    s.sArtikelURL.replace(german, s.sPlattform, Qt::CaseSensitive);
    s.sVerkaufURL.replace(german, s.sPlattform, Qt::CaseSensitive);
}

QString homeAddress()
{
    return suite::redirectPrefix() + QStringLiteral("http://www.") + settings().sPlattform;
}

QString funReadZwischenablage()
{
    const QString path = appdir::findFile(appdir::binDir(), QStringLiteral("Zwischenablage.txt"));
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    return support::fromUtf8OrAnsi(file.readAll());
}

} // namespace velmora::browser
