#pragma once

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"

#include <source_location>

namespace velmora::errors {

// Runs a conversion; its failure becomes a run-time error of the reporter,
// marked at the caller's line.
template <class F>
auto converted(F&& conversion, const std::source_location& where = std::source_location::current())
    -> decltype(conversion())
{
    try {
        return conversion();
    } catch (const basic::ConversionError& e) {
        throw Error(e.number, e.description, where);
    }
}

} // namespace velmora::errors
