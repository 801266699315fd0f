#include "common/data/Globals.h"

namespace velmora::launcher {

Globals& globals()
{
    static Globals g;
    return g;
}

} // namespace velmora::launcher
