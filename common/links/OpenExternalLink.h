#pragma once

#include <QString>

namespace velmora::links {

// Hands `address` (a web address or a local file path) to the desktop's
// default handler. False when no handler could be started.
bool openExternalLink(const QString& address);

} // namespace velmora::links
