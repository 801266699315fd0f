#include "launcher/settings/ToolInventory.h"

#include "common/support/modSettingManager.h"

namespace velmora::launcher {

namespace {

constexpr ToolEntry kTools[] = {
    {"Lotrava", &Globals::sToolLotrava, "Lotrava"},
    {"Rezumo", &Globals::sToolRezumo, "Rezumo"},
    {"Dorvimo", &Globals::sToolDorvimo, "Dorvimo"},
    {"Tikora", &Globals::sToolTikora, "Tikora"},
    {"Postelo", &Globals::sToolPostelo, "Postelo"},
    {"Kivento", &Globals::sToolKivento, "Kivento"},
    {"Statistik", &Globals::sToolStatistik, nullptr},
    {"Surfano", &Globals::sToolSurfano, "Surfano"},
    {"Zuzarazirudid", &Globals::sToolZuzarazirudid, "Presido"},
    {"Pelmiro", &Globals::sToolPelmiro, nullptr},
    {"Vorlagen", &Globals::sToolVorlagen, "Glintavo"},
    {"Morbeku", &Globals::sToolMorbeku, "Morbeku"},
    {"Holvento", &Globals::sToolHolvento, "Holvento"},
    {"Bastrino", &Globals::sToolBastrino, nullptr},
};

} // namespace

std::span<const ToolEntry> toolInventory()
{
    return kTools;
}

void readToolInventory()
{
    Globals& g = globals();
    for (const ToolEntry& t : kTools)
        g.*t.member = support::GetSet(QString(), QStringLiteral("Tools"),
                                      QString::fromLatin1(t.value), QStringLiteral("no"))
                          .toString();
}

} // namespace velmora::launcher
