/*
 * Loads the language index and the proxy fields, and writes the proxy fields back. The registry
 * wins over config.ini: the loader first asks the registry for the box and turns to config.ini
 * only when nothing is saved there, so box, server and port come from one store. Bad numbers and
 * failed writes leave as UpdaterError, which the loader marks with its own name before passing it
 * on.
 */
#include "updater/core/UpdaterSettings.h"

#include "common/basic/Conversions.h"
#include "common/support/modSettingManager.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"
#include "updater/core/UpdaterError.h"

#include <QDir>

namespace velmora::updater {

namespace {

const QString kProxySection = QStringLiteral("PROXY");

QString registryText(const QString& key, const QString& def)
{
    return support::GetSet(QString(), kProxySection, key, def).toString();
}

// A whole number the way the box values are read; throws 13 or 6.
qint32 wholeNumber(const QString& text, qint32 low, qint32 high)
{
    qint32 n = 0;
    try {
        n = basic::CLng(QVariant(text));
    } catch (const basic::ConversionError& e) {
        // Rethrown as UpdaterError because the loader's catch takes only that type; otherwise its
        // name would be missing from the source.
        throw UpdaterError(e.number, projectName(), e.description);
    }
    // Error 380 marks a readable number outside the allowed range, such as a config.ini box of 3
    // where 0 to 2 is allowed.
    if (n < low || n > high)
        throw UpdaterError(380, projectName(), QStringLiteral("Unzulässiger Eigenschaftswert"));
    return n;
}

} // namespace

int ProxyFields::portNumber() const
{
    const double v = basic::Val(port);
    // The range is tested on the double, before the cast, so a huge entry cannot overflow the int.
    // 0 means no usable port: "70000" gives 0.
    return v >= 0 && v <= 65535 ? int(v) : 0;
}

QString configValue(const QString& section, const QString& key, const QString& def)
{
    return profile::getString(appdir::configIni(), section, key, def, 0);
}

LoadedSettings fnGetPfadeFaktorFromINI()
{
    try {
        LoadedSettings s;
        const QString language =
            configValue(QStringLiteral("Lang"), QStringLiteral("Sprache"), QStringLiteral("0"));
        s.languageIndex = wholeNumber(language, std::numeric_limits<qint16>::min(),
                                      std::numeric_limits<qint16>::max());
        const QString saved = registryText(QStringLiteral("Proxy"), QStringLiteral("-99"));
        // The full 32-bit range is allowed here so that the marker -99 gets through; the limits 0
        // to 2 are tested in the else branch.
        const qint32 box = wholeNumber(saved, std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max());
        if (box == -99) {
            const QString update = QStringLiteral("Update");
            s.proxy.box =
                wholeNumber(configValue(update, QStringLiteral("Proxy"), QStringLiteral("0")), 0, 2);
            s.proxy.server = configValue(update, QStringLiteral("Server"), QString());
            s.proxy.port = configValue(update, QStringLiteral("Port"), QString());
        } else {
            if (box < 0 || box > 2)
                throw UpdaterError(380, projectName(),
                                   QStringLiteral("Unzulässiger Eigenschaftswert"));
            s.proxy.box = box;
            s.proxy.server = registryText(QStringLiteral("Server"), QString());
            s.proxy.port = registryText(QStringLiteral("Port"), QString());
        }
        return s;
    } catch (UpdaterError& e) {
        // The caught exception itself is changed, so the bare throw passes on the prefixed source
        // with number and description intact.
        e.source = QStringLiteral("ini::fnGetPfadeFaktorFromINI ") + e.source;
        throw;
    }
}

void Save_proxy(const ProxyFields& fields)
{
    // The first failed write stops the rest, and values already written stay. Once "Proxy" is
    // saved, the next load no longer reads these fields from config.ini.
    const bool ok =
        support::SaveSet(QString(), kProxySection, QStringLiteral("Proxy"),
                         QString::number(fields.box)) &&
        support::SaveSet(QString(), kProxySection, QStringLiteral("Server"), fields.server) &&
        support::SaveSet(QString(), kProxySection, QStringLiteral("Port"), fields.port);
    if (!ok)
        throw UpdaterError(75, projectName(), QStringLiteral("Pfad-/Dateizugriffsfehler"));
}

bool proxyEntriesValid(const ProxyFields& fields)
{
    // Does not look at the box. IsNumeric judges the whole text while portNumber may stop early,
    // so both tests are needed.
    if (fields.server.isEmpty() || fields.port.isEmpty() || !basic::IsNumeric(fields.port))
        return false;
    return fields.portNumber() > 0;
}

QString templateFolder()
{
    return configValue(QStringLiteral("Main"), QStringLiteral("Vorlagen"),
                       QDir(appdir::programDir()).filePath(QStringLiteral("Vorlagen")));
}

} // namespace velmora::updater
