#pragma once

#include "updater/core/ZipArchive.h"

#include <QString>
#include <QStringList>

namespace velmora::updater {

// Where an entry of an update archive goes: entries below "Vorlagen\" (or
// "Vorlagen/") into the folder that holds the template folder, all others
// below the program folder.
QString targetFolderFor(const QString& entryName, const QString& programDir,
                        const QString& templateFolder);

struct UnpackResult
{
    bool opened = false;
    int written = 0;
    QStringList refused; // entries not written, with the reason
};

// Writes every entry of `archive` to its target folder, reporting progress.
UnpackResult subUnzipFiles(const QString& archive, const QString& programDir,
                           const QString& templateFolder,
                           const ZipArchive::ProgressHandler& progress = {});

} // namespace velmora::updater
