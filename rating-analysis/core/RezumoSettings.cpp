/*
 * Holds the program's single settings object and fills it from the suite's configuration file. The
 * platform is read before the addresses are built, because both are first made with the German
 * domain and then moved to that platform.
 */
#include "rating-analysis/core/RezumoSettings.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"

namespace velmora::rating {

Settings& settings()
{
    static Settings s;
    return s;
}

void fnGetPfadeFaktorFromINI()
{
    Settings& s = settings();
    const QString ini = suite::configFile();
    const auto text = [&](const char* section, const char* key, const QString& def) {
        return suite::readText(ini, QLatin1String(section), QLatin1String(key), def);
    };
    s.sDatabase = text("Main", "Database", QString());
    s.sStandardUser = text("User", "Username", QString());
    s.bCheckInet = suite::readBool(ini, QStringLiteral("Main"), QStringLiteral("checkInet"),
                                   QStringLiteral("True"));
    // Passed on at once, so this switch is already in force if reading the later one throws.
    support::setCheckInet(s.bCheckInet);
    const QString german = suite::germanSiteDomain();
    s.sPlattform = text("Main", "Plattform", german);
    const QString prefix = suite::redirectPrefix();
    // "%26" is an encoded "&": item, page and nflw stay inside this address when it is itself a
    // parameter of another.
    s.sBewertungenURL = prefix + QStringLiteral("http://feedback.") + german +
                        QStringLiteral("/ws1/eBayISAPI.dll?GetAndShowTransactions%26item=0"
                                       "%26page=1%26nflw=1");
    s.sArtikelURL = suite::buildAddressTemplates().sURLArtikel;
    s.sArtikelURL.replace(german, s.sPlattform, Qt::CaseSensitive);
    s.sBewertungenURL.replace(german, s.sPlattform, Qt::CaseSensitive);
    // Read last, so a bad value here leaves both addresses already built.
    s.bSurfano = suite::readBool(ini, QStringLiteral("Main"), QStringLiteral("Surfano"),
                                 QStringLiteral("True"));
}

} // namespace velmora::rating
