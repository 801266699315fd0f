/*
 * Fills the one shared Settings object from the suite's configuration file and derives from it the
 * site addresses and the category column. fnGetPfadeFaktorFromINI() has to run before other code
 * relies on these values, and its steps build on each other: the main database name gives the
 * default of the second, and the site must be known before the addresses are made. A further call
 * overwrites the fields it reads. readToolInventory() fills the two tool fields on its own,
 * through GetSet.
 */
#include "watcher/core/WatcherSettings.h"

#include "watcher/core/WatcherState.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modHTML2Text.h"
#include "common/support/modSettingManager.h"
#include "platform/appdir/AppDir.h"

#include <QDir>

namespace velmora::watcher {

namespace {

QString readText(const char* section, const char* key, const QString& def)
{
    return suite::readText(suite::configFile(), QLatin1String(section), QLatin1String(key), def);
}

bool readBool(const char* section, const char* key, const char* def)
{
    return suite::readBool(suite::configFile(), QLatin1String(section), QLatin1String(key),
                           QLatin1String(def));
}

qint32 readLong(const char* section, const char* key, const char* def)
{
    return suite::readLong(suite::configFile(), QLatin1String(section), QLatin1String(key),
                           QLatin1String(def));
}

} // namespace

Settings& settings()
{
    static Settings s;
    return s;
}

bool makeboolean10(const QString& Text)
{
    VELMORA_PROC("ini", "Public Function makeboolean10(Text As String) As Boolean");
    // Only the exact text "1" is true; "0", "true", " 1" and an empty text all give false.
    return Text == QLatin1String("1");
}

QString getDatabase2(const QString& text)
{
    VELMORA_PROC("ini", "Public Function getDatabase2(text As String) As String");
    QString out = text;
    // "suite.mdb" becomes "suitekat.mdb". The match respects letter case, so "suite.MDB" comes
    // back unchanged.
    out.replace(QLatin1String(".mdb"), QLatin1String("kat.mdb"));
    return out;
}

void fnGetPfadeFaktorFromINI()
{
    Settings& s = settings();
    s.sDatabase = readText("Main", "Database", QString());
    // Needs sDatabase from the line before, as its default is derived from that name.
    s.sDatabase2 = readText("Main", "Database2", getDatabase2(s.sDatabase));
    s.sStandardUser = readText("User", "Username", QString());
    s.bQLTimer = makeboolean10(readText("QLApp", "QLTimer", QStringLiteral("1")));
    // The watcher state has its own switch for the remaining-time timer, so it is set along with
    // the setting.
    watcherState().setRemainingTimeTimerEnabled(s.bQLTimer);
    s.lRedlist = support::funCLng(readText("QLApp", "Redlist", QStringLiteral("90")));
    s.bEigeneauto = makeboolean10(readText("QLApp", "Eigeneauto", QStringLiteral("1")));
    s.bProoftimer = makeboolean10(readText("QLApp", "Prooftimer", QStringLiteral("1")));
    s.bNeuDelete = makeboolean10(readText("QLApp", "NeuDelete", QStringLiteral("0")));
    s.sTabindex = readText("QLApp", "Tabindex", QStringLiteral("S3"));
    // The default is the program folder with a slash at the end, so that a file name can be
    // appended directly.
    s.sAuktionsbilder =
        readText("Main", "Auktionsbilder", QDir(appdir::programDir()).path() + QLatin1Char('/'));
    s.bCheckInet = readBool("Main", "checkInet", "True");
    s.lQNFremde = readLong("QNApp", "QNFremde", "1");
    s.lQNEigen = readLong("QNApp", "QNEigen", "1");
    s.lTikora = readLong("QTApp", "Tikora", "0");
    s.bSurfano = readBool("Main", "Surfano", "True");
    const QString german = suite::germanSiteDomain();
    s.sPlattform = readText("Main", "Plattform", german);

    // Each template is written for the German site, then moved to the configured one.
    const QString http = suite::redirectPrefix() + QStringLiteral("http://");
    // Captures by reference, so sPlattform must be set before the first call. Every occurrence of
    // the German domain in the text is replaced; when that is the configured site, the text stays
    // as it is.
    const auto onSite = [&](const QString& text) {
        QString out = text;
        return out.replace(german, s.sPlattform);
    };
    s.sURLArtikel = onSite(suite::buildAddressTemplates().sURLArtikel);
    s.sURLSuche = onSite(http + QStringLiteral("search.") + german + QLatin1Char('/'));
    s.sURLMeinEbay = onSite(http + QStringLiteral("my.") + german +
                            QStringLiteral("/ws/eBayISAPI.dll?MyEbay&ssPageName=h:h:myebay:DE"));
    // The %26 parts are percent-encoded ampersands. The [#Verkaeufer#] placeholder is not filled
    // here, so it must be replaced with a seller before the address is used.
    s.sURLVerkaeufer = onSite(http + QStringLiteral("cgi6.") + german +
                              QStringLiteral("/ws/eBayISAPI.dll?ViewSellersOtherItems%26userid="
                                             "[#Verkaeufer#]%26include=0%26since=-1%26sort=3%26"
                                             "rows=200"));
    s.sURLSucheBeendet =
        onSite(http + QStringLiteral("search-completed.") + german + QLatin1Char('/'));

    // The column name is the site's domain without its dots, as a dot in SQL would separate a
    // table from a column: "a.b.c" becomes "abc". The German site has a fixed column name instead.
    if (s.sPlattform == german) {
        s.sKategorieSpalte = QStringLiteral("bezeichnung");
    } else {
        s.sKategorieSpalte = s.sPlattform;
        s.sKategorieSpalte.remove(QLatin1Char('.'));
    }
}

void readToolInventory()
{
    Settings& s = settings();
    // The fields hold text, not a flag; "no" is handed over as the default for both tools.
    const QString no = QStringLiteral("no");
    s.sToolDorvimo =
        support::GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Dorvimo"), no)
            .toString();
    s.sToolTikora =
        support::GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"), no)
            .toString();
}

} // namespace velmora::watcher
