/*
 * Supplies the launcher's one shared LauncherGlobals, built with its defaults on first call.
 */
#include "launcher/globals/LauncherGlobals.h"

namespace velmora::launcher {

LauncherGlobals& launcherGlobals()
{
    static LauncherGlobals g;
    return g;
}

} // namespace velmora::launcher
