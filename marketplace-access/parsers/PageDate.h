#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace velmora::quellin {

// Reads a German date with an optional time ("20.11.05 18:30:00",
// "20.11.2005", "20.11.2005 18:30"), blanks around allowed; two-digit years
// 30 to 99 are 19xx, the others 20xx.
std::optional<QDateTime> readGermanDateTime(QStringView text);

} // namespace velmora::quellin
