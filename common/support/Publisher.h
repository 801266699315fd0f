#pragma once

#include <QString>

// The publisher's particulars, shown in the About window and used to reach its
// servers. One place, so every program carries the same.
namespace velmora::publisher {

inline QString companyName()
{
    return QStringLiteral("Quor GmbH");
}
inline QString street()
{
    return QStringLiteral("Lindenstraße 12");
}
inline QString postcodeAndTown()
{
    return QStringLiteral("10115 Berlin");
}
inline QString mailAddress()
{
    return QStringLiteral("support@velmora.example");
}
// A bare host name, without scheme.
inline QString webHost()
{
    return QStringLiteral("www.velmora.example");
}
// The host that also serves the suite's updates.
inline QString updateHost()
{
    return QStringLiteral("update.velmora.example");
}

} // namespace velmora::publisher
