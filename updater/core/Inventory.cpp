/*
 * Gathers the installed versions as a list whose position is the row number used to match index
 * lines. subGetVersionen puts the main program at 0, then looks up each name from
 * inventoryToolValues in that order and passes the stored path to funKurzVersion. An UpdaterError
 * from shortening a version is turned into InventoryFailure.
 */
#include "updater/core/Inventory.h"

#include "common/support/Publisher.h"
#include "common/support/modSettingManager.h"
#include "common/version/FileVersion.h"
#include "updater/core/UpdaterError.h"
#include "updater/core/Versions.h"

#include <QDir>

namespace velmora::updater {

// The order matters: entry 0 becomes row 1, so moving or removing a name shifts the later versions
// against their index lines.
QStringList inventoryToolValues()
{
    return {QStringLiteral("Lotrava"),  QStringLiteral("Morbeku"),   QStringLiteral("Pelmiro"),
            QStringLiteral("Kivento"),  QStringLiteral("Vorlagen"),  QStringLiteral("Rezumo"),
            QStringLiteral("Holvento"), QStringLiteral("Bastrino"),  QStringLiteral("Tikora"),
            QStringLiteral("Postelo"),  QStringLiteral("Zuzarazirudid"), QStringLiteral("Dorvimo"),
            QStringLiteral("Statistik")};
}

QString funKurzVersion(const QString& path)
{
    // "no" is the default that subGetVersionen asks for when a tool has no registry value, so a
    // tool that was never registered counts as not installed and is no failure.
    if (path == QLatin1String("no"))
        return QStringLiteral("0.0.0");
    const std::optional<QString> v = version::fileVersion(path);
    if (!v)
        throw InventoryFailure();
    try {
        return shortVersion(*v);
    } catch (const UpdaterError&) {
        throw InventoryFailure();
    }
}

QStringList subGetVersionen(const QString& programDir)
{
    QStringList versions;
    // The main program without a stamp counts as not installed.
    QString main = version::fileVersion(QDir(programDir).filePath(QStringLiteral("Velmora")))
                       .value_or(QString());
    if (main.isEmpty())
        main = QStringLiteral("0.0.0.0");
    try {
        versions << shortVersion(main);
    } catch (const UpdaterError&) {
        throw InventoryFailure();
    }
    for (const QString& value : inventoryToolValues()) {
        const QString path =
            support::GetSet(QString(), QStringLiteral("Tools"), value, QStringLiteral("no"))
                .toString();
        versions << funKurzVersion(path);
    }
    return versions;
}

QString inventoryFailureText()
{
    return QStringLiteral("Bei der Versionsüberprüfung ist ein Fehler aufgetreten!\n") +
           QStringLiteral("Bitte wenden Sie sich an den Support unter ") + publisher::mailAddress();
}

} // namespace velmora::updater
