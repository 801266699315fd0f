#pragma once

#include "common/basic/Cp1252.h"

// The code page lives in common/basic; this name stays for the code that knows it here.
namespace velmora::quellin {
namespace cp1252 = basic::cp1252;
}
