/*
 * Works out where the database files lie and which password opens them. Paths come from config.ini
 * and pass through resolved(), which makes them absolute against the program folder; the password
 * comes from the registry.
 */
#include "common/db/DbSettings.h"

#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"

#include <QDir>

namespace velmora::db {

namespace {

QString resolved(const QString& path)
{
    // An empty path stays empty, as absoluteFilePath() would turn it into the program folder
    // itself.
    if (path.isEmpty())
        return path;
    return QDir(appdir::programDir()).absoluteFilePath(QDir::fromNativeSeparators(path));
}

QString mainValue(const char* key)
{
    return profile::getString(appdir::configIni(), QStringLiteral("Main"), QString::fromLatin1(key));
}

} // namespace

QString defaultPassword()
{
    return QStringLiteral("durmelka");
}

QString databasePath()
{
    return resolved(mainValue("Database"));
}

QString categoryDatabasePath()
{
    const QString own = mainValue("Database2");
    if (!own.isEmpty())
        return resolved(own);
    QString main = mainValue("Database");
    // An unset Database leaves main empty, and resolved() keeps it so; x.mdb gives xkat.mdb.
    main.replace(QLatin1String(".mdb"), QLatin1String("kat.mdb"));
    return resolved(main);
}

QString databasePassword()
{
    const auto v = registry::read(registry::Hive::LocalMachine,
                                  QStringLiteral("SOFTWARE\\QUOR GMBH\\Database"),
                                  QStringLiteral("Password"));
    const QString text = v ? v->toString() : QString();
    return text.isEmpty() ? defaultPassword() : text;
}

} // namespace velmora::db
