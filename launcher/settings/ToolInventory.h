#pragma once

#include "launcher/globals/LauncherGlobals.h"

#include <QString>

#include <span>

// The installed tools as the installer registers them in the registry section
// Tools: a program path, or "no" when the tool is not installed.
namespace velmora::launcher {

struct ToolEntry
{
    const char* value;                // the registry value name, e.g. "Lotrava"
    QString LauncherGlobals::*member; // where the launcher keeps it
    const char* program; // the suite's program file; nullptr for programs outside the suite
};

std::span<const ToolEntry> toolInventory();

// Reads every tool value (missing or empty reads as "no") into launcherGlobals().
void readToolInventory();

} // namespace velmora::launcher
