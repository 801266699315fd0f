/*
 * Resolves the program folder, its bin folder and config.ini anew at each call; asking for the ini
 * path also creates bin, but not the file.
 */
#include "platform/appdir/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora::appdir {

QString programDir()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    // Before the application object exists, the current directory has to do.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString findFile(const QString& dir, const QString& name)
{
    QDir d(dir);
    // An exact match wins over entries that differ only in case.
    if (d.exists(name))
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return d.filePath(name);
}

QString binDir()
{
    const QString path = findFile(programDir(), QStringLiteral("bin"));
    QDir().mkpath(path);
    return path;
}

QString configIni()
{
    return findFile(binDir(), QStringLiteral("config.ini"));
}

} // namespace velmora::appdir
