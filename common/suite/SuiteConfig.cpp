/*
 * Reads and writes single keys of an INI file through the profile layer. Each typed read fetches
 * the text with readText and hands it to the matching conversion of IniValues, whose errors go on
 * to the caller. Only the write handles failures itself and answers with false.
 */
#include "common/suite/SuiteConfig.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/IniValues.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"

#include <QFileInfo>

namespace velmora::suite {

QString configFile()
{
    return appdir::configIni();
}

bool INISetValue(const QString& path, const QString& Sect, const QString& Key, const QString& Value)
{
    VELMORA_PROC("modini",
                 "Public Function INISetValue(ByVal path As String, ByVal Sect As String, "
                 "ByVal Key As String, ByVal Value As String) As Boolean");
    // The write goes to an existing folder only; it never makes one.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return false;
    // Stays false when setString fails by an exception that guard takes up.
    bool written = false;
    errors::guard([&] { written = profile::setString(path, Sect, Key, Value); });
    return written;
}

QString readText(const QString& path, const QString& section, const QString& key,
                 const QString& def)
{
    return profile::getString(path, section, key, def);
}

qint32 readLong(const QString& path, const QString& section, const QString& key, const QString& def)
{
    // The default takes the same way as a stored text, so it must itself be a number.
    return iniLong(readText(path, section, key, def));
}

bool readBool(const QString& path, const QString& section, const QString& key, const QString& def)
{
    return iniBool(readText(path, section, key, def));
}

QDateTime readDate(const QString& path, const QString& section, const QString& key,
                   const QDateTime& def)
{
    // A marker that no key can hold tells a missing key from a present one.
    static const QString missing = QStringLiteral("\x01missing");
    const QString text = readText(path, section, key, missing);
    // A key that is present but empty is not missing: it goes to iniDate and throws 13.
    return text == missing ? def : iniDate(text);
}

} // namespace velmora::suite
