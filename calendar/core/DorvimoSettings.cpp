/*
 * Fills the one program-wide Settings object from config.ini and the registry, and writes the last
 * view and the two option boxes back. A table pairs each ini key with a pointer to the member it
 * fills, and readKey picks the text, flag or number reader by that member's type. The item address
 * is built after the loop, because it needs the site domain that the last row reads.
 */
#include "calendar/core/DorvimoSettings.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/support/modSettingManager.h"

#include <variant>

namespace velmora::calendar {

namespace {

using Target = std::variant<QString Settings::*, bool Settings::*, qint32 Settings::*>;

// The member type behind target decides how the text is converted, so a further setting of these
// three types needs one more row and no new code.
struct Key
{
    const char* section;
    const char* key;
    const char* def; // nullptr: the German site's domain
    Target target;
};

// Read in this order; the item address is built from the last one.
const Key kKeys[] = {
    {"Main", "Database", "", &Settings::sDatenbank},
    {"User", "Username", "", &Settings::StandardUser},
    {"Main", "Surfano", "True", &Settings::bSurfano},
    {"QNApp", "QNEigen", "1", &Settings::lQNEigen},
    {"QNApp", "QNFremde", "1", &Settings::lQNFremde},
    {"Main", "checkInet", "True", &Settings::bCheckInet},
    {"QTApp", "Tikora", "0", &Settings::lQTTikora},
    {"QNApp", "lastButton", "1", &Settings::lLastButton},
    {"Main", "Plattform", nullptr, &Settings::sPlattform},
};

void readKey(Settings& s, const QString& ini, const Key& k)
{
    const QString section = QLatin1String(k.section);
    const QString key = QLatin1String(k.key);
    const QString def = k.def ? QString::fromLatin1(k.def) : suite::germanSiteDomain();
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(s.*member)>;
            // decltype of s.*member is a reference type; without stripping it neither comparison
            // would match and a text or flag would end up in the readLong branch.
            if constexpr (std::is_same_v<T, QString>)
                s.*member = suite::readText(ini, section, key, def);
            else if constexpr (std::is_same_v<T, bool>)
                s.*member = suite::readBool(ini, section, key, def);
            else
                s.*member = suite::readLong(ini, section, key, def);
        },
        k.target);
}

} // namespace

// The object is built with the struct's defaults on the first call and lives until the program
// ends, so pointers to its members stay valid.
Settings& settings()
{
    static Settings s;
    return s;
}

void fnGetPfadeFaktorFromINI()
{
    VELMORA_PROC("modGeneral", "Public Sub fnGetPfadeFaktorFromINI()");
    Settings& s = settings();
    const QString ini = suite::configFile();
    for (const Key& k : kKeys)
        readKey(s, ini, k);
    // Reached only when no key threw; otherwise the support module is not told the flag and
    // sArtikelURL keeps its former value.
    support::setCheckInet(s.bCheckInet);
    suite::AddressTemplates t = suite::buildAddressTemplates();
    suite::applySiteDomain(t, s.sPlattform);
    // A copy taken after the domain was applied: changing sPlattform later does not alter the
    // address until this function runs again.
    s.sArtikelURL = t.sURLArtikel;
}

void readTikoraPath()
{
    settings().sTikoraPfad =
        support::GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"),
                        QStringLiteral("no"))
            .toString();
}

void writeLastButton()
{
    // The number comes from lAnsicht, not lLastButton, so closing before a view has run writes 0.
    suite::INISetValue(suite::configFile(), QStringLiteral("QNApp"), QStringLiteral("lastbutton"),
                       QString::number(settings().lAnsicht));
}

// Changes the ini file alone; lQNFremde and lQNEigen in settings() are not touched here.
void writeOptionBoxes(bool fremde, bool eigen)
{
    const QString ini = suite::configFile();
    const QString app = QStringLiteral("QNApp");
    suite::INISetValue(ini, app, QStringLiteral("QNFremde"),
                       fremde ? QStringLiteral("1") : QStringLiteral("0"));
    suite::INISetValue(ini, app, QStringLiteral("QNEigen"),
                       eigen ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace velmora::calendar
