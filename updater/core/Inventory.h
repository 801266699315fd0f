#pragma once

#include <QString>
#include <QStringList>

namespace velmora::updater {

// The installed version of every program the index may offer, in the index's
// line order: the main program beside the updater, then the tools by their
// registry values of section Tools.
QStringList subGetVersionen(const QString& programDir);

// The version text of a program file; "0.0.0" for the path "no". Throws
// InventoryFailure when the file cannot be read for a version or its version
// has fewer than four parts.
QString funKurzVersion(const QString& path);

// The registry value names of rows 1 to 13.
QStringList inventoryToolValues();

struct InventoryFailure : std::exception
{
    const char* what() const noexcept override { return "version check failed"; }
};

// The warning shown when the inventory fails (the program then ends).
QString inventoryFailureText();

} // namespace velmora::updater
