/*
 * Answers the template tree's questions about the disk: which starting places to offer, what a
 * folder holds, and how a path is split or joined. places gives the folders, listFolder reads one
 * into full subfolder paths and bare file names, and a failed read comes back as a number with a
 * text that accessMessage turns into the message. Hidden folders are not dropped while listing, so
 * the caller filters them with isHiddenFolder.
 */
#include "template-viewer/core/TemplateFolders.h"

#include "common/errors/ErrorReporter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace velmora::glintavo {

namespace {

// QDir matches these patterns without regard to case unless told otherwise, so Auto.HTM is found;
// a pattern covers the whole name, so b.htmx is not.
const QStringList& templatePatterns()
{
    static const QStringList p{QStringLiteral("*.htm"), QStringLiteral("*.html")};
    return p;
}

// Mounts of the system itself, which hold no user's templates.
bool isSystemMount(const QString& root)
{
    static const char* const prefixes[] = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"};
    for (const char* p : prefixes) {
        const QString prefix = QLatin1String(p);
        // The added slash keeps the match to whole components: /dev/shm is left out, /devel is
        // not.
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QString GetFile(const QString& sPath, const QString& sSep)
{
    VELMORA_PROC(
        "frmMain",
        "Private Function GetFile(sPath As String, Optional sSep As String = \"\\\") As String");
    QString path = sPath;
    if (!sSep.isEmpty() && path.endsWith(sSep))
        path.chop(sSep.size());
    const qsizetype at = sSep.isEmpty() ? -1 : path.lastIndexOf(sSep);
    const QString last = at < 0 ? path : path.mid(at + sSep.size());
    // For "/" the chop leaves nothing, so the path itself is returned; "/a/b/" is chopped to
    // "/a/b" and gives "b".
    return last.isEmpty() ? sPath : last;
}

QString FullPath(const QString& lpPath, const QString& lpFile)
{
    VELMORA_PROC("frmMain",
                 "Private Function FullPath(lpPath As String, lpFile As String) As String");
    if (lpPath.endsWith(QLatin1Char('/')))
        return lpPath + lpFile;
    return lpPath + QLatin1Char('/') + lpFile;
}

QString GetSpecialFolder(int CSIDL)
{
    VELMORA_PROC("modSysFolder", "Public Function GetSpecialFolder(CSIDL As Long) As String");
    switch (CSIDL) {
    case CSIDL_DESKTOP:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    default:
        return QString();
    }
}

QList<Place> places(const QString& sVorlagen)
{
    QList<Place> list;
    list.append(
        {sVorlagen, QStringLiteral("Quor Velmora 2005 Vorlagen"), QStringLiteral("!default")});
    list.append(
        {GetSpecialFolder(CSIDL_DESKTOP), QStringLiteral("Desktop"), QStringLiteral("!desktop")});
    list.append({GetSpecialFolder(CSIDL_PERSONAL), QStringLiteral("Eigene Dateien"),
                 QStringLiteral("!mydocs")});
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || isSystemMount(v.rootPath()))
            continue;
        QString root = v.rootPath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        const QString name = v.displayName();
        // displayName falls back to the root path for an unnamed volume, so the comparison avoids
        // showing the path twice. A volume USB at /mnt/usb gets the key "/mnt/usb/" and the text
        // "/mnt/usb/ [USB]".
        const QString text = name.isEmpty() || name == v.rootPath()
                                 ? root
                                 : root + QStringLiteral(" [") + name + QLatin1Char(']');
        list.append({root, text, QStringLiteral("!drive")});
    }
    return list;
}

bool isHiddenFolder(const QString& path)
{
    // The test looks at the last six characters, not at a whole folder name, so Galerie-images is
    // hidden too while ImagesSammlung stays.
    return path.right(6).compare(QLatin1String("images"), Qt::CaseInsensitive) == 0;
}

bool isTemplateName(const QString& name)
{
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

bool listFolder(const QString& path, FolderContent& out, ListFailure& failure)
{
    // Cleared before the checks, so a failed call leaves no entries of an earlier folder.
    out = {};
    const QFileInfo info(path);
    // An empty path would list the working folder.
    if (path.isEmpty() || !info.exists() || !info.isDir()) {
        failure = {76, QStringLiteral("Pfad nicht gefunden")};
        return false;
    }
    // Listing a directory needs the read right and entering it the execute right, so lacking
    // either counts as an access error.
    if (!info.isReadable() || !info.isExecutable()) {
        failure = {75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")};
        return false;
    }
    const QDir dir(path);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, order))
        out.subfolders.append(FullPath(path, name));
    out.files = dir.entryList(templatePatterns(), QDir::Files, order);
    return true;
}

QStringList templateFiles(const QString& path)
{
    return QDir(path).entryList(templatePatterns(), QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString accessMessage(const ListFailure& failure)
{
    return QStringLiteral("Beim Zugriff auf das Laufwerk/Verzeichnis ist ein Fehler aufgetreten!") +
           QLatin1Char('\r') + QStringLiteral("Error ") + QString::number(failure.number) +
           QStringLiteral(": ") + failure.description;
}

} // namespace velmora::glintavo
