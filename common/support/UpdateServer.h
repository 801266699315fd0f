#pragma once

#include <QString>

namespace velmora::support {

// The update server as a request names it: the host, with ":port" when the
// port is not 80. Registry section Server, values UpdateHost (default the
// publisher's update host) and UpdatePort (default 80), beside the
// marketplace's server roles.
QString updateServerAuthority();

} // namespace velmora::support
