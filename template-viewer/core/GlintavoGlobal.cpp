/*
 * Keeps the viewer's shared state and its settings-file module in function-local statics, so each
 * is built on first use and lives for the rest of the run. The helpers that read a setting take no
 * file name; they read whichever file gsIniDatei names at that moment. readStartSettings therefore
 * has to run before other code relies on gsIniDatei or the two switches.
 */
#include "template-viewer/core/GlintavoGlobal.h"

#include "common/errors/ErrorReporter.h"
#include "platform/appdir/AppDir.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace velmora::glintavo {

namespace {

// Settings the start reads: section, key, default.
struct Setting
{
    const char* section;
    const char* key;
};
constexpr Setting kVorlagen{"Main", "Vorlagen"};
constexpr Setting kVorlagenEditor{"Main", "VorlagenEditor"};
constexpr Setting kVorschau{"Ersetzen", "Vorschau"};
constexpr Setting kSpeichern{"Ersetzen", "Speichern"};

QString folderSetting(const Setting& s, const QString& fallbackName)
{
    const QString fallback = appdir::programDir() + QLatin1Char('/') + fallbackName;
    const QString value = ini().funIni_GetString(global().gsIniDatei, QLatin1String(s.section),
                                                 QLatin1String(s.key), fallback, false);
    // Only the default folder is created. A configured folder that is missing is returned as it
    // is, and nothing appears on disk.
    if (value == fallback && !QDir(fallback).exists())
        QDir().mkpath(fallback);
    return value;
}

bool switchSetting(const Setting& s)
{
    // Only the number 1 means on. A missing key yields the default 1, so the switch starts on,
    // while 0 or 2 turns it off.
    return ini().funIni_GetLong(global().gsIniDatei, QLatin1String(s.section), QLatin1String(s.key),
                                1, false) == 1;
}

} // namespace

Global& global()
{
    static Global g;
    return g;
}

const settingsfile::modIni& ini()
{
    static const settingsfile::modIni module(
        settingsfile::IniOptions{.errors = settingsfile::OnError::Report});
    return module;
}

QString appTitle()
{
    return QStringLiteral("Vorlagenauswahl");
}

QString ownIniPath()
{
    return appdir::binDir() + QLatin1Char('/') + global().programName + QStringLiteral(".ini");
}

QString defaultPagePath()
{
    return appdir::programDir() + QStringLiteral("/default.html");
}

QString tempFilePath()
{
    return appdir::programDir() + QStringLiteral("/temp.html");
}

QString defaultPageTitle()
{
    return QStringLiteral("Quor Velmora 2005 Defaultseite");
}

void ensureDefaultPage()
{
    VELMORA_PROC("modGlobal", "Public Sub ensureDefaultPage()");
    const QString path = defaultPagePath();
    if (QFile::exists(path))
        return;
    QFile shipped(QStringLiteral(":/glintavo/default.html"));
    if (!shipped.open(QIODevice::ReadOnly))
        return;
    // QSaveFile replaces the target only on commit. A write that breaks off leaves no partial
    // default.html, which the existence check above would accept on every later start.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(shipped.readAll());
        out.commit();
    }
}

Folders readStartSettings()
{
    Global& g = global();
    g.gsIniDatei = appdir::configIni();
    Folders f;
    f.sVorlagen = folderSetting(kVorlagen, QStringLiteral("Vorlagen"));
    f.sVorlagenEditor = folderSetting(kVorlagenEditor, QStringLiteral("VorlagenEditor"));
    // The switch must come between the two groups of reads: the folders are looked up in
    // config.ini, the switches in the own file.
    g.gsIniDatei = ownIniPath();
    g.gbVorschauErsetzen = switchSetting(kVorschau);
    g.gbSpeichernErsetzen = switchSetting(kSpeichern);
    return f;
}

} // namespace velmora::glintavo
