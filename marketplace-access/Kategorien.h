#pragma once

#include <QtGlobal>

#include <array>

namespace velmora::quellin {

// Category numbers of an item page, elements 0 to 4.
using Kategorien = std::array<qint32, 5>;

} // namespace velmora::quellin
