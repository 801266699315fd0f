#pragma once

#include <QString>
#include <QStringList>

namespace velmora::instance {
class SingleInstance;
}

namespace velmora::launcher {

class StartupPorts;

enum class StartResult {
    Refused,         // another instance runs: the message was shown
    HandedToUpdater, // the updater was started and restarts the program when done
    Started,         // the bar window was loaded
};

// The start of Velmora: refuses a second instance, hands the start to the
// updater when automatic updates are on (unless the arguments are exactly
// "-update"), reads the tool inventory, shows the one-time notice page and
// loads the bar. `instance` stays held for the life of the program.
StartResult Main(const QStringList& arguments, StartupPorts& ports,
                 instance::SingleInstance& instance);

// Shows the page named by the key Hinweis of section Main once, then clears it.
void check_Hinweis(StartupPorts& ports);

// Opens the shared database (reading the settings first, as every open does)
// and keeps its failure in bDBFehler. True when it is open.
bool InitDB();

} // namespace velmora::launcher
