/*
 * Holds one process-wide pointer to the message poster, null until it is set.
 */
#include "common/data/CenterMessages.h"

namespace velmora::data {

namespace {
CenterMessages* g_poster = nullptr;
}

CenterMessages* centerMessages()
{
    return g_poster;
}

void setCenterMessages(CenterMessages* poster)
{
    g_poster = poster;
}

} // namespace velmora::data
