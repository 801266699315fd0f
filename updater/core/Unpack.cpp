/*
 * Unpacks an update archive entry by entry, choosing the target folder anew for each one.
 * targetFolderFor decides from the first nine characters of the entry name; subUnzipFiles sets the
 * folder, extracts and counts. An entry that fails is logged and listed while the rest go on, so a
 * true opened does not mean that everything was written.
 */
#include "updater/core/Unpack.h"

#include <QtDebug>

namespace velmora::updater {

QString targetFolderFor(const QString& entryName, const QString& programDir,
                        const QString& templateFolder)
{
    const QString head = entryName.left(9);
    if (head == QLatin1String("Vorlagen\\") || head == QLatin1String("Vorlagen/")) {
        // Cuts a separator and an eight-letter folder name off the end: /data/Vorlagen has 14
        // characters, 5 stay, giving /data. The path must therefore come without a trailing slash.
        const QString holder = templateFolder.left(qMax<qsizetype>(0, templateFolder.size() - 9));
        // No folder left to cut to: never the current folder by accident.
        if (!holder.isEmpty())
            return holder;
    }
    return programDir;
}

UnpackResult subUnzipFiles(const QString& archive, const QString& programDir,
                           const QString& templateFolder,
                           const ZipArchive::ProgressHandler& progress)
{
    UnpackResult result;
    ZipArchive zip;
    if (!zip.open(archive)) {
        qWarning("cannot open the update archive %s: %s", qUtf8Printable(archive),
                 qUtf8Printable(zip.errorString()));
        return result;
    }
    result.opened = true;
    zip.setProgressHandler(progress);
    const int count = zip.entryCount();
    for (int i = 0; i < count; ++i) {
        const QString name = zip.entryName(i);
        zip.setTargetFolder(targetFolderFor(name, programDir, templateFolder));
        if (zip.extract(i)) {
            ++result.written;
        } else {
            qWarning("update archive %s: %s", qUtf8Printable(archive),
                     qUtf8Printable(zip.errorString()));
            result.refused << zip.errorString();
        }
    }
    return result;
}

} // namespace velmora::updater
