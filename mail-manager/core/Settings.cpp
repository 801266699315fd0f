/*
 * Fills the one shared Settings object from config.ini and offers the number, date and null
 * conversions used around it. subInitApp is the entry point: it fixes the file paths, runs through
 * the key table, loads the password, builds the link templates and finally loads the mail fields.
 * The table ties each key to a member of Settings, so a further plain setting needs only a member
 * and a row.
 */
#include "mail-manager/core/Settings.h"

#include "mail-manager/core/Felder.h"
#include "mail-manager/core/PasswordStore.h"

#include "common/basic/Conversions.h"
#include "common/settingsfile/Crypt.h"
#include "common/settingsfile/modIni.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/IniValues.h"
#include "platform/appdir/AppDir.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

namespace velmora::postelo {

namespace {

// Selects how readKey converts the text. Long and Number both fill a qint32, but only Number
// checks first that the text is a number and otherwise takes the default.
enum class Kind { Text, Bool, Long, Number };

// Every key Postelo reads from config.ini, with section and default.
struct Key
{
    const char* section;
    const char* key;
    const char* def;
    // The alternative held here must fit the kind of the same row: Text needs a QString member,
    // Bool a bool, Long and Number a qint32. On a mismatch std::get throws while the settings are
    // being read.
    std::variant<QString Settings::*, bool Settings::*, qint32 Settings::*> field;
    Kind kind;
};

const Key kKeys[] = {
    {"User", "Username", "", &Settings::Username, Kind::Text},
    {"Main", "Surfano", "True", &Settings::Surfano, Kind::Bool},
    {"Konto", "Standardkontonummer", "", &Settings::Standardkontonummer, Kind::Text},
    {"Konto", "Standardbank", "", &Settings::Standardbank, Kind::Text},
    {"Konto", "Standardkontoinhaber", "", &Settings::Standardkontoinhaber, Kind::Text},
    {"Konto", "StandardBLZ", "", &Settings::StandardBLZ, Kind::Text},
    {"Konto", "versicherterversand", "", &Settings::versicherterversand, Kind::Text},
    {"Main", "HTTPLink1", "", &Settings::HTTPLink1, Kind::Text},
    {"Main", "HTTPlink2", "", &Settings::HTTPlink2, Kind::Text},
    // Taken directly as whole numbers: only a number text counts.
    {"Konto", "prozent20", "0", &Settings::prozent20, Kind::Number},
    {"Konto", "nobody", "0", &Settings::nobody, Kind::Number},
    {"Konto", "Standardversandmail", "True", &Settings::Standardversandmail, Kind::Bool},
    {"Konto", "SMTPServer", "", &Settings::SMTPServer, Kind::Text},
    {"Konto", "SMTPPort", "25", &Settings::SMTPPort, Kind::Long},
    {"Konto", "Absender", "", &Settings::Absender, Kind::Text},
    {"Konto", "Kopie", "1", &Settings::Kopie, Kind::Long},
    {"Konto", "Auth", "0", &Settings::Auth, Kind::Long},
    {"Konto", "Konto", "", &Settings::Konto, Kind::Text},
};

const settingsfile::modIni& ini()
{
    static const settingsfile::modIni m;
    return m;
}

QString readRaw(const char* section, const char* key, const QString& def)
{
    return ini().funIni_GetString(appdir::configIni(), QString::fromUtf8(section),
                                  QString::fromUtf8(key), def, false);
}

void readKey(Settings& s, const Key& k)
{
    const QString def = QString::fromUtf8(k.def);
    const QString text = readRaw(k.section, k.key, def);
    switch (k.kind) {
    case Kind::Text:
        s.*std::get<QString Settings::*>(k.field) = text;
        return;
    case Kind::Bool: {
        // The default is converted outside the try block, so the default text of a Bool row must
        // itself be a valid Boolean.
        bool value = suite::iniBool(def);
        // A value that is no Boolean keeps the default rather than stopping the start.
        try {
            value = suite::iniBool(text);
        } catch (const std::exception&) {
        }
        s.*std::get<bool Settings::*>(k.field) = value;
        return;
    }
    case Kind::Long:
        s.*std::get<qint32 Settings::*>(k.field) = funCLng(text);
        return;
    case Kind::Number: {
        qint32 value = funCLng(def);
        // A number too large for qint32 passes this test and still ends as 0, because funCLng
        // catches the overflow.
        if (basic::toNumber(text))
            value = funCLng(text);
        s.*std::get<qint32 Settings::*>(k.field) = value;
        return;
    }
    }
}

} // namespace

Settings& settings()
{
    // Callers share this single object, so a reference to it stays valid and shows the new values
    // after subInitApp has run again.
    static Settings s;
    return s;
}

QString programName()
{
    return QStringLiteral("Postelo");
}

QString funcGetDataSource()
{
    // A stored path is returned without a look at the disk; only the fallback beside the program
    // must exist as a file.
    const QString stored = readRaw("Main", "Database", QString()).left(254);
    if (!stored.isEmpty())
        return stored;
    const QString candidate = QDir(appdir::programDir()).filePath(programName() + QStringLiteral(".mdb"));
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

void subInitApp()
{
    Settings& s = settings();
    s.sDataSource = funcGetDataSource();
    s.sFelderIni = QDir(appdir::binDir()).filePath(programName() + QStringLiteral(".ini"));
    for (const Key& k : kKeys)
        readKey(s, k);
    s.Kennwort = loadPassword();

    const QString site = suite::germanSiteDomain();
    s.sLinkArtikel = suite::buildAddressTemplates().sURLArtikel;
    // %26 is an encoded "&", which keeps it from being read as a separator of the surrounding
    // address.
    s.sLinkBewertungen = suite::redirectPrefix() + QStringLiteral("http://feedback.") + site +
                         QStringLiteral("/ws1/eBayISAPI.dll?GetAndShowTransactions%26item=0%26page=1%26nflw=1");
    // Read apart from the key table because its default is known only at run time. Both links are
    // built with the German domain first, and that domain is then replaced by the chosen platform;
    // without a stored value the replacement changes nothing.
    s.Plattform = readRaw("Main", "Plattform", site);
    s.sLinkArtikel.replace(site, s.Plattform, Qt::CaseSensitive);
    s.sLinkBewertungen.replace(site, s.Plattform, Qt::CaseSensitive);

    subGetFelder();
}

double funCDbl(const QString& Text)
{
    return basic::CDblOrZero(Text);
}

qint32 funCLng(const QString& Text)
{
    const std::optional<double> n = basic::toNumber(Text);
    if (!n)
        return 0;
    try {
        // CLng throws for a number outside the range of a long, and the catch turns that into 0,
        // the same result as for a text that is no number.
        return basic::CLng(*n);
    } catch (const basic::ConversionError&) {
        return 0;
    }
}

QDateTime funCDate(const QString& Text)
{
    // Blanks around the date are dropped first; an empty text is no date and ends in the type
    // mismatch error.
    const QDateTime d = basic::dateFromText(Text.trimmed());
    if (!d.isValid())
        basic::failTypeMismatch();
    return d;
}

QString funNullWertS(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return v.toString();
}

} // namespace velmora::postelo
