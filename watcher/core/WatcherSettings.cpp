#include "watcher/core/WatcherSettings.h"

#include "watcher/core/Conversions.h"
#include "watcher/core/ListWindow.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "common/support/modSettingManager.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"

#include <QDir>

namespace velmora::watcher {

namespace {

// The German site and its hosts; the templates are written for it and the
// configured site is put in afterwards.
const QString kGermanSite = QStringLiteral("ebay.de");
const QString kRedirectPrefix = QStringLiteral("http://partner.velmora.example/go?pid=2005&loc=");

QString read(const char* section, const char* key, const QString& def)
{
    return profile::getString(appdir::configIni(), QLatin1String(section), QLatin1String(key), def);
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
    return Text == QLatin1String("1");
}

QString getDatabase2(const QString& text)
{
    VELMORA_PROC("ini", "Public Function getDatabase2(text As String) As String");
    QString out = text;
    out.replace(QLatin1String(".mdb"), QLatin1String("kat.mdb"));
    return out;
}

void fnGetPfadeFaktorFromINI()
{
    Settings& s = settings();
    s.sDatabase = read("Main", "Database", QString());
    s.sDatabase2 = read("Main", "Database2", getDatabase2(s.sDatabase));
    s.sStandardUser = read("User", "Username", QString());
    s.bQLTimer = makeboolean10(read("QLApp", "QLTimer", QStringLiteral("1")));
    if (ListWindow* w = listWindow())
        w->setRemainingTimeTimerEnabled(s.bQLTimer);
    s.lRedlist = support::funCLng(read("QLApp", "Redlist", QStringLiteral("90")));
    s.bEigeneauto = makeboolean10(read("QLApp", "Eigeneauto", QStringLiteral("1")));
    s.bProoftimer = makeboolean10(read("QLApp", "Prooftimer", QStringLiteral("1")));
    s.bNeuDelete = makeboolean10(read("QLApp", "NeuDelete", QStringLiteral("0")));
    s.sTabindex = read("QLApp", "Tabindex", QStringLiteral("S3"));
    s.sAuktionsbilder =
        read("Main", "Auktionsbilder", QDir(appdir::programDir()).path() + QLatin1Char('/'));
    s.bCheckInet = conv::textToBool(read("Main", "checkInet", QStringLiteral("True")));
    s.lQNFremde = conv::textToLong(read("QNApp", "QNFremde", QStringLiteral("1")));
    s.lQNEigen = conv::textToLong(read("QNApp", "QNEigen", QStringLiteral("1")));
    s.lTikora = conv::textToLong(read("QTApp", "Tikora", QStringLiteral("0")));
    s.bSurfano = conv::textToBool(read("Main", "Surfano", QStringLiteral("True")));
    s.sPlattform = read("Main", "Plattform", kGermanSite);

    const QString http = kRedirectPrefix + QStringLiteral("http://");
    const auto onSite = [&s](const QString& text) {
        QString out = text;
        return out.replace(kGermanSite, s.sPlattform);
    };
    s.sURLArtikel = onSite(http + QStringLiteral("cgi.ebay.de") +
                           QStringLiteral("/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1"));
    s.sURLSuche = onSite(http + QStringLiteral("search.ebay.de/"));
    s.sURLMeinEbay = onSite(http + QStringLiteral("my.ebay.de") +
                            QStringLiteral("/ws/eBayISAPI.dll?MyEbay&ssPageName=h:h:myebay:DE"));
    s.sURLVerkaeufer = onSite(http + QStringLiteral("cgi6.ebay.de") +
                              QStringLiteral("/ws/eBayISAPI.dll?ViewSellersOtherItems%26userid="
                                             "[#Verkaeufer#]%26include=0%26since=-1%26sort=3%26"
                                             "rows=200"));
    s.sURLSucheBeendet = onSite(http + QStringLiteral("search-completed.ebay.de/"));

    if (s.sPlattform == kGermanSite) {
        s.sKategorieSpalte = QStringLiteral("bezeichnung");
    } else {
        s.sKategorieSpalte = s.sPlattform;
        s.sKategorieSpalte.remove(QLatin1Char('.'));
    }
}

void readToolInventory()
{
    Settings& s = settings();
    const QString no = QStringLiteral("no");
    s.sToolDorvimo =
        support::GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Dorvimo"), no)
            .toString();
    s.sToolTikora =
        support::GetSet(QString(), QStringLiteral("Tools"), QStringLiteral("Tikora"), no)
            .toString();
}

} // namespace velmora::watcher
