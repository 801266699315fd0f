/*
 * Hands out one shared Globals object, built on first use.
 */
#include "common/data/Globals.h"

namespace velmora::data {

Globals& globals()
{
    static Globals g;
    return g;
}

} // namespace velmora::data
