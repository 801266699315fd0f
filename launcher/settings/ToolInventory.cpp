/*
 * Holds the table of the launcher's tools and reads their registry values into launcherGlobals().
 * Callers that need the value names or program files walk the same table through toolInventory, so
 * a new tool needs a row here and its member in LauncherGlobals.
 */
#include "launcher/settings/ToolInventory.h"

#include "common/support/modSettingManager.h"

namespace velmora::launcher {

namespace {

// The program file can differ from the value name: "Vorlagen" belongs to Glintavo and
// "Zuzarazirudid" to Presido.
constexpr ToolEntry kTools[] = {
    {"Lotrava", &LauncherGlobals::sToolLotrava, "Lotrava"},
    {"Rezumo", &LauncherGlobals::sToolRezumo, "Rezumo"},
    {"Dorvimo", &LauncherGlobals::sToolDorvimo, "Dorvimo"},
    {"Tikora", &LauncherGlobals::sToolTikora, "Tikora"},
    {"Postelo", &LauncherGlobals::sToolPostelo, "Postelo"},
    {"Kivento", &LauncherGlobals::sToolKivento, "Kivento"},
    {"Statistik", &LauncherGlobals::sToolStatistik, nullptr},
    {"Surfano", &LauncherGlobals::sToolSurfano, "Surfano"},
    {"Zuzarazirudid", &LauncherGlobals::sToolZuzarazirudid, "Presido"},
    {"Pelmiro", &LauncherGlobals::sToolPelmiro, nullptr},
    {"Vorlagen", &LauncherGlobals::sToolVorlagen, "Glintavo"},
    {"Morbeku", &LauncherGlobals::sToolMorbeku, "Morbeku"},
    {"Holvento", &LauncherGlobals::sToolHolvento, "Holvento"},
    {"Bastrino", &LauncherGlobals::sToolBastrino, nullptr},
};

} // namespace

std::span<const ToolEntry> toolInventory()
{
    // The span points into the static table and stays valid for the whole run.
    return kTools;
}

void readToolInventory()
{
    LauncherGlobals& g = launcherGlobals();
    for (const ToolEntry& t : kTools)
        g.*t.member = support::GetSet(QString(), QStringLiteral("Tools"),
                                      QString::fromLatin1(t.value), QStringLiteral("no"))
                          .toString();
}

} // namespace velmora::launcher
